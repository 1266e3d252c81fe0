#!/usr/bin/env bash
# The real program under a virtual X server: started with a file argument and the X platform's
# own options (-name, -dograb), then handed a query by a second start from another folder, which
# exits 0 at once without a window of its own; the running window searches the file it opened
# and its list, copied through the clipboard, is what velmorin-find finds there. Then a tel:
# link. A third start after the window was killed (its socket left behind) opens a window again.
# usage: xvfb_handover.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
build=$(cd "${1:?build folder}" && pwd)
program=$build/window/velmorin-tel
work=$(mktemp -d)
cleanup() {
  for pid in ${app:-} ${app2:-} ${xvfb:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/data" "$work/empty" "$work/elsewhere"
printf '%s\n' "234-56-78 НОРБОЕВ АЗИЗ" "(71) 898-50-49 КОДИРОВ ЖАХОНГИР" "145-12-09 НОРБОЕВА ДИЛНОЗА" \
  "236-11-45 ТОШЁРОВ АЗИЗ" >"$work/entries.txt"
"$build/tools/velmorin-pack" "$work/entries.txt" "$work/data/city.tel" >/dev/null

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&3
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No velmorin.tel in its folder: only the argument names a file.
(cd "$work/empty" && exec "$program" -name velmorin-x -dograb ../data/city.tel 2>"$work/stderr") &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Velmorin Tel$' | head -n 1)
xprop -id "$window" WM_CLASS | grep -q '"velmorin-x"' || fail "-name is not the toolkit's: $(xprop -id "$window" WM_CLASS)"
socket=$(ls "$XDG_RUNTIME_DIR")
[ "$socket" = "velmorin-tel-$DISPLAY.socket" ] || fail "the socket is '$socket'"

# copied: the result list through the clipboard, into $work/copied.
copied() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  printf "none" | xclip -selection clipboard
  for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$window" $((WIDTH / 2)) $((81 + (HEIGHT - 81) / 2)) click 1
    sleep 0.2
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard >"$work/copied" 2>/dev/null || true
    [ "$(cat "$work/copied")" != none ] && break
  done
  echo >>"$work/copied"
}
# ask WHAT...: a second start from another folder; it must end at once with 0, no new window.
ask() {
  local started code
  started=$(date +%s%N)
  (cd "$work/elsewhere" && timeout 20 "$program" "$@" >"$work/out2" 2>&1) && code=0 || code=$?
  [ "$code" = 0 ] || fail "velmorin-tel $* exits $code: $(cat "$work/out2")"
  echo "velmorin-tel $*: handed over in $(( ($(date +%s%N) - started) / 1000000 )) ms"
  [ "$(xdotool search --onlyvisible --name '^Velmorin Tel' | wc -l)" = 1 ] || fail "a second window opened"
  for _ in $(seq 1 500); do
    case "$(xdotool getwindowname "$window")" in *топилди* | *ўхшаш*) return ;; esac
    sleep 0.02
  done
  fail "no answer to $*"
}

ask --query "норбоев азиз"
copied
"$build/tools/velmorin-find" --file "$work/data/city.tel" норбоев азиз >"$work/found"
cmp -s "$work/copied" "$work/found" || { diff "$work/copied" "$work/found"; fail "the list is not velmorin-find's"; }
echo "query: clipboard = velmorin-find output"
# A telephone number as telephony software hands it: the entry that writes it (71) 898-50-49.
sleep 0.3
ask "tel:+998%2071%20898-50-49"
copied
[ "$(cat "$work/copied")" = "(71) 898-50-49 КОДИРОВ ЖАХОНГИР" ] || fail "tel: link lists: $(cat "$work/copied")"
echo "tel: link: the entry of the number, written another way"

# A window killed leaves its socket: the next start opens a window all the same.
kill -9 "$app"; wait "$app" 2>/dev/null || true; app=
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "no stale socket to try"
(cd "$work/data" && exec "$program" 2>/dev/null) &
app2=$!
xdotool search --sync --onlyvisible --name '^Velmorin Tel$' >/dev/null
echo "a stale socket: a new window opens"
echo "handed over to the running window"
