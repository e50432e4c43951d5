#!/usr/bin/env bash
# The help viewer (help-*.png): the real program opens Help > Contents, then the page on
# the ratings. Run by scripts/screenshots.sh help, on its virtual X server.
#   help-contents.png   the contents, as Help > Contents opens them
#   help-ratings.png    "How the ratings work"
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# The program runs from a scratch folder with an options file: not a first run.
. scripts/lib/scratch-program.sh
printf 'GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n' >"$folder/glpx.ini"

. scripts/lib/wait-for-window.sh

HOME=$folder XDG_CONFIG_HOME=$folder "$folder/gallopex" >/dev/null 2>&1 &
pid=$!
main=$(window_or_fail '^Gallopex$')
xdotool windowfocus --sync "$main"
xdotool key ctrl+h
help=$(window_or_fail '^Gallopex Help$')
import -window "$help" "$out/help-contents.png"
# The list of pages has the keyboard: down to the sixth, and Enter opens it.
xdotool windowfocus --sync "$help"
xdotool key --delay 50 Down Down Down Down Down Return
sleep 0.6
import -window "$help" "$out/help-ratings.png"
echo "Screenshots written to $out"
