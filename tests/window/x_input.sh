# Sourced by the scripts that drive the window under a virtual X server.

# Types $1 into the focused field, with $2 ms between keys, until the field holds it: typing
# through a remapped key code can lose the first keys. Leaves the cursor at the end.
type_query() {
  for _ in 1 2 3 4 5; do
    xdotool key ctrl+a BackSpace
    xdotool type --delay "$2" "$1"
    sleep 0.2
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && break
  done
  xdotool key End
}
