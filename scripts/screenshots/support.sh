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
  photograph "$out/$1.png" "$2" "$preview" "$1"
}

shoot options "^Gallopex Options$"
shoot about "^About Gallopex$"
shoot welcome "^Welcome to Gallopex$"
echo "Screenshots written to $out"
