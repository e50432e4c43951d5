#!/usr/bin/env bash
# Sets up, builds and runs every test: the window-free core's tests under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-sanitize/, then the tests of the windows, of
# gallopex-cli and of the real program in build/. Ends with one line: "N passed, M failed".
# The robustness suite (minutes of large files; ctest -L robustness) is left out.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --test || exit 1
# What the tests need, and the benchmarks: they compile here so that they never rot.
scripts/build.sh all benchmarks || exit 1

scripts/build.sh --preset sanitize all || exit 1

passed=0
failed=0
status=0
# run_ctest DIR CTEST_ARGUMENTS...
run_ctest() {
  local dir=$1
  shift
  local log
  log=$(mktemp)
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure "$@") 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [ -z "$summary" ]; then
    failed=$((failed + 1))
    status=1
    return
  fi
  local total bad
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$rc" -ne 0 ] && status=1
}

echo "== The core's tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) =="
run_ctest build-sanitize --parallel "$(nproc)" --label-exclude robustness
echo "== The windows and gallopex-cli (build/) =="
run_ctest build --parallel "$(nproc)" --label-exclude 'robustness|e2e'
# They wait for their X servers far more than they compute: side by side, each on its own.
echo "== The real program in real windows (build/) =="
run_ctest build --parallel 6 --label-regex e2e

echo
echo "$passed passed, $failed failed"
exit $status
