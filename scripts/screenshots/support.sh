#!/usr/bin/env bash
# The options, about and welcome windows (options.png, about.png, welcome.png). Run by
# scripts/screenshots.sh support, on its virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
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

shoot options "^Gallopex Options$"
shoot about "^About Gallopex$"
shoot welcome "^Welcome to Gallopex$"
echo "Screenshots written to $out"
