# Sourced by the scripts that take pictures of the real program, once $build and $work are set:
# removes $work and stops what they started on every way out; start_x brings up the virtual X
# server, start runs the program in a folder.
. "$(dirname "${BASH_SOURCE[0]}")/x_input.sh"

cleanup() {
  if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a virtual X server on display $1 (a free one if empty) and a window manager such as
# openbox if installed.
start_x() {
  if [ -n "${1:-}" ]; then
    Xvfb ":$1" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$1"
    sleep 1
  else
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 number <&3
    export DISPLAY=":$number"
  fi
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM LC_ALL LC_MESSAGES LANGUAGE
  # The window keeps its place in a settings file: a fresh one here, never the user's.
  export XDG_CONFIG_HOME="$work/config"
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 0.5; fi
}

# Starts the program in folder $2 with LANG=$1 (under the command $3..., if given) and waits
# for its window.
start() {
  stop
  (cd "$2" && LANG=$1 exec "${@:3}" "$build/window/velmorin-tel" 2>/dev/null) &
  app=$!
  window=$(xdotool search --sync --onlyvisible --class velmorin-tel | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 0.4
}
stop() {
  if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=; fi
}
query() { type_query "$1" 40; }
