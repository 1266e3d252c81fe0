#!/usr/bin/env bash
# Takes pictures of the window's texts under a virtual X server with openbox, for a person to
# look at: the window in each language after a three-word similar query and after a found
# count, and the error box in three languages, once over a long path of hyphenated folders.
# usage: texts_shots.sh BUILD_DIR [OUT_DIR] [DISPLAY_NUMBER]
# (needs Xvfb, openbox, xdotool, xclip, ImageMagick's import)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
out=${2:-$build/text-screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
. "$here/x_session.sh"

mkdir -p "$work/data" "$work/empty" "$work/velmorin-tel-shared-data/city-directory-2026-edition/not-yet-delivered-here"
"$build/tools/velmorin-pack" --demo 100000 "$work/data/velmorin.tel"

start_x "${3:-}"

shot() {
  sleep 0.8
  import -window root "$out/$1.png"
  echo "$1.png: $(xdotool getwindowname "$window")"
}

for lang in C.UTF-8 en_GB.UTF-8 ru_RU.UTF-8 uz_UZ.UTF-8 uz_UZ.UTF-8@cyrillic; do
  name=${lang%%.*}${lang#*@}
  [ "$lang" = "${lang#*@}" ] && name=${lang%%.*}
  start "$lang" "$work/data"
  query "Toshyorov Jasur Navbahor"; xdotool key Return; shot "similar-$name"
  query "норбоев азиз"; xdotool key Return; shot "found-$name"
done
# The result list's menu comes from the toolkit's translations where they are installed.
start ru_RU.UTF-8 "$work/data"
query "норбоев азиз"; xdotool key Return; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 200)) $((Y + 140)) click 3; shot menu-ru_RU
xdotool key Escape
# Neither the working folder nor the installed place holds the file: the box names both.
for lang in C.UTF-8 ru_RU.UTF-8 uz_UZ.UTF-8@cyrillic; do
  name=${lang%%.*}
  [ "$lang" != "${lang#*@}" ] && name=$name-cyrillic
  start "$lang" "$work/empty"
  query "норбоев"; xdotool key Return; shot "error-box-$name"
  xdotool key Return; sleep 0.5; shot "after-error-$name"
done
start en_GB.UTF-8 "$work/velmorin-tel-shared-data/city-directory-2026-edition/not-yet-delivered-here"
query "норбоев"; xdotool key Return; shot error-box-long-path
xdotool key Return
