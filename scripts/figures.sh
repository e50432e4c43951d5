#!/usr/bin/env bash
# Runs the benchmarks, the window figures and the robustness checks and prints one table of
# figures, each with the command that reproduces it. The table is also written to
# build/figures/figures.md.
#   scripts/figures.sh                 benchmarks, window figures and robustness checks; the
#                                      fuzzing figures come from the last run of scripts/fuzz.sh
#   scripts/figures.sh --fuzz SECONDS  also fuzzes every reader for SECONDS each first
#   scripts/figures.sh --table         only the table, from the results of the last runs
# Everything runs at the lowest priority, one job after the other: the machine is shared.
# The failing-save checks need root (they mount small file systems) and are skipped
# otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=0
measure=yes
case "${1:-}" in
--fuzz) fuzz_seconds=${2:?"--fuzz needs a number of seconds"} ;;
--table) measure=no ;;
"") ;;
*) echo "usage: $0 [--fuzz SECONDS | --table]" >&2; exit 64 ;;
esac
out=build/figures
mkdir -p "$out"
status=0

# Everything that measures; --table skips it.
measure() {
  scripts/build.sh >/dev/null || exit 1

  echo "== Benchmarks =="
  for bench in storage_bench analysis_bench; do
    nice -n 19 build/bin/$bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_out="$out/$bench.json" --benchmark_out_format=json || status=1
  done

  echo "== Windows =="
  rm -f "$out/window-figures.tsv"
  if command -v Xvfb >/dev/null; then
    nice -n 19 scripts/window-figures.sh || status=1
  else
    echo "skipped: no Xvfb (scripts/setup-deps.sh --test installs it)"
  fi

  echo "== Robustness =="
  tests/robustness/robustness.sh || status=1

  if [ "$fuzz_seconds" -gt 0 ]; then
    echo "== Fuzzing, ${fuzz_seconds}s per reader =="
    nice -n 19 scripts/fuzz.sh "$fuzz_seconds" || status=1
  fi
}
[ "$measure" = yes ] && measure

python3 - "$out" <<'PY'
import json, os, re, sys

out = sys.argv[1]
rows = []  # (figure, goal, measured, command)

def medians(name):
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        return {}
    result = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run["time_unit"]]
            result[run["run_name"]] = (run["real_time"] * scale, run["cpu_time"] * scale)
    return result

storage = medians("storage_bench")
command = "build/bin/storage_bench --benchmark_repetitions=5"
if "BM_PlainRead" in storage:
    plain_real, plain_cpu = storage["BM_PlainRead"]
    def times(name, clock=1):
        real, cpu = storage[name]
        value = real if clock == 0 else cpu
        base = plain_real if clock == 0 else plain_cpu
        return "%.0f us (%.0fx plain read)" % (value, value / base)
    rows.append(("Plain read of a full database's bytes", "reference",
                 "%.1f us CPU" % plain_cpu, command))
    rows.append(("Open Database, full database (read + model)", "< 2 ms, <= 10x plain read",
                 times("BM_OpenDatabase") + " CPU", command))
    rows.append(("  of it the read alone", "", times("BM_ReadDatabase") + " CPU", command))
    rows.append(("  of that an empty image made and freed", "", times("BM_EmptyImage") + " CPU",
                 command))
    rows.append(("Save Database, full database (temp file, fsync, rename)",
                 "< 2 ms, <= 10x plain read", times("BM_WriteDatabase", 0) + " real", command))
    rows.append(("  the same save without the disk flush", "",
                 times("BM_WriteDatabaseUnsynced", 0) + " real", command))
    flush = storage["BM_WriteDatabase"][0] - storage["BM_WriteDatabaseUnsynced"][0]
    rows.append(("  the disk flush (fsync of file and folder)", "the disk's", "%.0f us real" % flush,
                 command))
    rows.append(("  the formatting alone", "", times("BM_FormatDatabase") + " CPU", command))

analysis = medians("analysis_bench")
for name, label in (("BM_RateRunner", "Rate one runner"),
                    ("BM_RebuildRanking20", "Rank a 20-runner race"),
                    ("BM_MeetingAccuracy10", "Accuracy of a 10-race meeting")):
    if name in analysis:
        rows.append((label, "", "%.2f us CPU" % analysis[name][1],
                     "build/bin/analysis_bench --benchmark_repetitions=5"))

windows = os.path.join(out, "window-figures.tsv")
if os.path.exists(windows):
    rows += [tuple(line.rstrip("\n").split("\t")) for line in open(windows) if line.strip()]
else:
    rows.append(("Window figures", "", "not run (no Xvfb)", "scripts/window-figures.sh"))

results = "build/robustness/results.txt"
if os.path.exists(results):
    for line in open(results):
        # A label (indented when it details the row above), two or more blanks, a value.
        parts = re.match(r"^(\s*\S.*?)\s{2,}(\S.*)$", line.rstrip("\n"))
        if not parts:
            continue
        label, value = parts.group(1).rstrip(), parts.group(2)
        goal = ""
        if label.startswith("Cut at"):
            goal = "0 wrong"
        elif label.startswith("Failing saves"):
            goal = "all intact"
        elif label.startswith("1 GiB"):
            goal = "< 1 s, a few MiB"
        elif label.startswith("Special files"):
            goal = "all refused at once"
        elif label.startswith(("Names", "File-size limit")):
            goal = "all"
        elif label.startswith(("Second writer", "Saves killed")):
            goal = "file whole, nothing left"
        elif label.startswith(("Odd card", "Import window, ")) and "example" not in label:
            goal = "a few times the card's size"
        rows.append((label, goal, value, "tests/robustness/robustness.sh"))

for target in ("database", "options", "course_file", "card"):
    log = "build-fuzz/fuzz_%s.log" % target
    if not os.path.exists(log):
        rows.append(("Fuzz %s reader (ASan+UBSan)" % target, "no finding", "not run",
                     "scripts/fuzz.sh SECONDS"))
        continue
    text = open(log, errors="replace").read()
    done = re.findall(r"Done (\d+) runs in (\d+) second", text)
    finding = re.search(r"ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|"
                        r"runtime error:|Test unit written", text)
    if done:
        runs, seconds = done[-1]
        measured = "%s runs in %s s, %s" % (runs, seconds, "FINDING" if finding else "no finding")
        command = "scripts/fuzz.sh %d %s" % (round(int(seconds), -1), target)
    else:
        measured = "FINDING" if finding else "unfinished"
        command = "scripts/fuzz.sh SECONDS %s" % target
    rows.append(("Fuzz %s reader (ASan+UBSan)" % target, "no finding", measured, command))

widths = [max(len(row[i]) for row in rows + [("Figure", "Goal", "Measured", "Command")])
          for i in range(4)]
def line(cells):
    return "| " + " | ".join(cell.ljust(widths[i]) for i, cell in enumerate(cells)) + " |"
table = [line(("Figure", "Goal", "Measured", "Command")),
         "|" + "|".join("-" * (w + 2) for w in widths) + "|"]
table += [line(row) for row in rows]
text = "\n".join(table)
print()
print(text)
open(os.path.join(out, "figures.md"), "w").write(text + "\n")
PY
exit $status
