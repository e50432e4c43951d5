#!/usr/bin/env bash
# The fair prices where the user bets, in the real program: a generated season
# (tools/make-season.sh, fixed seed) with the example evening of docs/examples/ beside it,
# its card's odds, results with starting prices and the exchange's file kept in the book by
# gallopex-cli, and the chance model fitted on them all (gallopex-cli model); then, driven
# with xdotool as a user drives them:
#   fair-prices.png          the prices and bets of Kempton 4:10 with the fair prices, the
#                            value at the forecast and the Kelly stakes
#   fair-prices-sp.png       the same at SP
#   fair-import-preview.png  the example card previewed for import, a fair price beside
#                            each rating
#   fair-evening-sheet.png   the first page of the evening sheet saved as PDF, the value
#                            runners marked
# Run by scripts/screenshots.sh fair, on its virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# The program runs from a scratch folder of its own with a home of its own.
. scripts/lib/scratch-program.sh
export HOME=$folder XDG_CONFIG_HOME=$folder/.config
. scripts/lib/wait-for-window.sh

# The evenings lie where the pictures show the same path every time.
. scripts/lib/scratch-evenings.sh
scratch_evenings /tmp/gallopex-fair-screenshots 2026
evening="$evenings/Kempton and Wolverhampton 16 Dec 2026.gxd"

# The season, the example evening with its prices in the book, and the model's fit.
cli=build/bin/gallopex-cli
tools/make-season.sh "$evenings" --first 2026-08-01 --evenings 120 >/dev/null
"$cli" import docs/examples/evening-card.csv -o "$evening" --book "$evenings" >/dev/null 2>&1
# Some places of the sheet are beyond what its races take: exit 3, and the rest is in.
"$cli" import --into "$evening" --results docs/examples/evening-results-with-prices.csv \
  -o "$evening" --book "$evenings" >/dev/null 2>&1 || [ $? -eq 3 ]
"$cli" prices docs/examples/exchange-prices-16-12-2026.csv --book "$evenings" "$evenings" \
  >/dev/null
"$cli" model "$evenings" --book "$evenings" >/dev/null

# The first run writes the options; its welcome is closed at once.
start
window_or_fail '^Welcome to Gallopex$' >/dev/null
stop
printf '[season]\nfolder=%s\n' "$evenings" >"$folder/season.ini"

start "$evening"
main=$(window_or_fail '^Gallopex$')
xdotool windowmove --sync "$main" 0 0
sleep 0.5
# Kempton 4:10, the first race: the row under the meeting.
xdotool mousemove --window "$main" 120 255 click 1
sleep 0.5

# Graph > Prices and Bets, at the forecast (the price before the race), then at SP.
keys "$main" alt+g b
prices=$(window_or_fail '^Prices and Bets$')
xdotool windowmove "$prices" 0 0
xdotool windowsize "$prices" 1240 760
sleep 0.8
import -window "$prices" "$out/fair-prices.png"
keys "$prices" alt+o Down
sleep 0.5
import -window "$prices" "$out/fair-prices-sp.png"
# Back to the forecast, so that the next run starts there too.
keys "$prices" alt+o Up Escape

# File > Import Race Cards: the example card's preview, then Cancel.
keys "$main" ctrl+i
window_or_fail '^Import Race Cards\.\.\.$' >/dev/null
typed "$root/docs/examples/evening-card.csv"
xdotool key Return
import_window=$(window_or_fail '^Import Race Cards$')
xdotool windowmove "$import_window" 0 0
sleep 1
import -window "$import_window" "$out/fair-import-preview.png"
keys "$import_window" Escape

# File > Save Evening Sheet as PDF: its first page.
keys "$main" alt+f f
window_or_fail '^Save the Evening Sheet as PDF$' >/dev/null
typed "$folder/sheet.pdf"
xdotool key Return
for _ in $(seq 50); do [ -s "$folder/sheet.pdf" ] && break; sleep 0.1; done
sleep 0.5
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$folder/sheet.pdf" "$out/fair-evening-sheet"
echo "Pictures written to $out"
