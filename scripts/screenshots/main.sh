#!/usr/bin/env bash
# The main window (main-*.png): the real program driven with xdotool. Run by
# scripts/screenshots.sh main, on its virtual X server.
#   main-empty.png    the first run, after the welcome window: "Click Here to Start"
#   main-races.png    a database of three meetings and their races, one race selected
#   main-naming.png   a new meeting being named, the course list dropped down
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# The program runs from a scratch folder of its own, so that its options file is new.
. scripts/lib/scratch-program.sh

. scripts/lib/wait-for-window.sh
# Clicks at x, y of a window's client area.
click() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.4
}

# Places in the main window (src/ui/main/main_window.cpp): its client area is 391 pixels
# high, below the menu bar.
client_height=391
menu=0
measure_menu() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  menu=$((HEIGHT - client_height))
}
row_y() { echo $((menu + 204 + 8 + 16 * ($1 - 1) + 8)); }
go_x=$((9 + 312 + 44))
go_y() { echo $((menu + 88 + 32 + 16)); }

# --- First run ---
start
welcome=$(window_or_fail '^Welcome to Gallopex$')
eval "$(xdotool getwindowgeometry --shell "$welcome")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 30)) click 1
main=$(window_or_fail '^Gallopex$')
import -window "$main" "$out/main-empty.png"
stop

# --- A database of meetings and races, opened from the command line ---
awk -v out="$folder/Evening.gxd" 'function rec(text) { printf "%s\r", text > out }
function entry(kind, caption, meet, time, weight, runners) {
  rec(kind); rec(caption); rec("16 Dec, 2026"); rec("False"); rec(meet); rec(time)
  rec(weight); rec(runners); rec(0); rec(0); rec(0); rec(0)
}
function race(meet, time, runners, weight,   st, lb) {
  st = int(weight / 14); lb = weight % 14
  entry(2, time " (Runners: " runners " - Top Weight: " st "st " lb "lb)", meet, time, weight, runners)
}
BEGIN {
  printf "GLPX_7592631v11\r\n 0 \r\n" > out
  n = 0
  entry(1, "Newmarket", "Newmarket", "", 0, 0); kind[++n] = 1
  race("Newmarket", "1:30", 14, 136); kind[++n] = 2
  race("Newmarket", "2:05", 8, 140); kind[++n] = 2
  race("Newmarket", "2:40", 12, 133); kind[++n] = 2
  race("Newmarket", "3:15", 16, 156); kind[++n] = 2
  race("Newmarket", "3:50", 10, 138); kind[++n] = 2
  entry(1, "Ascot", "Ascot", "", 0, 0); kind[++n] = 1
  race("Ascot", "12:45", 9, 164); kind[++n] = 2
  race("Ascot", "1:20", 11, 144); kind[++n] = 2
  race("Ascot", "1:55", 7, 154); kind[++n] = 2
  entry(1, "Kempton Park", "Kempton Park", "", 0, 0); kind[++n] = 1
  race("Kempton Park", "6:00", 13, 135); kind[++n] = 2
  for (p = n + 1; p <= 180; p++) entry(0, "", "", "", 0, 0)
  for (p = 1; p <= 180; p++)
    for (s = 1; s <= 20; s++) {
      for (f = 1; f <= 6; f++) rec(0)
      if (kind[p] == 2) { rec("<No Name>"); rec(s) } else { rec(""); rec(0) }
      rec(0); rec(0); rec(0); rec(0)
    }
}'
start "$folder/Evening.gxd"
main=$(window_or_fail '^Gallopex$')
measure_menu "$main"
click "$main" 120 "$(row_y 4)" # the 2:40 at Newmarket
import -window "$main" "$out/main-races.png"

# --- Naming a new meeting ---
click "$main" 120 "$(row_y 7)" # Ascot
click "$main" "$go_x" "$(go_y)"
xdotool type --delay 80 "New"
xdotool key F4
sleep 0.8
# The drop-down list is a window of its own below the main window: both are photographed
# and laid on a quiet backdrop.
windows=("$main")
for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
  [ "$id" = "$main" ] || windows+=("$id")
done
left=100000 top=100000 right=0 bottom=0 layers=()
for id in "${windows[@]}"; do
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" -gt 20 ] && [ "$HEIGHT" -gt 20 ] || continue
  import -window "$id" "$folder/window-$id.png"
  layers+=("$folder/window-$id.png" "$X" "$Y")
  [ "$X" -lt "$left" ] && left=$X
  [ "$Y" -lt "$top" ] && top=$Y
  [ $((X + WIDTH)) -gt "$right" ] && right=$((X + WIDTH))
  [ $((Y + HEIGHT)) -gt "$bottom" ] && bottom=$((Y + HEIGHT))
done
margin=16
composite=(convert -size $((right - left + 2 * margin))x$((bottom - top + 2 * margin))
           gradient:'#7d8fa3'-'#4d5d6e')
for ((i = 0; i < ${#layers[@]}; i += 3)); do
  composite+=("${layers[i]}" -geometry +$((layers[i + 1] - left + margin))+$((layers[i + 2] - top + margin)) -composite)
done
"${composite[@]}" "$out/main-naming.png"
stop
echo "Screenshots written to $out"
