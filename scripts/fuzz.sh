#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one, one after the
# other, for SECONDS seconds (default 60), starting from the seed corpora in fuzz/corpus/.
# New inputs the fuzzer finds go to build-fuzz/corpus/<target>/; a crashing input goes to
# build-fuzz/artifacts/ and ends the script with a failure.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: database options course_file card
#                                            exchange prices results (all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(database options course_file card exchange prices results)

scripts/setup-deps.sh --fuzz
scripts/build.sh --preset fuzz

status=0
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target/course_file/courses}
  work=build-fuzz/corpus/$target
  mkdir -p "$work" build-fuzz/artifacts
  echo "== fuzz_$target for ${seconds}s =="
  if ! build-fuzz/bin/fuzz_$target "$work" "$seeds" -max_total_time="$seconds" \
      -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/artifacts/"$target"- 2>build-fuzz/fuzz_$target.log; then
    status=1
  fi
  grep -E '^(stat::|Done|==[0-9]+==|SUMMARY|artifact_prefix)' build-fuzz/fuzz_$target.log | grep -v '^==.*INFO' || true
  grep -E 'DONE|Test unit written' build-fuzz/fuzz_$target.log | tail -n 2 || true
done
exit $status
