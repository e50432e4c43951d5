#!/usr/bin/env bash
# Takes the screenshots of the help viewer (docs/screenshots/help-*.png): the real program
# on a virtual X server opens Help > Contents, then the page on the ratings.
#   help-contents.png   the contents, as Help > Contents opens them
#   help-ratings.png    "How the ratings work"
# Needs a built tree (scripts/build.sh) and the --test packages of scripts/setup-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
if [ -z "${GALLOPEX_IN_XVFB:-}" ]; then
  GALLOPEX_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out"
fi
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
