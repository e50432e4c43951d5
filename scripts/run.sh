#!/usr/bin/env bash
# Sets up, builds and starts Gallopex. Arguments are passed on (a database to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
exec build/bin/gallopex "$@"
