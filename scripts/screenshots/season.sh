#!/usr/bin/env bash
# The season figures window over a generated season (tools/make-season.sh: 90 evenings,
# fixed seed, and a file that is not a database), and the PDF that the window saves:
#   season-tables.png        the window with its summary and tables
#   season-chart.png         the chart of strike rate by rank with the intervals
#   season-skipped.png       the files skipped
#   season-printout-N.png    the pages of the PDF
# The real program is driven with xdotool. Run by scripts/screenshots.sh season, on its
# virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

folder=$(mktemp -d)
# The season lies where the pictures show the same path every time.
season_parent=/tmp/gallopex-season-screenshots
season_folder="$season_parent/Evenings 2025"
rm -rf "$season_parent"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$folder" "$season_parent"
}
trap cleanup EXIT

. scripts/lib/wait-for-window.sh

# The program runs from a scratch folder of its own, with its options and its season
# settings there.
cp build/bin/gallopex build/bin/glpx.hlp "$folder"/
tools/make-season.sh "$season_folder" >/dev/null
printf 'Remember: back the favourite at Ascot.\n' >"$season_folder/notes.gxd"
printf '[season]\nfolder=%s\n' "$season_folder" >"$folder/season.ini"

start() {
  "$folder/gallopex" "$@" >/dev/null 2>&1 &
  pid=$!
}

# The first run writes the options; its welcome is closed at once.
start
welcome=$(window_or_fail '^Welcome to Gallopex$')
eval "$(xdotool getwindowgeometry --shell "$welcome")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 30)) click 1
window_or_fail '^Gallopex$' >/dev/null
kill "$pid"
wait "$pid" 2>/dev/null || true

# The first evening open, then Graph > Season Figures.
start "$season_folder/Races - 1 Mar 2025.gxd"
main=$(window_or_fail '^Gallopex$')
keys "$main" alt+g s
season=$(window_or_fail '^Season Figures$')
xdotool windowmove "$season" 0 0
sleep 2 # the reading, in the background
import -window "$season" "$out/season-tables.png"
keys "$season" alt+h
import -window "$season" "$out/season-chart.png"
keys "$season" alt+k
import -window "$season" "$out/season-skipped.png"

# Save as PDF: the save dialog takes the file's name.
keys "$season" ctrl+shift+s
window_or_fail '^Save Season Figures as PDF$' >/dev/null
xdotool type --delay 20 "$folder/season.pdf"
xdotool key Return
for _ in $(seq 50); do [ -s "$folder/season.pdf" ] && break; sleep 0.1; done
sleep 0.5
rm -f "$out"/season-printout-*.png
pdftoppm -png -r 80 "$folder/season.pdf" "$out/season-printout"
echo "Pictures written to $out"
