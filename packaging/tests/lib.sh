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

# Runs velmorin-find BIN on FILE for the demo's surname and first name, and checks that it
# finds entries holding both.
check_lookup() {
  local bin=$1 file=$2 out status=0
  out=$("$bin" --file "$file" норбоев азиз) || status=$?
  if [ "$status" -ne 0 ]; then
    fail "velmorin-find on $file exited with $status"
  elif [ -z "$out" ] || grep -qv 'НОРБОЕВ.*АЗИЗ\|АЗИЗ.*НОРБОЕВ' <<<"$out"; then
    fail "velmorin-find on $file printed entries without both words: $out"
  fi
}

# No live directory file among the installed files LIST (one path a line): the demo only.
check_no_live_file() {
  local live
  live=$(grep -E '/velmorin\.tel$' "$1")
  [ -z "$live" ] || fail "a live directory file is installed: $live"
}

# The places' rule of the installed velmorin-find BIN (under the prefix TOP), run from / with
# settings folders of its own: without a setting it finds no file (the demo is never searched
# unasked) and says how to name one; with the administrator's setting in the system's
# folder, it finds that file; a live file put in TOP/share/velmorin-tel is found from the
# program's own folder, whatever the prefix; the demo is where the README says.
check_places() {
  local bin=$1 top=$2 demo=$2/share/velmorin-tel/demo/velmorin-demo.tel out status expected
  local xdg=$scratch/places-xdg
  rm -rf "$xdg" && mkdir -p "$xdg/user" "$xdg/system/velmorin-tel" "$xdg/srv"
  [ -f "$demo" ] || fail "no demo at $demo"
  expected=$("$bin" --file "$demo" --count -- 1)
  [ "$expected" -gt 0 ] 2>/dev/null || fail "the demo at $demo holds no entry with a 1: '$expected'"
  status=0
  out=$(cd / && XDG_CONFIG_HOME=$xdg/user XDG_CONFIG_DIRS=$xdg/system "$bin" --count -- 1 2>&1) || status=$?
  [ "$status" -eq 2 ] && grep -q ': File not found; .*File=PATH in \[Directory\]' <<<"$out" ||
    fail "$bin from / without a setting: status $status, '$out'"
  grep -q "$xdg/system/velmorin-tel/velmorin-tel.conf" <<<"$out" || fail "the message names no system settings file: $out"
  # The administrator's two lines, into a system folder of the test's own.
  install -m 644 "$demo" "$xdg/srv/velmorin.tel"
  printf '[Directory]\nFile=%s\n' "$xdg/srv/velmorin.tel" >"$xdg/system/velmorin-tel/velmorin-tel.conf"
  out=$(cd / && XDG_CONFIG_HOME=$xdg/user XDG_CONFIG_DIRS=$xdg/system "$bin" --count -- 1 2>&1)
  [ "$out" = "$expected" ] || fail "$bin with the setting printed '$out', not the configured file's count ($expected)"
  rm "$xdg/system/velmorin-tel/velmorin-tel.conf"
  # An install of one's own that puts a live file where the programs look from their folder.
  cp "$demo" "$top/share/velmorin-tel/velmorin.tel"
  out=$(cd / && XDG_CONFIG_HOME=$xdg/user XDG_CONFIG_DIRS=$xdg/system "$bin" --count -- 1 2>&1)
  rm "$top/share/velmorin-tel/velmorin.tel"
  [ "$out" = "$expected" ] || fail "$bin did not find a live file in $top/share/velmorin-tel: '$out'"
}

# The window program WINDOW offers the demo from its own folder: the place it was built with
# leads, from TOP/bin, to the installed demo.
check_window_demo() {
  local window=$1 top=$2 from_bin=../share/velmorin-tel/demo/velmorin-demo.tel
  grep -aq -- "$from_bin" "$window" || fail "$window does not look for its demo at $from_bin from its folder"
  [ -f "$top/bin/$from_bin" ] || fail "no demo at $top/bin/$from_bin"
}
