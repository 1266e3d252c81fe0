# Shared by the packaging tests: failure reporting, a temporary root, desktop entry keys.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
  echo "all checks passed"
  exit 0
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The value of KEY in the [Desktop Entry] group of FILE.
entry_key() {
  awk -F= -v key="$2" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }
  ' "$1"
}

# Runs velmorin-find BIN in DIR (the way the window looks up velmorin.tel there) for the
# demo's surname and first name, and checks that it finds entries holding both.
check_lookup() {
  local bin=$1 dir=$2 out status=0
  out=$(cd "$dir" && "$bin" норбоев азиз) || status=$?
  if [ "$status" -ne 0 ]; then
    fail "velmorin-find in $dir exited with $status"
  elif [ -z "$out" ] || grep -qv 'НОРБОЕВ.*АЗИЗ\|АЗИЗ.*НОРБОЕВ' <<<"$out"; then
    fail "velmorin-find in $dir printed entries without both words: $out"
  fi
}

# Runs velmorin-find BIN from / for entries holding a 1, without --file, and checks that it
# searched the installed demo DEMO: the tool finds it from its own folder, whatever the prefix
# the build was configured with.
check_installed_lookup() {
  local bin=$1 demo=$2 found expected
  expected=$("$bin" --file "$demo" --count -- 1)
  found=$(cd / && "$bin" --count -- 1 2>&1)
  [ "$found" = "$expected" ] && [ "$expected" -gt 0 ] ||
    fail "$bin from / printed '$found', not the demo's count of entries holding a 1 ($expected)"
}
