#!/usr/bin/env bash
# Takes pictures of what the real program tells beside its lines, under a virtual X server with
# a window manager, for a person to look at: the shift it cannot tell (at start-up, after a
# search that finds nothing, after one that finds), the box of an overlong record with its
# offset, the box of a program's bytes at Enter, Escape past the display bound, and similar
# entries past it.
# usage: notes_shots.sh BUILD_DIR [OUT_DIR]    (needs Xvfb, xdotool, xclip, ImageMagick's import;
# a window manager such as openbox if installed)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build folder}" && pwd)
out=${2:-$build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
. "$here/x_session.sh"

mkdir "$work/shift3" "$work/plain1" "$work/overlong" "$work/foreign" "$work/data" "$work/big"
printf '234-56-78 НОРБОЕВ АЗИЗ\n' >"$work/one.txt"
"$build/tools/velmorin-pack" --shift 3 "$work/one.txt" "$work/shift3/velmorin.tel"
"$build/tools/velmorin-pack" "$work/one.txt" "$work/plain1/velmorin.tel"
"$build/tools/velmorin-pack" --demo 100000 "$work/data/velmorin.tel"
# The demo's entries, then a record longer than an entry may be, then the demo again.
{
  cat "$work/data/velmorin.tel"
  head -c 1100000 /dev/zero | tr '\0' 'x'
  printf '\0'
  cat "$work/data/velmorin.tel"
} >"$work/overlong/velmorin.tel"
cp /bin/ls "$work/foreign/velmorin.tel"
# About two gigabytes: Escape comes while a broad search still counts past the bound.
"$build/tools/velmorin-pack" --demo 44000000 "$work/big/velmorin.tel"

start_x

shot() {
  sleep "${settle:-0.6}"
  import -window root "$out/$1.png"
  echo "$1.png: $(xdotool getwindowname "$window")"
}

start C.UTF-8 "$work/shift3"; shot notes-shift-startup
query "норбоев"; xdotool key Return; shot notes-shift-none
start C.UTF-8 "$work/plain1"; query "норбоев"; xdotool key Return; shot notes-shift-found
start C.UTF-8 "$work/overlong"; query "zzzzz"; xdotool key Return; settle=1.5 shot notes-overlong-box
xdotool key Return; shot notes-overlong-after
start C.UTF-8 "$work/foreign"; query "abc"; xdotool key Return; settle=1 shot notes-foreign-box
start C.UTF-8 "$work/big" taskset -c 0
query "1"; xdotool key Return; sleep "${escape_after:-0.5}"; xdotool key Escape; settle=1.5 shot notes-escape-bound
# The list's end, once the lines found until Escape are in it: the bound's line.
xdotool key shift+Tab ctrl+End; shot notes-escape-bound-end
start C.UTF-8 "$work/data"; query "kochasi"; xdotool key Return; settle=2 shot notes-similar-bound
