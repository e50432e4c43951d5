#!/usr/bin/env bash
# Sets up, builds and runs every test: the window-free core's tests under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-sanitize/ and the tests of the windows and of
# gallopex-cli in build/, while the real program's tests in real windows run beside them.
# Ends with one line: "N passed, M failed".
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
# count_results LOG STATUS: adds the counts of the ctest run that LOG holds, which ended with
# STATUS, to the totals.
count_results() {
  local log=$1 rc=$2 summary bad total
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    failed=$((failed + 1))
    status=1
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  [ "$rc" -ne 0 ] && status=1
}
# run_ctest DIR CTEST_ARGUMENTS...
run_ctest() {
  local dir=$1
  shift
  local log
  log=$(mktemp)
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure "$@") 2>&1 | tee "$log"
  count_results "$log" "${PIPESTATUS[0]}"
  rm -f "$log"
}

# The real program in real windows waits for its X servers far more than it computes: its
# tests run side by side, each on an X server of its own, while the others run; their
# report follows the others'.
e2e_log=$(mktemp)
(cd build && ctest --output-on-failure --parallel 6 --label-regex e2e >"$e2e_log" 2>&1
 echo "exit status $?" >>"$e2e_log") &
e2e=$!
trap 'pkill -P "$e2e" 2>/dev/null; kill "$e2e" 2>/dev/null; exit 130' INT TERM

# Many small processes, each starting its sanitizers: two at a time for each processor.
echo "== The core's tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) =="
run_ctest build-sanitize --parallel "$(($(nproc) * 2))" --label-exclude robustness
echo "== The windows and gallopex-cli (build/) =="
run_ctest build --parallel "$(nproc)" --label-exclude 'robustness|e2e'

echo "== The real program in real windows (build/) =="
wait "$e2e"
e2e_status=$(sed -n 's/^exit status //p' "$e2e_log")
sed '/^exit status /d' "$e2e_log"
count_results "$e2e_log" "${e2e_status:-1}"
rm -f "$e2e_log"

echo
echo "$passed passed, $failed failed"
exit $status
