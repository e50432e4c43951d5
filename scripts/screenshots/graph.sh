#!/usr/bin/env bash
# The graph window (graph-window.png) and its two printouts, A4 and Letter, rendered from
# PDF (graph-printout*.png, prediction-printout*.png). Run by scripts/screenshots.sh graph,
# on its virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
preview=build/bin/preview_graph
out=${1:-docs/screenshots}
mkdir -p "$out"
. scripts/lib/wait-for-window.sh

pdfs=$(mktemp -d)
trap 'rm -rf "$pdfs"' EXIT
"$preview" pdf "$pdfs"
for size in a4 letter; do
  suffix=$([ "$size" = a4 ] && echo "" || echo "-$size")
  pdftoppm -png -r 100 -singlefile "$pdfs/prediction-$size.pdf" "$out/prediction-printout$suffix"
  pdftoppm -png -r 100 -singlefile "$pdfs/graph-$size.pdf" "$out/graph-printout$suffix"
done

"$preview" window &
pid=$!
id=$(wait_for_window "^Graph of Analysis" 50)
sleep 0.5
import -window "$id" "$out/graph-window.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "Pictures written to $out"
