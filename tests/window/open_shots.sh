#!/usr/bin/env bash
# Pictures of opening another directory file in the real program under a virtual X server with
# a window manager, for a person to look at: the Open dialog (Ctrl+O), the Open control's menu
# with the files opened last, a file dragged from another program and dropped on the list.
# usage: open_shots.sh BUILD_DIR [OUT_DIR]    (needs Xvfb, xdotool, xclip, ImageMagick's import;
# openbox if installed)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
. "$here/x_session.sh"
cleanup_drag() { [ -n "${drag:-}" ] && kill "$drag" 2>/dev/null || true; cleanup; }
trap cleanup_drag EXIT

mkdir "$work/data" "$work/other"
"$build/tools/velmorin-pack" --demo 100000 "$work/data/velmorin.tel"
printf '%s\n' "145-12-09 КОДИРОВ ЖАХОНГИР НАВОИЙ 3" "236-11-45 НОРБОЕВА ДИЛНОЗА" >"$work/other.txt"
"$build/tools/velmorin-pack" "$work/other.txt" "$work/other/tuman.tel"
cp "$work/data/velmorin.tel" "$work/other/shahar.tel"
printf '%s\n' "(71) 898-50-49 КОДИРОВ АЗИЗ КЕНТ" >"$work/kent.txt"
"$build/tools/velmorin-pack" "$work/kent.txt" "$work/other/kent.tel"

start_x
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
shot() {
  sleep "${settle:-0.6}"
  import -window root "$out/$1.png"
  echo "$1.png: $(xdotool getwindowname "$window")"
}

start C.UTF-8 "$work/data"
# Files opened by second starts: they go to the recent files.
for file in "$work/other/shahar.tel" "$work/other/tuman.tel"; do "$build/window/velmorin-tel" "$file"; done
sleep 0.3
xdotool key ctrl+o
shot open-dialog
xdotool key Escape
sleep 0.3
# The Open control's menu, from the keyboard: Tab from the button, then Space.
xdotool key ctrl+l Tab Tab space
shot open-menu
xdotool key Escape

# A file dragged from another program onto the result list: the status line names it then.
"$build/tests/window/velmorin-drag-source" "$work/other/kent.tel" &
drag=$!
source=$(xdotool search --sync --onlyvisible --name '^drag source$' | head -n 1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
target_x=$((X + WIDTH / 2)) target_y=$((Y + 81 + (HEIGHT - 81) / 2))
eval "$(xdotool getwindowgeometry --shell "$source")"
xdotool mousemove $((X + 20)) $((Y + 10)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((X + 20 + (target_x - X - 20) * step / 8)) $((Y + 10 + (target_y - Y - 10) * step / 8))
  sleep 0.1
done
settle=0.3 shot drop-dragging
xdotool mouseup 1
shot drop-dropped
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key ctrl+l; query "кодиров"; xdotool key Return
shot drop-searched
