#!/usr/bin/env bash
# Configures (once, from CMakePresets.json) and builds; later runs rebuild only what
# changed. A build folder configured some other way (say, a plain `cmake -S . -B build`
# or an IDE) is built as it is.
#   scripts/build.sh                        everything of the default preset in build/:
#                                           the program, gallopex-cli, tests, benchmarks
#   scripts/build.sh TARGET...              only those targets and what they need
#                                           (scripts/run.sh builds just `gallopex`, with
#                                           its sound module and its data; `all` is
#                                           everything but the benchmarks, what
#                                           scripts/test.sh needs)
#   scripts/build.sh --preset NAME [TARGET...]   another preset (core-only, sanitize,
#                                           fuzz), in build-NAME/
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ "${1:-}" = "--preset" ]; then
  preset=${2:?"--preset needs a name: see cmake --list-presets"}
  shift 2
fi
dir=build
[ "$preset" = default ] || dir=build-$preset

if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake --preset "$preset"
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
[ $# -gt 0 ] || targets=(--target all --target benchmarks)
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
