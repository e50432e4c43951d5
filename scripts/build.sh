#!/usr/bin/env bash
# Configures (once) and builds in build/; later runs rebuild only what changed.
#   scripts/build.sh            everything: the program, gallopex-cli, tests, benchmarks
#   scripts/build.sh TARGET...  only those targets and what they need (scripts/run.sh
#                               builds just the program: gallopex, with its sound module
#                               and its data)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
