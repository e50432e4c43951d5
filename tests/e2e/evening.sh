#!/usr/bin/env bash
# A typical evening through the real program in a real window, driven only with xdotool
# keystrokes and clicks on a virtual X server of its own:
#   the first run (welcome window and tutorial), a meeting named Ascot, two races, five
#   horses through the horse wizard, the finishers chosen in the race editor, the graph,
#   Save As, quit; then the saved file is compared byte for byte with
#   tests/e2e/evening.gxd.in (its creation dates are today's), and the program is started
#   again with the file on its command line, which must show the same entries.
# A screenshot of every step is kept.
#
#   tests/e2e/evening.sh [--program PATH] [--screenshots FOLDER | --docs]
#     --program      the program to drive (default build/bin/gallopex)
#     --screenshots  where the screenshots go (default a new folder gallopex-e2e.* in /tmp)
#     --docs         the screenshots go to docs/screenshots/e2e/
#
# Exits 0 when the evening went through, 1 when it did not (the last screenshot shows
# where), and 77 when Xvfb, xdotool or ImageMagick is missing.
set -Eeuo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$root/build/bin/gallopex
shots=""
while [ $# -gt 0 ]; do
  case $1 in
  --program) program=$(realpath -m "$2"); shift 2 ;;
  --screenshots) shots=$(realpath -m "$2"); shift 2 ;;
  --docs) shots=$root/docs/screenshots/e2e; shift ;;
  *) echo "usage: $0 [--program PATH] [--screenshots FOLDER | --docs]" >&2; exit 64 ;;
  esac
done
fixture=$root/tests/e2e/evening.gxd.in

for tool in Xvfb xdotool import convert compare display; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup-deps.sh --test installs it)"
    exit 77
  fi
