#!/usr/bin/env bash
# Writes a generated season into FOLDER: one database a day, as a user keeps them, with a
# fixed seed so that the same files come out every time (see tools/make_season.cpp).
#   tools/make-season.sh FOLDER [--evenings N] [--seed S] [--first YYYY-MM-DD] [--prices]
# (--prices: the starting and exchange prices of the runners, in the folder's book).
# Needs a configured build/ (scripts/build.sh); builds only the generator.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "Usage: tools/make-season.sh FOLDER [--evenings N] [--seed S] [--first YYYY-MM-DD] [--prices]" >&2
  exit 64
fi
folder=$1
shift
mkdir -p "$folder"
cmake --build build --target make_season >/dev/null
build/tools/make_season "$folder" "$@"
