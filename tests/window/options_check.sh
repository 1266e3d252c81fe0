#!/usr/bin/env bash
# The real program's options: --help and --version answer and exit 0 with no display at all,
# whatever toolkit options stand beside them; the toolkit takes its own options (-dograb, -name,
# -style ...), then a wrong option or argument exits 2 with one line; none opens a window (with
# a display to open one on, --help still only prints). A wrong option needs the toolkit to have
# taken its own first, so those run on the offscreen platform.
# Without options and no display to open (none named, or one that is not there), one line says
# the window needs one and names the console tool, exit 2.
# usage: options_check.sh PROGRAM VERSION
set -uo pipefail
program=${1:?program} version=${2:?version}
out=$(mktemp) err=$(mktemp) home=$(mktemp -d)
trap 'rm -f "$out" "$err"; rm -rf "$home"' EXIT
# A window that opens after all keeps its place and its socket here, never the user's.
export XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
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

for help in --help "-style Fusion --help" "-dograb -name x --help" "-qwindowtitle --help"; do
  # shellcheck disable=SC2086 # the words are the arguments
  run 0 $help
  [ "$(head -n 1 "$out")" = "Usage: velmorin-tel [--query TEXT] [FILE | tel:NUMBER]" ] ||
    fail "$help says: $(head -n 1 "$out")"
  grep -q -- '--version' "$out" || fail "--help does not name --version"
  [ ! -s "$err" ] || fail "$help writes to stderr: $(cat "$err")"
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

for asked in --version "-platform offscreen --version" "-reverse --version city.tel"; do
  # shellcheck disable=SC2086
  run 0 $asked
  [ "$(cat "$out")" = "velmorin-tel $version" ] || fail "$asked says: $(cat "$out")"
  [ ! -s "$err" ] || fail "$asked writes to stderr: $(cat "$err")"
done

# A wrong option or argument, once the toolkit has taken its own: -style and its value, -reverse
# and -qwindowtitle are the toolkit's, and what is left is refused. (-dograb, -nograb and -name are the X
# platform's own: xvfb_check.sh passes them.)
while IFS='|' read -r args want; do
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 20 "$program" $args >"$out" 2>"$err"
  code=$?
  [ "$code" = 2 ] || fail "velmorin-tel $args exits $code, not 2; stderr: $(cat "$err")"
  [ "$(cat "$err")" = "$want" ] || fail "velmorin-tel $args says on stderr: $(cat "$err")"
  [ "$(wc -l <"$err")" = 1 ] || fail "velmorin-tel $args writes $(wc -l <"$err") lines"
  [ ! -s "$out" ] || fail "velmorin-tel $args writes to stdout: $(cat "$out")"
done <<'LINES'
--bogus|velmorin-tel: unknown option '--bogus' (try velmorin-tel --help)
-x|velmorin-tel: unknown option '-x' (try velmorin-tel --help)
-style Fusion -reverse -qwindowtitle t --bogus|velmorin-tel: unknown option '--bogus' (try velmorin-tel --help)
extra more|velmorin-tel: takes one file or tel: link, not also 'more' (try velmorin-tel --help)
tel:none|velmorin-tel: 'tel:none' is no telephone number (try velmorin-tel --help)
LINES

# The toolkit's options alone open the window: it runs until the time limit ends it.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 3 "$program" -style Fusion \
  -reverse -qwindowtitle Title >"$out" 2>"$err"
code=$?
[ "$code" = 124 ] || fail "velmorin-tel with the toolkit's options exits $code; stderr: $(cat "$err")"
grep -v "does not support\|XDG_RUNTIME_DIR" "$err" | grep -q . && fail "the toolkit's options give: $(cat "$err")"

# With a platform to open a window on, --help still opens none: it ends at once.
QT_QPA_PLATFORM=offscreen timeout 20 "$program" --help >"$out" 2>"$err"
code=$?
[ "$code" = 0 ] || fail "velmorin-tel --help with a platform exits $code"

[ "$failed" = 0 ] && echo "options answer without a display"
exit "$failed"
