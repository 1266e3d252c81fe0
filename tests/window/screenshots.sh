#!/usr/bin/env bash
# Takes pictures of the real program under a virtual X server with a window manager, for a
# person to look at: each language, a small window, the bound, the error box, the button's focus,
# the answer while typing, what the status line says of the file at start-up, a long search's
# progress, the About box, the list's menu, the icon in the title bar.
# usage: screenshots.sh BUILD_DIR [OUT_DIR]    (needs Xvfb, xdotool, xclip, ImageMagick's import;
# a window manager such as openbox if installed)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
. "$here/x_session.sh"

mkdir "$work/data" "$work/empty" "$work/foreign" "$work/big" "$work/marks"
"$build/tools/velmorin-pack" --demo 100000 "$work/data/velmorin.tel"
cp /bin/ls "$work/foreign/velmorin.tel"
# Entries with control characters and one long enough to wrap in a narrow window.
printf '%s\n' "234-56-78 НОРБОЕВ АЗИЗ $(printf '\033')[2J ESC $(printf '\177') DEL" \
  "236-11-45 НОРБОЕВА ДИЛНОЗА ХОНАДОН ЧИЛОНЗОР ТУМАНИ КАТОРТОЛ КЎЧАСИ 45-УЙ 12-ХОНАДОН" \
  "145-12-09 КОДИРОВ ЖАХОНГИР НАВОИЙ 3" >"$work/marks.txt"
"$build/tools/velmorin-pack" "$work/marks.txt" "$work/marks/velmorin.tel"
# About two gigabytes, for a search that runs past the half second on one core.
"$build/tools/velmorin-pack" --demo 44000000 "$work/big/velmorin.tel"

start_x

shot() {
  sleep "${settle:-0.6}"
  import -window root "$out/$1.png"
  echo "$1.png: $(xdotool getwindowname "$window"), $(xdotool getwindowgeometry "$window" | grep -o '[0-9]*x[0-9]*')"
}

start C.UTF-8 "$work/data"
shot start
# What the status line says before any search: no file here (nor installed), a program's bytes.
start C.UTF-8 "$work/empty"; shot startup-missing
start C.UTF-8 "$work/foreign"; shot startup-foreign
start ru_RU.UTF-8 "$work/foreign"; shot startup-foreign-russian
# A long search caught while it runs: the status line says how far it has read. Four common
# words: most entries hold some of them, so every one is looked at and the scan is at its slowest.
start C.UTF-8 "$work/big" taskset -c 0
query "1 2 3 4"; xdotool key Return; settle=0.62 shot progress
settle=3 shot progress-ended
# No Enter: the answer comes once the typing pauses; one character waits for Enter.
query "норбоев азиз"; shot typed
query "н"; shot typed-one-character
start C.UTF-8 "$work/data"
query "норбоев азиз"; xdotool key Return; shot default
xdotool key Tab; shot button-focus
xdotool key Tab; shot list-focus
start C.UTF-8 "$work/data"; query "1"; xdotool key Return; shot bound
start C.UTF-8 "$work/data"; query "xyzzy"; xdotool key Return; shot none
start C.UTF-8 "$work/data"; query "Toshyorov"; xdotool key Return; shot similar-latin
start C.UTF-8 "$work/data"; query "+998 71 898 50 49"; xdotool key Return; shot similar-number
start C.UTF-8 "$work/data"; xdotool windowsize "$window" 10 10; sleep 0.3
query "норбоев"; xdotool key Return; shot small
start en_GB.UTF-8 "$work/data"; query "норбоев азиз"; xdotool key Return; shot english
start ru_RU.UTF-8 "$work/data"; query "норбоев азиз"; xdotool key Return; shot russian
start uz_UZ.UTF-8 "$work/data"; query "норбоев азиз"; xdotool key Return; shot latin-uzbek
start uz_UZ.UTF-8@cyrillic "$work/data"; query "норбоев азиз"; xdotool key Return; shot cyrillic-uzbek
start C.UTF-8 "$work/empty"; query "норбоев"; xdotool key Return; shot error-box
xdotool key Return; sleep 0.3
start ru_RU.UTF-8 "$work/empty"; query "норбоев"; xdotool key Return; shot error-box-russian
# Maximized by the title bar's button (the window manager's): the field grows, the button at
# its right.
start C.UTF-8 "$work/data"; query "норбоев азиз"; xdotool key Return
# (The designed place puts that button here under openbox's default theme.)
sleep 0.5; xdotool mousemove 548 126 sleep 0.2 click 1; settle=1 shot maximized
# Narrow: a wrapped entry indents its second line; ESC and DEL show as marks.
start C.UTF-8 "$work/marks"; query "норбоев"; xdotool key Return
xdotool windowsize "$window" 250 260; shot narrow-marks
# F1's box once its count has arrived (the window's icon in both title bars), and the list's
# menu on a number of the first entry.
start C.UTF-8 "$work/data"; query "норбоев азиз"; xdotool key Return; sleep 0.5
xdotool key F1; settle=1.5 shot about
xdotool key Escape; sleep 0.3
xdotool mousemove --window "$window" 40 92 click 3; shot menu
xdotool key Escape
start ru_RU.UTF-8 "$work/data"; query "норбоев азиз"; xdotool key Return; sleep 0.5
xdotool key F1; settle=1.5 shot about-russian
xdotool key Escape; sleep 0.3
xdotool mousemove --window "$window" 40 92 click 3; shot menu-russian
xdotool key Escape
