#!/usr/bin/env bash
# The add-race wizard's three steps (add-race-N.png), typed into the real window as a user
# does. Run by scripts/screenshots.sh add-race, on its virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
preview=build/bin/preview_add_race_wizard
out=${1:-docs/screenshots}
mkdir -p "$out"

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
