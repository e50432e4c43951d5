#!/usr/bin/env bash
# Takes the picture of the graph window on a virtual X server and renders the two printouts
# (A4 and Letter) to PDF and PNG, into docs/screenshots/. Needs a built tree
# (scripts/build.sh), xvfb, xdotool, ImageMagick and poppler-utils.
set -euo pipefail
cd "$(dirname "$0")/.."
preview=build/bin/preview_graph
out=${1:-docs/screenshots}
mkdir -p "$out"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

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
id=""
for _ in $(seq 50); do
  id=$(xdotool search --onlyvisible --name "^Graph of Analysis" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
  sleep 0.1
done
sleep 0.5
import -window "$id" "$out/graph-window.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "Pictures written to $out"
