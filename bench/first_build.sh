#!/usr/bin/env bash
# What a newcomer waits for, from a fresh clone with an empty compiler cache:
#   bench/first_build.sh [--test] COMMIT...
# For each COMMIT (taking turns, in the order given): a clone of this repository at COMMIT,
# then `scripts/run.sh` until the program's first window is on a virtual X server, and with
# --test `scripts/test.sh` in a second fresh clone until its last line. Prints one line per
# run (seconds on the clock, and the processor time of everything it ran) and leaves the
# logs in the work folder it names. Needs the packages of scripts/setup-deps.sh --test
# installed beforehand (the set-up step is then a quick check) and a machine otherwise
# idle: the clock is the figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
test=no
if [ "${1:-}" = --test ]; then
  test=yes
  shift
fi
[ $# -gt 0 ] || { echo "usage: bench/first_build.sh [--test] COMMIT..." >&2; exit 64; }

work=$(mktemp -d /tmp/gallopex-first-build.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT
. "$root/scripts/lib/virtual-display.sh"
. "$root/scripts/lib/wait-for-window.sh"
start_virtual_display "$work/xvfb.log"
echo "work folder: $work"

# fresh_clone COMMIT NAME: a clone of COMMIT in $work/NAME, with a compiler cache of its own
# that starts empty.
fresh_clone() {
  git clone --quiet "$root" "$work/$2"
  git -C "$work/$2" checkout --quiet "$1"
  mkdir -p "$work/$2.ccache"
}

# times FILE: "N s on the clock, M s of processor time" from /usr/bin/time's -f "%e %U %S".
times() {
  tail -n 1 "$1" | awk '{printf "%.0f s on the clock, %.0f s of processor time", $1, $2 + $3}'
}

for commit in "$@"; do
  name=$(git -C "$root" rev-parse --short "$commit")
  fresh_clone "$commit" "run-$name"
  (
    cd "$work/run-$name"
    export CCACHE_DIR=$work/run-$name.ccache
    start=$(date +%s.%N)
    /usr/bin/time -f "%e %U %S" -o "$work/run-$name.time" scripts/run.sh \
      >"$work/run-$name.log" 2>&1 &
    timer=$!
    wait_for_window '^(Gallopex|Welcome to Gallopex)$' 6000 >/dev/null
    end=$(date +%s.%N)
    # The script became the program (exec): ending it ends the run.
    pkill -P "$timer" || true
    wait || true
    echo "$name scripts/run.sh to the window:" \
      "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }') s on the clock" \
      "($(times "$work/run-$name.time") for the build and the start)"
  )
  if [ $test = yes ]; then
    fresh_clone "$commit" "test-$name"
    (
      cd "$work/test-$name"
      export CCACHE_DIR=$work/test-$name.ccache
      /usr/bin/time -f "%e %U %S" -o "$work/test-$name.time" scripts/test.sh \
        >"$work/test-$name.log" 2>&1 || true
      echo "$name scripts/test.sh: $(times "$work/test-$name.time"); $(tail -n 1 "$work/test-$name.log")"
    )
  fi
done
