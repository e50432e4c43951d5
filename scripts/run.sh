#!/usr/bin/env bash
# Sets up, builds and starts Gallopex. Arguments are passed on (a database to open).
# Only the program is built (with its sound and chart modules and data); scripts/test.sh
# builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh gallopex
exec build/bin/gallopex "$@"