done
[ -x "$program" ] || { echo "no program at $program (build it with scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d)
[ -n "$shots" ] || shots=$(mktemp -d "${TMPDIR:-/tmp}/gallopex-e2e.XXXXXX")
mkdir -p "$shots"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
started=$SECONDS
first_day=$(LC_ALL=C date '+%-d %b, %Y')

step="start"
step_started=${EPOCHREALTIME//[.,]/}
# Starts the next step, and tells how long the last one took.
begin() { # step name
  local now=${EPOCHREALTIME//[.,]/}
  local ms=$(((now - step_started) / 1000))
  printf '%-32s %3d.%02d s\n' "$step" $((ms / 1000)) $((ms % 1000 / 10))
  step=$1
  step_started=$now
}
failing=""
fail() {
  [ -n "$failing" ] && exit 1
  failing=yes
  echo "FAILED at '$step': $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "windows on screen:" >&2
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      echo "  $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
    import -window root "$shots/failure.png" 2>/dev/null &&
      echo "the screen at that moment: $shots/failure.png" >&2
  fi
  exit 1
}
trap 'fail "$BASH_COMMAND returned $?"' ERR

# --- A virtual X server of its own ------------------------------------------------------
. "$root/scripts/lib/virtual-display.sh"
start_virtual_display "$work/xvfb.log" || exit 1
# A quiet backdrop behind the windows in the screenshots.
convert -size 1280x1024 gradient:'#7d8fa3'-'#4d5d6e' "$work/backdrop.png"
display -window root "$work/backdrop.png" 2>/dev/null || true

# --- The program, in a folder of its own with a home of its own: a real first run -----
app=$work/app
mkdir -p "$app" "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
data=$(dirname "$program")
[ -f "$data/glpx.hlp" ] || data=$(dirname "$data")/share/gallopex
cp "$program" "$app/gallopex"
cp "$data/glpx.hlp" "$app/"
cp -r "$data/sound" "$app/"
# The commentary player, loaded when a clip plays (the evening here plays none).
module=$(dirname "$program")/libgallopex_sound.so
[ -f "$module" ] && cp "$module" "$app/"

run_program() { # arguments for the program
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime \
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$app/gallopex" "$@" >>"$work/program.log" 2>&1 &
  pid=$!
}
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; pid=""; return; }
    sleep 0.1
  done
  fail "the program did not end"
}

# --- Windows, keys and clicks ---------------------------------------------------------
find_window() { # title pattern; prints the id of a window of the program, if shown now
  xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1 || true
}
window_id=""
wait_window() { # title pattern; sets window_id
  window_id=""
  for _ in $(seq 150); do
    window_id=$(find_window "$1")
    [ -n "$window_id" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  [ -n "$window_id" ] || fail "no window '$1' within 15 seconds"
}
wait_gone() { # title pattern
  for _ in $(seq 150); do
    [ -z "$(find_window "$1")" ] && return
    sleep 0.1
  done
  fail "window '$1' still open after 15 seconds"
}
wait_file() { # path: the program writes it after its dialog has gone
  for _ in $(seq 150); do
    [ -f "$1" ] && return
    sleep 0.1
  done
  fail "no file '$1' within 15 seconds; the folder holds: $(ls -A "$(dirname "$1")" | tr '\n' ' ')"
}
# Without a window manager the keyboard goes to the window given the input focus.
focus() { # window id
  timeout 5 xdotool windowfocus --sync "$1" || fail "could not focus window $1"
  sleep 0.1
}
# The program takes X events in the order they come: keys and clicks need no pause
# between them, only time to be handled before the next check.
keys() { # key names
  xdotool key --delay 30 "$@"
  sleep 0.05
}
type_text() { # text
  xdotool type --delay 20 "$1"
  sleep 0.05
}
X=0 Y=0 WIDTH=0 HEIGHT=0
geometry() { # window id; sets X, Y, WIDTH, HEIGHT
  local SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
}
click() { # window id, x, y within it
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.15
}
double_click() { # window id, x, y within it
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat 2 --delay 80 1
  sleep 0.15
}
shot_number=0
shoot() { # name: the program's windows on screen, with a margin of backdrop
  shot_number=$((shot_number + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$shots" "$shot_number" "$1")
  sleep 0.2 # the last change painted
  local left=100000 top=100000 right=0 bottom=0 id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    geometry "$id"
    [ "$WIDTH" -gt 20 ] && [ "$HEIGHT" -gt 20 ] || continue
    [ "$X" -lt "$left" ] && left=$X
    [ "$Y" -lt "$top" ] && top=$Y
    [ $((X + WIDTH)) -gt "$right" ] && right=$((X + WIDTH))
    [ $((Y + HEIGHT)) -gt "$bottom" ] && bottom=$((Y + HEIGHT))
  done
  [ "$right" -gt 0 ] || fail "nothing on screen to photograph"
  local margin=16
  import -window root -crop "$((right - left + 2 * margin))x$((bottom - top + 2 * margin))+$((left - margin))+$((top - margin))" \
    +repage "$file"
}

# Places in the windows, in pixels from the window's top left corner. The main window's
# client area is 391 pixels high below its menu bar (src/ui/main/main_window.cpp); the
# race editor has the same menu bar (src/ui/race_editor/race_editor.cpp).
menu=0
measure_menu() { # main window id
  geometry "$1"
  menu=$((HEIGHT - 391))
}
go_x=365
go_y() { echo $((menu + 136)); }
# The New choices' bullets follow their captions, set in Liberation Sans 12 px.
new_race_x=137
new_horse_x=229
choice_y() { echo $((menu + 135)); }
row_y() { echo $((menu + 204 + 8 + 16 * ($1 - 1) + 8)); }
row_x=120
runner_x() { echo $((13 + ($1 - 1) % 10 * 62 + 27)); }
runner_y() { echo $((menu + 256 + ($1 - 1) / 10 * 89 + 40)); }
place_x=350
place_y() { echo $((menu + 52 + 30 + 34 * ($1 - 1) + 12)); }
entries_crop() { echo "602x178+9+$((menu + 204))"; }

main=""
main_window() {
  wait_window '^Gallopex$'
  main=$window_id
}

# Runs the add-race wizard: race time, runners, stones, pounds.
add_race() {
  wait_window '^Add New Race \(Step 1 of 3\)$'
  local wizard=$window_id
  focus "$wizard"
  type_text "$1"
  [ "$5" = shots ] && shoot "add-race-time"
  keys Return
  wait_window '^Add New Race \(Step 2 of 3\)$'
  type_text "$2"
  [ "$5" = shots ] && shoot "add-race-runners"
  keys Return
  wait_window '^Add New Race \(Step 3 of 3\)$'
  type_text "$3"
  keys Return
  type_text "$4"
  [ "$5" = shots ] && shoot "add-race-top-weight"
  keys Return
  wait_gone '^Add New Race'
}

# Runs the horse wizard, opened with the horse number typed ("" when it is filled in):
# number, name, form, age, stones, pounds, position in betting; "shots" photographs
# every step, "last" only the last.
horse() {
  local number=$1 name=$2 form=$3 age=$4 stones=$5 pounds=$6 betting=$7 mode=$8
  wait_window '^Add / Edit Horse \(Step 1 of 5\)$'
  focus "$window_id"
  if [ -n "$number" ]; then
    type_text "$number"
    keys Return # on to the name
  fi
  type_text "$name"
  [ "$mode" = shots ] && shoot "horse-number-and-name"
  keys Return
  wait_window '^Add / Edit Horse \(Step 2 of 5\)$'
  type_text "$form" # each result moves on to the next box
  [ "$mode" = shots ] && shoot "horse-form"
  keys Return
  wait_window '^Add / Edit Horse \(Step 3 of 5\)$'
  type_text "$age"
  [ "$mode" = shots ] && shoot "horse-age"
  keys Return
  wait_window '^Add / Edit Horse \(Step 4 of 5\)$'
  type_text "$stones"
  keys Return # on to the pounds
  type_text "$pounds"
  [ "$mode" = shots ] && shoot "horse-weight"
  keys Return
  wait_window '^Add / Edit Horse \(Step 5 of 5\)$'
  type_text "$betting"
  [ "$mode" != none ] && shoot "horse-betting-$(tr ' ' '-' <<<"${name,,}")"
  keys Return
  wait_gone '^Add / Edit Horse'
}

editor=""
race_editor() {
  wait_window '^Add / Edit Race Information$'
  editor=$window_id
}
# Chooses horse `number` for `place` in the race editor's place selector; the list
# starts with "<Select Horse>" and then lists the horses in number order.
choose_place() { # place, horse number, [shot name taken with the list open]
  click "$editor" "$place_x" "$(place_y "$1")"
  local downs=()
  for ((i = 0; i < $2; i++)); do downs+=(Down); done
  keys "${downs[@]}"
  [ -n "${3:-}" ] && shoot "$3"
  keys Return
}
# File, then Close: Ctrl+C would copy instead while a text box has the keyboard.
close_editor() {
  focus "$editor"
  keys alt+f c
  wait_gone '^Add / Edit Race Information$'
}

# --- The first run ----------------------------------------------------------------------
begin "first run"
run_program
wait_window '^Welcome to Gallopex$'
welcome=$window_id
shoot "welcome"
geometry "$welcome"
click "$welcome" $((WIDTH / 2)) $((HEIGHT - 30)) # its OK
wait_gone '^Welcome to Gallopex$'
main_window
measure_menu "$main"
[ -f "$app/glpx.ini" ] || fail "no options file was written on the first run"
shoot "first-start"

begin "a meeting"
click "$main" "$go_x" "$(go_y)"
focus "$main"
type_text "Ascot"
shoot "naming-the-meeting"
keys Return
shoot "meeting-named"

begin "the first race"
click "$main" "$new_race_x" "$(choice_y)"
shoot "new-race-chosen"
click "$main" "$go_x" "$(go_y)"
add_race "2.30" "12" "10" "0" shots
shoot "race-added"

begin "the first race's horses"
click "$main" "$new_horse_x" "$(choice_y)"
shoot "new-horse-chosen"
click "$main" "$go_x" "$(go_y)"
race_editor
horse "2" "Desert Orchid" "1" "5" "9" "4" "1" shots
shoot "first-horse-rated"
double_click "$editor" "$(runner_x 7)" "$(runner_y 7)"
horse "" "Red Rum" "3F1" "10" "10" "0" "3" last
double_click "$editor" "$(runner_x 11)" "$(runner_y 11)"
horse "" "Arkle" "24" "7" "9" "0" "8" none

begin "the first race's result"
choose_place 1 2 "choosing-the-winner"
choose_place 2 7
choose_place 3 11
shoot "first-race-result"
close_editor

begin "the second race"
click "$main" "$new_race_x" "$(choice_y)"
click "$main" "$go_x" "$(go_y)"
add_race "3.05" "8" "9" "7" none
shoot "second-race-added"

begin "the second race's horses"
click "$main" "$new_horse_x" "$(choice_y)"
click "$main" "$go_x" "$(go_y)"
race_editor
horse "1" "Mill House" "121221" "7" "8" "8" "2" last
double_click "$editor" "$(runner_x 5)" "$(runner_y 5)"
horse "" "Kauto Star" "4327" "4" "9" "2" "4" none

begin "the second race's result"
choose_place 1 5
choose_place 2 1
shoot "second-race-result"
close_editor

begin "the graph"
click "$main" "$row_x" "$(row_y 1)" # Ascot
focus "$main"
keys ctrl+r
wait_window '^Graph of Analysis \(Actual -> Predicted Results\)$'
graph=$window_id
shoot "graph"
focus "$graph"
keys ctrl+c
wait_gone '^Graph of Analysis'

begin "save as"
focus "$main"
keys ctrl+a
wait_window '^Save Database\.\.\.$'
focus "$window_id"
type_text "Evening at Ascot" # in the program's folder; the extension is added
shoot "save-as"
keys Return
wait_gone '^Save Database\.\.\.$'
saved="$app/Evening at Ascot.gxd"
wait_file "$saved"
geometry "$main"
import -window "$main" "$work/main-before.png"
shoot "saved"

begin "quit"
focus "$main"
keys ctrl+x
wait_for_exit

begin "the saved file"
# The entries were created today; the date may have turned over during the run.
matched=""
for day in "$first_day" "$(LC_ALL=C date '+%-d %b, %Y')"; do
  sed "s/@DATE@/$day/g" "$fixture" >"$work/expected.gxd"
  if cmp -s "$saved" "$work/expected.gxd"; then
    matched=yes
    break
  fi
done
if [ -z "$matched" ]; then
  tr '\r' '\n' <"$saved" >"$work/saved.txt"
  tr '\r' '\n' <"$work/expected.gxd" >"$work/expected.txt"
  diff "$work/expected.txt" "$work/saved.txt" | head -n 20 >&2 || true
  cp "$saved" "$shots/saved.gxd"
  fail "the saved file differs from $fixture (record numbers are line numbers above)"
fi

begin "reopen from the command line"
run_program "$saved"
main_window
for title in '^Welcome to Gallopex$' '^File Error$' '^File Open$'; do
  [ -z "$(find_window "$title")" ] || fail "unexpected window '$title'"
done
click "$main" "$row_x" "$(row_y 1)" # Ascot, selected as it was before saving
import -window "$main" "$work/main-after.png"
shoot "reopened"
convert "$work/main-before.png" -crop "$(entries_crop)" +repage "$work/entries-before.png"
convert "$work/main-after.png" -crop "$(entries_crop)" +repage "$work/entries-after.png"
compare -metric AE "$work/entries-before.png" "$work/entries-after.png" null: 2>/dev/null ||
  fail "the reopened database's entries look different from the saved ones"
double_click "$main" "$row_x" "$(row_y 2)" # the 2:30
race_editor
shoot "reopened-race"
close_editor
focus "$main"
keys ctrl+x
wait_for_exit

begin "done"
echo "The evening went through in $((SECONDS - started)) s; screenshots in $shots"
