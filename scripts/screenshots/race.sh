#!/usr/bin/env bash
# The race editor (race-editor.png) and the horse wizard's five steps
# (horse-wizard-N.png). Run by scripts/screenshots.sh race, on its virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/wait-for-window.sh
preview=build/bin/preview_race_windows
out=${1:-docs/screenshots}
mkdir -p "$out"

shoot() { # file title-pattern preview-arguments...
  local file=$1 title=$2
  shift 2
  photograph "$out/$file.png" "$title" "$preview" "$@"
}

shoot race-editor "^Add / Edit Race Information$" editor
for step in 1 2 3 4 5; do
  shoot "horse-wizard-$step" "^Add / Edit Horse \\(Step $step of 5\\)$" wizard "$step"
done
echo "Screenshots written to $out"
