#!/usr/bin/env bash
# Retakes the pictures of docs/screenshots/ from the programs in build/: the real windows on
# one virtual X server of this script's own (scripts/lib/virtual-display.sh), driven with
# xdotool as a user drives them, and the printouts rendered from their PDFs.
#   scripts/screenshots.sh [--out FOLDER] [NAME...]
#     --out   where the pictures go (default docs/screenshots)
#     NAME    one or more of the parts below (default all of them):
#       main      the main window: first run, a database of races, a meeting being named
#       add-race  the add-race wizard's three steps
#       race      the race editor and the horse wizard's five steps
#       support   the options, about and welcome windows
#       graph     the graph window and its printouts
#       help      the help viewer
#       import    the import window over the example cards of docs/examples/
#       season    the season figures window and its PDF, over a generated season
#       book      the prices and bets of a race, the ledger, the bank charts and the
#                 evening sheet, over the example evening with its prices
#       chances   the season's chances and checks and the back-tester, over a generated
#                 season with prices
#       fair      the fair prices, value and Kelly stakes of a race, the import preview's
#                 fair prices and the evening sheet's value marks, over a generated season
#                 and the example evening, with the chance model fitted
#       e2e       the real-window walk-through's steps (tests/e2e/evening.sh), in e2e/
# Each part is a script of scripts/screenshots/. Needs a built tree (scripts/build.sh) and
# the --test packages of scripts/setup-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
parts=(main add-race race support graph help import season book chances fair e2e)
usage() {
  echo "usage: scripts/screenshots.sh [--out FOLDER] [NAME...]; NAME is one of: ${parts[*]}" >&2
  exit 64
}
out=$root/docs/screenshots
chosen=()
while [ $# -gt 0 ]; do
  case $1 in
  --out) [ $# -ge 2 ] || usage; out=$(realpath -m "$2"); shift 2 ;;
  -*) usage ;;
  *)
    [[ " ${parts[*]} " == *" $1 "* ]] || usage
    chosen+=("$1")
    shift
    ;;
  esac
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${parts[@]}")
mkdir -p "$out"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. scripts/lib/virtual-display.sh
start_virtual_display "$work/xvfb.log"

status=0
for part in "${chosen[@]}"; do
  echo "== $part =="
  if [ "$part" = e2e ]; then
    # The walk-through checks the program as it goes, on a server of its own.
    tests/e2e/evening.sh --screenshots "$out/e2e" || status=1
  else
    bash "scripts/screenshots/$part.sh" "$out" || status=1
  fi
done
exit $status
