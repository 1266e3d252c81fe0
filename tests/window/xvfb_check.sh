#!/usr/bin/env bash
# Drives the real program under a virtual X server: types a query, presses Enter, copies the
# result list through the clipboard and compares it with velmorin-find; prints how long the
# window took to fill beside the console tool.
# With HOW "typed", no Enter: the query is typed and the window answers after the typing pause.
# usage: xvfb_check.sh BUILD_DIR [ENTRIES] [QUERY] [enter|typed]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The window's source texts and UTF-8 tools, whatever language the session speaks: the caption
# is watched for the source text.
export LC_ALL=C.UTF-8
build=$(cd "${1:?build folder}" && pwd)
entries=${2:-100000}
query=${3:-норбоев азиз}
how=${4:-enter}

work=$(mktemp -d)
cleanup() {
  if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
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
# The window keeps its place in a settings file: a fresh one here, never the user's.
export XDG_CONFIG_HOME="$work/config"

"$build/window/velmorin-tel" 2>/dev/null &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Velmorin Tel$' | head -n 1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

. "$here/x_input.sh"
caption() { xdotool getwindowname "$window"; }
# The spy prints the caption as it is, then at each change.
xprop -spy -id "$window" _NET_WM_NAME >"$work/captions" &
spy=$!
for _ in $(seq 1 100); do [ -s "$work/captions" ] && break; sleep 0.05; done
# Waits for a caption with a count among the spy's lines after the first $1; sets ended. At the
# display bound the caption gives what was shown of the total instead.
await_count() {
  ended=
  for _ in $(seq 1 3000); do
    if tail -n +$(($1 + 1)) "$work/captions" | grep -q -E 'топилди|кўрсатилди'; then ended=$(date +%s%N); return; fi
    sleep 0.01
  done
  echo "no answer within 30 s"; exit 1
}
if [ "$how" = typed ]; then
  # No Enter: the window searches once the typing pauses. Each key stops a running search
  # and the pause is longer than the wait below, so every change of the caption after it is
  # the last search's.
  xdotool type --delay 20 "$query"
  started=$(date +%s%N)
  sleep 0.1
  await_count "$(wc -l <"$work/captions")"
  window_ms=$(( (ended - started) / 1000000 ))
else
  type_query "$query" 20
  # The typing pause has searched already: wait for its end, so that the caption's next change
  # with a count is Enter's search (its start clears the count).
  for _ in $(seq 1 100); do case "$(caption)" in *топилди* | *кўрсатилди*) break ;; esac; sleep 0.05; done
  sleep 0.1
  seen=$(wc -l <"$work/captions")
  started=$(date +%s%N)
  xdotool key Return
  await_count "$seen"
  window_ms=$(( (ended - started) / 1000000 ))
fi

# Select all and copy inside the result list, which fills the window below the 81-pixel panel.
eval "$(xdotool getwindowgeometry --shell "$window")"
sentinel="nothing copied yet"
printf "%s" "$sentinel" | xclip -selection clipboard 2>/dev/null
for _ in 1 2 3 4 5; do
  xdotool mousemove --window "$window" $((WIDTH / 2)) $((81 + (HEIGHT - 81) / 2)) click 1
  sleep 0.2
  xdotool key ctrl+a
  sleep 0.1
  xdotool key ctrl+c
  sleep 0.3
  xclip -o -selection clipboard >"$work/copied" 2>/dev/null || true
  [ "$(cat "$work/copied")" != "$sentinel" ] && break
done
# An empty list copies nothing.
[ "$(cat "$work/copied")" = "$sentinel" ] && : >"$work/copied"
[ -s "$work/copied" ] && echo >>"$work/copied"  # the list has no newline after its last line; the tool does

read -ra words <<<"$query"
find_started=$(date +%s%N)
"$build/tools/velmorin-find" -- "${words[@]}" >"$work/found" || true
find_ms=$(( ($(date +%s%N) - find_started) / 1000000 ))

lines=$(wc -l <"$work/found")
shown=$(wc -l <"$work/copied")
tail -n 1 "$work/copied" | grep -q 'Яна ёзувлар бор' && shown=$((shown - 1))  # the bound's notice
head_started=$(date +%s%N)
"$build/tools/velmorin-find" -- "${words[@]}" | head -n "$shown" >/dev/null || true
head_ms=$(( ($(date +%s%N) - head_started) / 1000000 ))
echo "caption: $(xdotool getwindowname "$window")"
echo "entries: $entries, query: '$query', lines from velmorin-find: $lines, lines copied: $(wc -l <"$work/copied")"
echo "window: ${window_ms} ms from $([ "$how" = typed ] && echo "the last key" || echo Enter) to the final caption; velmorin-find: ${find_ms} ms for all its lines, ${head_ms} ms for the first $shown"
if cmp -s "$work/copied" "$work/found"; then
  echo "clipboard = velmorin-find output"
elif [ "$shown" -lt "$(wc -l <"$work/copied")" ] && cmp -s <(head -n "$shown" "$work/copied") <(head -n "$shown" "$work/found"); then
  # At the bound the list holds the entries that fit and ends in the notice.
  echo "clipboard = the first $shown lines of velmorin-find, then: $(tail -n 1 "$work/copied")"
else
  echo "clipboard differs from velmorin-find"
  diff "$work/copied" "$work/found" | head
  exit 1
fi
