#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole program's tests in build/, then the
# window-free core again under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/. Ends with one line: "N passed, M failed". The robustness suite (minutes
# of large files; ctest -L robustness) is left out.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --test || exit 1
# What the tests need, and the benchmarks: they compile here so that they never rot.
scripts/build.sh all benchmarks || exit 1

scripts/build.sh --preset sanitize all || exit 1

passed=0
failed=0
status=0
run_ctest() {
  local dir=$1
  local log
  log=$(mktemp)
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --label-exclude robustness) 2>&1 | tee "$log"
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

echo "== Tests of the whole program (build/) =="
run_ctest build
echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) =="
run_ctest build-sanitize

echo
echo "$passed passed, $failed failed"
exit $status
