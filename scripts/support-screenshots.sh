#!/usr/bin/env bash
# Takes the screenshots of the options, about and welcome windows on a virtual X server
# (or the current display):  scripts/support-screenshots.sh [FOLDER, default docs/screenshots]
# Needs a built tree (scripts/build.sh) and the --test packages of scripts/setup-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/wait-for-window.sh
preview=build/bin/preview_support_windows
out=${1:-docs/screenshots}
mkdir -p "$out"

shoot() { # window-name title-pattern
  local name=$1 title=$2 id
  "$preview" "$name" &
  local pid=$!
  id=$(wait_for_window "$title" 50)
  sleep 0.5
  import -window "$id" "$out/$name.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$0" "$@"
fi
shoot options "^Gallopex Options$"
shoot about "^About Gallopex$"
shoot welcome "^Welcome to Gallopex$"
echo "Screenshots written to $out"
