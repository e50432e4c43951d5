#!/usr/bin/env bash
# The import window (import-*.png): the real program imports the example cards of
# docs/examples/ through the File menu and its file dialog, and the preview is
# photographed. Run by scripts/screenshots.sh import, on its virtual X server.
#   import-clean.png      the example evening: every row comes in
#   import-problems.png   the same card with faults: rows left out (tinted) and runners
#                         unrated, listed with their line numbers
#   import-headings.png   a card with the headings a racing site prints ("Cloth/No",
#                         "Wt.", "Fcast", "No.")
#   import-results.png    the results of that card by horse name, with starting prices
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# The program runs from a scratch folder of its own with a home of its own.
. scripts/lib/scratch-program.sh
export HOME=$folder XDG_CONFIG_HOME=$folder/.config

. scripts/lib/wait-for-window.sh
# The import window for `card`, through Ctrl+I and the file dialog.
import_card() {
  local main=$1 card=$2
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+i
  local dialog
  dialog=$(window_or_fail '^Import Race Cards\.\.\.$')
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 5 "$card"
  xdotool key Return
  window_or_fail '^Import Race Cards$'
}
# The import window for the results sheet `sheet`, through File → Import Results.
import_results() {
  local main=$1 sheet=$2
  xdotool windowfocus --sync "$main"
  xdotool key alt+f r
  local dialog
  dialog=$(window_or_fail '^Import Results\.\.\.$')
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 5 "$sheet"
  xdotool key Return
  window_or_fail '^Import Results$'
}

# The first run writes the options; the second start is an ordinary one.
start
welcome=$(window_or_fail '^Welcome to Gallopex$')
stop
start
main=$(window_or_fail '^Gallopex$')

window=$(import_card "$main" "$root/docs/examples/evening-card.csv")
import -window "$window" "$out/import-clean.png"
xdotool windowfocus --sync "$window"
xdotool key Escape
sleep 0.5

window=$(import_card "$main" "$root/docs/examples/evening-card-with-problems.csv")
# The keyboard in the problems list, on its first problem.
xdotool windowfocus --sync "$window"
xdotool key alt+b Home
sleep 0.5
import -window "$window" "$out/import-problems.png"
xdotool key Escape
sleep 0.5

window=$(import_card "$main" "$root/docs/examples/evening-card-as-printed.csv")
import -window "$window" "$out/import-headings.png"
# Import (the default button), then the evening's results by name.
xdotool windowfocus --sync "$window"
xdotool key Return
sleep 0.5
window=$(import_results "$main" "$root/docs/examples/evening-results.csv")
import -window "$window" "$out/import-results.png"
stop
echo "Screenshots written to $out"
