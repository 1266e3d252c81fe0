#!/usr/bin/env bash
# Drives the real program under a virtual X server: types a query, presses Enter, copies the
# result list through the clipboard and compares it with velmorin-find; prints how long the
# window took to fill beside the console tool.
# usage: xvfb_check.sh BUILD_DIR [ENTRIES] [QUERY]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
entries=${2:-100000}
query=${3:-норбоев азиз}

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${spy:-}" ] && kill "$spy" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/tools/velmorin-pack" --demo "$entries" "$work/velmorin.tel"
cd "$work"

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&3
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$build/window/velmorin-tel" &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Velmorin Tel$' | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

# The caption changes once, when the search has ended; note when that happens.
xprop -spy -id "$window" _NET_WM_NAME | while read -r line; do
  case "$line" in *топилди*) date +%s%N >"$work/ended"; break ;; esac
done &
spy=$!

xdotool type --delay 20 "$query"
started=$(date +%s%N)
xdotool key Return
for _ in $(seq 1 600); do [ -s "$work/ended" ] && break; sleep 0.05; done
[ -s "$work/ended" ] || { echo "the search did not end within 30 s"; exit 1; }
window_ms=$(( ($(cat "$work/ended") - started) / 1000000 ))

# Select all and copy inside the result list, which fills the window below the 81-pixel panel.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((81 + (HEIGHT - 81) / 2)) click 1
sleep 0.2
xdotool key ctrl+a
sleep 0.1
xdotool key ctrl+c
sleep 0.5
xclip -o -selection clipboard >"$work/copied"
echo >>"$work/copied"  # the list has no newline after its last line; the tool does

read -ra words <<<"$query"
find_started=$(date +%s%N)
"$build/tools/velmorin-find" -- "${words[@]}" >"$work/found" || true
find_ms=$(( ($(date +%s%N) - find_started) / 1000000 ))

lines=$(wc -l <"$work/found")
echo "caption: $(xdotool getwindowname "$window")"
echo "entries: $entries, query: '$query', lines from velmorin-find: $lines, lines copied: $(wc -l <"$work/copied")"
echo "window: ${window_ms} ms from Enter to the final caption; velmorin-find: ${find_ms} ms"
if cmp -s "$work/copied" "$work/found"; then
  echo "clipboard = velmorin-find output"
else
  # At the bound the list ends in the notice and holds only the entries that fit.
  diff <(head -n -1 "$work/copied") <(head -n "$(( $(wc -l <"$work/copied") - 1 ))" "$work/found") >/dev/null \
    && echo "clipboard = the first $(( $(wc -l <"$work/copied") - 1 )) lines of velmorin-find, then: $(tail -n 1 "$work/copied")" \
    || { echo "clipboard differs from velmorin-find"; diff "$work/copied" "$work/found" | head; exit 1; }
fi
