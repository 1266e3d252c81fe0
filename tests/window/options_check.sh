#!/usr/bin/env bash
# The real program's options with no display at all: --help and --version answer and exit 0,
# a wrong option exits 2 with one line; none opens a window (with a display to open one on,
# --help still only prints). Without options and no display to open (none named, or one that
# is not there), one line says the window needs one and names the console tool, exit 2.
# usage: options_check.sh PROGRAM VERSION
set -uo pipefail
program=${1:?program} version=${2:?version}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# run EXPECTED_CODE ARGS...: with neither display nor platform, and a time limit in case a
# window opens after all.
run() {
  local want=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" >"$out" 2>"$err"
  local code=$?
  [ "$code" = "$want" ] || fail "velmorin-tel $* exits $code, not $want; stderr: $(cat "$err")"
}

run 0 --help
[ "$(head -n 1 "$out")" = "Usage: velmorin-tel [--help | --version]" ] || fail "--help says: $(head -n 1 "$out")"
grep -q -- '--version' "$out" || fail "--help does not name --version"
[ ! -s "$err" ] || fail "--help writes to stderr: $(cat "$err")"

run 0 --version
[ "$(cat "$out")" = "velmorin-tel $version" ] || fail "--version says: $(cat "$out")"
[ ! -s "$err" ] || fail "--version writes to stderr: $(cat "$err")"

for wrong in --bogus -x extra; do
  run 2 "$wrong"
  case $wrong in
    extra) want="velmorin-tel: takes no arguments, not 'extra' (try velmorin-tel --help)" ;;
    *) want="velmorin-tel: unknown option '$wrong' (try velmorin-tel --help)" ;;
  esac
  [ "$(cat "$err")" = "$want" ] || fail "velmorin-tel $wrong says on stderr: $(cat "$err")"
  [ "$(wc -l <"$err")" = 1 ] || fail "velmorin-tel $wrong writes $(wc -l <"$err") lines"
  [ ! -s "$out" ] || fail "velmorin-tel $wrong writes to stdout: $(cat "$out")"
done

nodisplay="velmorin-tel: needs a display to show its window, and none could be opened; velmorin-find searches the same directory file in a terminal (velmorin-find WORD...)"
# started with an empty environment, as from a service; then naming a display no server holds.
for how in empty absent; do
  case $how in
    empty) env -i timeout 20 "$program" >"$out" 2>"$err" ;;
    absent) env -i DISPLAY=:97531 timeout 20 "$program" >"$out" 2>"$err" ;;
  esac
  code=$?
  [ "$code" = 2 ] || fail "velmorin-tel with no display ($how) exits $code, not 2; stderr: $(cat "$err")"
  [ "$(cat "$err")" = "$nodisplay" ] || fail "velmorin-tel with no display ($how) says on stderr: $(cat "$err")"
  [ ! -s "$out" ] || fail "velmorin-tel with no display ($how) writes to stdout: $(cat "$out")"
done
env -i timeout 20 "$program" --version >"$out" 2>"$err"
code=$?
[ "$code" = 0 ] && [ "$(cat "$out")" = "velmorin-tel $version" ] ||
  fail "velmorin-tel --version with an empty environment exits $code and says: $(cat "$out" "$err")"

# With a platform to open a window on, --help still opens none: it ends at once.
QT_QPA_PLATFORM=offscreen timeout 20 "$program" --help >"$out" 2>"$err"
code=$?
[ "$code" = 0 ] || fail "velmorin-tel --help with a platform exits $code"

[ "$failed" = 0 ] && echo "options answer without a display"
exit "$failed"
