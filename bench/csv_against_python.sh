#!/usr/bin/env bash
# The program's CSV reader beside Python's csv module, on the same file: the race card that
# fills the whole list (bench/full_card.cpp, 3,420 rows), written out once, then read by
# both in turns so that both see the same machine.
#   bench/csv_against_python.sh [ROUNDS]     (default 3 rounds)
# Ours: build/bin/import_bench --card CARD --benchmark_filter=read_card_file (the file read
# and parsed, every row visited), medians of 5 repetitions a round, with glibc keeping the
# memory a read frees for the next (--keep-freed-memory, as the program has it once its
# window is up) and, beside it, with glibc's defaults, which give it back to the system
# after each read (the page faults of taking it again cost more than the reading here). Theirs:
# bench/python_csv.py CARD (the file opened, decoded and every row visited through
# csv.reader), medians of 5 repetitions of 100 reads a round. Processor time throughout.
# Needs a built tree (scripts/build.sh import_bench) and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
bench=$root/build/bin/import_bench
[ -x "$bench" ] || { echo "no $bench: build it with scripts/build.sh import_bench" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
card=$work/full_card.csv
"$bench" --write-card "$card"
echo "card: $(wc -l <"$card") lines, $(wc -c <"$card") bytes"
ours=()
ours_default=()
theirs=()
for ((round = 1; round <= rounds; round++)); do
  ours_ms() {
    "$bench" --card "$card" --benchmark_filter=read_card_file --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_format=csv "$@" 2>/dev/null |
      awk -F, '$1 == "\"read_card_file_median\"" { print $4 }'
  }
  ms=$(ours_ms --keep-freed-memory)
  ours+=("$ms")
  ms_default=$(ours_ms)
  ours_default+=("$ms_default")
  py=$(python3 "$root/bench/python_csv.py" "$card" --repetitions 5 | awk '/^median/ { print $2 }')
  theirs+=("$py")
  echo "round $round: ours $ms ms ($ms_default ms with glibc's defaults), Python's csv $py ms" \
    "(processor time of one read)"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
m_ours=$(median "${ours[@]}")
m_default=$(median "${ours_default[@]}")
m_theirs=$(median "${theirs[@]}")
awk -v o="$m_ours" -v d="$m_default" -v t="$m_theirs" -v r="$rounds" 'BEGIN {
  printf "median of %d rounds: Python'"'"'s csv %.3f ms; ours %.3f ms (%.1f times as fast),", r, t, o, t / o
  printf " with glibc'"'"'s defaults %.3f ms (%.1f times as fast)\n", d, t / d }'
