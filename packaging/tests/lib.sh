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
