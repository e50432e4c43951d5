#!/usr/bin/env bash
# The season's chances and checks and the back-tester, over a generated season with prices
# (tools/make-season.sh --prices: 90 evenings from March 2025, fixed seed, the starting and
# exchange prices in the folder's book), driven in the real program with xdotool:
#   chances.png             Chances and Checks: the fits, the month-by-month checks and the
#                           calibration table, after Fit Again and Keep
#   chances-months.png      its Months tab
#   backtest.png            the Back-Tester: the top rated with value at SP of at least 10 %
#                           by the walk-forward chances, all, before and in the hold-out
#   backtest-bank.png       its bank chart
# Run by scripts/screenshots.sh chances, on its virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# The program runs from a scratch folder of its own with a home of its own, its chart
# module beside it.
. scripts/lib/scratch-program.sh
cp build/bin/libgallopex_charts.so "$folder"/
export HOME=$folder XDG_CONFIG_HOME=$folder/.config
. scripts/lib/wait-for-window.sh

# The season lies where the pictures show the same path every time.
. scripts/lib/scratch-evenings.sh
scratch_evenings /tmp/gallopex-chances-screenshots 2025
tools/make-season.sh "$evenings" --prices >/dev/null

# The first run writes the options; its welcome is closed at once.
start
window_or_fail '^Welcome to Gallopex$' >/dev/null
stop
printf '[season]\nfolder=%s\n' "$evenings" >"$folder/season.ini"

# The first evening open, then Graph > Season Figures, read to the end.
start "$evenings/Races - 1 Mar 2025.gxd"
main=$(window_or_fail '^Gallopex$')
keys "$main" alt+g s
season=$(window_or_fail '^Season Figures$')
xdotool windowmove "$season" 0 0
sleep 3

# Analyse > Chances and Checks, then Fit Again and Keep.
keys "$season" alt+a n
chances=$(window_or_fail '^Chances and Checks$')
xdotool windowmove "$chances" 0 0
xdotool windowsize "$chances" 860 880
sleep 2
keys "$chances" ctrl+k
sleep 2
kept=$(python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("select count(*) from model_fits").fetchone()[0])' \
  "$evenings/gallopex-book.sqlite")
[ "$kept" = 2 ] ||
  { echo "the fits were not kept in the book" >&2; exit 1; }
import -window "$chances" "$out/chances.png"
keys "$chances" alt+m
import -window "$chances" "$out/chances-months.png"
keys "$chances" ctrl+c

# Analyse > Back-Tester: rank 1, value at SP of at least 10 %.
keys "$season" alt+a s
backtest=$(window_or_fail '^Back-Tester$')
xdotool windowmove "$backtest" 0 0
xdotool windowsize "$backtest" 980 800
sleep 2
keys "$backtest" alt+a ctrl+a
typed "1"
xdotool key Tab
typed "1"
keys "$backtest" alt+l
sleep 3
import -window "$backtest" "$out/backtest.png"
keys "$backtest" alt+k
import -window "$backtest" "$out/backtest-bank.png"
keys "$backtest" ctrl+c
keys "$season" ctrl+c
echo "Pictures written to $out"
