#!/usr/bin/env bash
# Takes the screenshots of the add-race wizard's three steps (docs/screenshots/add-race-N.png)
# on a virtual X server, typing into the real window as a user does. Needs a built tree
# (scripts/build.sh) and the --test packages of scripts/setup-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preview=build/bin/preview_add_race_wizard
out=${1:-docs/screenshots}
mkdir -p "$out"

if [ -z "${DISPLAY:-}" ] || [ "${1:-}" = "--xvfb" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

. scripts/lib/wait-for-window.sh
window_named() { wait_for_window "$1" 50; } # title-pattern

"$preview" stones &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

shoot() { # step file
  local id
  id=$(window_named "^Add New Race \\(Step $1 of 3\\)$")
  sleep 0.4
  import -window "$id" "$out/$2"
}

id=$(window_named "^Add New Race \\(Step 1 of 3\\)$")
xdotool windowfocus --sync "$id"
xdotool type --delay 60 "2.30"
shoot 1 add-race-1.png
xdotool key Return
sleep 0.3
xdotool type --delay 60 "12"
shoot 2 add-race-2.png
xdotool key Return
sleep 0.3
xdotool type --delay 60 "9"
xdotool key Return
xdotool type --delay 60 "14"
shoot 3 add-race-3.png
xdotool key Return
sleep 0.5
import -window "$(window_named "^Gallopex$")" "${TMPDIR:-/tmp}/add-race-finished.png"
echo "Screenshots written to $out (the main window afterwards: ${TMPDIR:-/tmp}/add-race-finished.png)"
