#!/usr/bin/env bash
# The window figures, each against its goal:
#   start-up until the main window is shown, and peak memory, against a bare Qt Widgets
#   window that shows and ends: repeated runs, the two programs taking turns, on a virtual
#   X server of this script's own (build/bin/window_startup); beside them, for reference,
#   the bare window with a menu bar and a line of text, the least any window has;
#   the window actions that redraw, timed through to their painting on the offscreen
#   platform (build/bin/window_bench).
#
#   scripts/window-figures.sh [--runs N] [--repeat N]
#     --runs    start-ups of each program (default 30, in three turns)
#     --repeat  repetitions of each window action (default 200)
#
# Prints one table, also written to build/figures/window-figures.md; its rows, tab
# separated (figure, goal, measured, command), go to build/figures/window-figures.tsv.
# Needs a built tree and the --test packages of scripts/setup-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=30
repeat=200
while [ $# -gt 0 ]; do
  case $1 in
  --runs) runs=$2; shift 2 ;;
  --repeat) repeat=$2; shift 2 ;;
  *) echo "usage: $0 [--runs N] [--repeat N]" >&2; exit 64 ;;
  esac
done
turns=3
per_turn=$(((runs + turns - 1) / turns))
bin=$root/build/bin
out=$root/build/figures
mkdir -p "$out"
for tool in "$bin/window_startup" "$bin/bare_window" "$bin/window_bench" "$bin/gallopex"; do
  [ -x "$tool" ] || { echo "no $tool: build with scripts/build.sh" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$root/scripts/lib/virtual-display.sh"
start_virtual_display "$work/xvfb.log"

# The program as a user has it after the first run: its own folder with an options file,
# so that it starts straight into the main window; a home of its own.
app=$work/app
mkdir -p "$app" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$bin/gallopex" "$bin/glpx.hlp" "$app/"
cp -r "$bin/sound" "$app/"
for module in libgallopex_sound.so libgallopex_charts.so; do
  [ -f "$bin/$module" ] && cp "$bin/$module" "$app/"
done
printf 'GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n' >"$app/glpx.ini"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb

echo "== Start-up, $runs runs of each on display $DISPLAY =="
: >"$work/gallopex.runs"
: >"$work/bare.runs"
: >"$work/text.runs"
for ((turn = 1; turn <= turns; turn++)); do
  "$bin/window_startup" --runs "$per_turn" --title Gallopex -- "$app/gallopex" |
    grep '^run' >>"$work/gallopex.runs"
  "$bin/window_startup" --runs "$per_turn" --title "Bare window" -- "$bin/bare_window" |
    grep '^run' >>"$work/bare.runs"
  # Not the yardstick, but the least any window of the program has: where the rest goes.
  "$bin/window_startup" --runs "$per_turn" --title "Bare window" -- "$bin/bare_window" \
    --menu-and-text | grep '^run' >>"$work/text.runs"
done
# One start-up under /usr/bin/time -v, for its own account of the peak memory.
time_v_peak=""
if [ -x /usr/bin/time ]; then
  "$bin/window_startup" --runs 1 --warmup 0 --title Gallopex -- /usr/bin/time -v "$app/gallopex" \
    >/dev/null 2>"$work/time-v.txt" || true
  time_v_peak=$(awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time-v.txt")
fi

# Median of one field ("shown", "processor", "peak", ...) over a file of run lines.
median() { # file field
  grep -o "$2 *[0-9.]*" "$1" | awk '{ print $NF }' | sort -n |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
worst() { # file field
  grep -o "$2 *[0-9.]*" "$1" | awk '{ print $NF }' | sort -n | tail -n 1
}

echo "== Window actions, $repeat repetitions each (offscreen) =="
QT_QPA_PLATFORM=offscreen "$bin/window_bench" --repeat "$repeat" 2>/dev/null | tee "$work/bench.txt"

# --- The table ------------------------------------------------------------------------
rows=$out/window-figures.tsv
: >"$rows"
row() { printf '%s\t%s\t%s\t%s\n' "$@" >>"$rows"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
startup_command="scripts/window-figures.sh (build/bin/window_startup --runs N --title Gallopex -- PROGRAM)"
g_shown=$(median "$work/gallopex.runs" shown)
b_shown=$(median "$work/bare.runs" shown)
g_cpu=$(median "$work/gallopex.runs" processor)
b_cpu=$(median "$work/bare.runs" processor)
g_peak=$(median "$work/gallopex.runs" peak)
b_peak=$(median "$work/bare.runs" peak)
t_shown=$(median "$work/text.runs" shown)
t_cpu=$(median "$work/text.runs" processor)
t_peak=$(median "$work/text.runs" peak)
row "Start-up to the main window shown (median of $runs)" "<= 1.3x bare window" \
  "$g_shown ms vs $b_shown ms bare ($(ratio "$g_shown" "$b_shown")x)" "$startup_command"
row "  processor time of a start that shows and ends" "" \
  "$g_cpu ms vs $b_cpu ms bare ($(ratio "$g_cpu" "$b_cpu")x)" "$startup_command"
row "Peak memory of that start (median of $runs)" "<= 1.3x bare window" \
  "$g_peak MB vs $b_peak MB bare ($(ratio "$g_peak" "$b_peak")x)" "$startup_command"
[ -n "$time_v_peak" ] && row "  the same by /usr/bin/time -v (one run)" "" "$time_v_peak MB" \
  "build/bin/window_startup --runs 1 --title Gallopex -- /usr/bin/time -v PROGRAM"
row "Bare window with a menu bar and a line of text" "reference" \
  "shown $t_shown ms ($(ratio "$t_shown" "$b_shown")x), processor $t_cpu ms ($(ratio "$t_cpu" "$b_cpu")x), peak $t_peak MB ($(ratio "$t_peak" "$b_peak")x)" \
  "build/bin/window_startup --title 'Bare window' -- build/bin/bare_window --menu-and-text"
bench_command="build/bin/window_bench --repeat $repeat"
while read -r action; do
  line=$(grep "^$action " "$work/bench.txt") || continue
  read -r -a cells <<<"${line#"$action"}"
  # times, first, median, p99, worst (each a number and "ms"), over 16 ms
  row "$action (median, worst of ${cells[0]})" "< 16 ms (one frame)" \
    "${cells[3]} ms, worst ${cells[7]} ms (first ${cells[1]} ms; ${cells[9]} over 16 ms)" \
    "$bench_command"
done <<<$'scroll by one row\nopen the race editor\nfinish the horse wizard'

python3 - "$rows" "$out/window-figures.md" <<'PY'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
head = ("Figure", "Goal", "Measured", "Command")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
def line(cells):
    return "| " + " | ".join(c.ljust(widths[i]) for i, c in enumerate(cells)) + " |"
text = "\n".join([line(head), "|" + "|".join("-" * (w + 2) for w in widths) + "|"] +
                 [line(r) for r in rows])
print()
print(text)
open(sys.argv[2], "w").write(text + "\n")
PY
