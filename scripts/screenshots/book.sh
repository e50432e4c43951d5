#!/usr/bin/env bash
# The book's windows over the example evening of docs/examples/, driven in the real program
# with xdotool as a user drives them: the card imported with its odds kept in a new book,
# saved in the folder of saved evenings, its results with starting prices, then the
# exchange's file of it; then two bets of the user's own and the suggested bet:
#   import-prices.png        the results with their prices, before Import
#   prices-window.png        the prices and bets of Kempton 4:10, two own bets and the
#                            suggested bet recorded there
#   ledger.png               the ledger of those bets
#   ledger-bank.png          the ledger's bank chart
#   bank-chart.png           the season figures' bank chart of the suggested and own bets
#   season-money.png         the season figures' money tables
#   evening-sheet-N.png      the pages of the evening sheet saved as PDF
# Run by scripts/screenshots.sh book, on its virtual X server.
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
scratch_evenings /tmp/gallopex-book-screenshots 2026
evening="$evenings/Kempton and Wolverhampton 16 Dec 2026.gxd"

# The first run writes the options; its welcome is closed at once.
start
window_or_fail '^Welcome to Gallopex$' >/dev/null
stop
printf '[season]\nfolder=%s\n' "$evenings" >"$folder/season.ini"

start
main=$(window_or_fail '^Gallopex$')
xdotool windowmove --sync "$main" 0 0
sleep 0.5
# The card, its odds into a new book ("Keep the prices in the book" ticked), and the
# evening saved among the others.
keys "$main" ctrl+i
window_or_fail '^Import Race Cards\.\.\.$' >/dev/null
typed "$root/docs/examples/evening-card.csv"
xdotool key Return
import_window=$(window_or_fail '^Import Race Cards$')
sleep 1
keys "$import_window" alt+k
sleep 0.5
keys "$import_window" alt+i
keys "$main" ctrl+a
window_or_fail '^Save Database\.\.\.$' >/dev/null
typed "$evening"
xdotool key Return
sleep 1
# The results with starting prices and outcome codes, into the book that is there now.
keys "$main" alt+f r
window_or_fail '^Import Results\.\.\.$' >/dev/null
typed "$root/docs/examples/evening-results-with-prices.csv"
xdotool key Return
import_window=$(window_or_fail '^Import Results$')
sleep 1
import -window "$import_window" "$out/import-prices.png"
keys "$import_window" alt+i
keys "$main" ctrl+s
sleep 0.5
# The exchange's own file of the evening.
keys "$main" alt+f g
window_or_fail '^Import Exchange Prices\.\.\.$' >/dev/null
typed "$root/docs/examples/exchange-prices-16-12-2026.csv"
xdotool key Return
exchange=$(window_or_fail '^Import Exchange Prices$')
sleep 1.5
keys "$exchange" Return
sleep 0.5
[ -s "$evenings/gallopex-book.sqlite" ] || { echo "no book was made" >&2; exit 1; }

# Kempton 4:10, the first race: the row under the meeting.
xdotool mousemove --window "$main" 120 255 click 1
sleep 0.5

# Graph > Prices and Bets; the suggested bet, 2 points of my own on Lady Voyager at SP, and
# 1 point on Northern Voyager at a taken 20/1.
keys "$main" alt+g b
prices=$(window_or_fail '^Prices and Bets$')
xdotool windowmove "$prices" 0 0
xdotool windowsize "$prices" 980 720
sleep 0.5
keys "$prices" alt+s
keys "$prices" alt+r Insert
bet=$(window_or_fail '^Record a Bet$')
keys "$bet" Tab ctrl+a
typed "2"
xdotool key Return
sleep 0.8
keys "$prices" alt+r Down Down Down Down Down Insert
bet=$(window_or_fail '^Record a Bet$')
keys "$bet" alt+t
typed "20/1"
xdotool key alt+n
typed "Backed at 20/1 in the morning"
xdotool key Return
sleep 0.8
import -window "$prices" "$out/prices-window.png"
keys "$prices" Escape

# Graph > Ledger of Bets, and its bank.
keys "$main" alt+g l
ledger=$(window_or_fail '^Ledger of Bets$')
xdotool windowmove "$ledger" 0 0
sleep 1.5
import -window "$ledger" "$out/ledger.png"
keys "$ledger" alt+k
import -window "$ledger" "$out/ledger-bank.png"
keys "$ledger" ctrl+c

# Graph > Season Figures: the money tables and the bank chart.
keys "$main" alt+g s
season=$(window_or_fail '^Season Figures$')
xdotool windowmove "$season" 0 0
xdotool windowsize "$season" 1100 760
sleep 2
keys "$season" alt+m
import -window "$season" "$out/season-money.png"
keys "$season" alt+b
import -window "$season" "$out/bank-chart.png"
keys "$season" ctrl+c

# File > Save Evening Sheet as PDF.
keys "$main" alt+f f
window_or_fail '^Save the Evening Sheet as PDF$' >/dev/null
typed "$folder/sheet.pdf"
xdotool key Return
for _ in $(seq 50); do [ -s "$folder/sheet.pdf" ] && break; sleep 0.1; done
sleep 0.5
rm -f "$out"/evening-sheet-*.png
pdftoppm -png -r 80 "$folder/sheet.pdf" "$out/evening-sheet"
echo "Pictures written to $out"
