# Sourced by the scripts that drive the program's windows with xdotool: finding a window,
# pressing keys in it and typing.
#
# wait_for_window PATTERN [TENTHS]: prints the id of the first visible window whose title
# matches PATTERN, waiting for it up to TENTHS tenths of a second (default 100); prints
# nothing when none came.
wait_for_window() {
  local id="" _
  for _ in $(seq "${2:-100}"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# window_or_fail PATTERN: the same, ending the script when no such window came; then waits
# 0.6 s more, so that the window has drawn itself before a screenshot.
window_or_fail() {
  local id
  id=$(wait_for_window "$1")
  [ -n "$id" ] || { echo "no window '$1'" >&2; exit 1; }
  sleep 0.6
  echo "$id"
}

# photograph PICTURE TITLE PROGRAM [ARGUMENTS...]: starts PROGRAM (a preview of one
# window), photographs its window titled TITLE into PICTURE once it has drawn itself, and
# ends it.
photograph() {
  local picture=$1 title=$2 id pid
  shift 2
  "$@" &
  pid=$!
  id=$(wait_for_window "$title" 50)
  sleep 0.7
  import -window "$id" "$picture"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# keys WINDOW KEYS...: activates WINDOW and presses the keys one after another, as a user
# does, then gives the window time to answer.
keys() {
  local window=$1
  shift
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --delay 150 "$@"
  sleep 0.6
}

# typed TEXT: types TEXT where the keyboard is.
typed() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}
