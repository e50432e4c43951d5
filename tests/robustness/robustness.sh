#!/usr/bin/env bash
# Robustness checks of the database file, on the programs in build/:
#   1. a full database cut at every record boundary and at 1,000 random byte offsets, each
#      refused with the right message and the open database unchanged (truncation_check);
#   2. saves that fail at every point - read-only folder, read-only file, read-only file
#      system, a full disk at each 4 KiB of the new file and with no inode left, a folder
#      in the file's place, a missing folder - each with its message and the earlier file
#      byte for byte intact and no temporary file left behind (needs root for the mounts;
#      skipped otherwise);
#   3. two 1 GiB files - a database followed by junk, and junk without any carriage
#      return - each answered with its message, timed, with the peak memory measured by
#      /usr/bin/time -v against that of a normal database: through gallopex-cli check, and
#      (when xvfb-run and xdotool are there) through the installed program started with the
#      file, until its message shows.
#   4. special files (pipes, sockets, devices, folders) as input and output of
#      gallopex-cli, names of 240 to 256 bytes and paths over 4 KiB, names that are not
#      UTF-8, a file-size limit on every output, two writers of one file at once, saves
#      killed at random; and the installed program started with pipes for its database and
#      course file, with a name that is not UTF-8, and saving under a file-size limit.
#   5. race cards that are none - 50 MB of a card's rows, 50 MB and 3 MiB of random bytes -
#      each refused with its message, timed, with the peak memory against that of the
#      example card, through gallopex-cli import; and odd cards within the size a card may
#      have (tests/robustness/make-odd-cards.py: 400,000 ignored columns, millions of empty values
#      or headings), each read, timed and measured the same way through gallopex-cli and
#      (when xvfb-run and xdotool are there) through the program's import window.
#   tests/robustness/robustness.sh        every check; results in build/robustness/results.txt
#   tests/robustness/robustness.sh truncation|saves|huge|files|cards    one of them
# CTest runs each of them as robustness_<name> (label robustness); GALLOPEX_BIN names the
# folder of the programs (default build/bin).
# Runs at the lowest priority (the machine is shared). Exits 1 when a check fails.
set -uo pipefail
cd "$(dirname "$0")/../.."
bin=${GALLOPEX_BIN:-$(pwd)/build/bin}
bench=$bin
out=$(pwd)/build/robustness
mkdir -p "$out"
results=$out/results.txt
which=${1:-all}
status=0
skipped=""
[ "$which" = all ] && : >"$results"

fail() { echo "FAIL: $*"; status=1; }
result() { printf '%-58s %s\n' "$1" "$2" | tee -a "$results"; }
need() { [ -x "$1" ] || { echo "missing $1: build first (scripts/build.sh)"; exit 1; }; }

# --- 1. Truncated files ---------------------------------------------------------------------
truncation() {
  need "$bench/truncation_check"
  echo "== Truncated database files =="
  local log=$out/truncation.txt
  nice -n 19 "$bench/truncation_check" --random 1000 | tee "$log"
  local boundary random
  boundary=$(awk '/^every record boundary/ {print $4 " cuts, " $5 " wrong, " $6 " s"}' "$log")
  random=$(awk '/^random byte offsets/ {print $4 " cuts, " $5 " wrong, " $6 " s"}' "$log")
  grep -q '^PASS' "$log" || fail "truncated files"
  result "Cut at every record boundary: refused, model unchanged" "$boundary"
  result "Cut at random byte offsets: refused, model unchanged" "$random"
}

# --- 2. Failing saves -----------------------------------------------------------------------
saves() {
  need "$bench/save_check"
  echo "== Saves that fail =="
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root for the mounts"
    result "Failing saves" "skipped (needs root)"
    skipped=yes
    return
  fi
  local area saved tried=0 intact=0
  area=$(mktemp -d /tmp/gallopex-saves.XXXXXX)
  chmod 755 "$area"
  # save_check must be runnable by an ordinary user; copy it where anyone may run it.
  cp "$bench/save_check" "$area/save_check"
  saved=$area/save_check

  # A full database, as the earlier file a failed save must leave alone.
  local earlier=$area/earlier.gxd
  "$saved" "$earlier" >/dev/null || { fail "cannot write the earlier file"; return; }
  local size
  size=$(stat -c %s "$earlier")

  # expect_failure LABEL NUMBER FOLDER FILE [RUNNER...]: one save that must fail with File
  # Error NUMBER, leaving FILE as it was and no other new file in FOLDER.
  expect_failure() {
    local label=$1 number=$2 folder=$3 file=$4
    shift 4
    local before after listing_before listing_after message
    before=$( [ -f "$file" ] && sha256sum <"$file" || echo none)
    listing_before=$(ls -A "$folder" 2>/dev/null)
    message=$("$@" "$saved" "$file")
    local code=$?
    after=$( [ -f "$file" ] && sha256sum <"$file" || echo none)
    listing_after=$(ls -A "$folder" 2>/dev/null)
    tried=$((tried + 1))
    if [ $code -ne 1 ] || ! grep -q "^Gallopex incurred a File Error ($number)\$" <<<"$message" ||
        ! grep -qF "while writing the file \"$file\"." <<<"$message"; then
      fail "$label: expected File Error $number, got: $message"
    elif [ "$before" != "$after" ]; then
      fail "$label: the earlier file changed"
    elif [ "$listing_before" != "$listing_after" ]; then
      fail "$label: files left behind: $listing_after"
    else
      intact=$((intact + 1))
    fi
  }
  as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

  # Read-only folder, for an ordinary user.
  mkdir "$area/ro" && cp "$earlier" "$area/ro/db.gxd" && chmod 555 "$area/ro"
  expect_failure "read-only folder" 70 "$area/ro" "$area/ro/db.gxd" as_nobody
  # Read-only file in a folder the user may write.
  mkdir "$area/open" && chmod 777 "$area/open" && cp "$earlier" "$area/open/db.gxd"
  chmod 444 "$area/open/db.gxd"
  expect_failure "read-only file" 70 "$area/open" "$area/open/db.gxd" as_nobody
  # Read-only file system: refuses even an administrator.
  local mnt=$area/mnt
  mkdir "$mnt"
  mount -t tmpfs -o size=4m tmpfs "$mnt" && cp "$earlier" "$mnt/db.gxd" &&
    mount -o remount,ro "$mnt"
  expect_failure "read-only file system" 70 "$mnt" "$mnt/db.gxd"
  umount "$mnt"
  # A folder where the file should be.
  mkdir "$area/folder.gxd"
  expect_failure "folder in the file's place" 75 "$area" "$area/folder.gxd"
  [ -d "$area/folder.gxd" ] || fail "the folder in the file's place was removed"
  # A folder that does not exist.
  expect_failure "missing folder" 76 "$area" "$area/no/such/db.gxd"

  # A full disk: a 64 KiB file system holding a small earlier file.
  mount -t tmpfs -o size=64k tmpfs "$mnt"
  head -c 20000 "$earlier" >"$mnt/db.gxd"
  expect_failure "disk full (64 KiB tmpfs)" 61 "$mnt" "$mnt/db.gxd"
  umount "$mnt"
  # No inode left for the temporary file.
  mount -t tmpfs -o size=4m,nr_inodes=2 tmpfs "$mnt"
  cp "$earlier" "$mnt/db.gxd"
  expect_failure "disk full (no inode left)" 61 "$mnt" "$mnt/db.gxd"
  umount "$mnt"
  # The disk filling up at every 4 KiB of the new file: the earlier full database plus a
  # filler leaving `room` bytes free, from none to more than the new file needs.
  local room filled=0 fits=""
  mount -t tmpfs -o size=$(((size / 4096 + 2) * 2 * 4096 + 65536)) tmpfs "$mnt"
  cp "$earlier" "$mnt/db.gxd"
  local free_now
  free_now=$(($(stat -f -c '%a * %S' "$mnt")))
  for ((room = 0; room <= size + 8192; room += 4096)); do
    rm -f "$mnt/filler"
    fallocate -l $((free_now - room)) "$mnt/filler" 2>/dev/null ||
      head -c $((free_now - room)) /dev/zero >"$mnt/filler"
    if [ $room -lt "$size" ]; then
      expect_failure "disk full with $room bytes free" 61 "$mnt" "$mnt/db.gxd"
      filled=$((filled + 1))
    else
      # Room enough: the save goes through and the new file is complete.
      if [ "$("$saved" "$mnt/db.gxd")" = saved ] && cmp -s "$earlier" "$mnt/db.gxd"; then
        fits=$room
      fi
      break
    fi
  done
  umount "$mnt"
  [ -n "$fits" ] || fail "the save did not go through once there was room"
  rm -rf "$area"
  result "Failing saves (folder, file, file system, disk, name)" \
    "$intact of $tried earlier files intact"
  result "  of them disk full at each 4 KiB of the new file" "$filled points"
}

# measure_cli EXPECTED_STATUS MESSAGE_PATTERN ARGUMENTS...: runs gallopex-cli with the
# arguments and prints "SECONDS PEAK_KIB"; fails when the exit status or the message is not
# the expected one.
measure_cli() {
  local expected=$1 pattern=$2 log message code
  shift 2
  log=$(mktemp)
  message=$(nice -n 19 /usr/bin/time -v "$bin/gallopex-cli" "$@" 2>"$log")
  code=$?
  message+=$(grep -v -E '^\s|^Command (being timed|exited)' "$log")
  # Elapsed (wall clock) is [h:]m:ss.ss; the peak resident set size is in KiB.
  awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0
                for (i = 1; i <= n; i++) s = s * 60 + t[i]; printf "%.2f ", s}
              /Maximum resident set size/ {print $2}' "$log"
  rm -f "$log"
  [ "$code" -eq "$expected" ] && grep -qF -- "$pattern" <<<"$message" && return 0
  echo "exit $code, message: $message" >&2
  return 1
}

# "SECONDS s, peak RSS MIB MiB (+N KiB against WHAT)": MEASURED BASE [WHAT]
describe() {
  awk -v base="${2#* }" -v what="${3:-a normal file}" \
    '{printf "%s s, peak RSS %.1f MiB (%+d KiB against %s)", $1, $2 / 1024, $2 - base, what}' <<<"$1"
}

# --- 3. Huge files --------------------------------------------------------------------------
huge() {
  need "$bin/gallopex-cli"
  need "$bench/save_check"
  echo "== 1 GiB files =="
  local dir gib=$((1 << 30))
  dir=$(mktemp -d /var/tmp/gallopex-huge.XXXXXX)
  "$bench/save_check" "$dir/normal.gxd" >/dev/null
  # A database followed by junk up to 1 GiB; junk without a carriage return, 1 GiB long.
  { cat "$dir/normal.gxd"; head -c $((gib - $(stat -c %s "$dir/normal.gxd"))) /dev/urandom; } \
    >"$dir/tail-junk.gxd"
  head -c $((gib + gib / 16)) /dev/urandom | tr -d '\r' | head -c $gib >"$dir/junk.gxd"

  measure() { measure_cli "$2" "$3" check "$1"; }
  # The program itself, installed into a scratch prefix, under a virtual X server: the
  # seconds from its start until the window TITLE shows, and its peak memory then.
  # measure_program FILE TITLE: prints "SECONDS PEAK_KIB", fails when no such window shows.
  measure_program() {
    local file=$1 title=$2 log=$dir/program-time.txt
    HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb xvfb-run -a \
      bash -c '
        start=$(date +%s%N)
        /usr/bin/time -v -o "$3" "$1" "$2" &
        timer=$!
        seconds=""
        for _ in $(seq 1000); do
          if xdotool search --onlyvisible --name "^$4\$" >/dev/null 2>&1; then
            seconds=$(( ($(date +%s%N) - start) / 1000000 ))
            break
          fi
          sleep 0.01
        done
        kill "$(pgrep -P $timer)" 2>/dev/null
        wait $timer
        [ -n "$seconds" ] && printf "%d.%03d " $((seconds / 1000)) $((seconds % 1000))
        awk -F": " "/Maximum resident set size/ {print \$2}" "$3"
        [ -n "$seconds" ]' \
      measure "$dir/usr/bin/gallopex" "$file" "$log" "$title"
  }
  local program_base="" program_tail="" program_junk=""
  if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    cmake --install build --prefix "$dir/usr" >/dev/null
    mkdir -p "$dir/home/.config/gallopex"
    mkdir -m 700 "$dir/runtime"
    # Not the first run: the command line is opened only outside the tutorial.
    printf 'GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n' >"$dir/home/.config/gallopex/glpx.ini"
    program_base=$(measure_program "$dir/normal.gxd" Gallopex) || fail "program, normal database"
    program_tail=$(measure_program "$dir/tail-junk.gxd" "File Open") ||
      fail "program, database followed by junk"
    program_junk=$(measure_program "$dir/junk.gxd" "File Error") || fail "program, junk"
  fi

  local base tail junk
  base=$(measure "$dir/normal.gxd" 0 "") || fail "normal database"
  tail=$(measure "$dir/tail-junk.gxd" 0 "has only loaded the first 180 race entries") ||
    fail "database followed by junk"
  junk=$(measure "$dir/junk.gxd" 1 "is not recognised as a valid") || fail "junk"
  rm -rf "$dir"
  result "Normal database (gallopex-cli check)" \
    "$(awk '{printf "%s s, peak RSS %.1f MiB", $1, $2 / 1024}' <<<"$base")"
  result "1 GiB: database then junk (\"only loaded the first 180\")" "$(describe "$tail" "$base")"
  result "1 GiB: junk without CR (\"not recognised\")" "$(describe "$junk" "$base")"
  if [ -n "$program_base" ]; then
    result "Program start, normal database, to the main window" \
      "$(awk '{printf "%s s, peak RSS %.1f MiB", $1, $2 / 1024}' <<<"$program_base")"
    result "Program start, 1 GiB database then junk, to the notice" \
      "$(describe "$program_tail" "$program_base")"
    result "Program start, 1 GiB junk without CR, to the message" \
      "$(describe "$program_junk" "$program_base")"
  fi
}

# --- 4. Special files, names, limits, a second writer -----------------------------------------
files() {
  need "$bin/gallopex-cli"
  need "$bench/save_check"
  echo "== Special files, long and odd names, a file-size limit, a second writer =="
  local dir cli=$bin/gallopex-cli
  dir=$(mktemp -d /tmp/gallopex-files.XXXXXX)
  chmod 755 "$dir"
  "$bench/save_check" "$dir/full.gxd" >/dev/null || { fail "cannot write a database"; return; }
  local full_sum
  full_sum=$(sha256sum <"$dir/full.gxd")
  # Temporary files of saves: none may be left anywhere in the folder.
  temporaries() { find "$1" -maxdepth 1 -name '.*.gallopex-??????' | wc -l; }
  # refused NUMBER COMMAND...: runs COMMAND (killed after 10 s); true when it exits 2 with
  # File Error NUMBER, otherwise says what happened.
  refused() {
    local number=$1 message code
    shift
    message=$(timeout 10 "$@" 2>&1)
    code=$?
    [ $code -eq 2 ] && grep -q "^Gallopex incurred a File Error ($number)\$" <<<"$message" &&
      return 0
    echo "exit $code: $message"
    return 1
  }
  # "${limited[@]}" BLOCKS OUTPUT COMMAND...: COMMAND under ulimit -f BLOCKS (KiB), its
  # standard output to OUTPUT.
  local limited=(bash -c 'ulimit -f "$1"; output=$2; shift 2; exec "$@" >"$output"' limited)

  # Special files where a database is read: each refused at once with its File Error.
  local special=$dir/special
  mkdir "$special"
  mkfifo "$special/pipe.gxd"
  python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(); time.sleep(600)' \
    "$special/socket.gxd" &
  local socket_pid=$!
  mknod "$special/device.gxd" c 1 3 2>/dev/null || true
  mkdir "$special/folder.gxd"
  for _ in $(seq 50); do [ -S "$special/socket.gxd" ] && break; sleep 0.1; done
  local inputs=("$special"/pipe.gxd "$special"/socket.gxd "$special"/folder.gxd /dev/zero
                /dev/urandom /dev/null)
  [ -c "$special/device.gxd" ] && inputs+=("$special/device.gxd")
  local tried=0 refused=0 slowest=0 file command start ms why
  for file in "${inputs[@]}"; do
    for command in check report "export --format json" "export --format csv"; do
      start=${EPOCHREALTIME//[.,]/}
      # shellcheck disable=SC2086
      why=$(refused 75 "$cli" $command "$file") && refused=$((refused + 1)) ||
        fail "reading $file with $command: $why"
      ms=$(((${EPOCHREALTIME//[.,]/} - start) / 1000))
      [ $ms -gt $slowest ] && slowest=$ms
      tried=$((tried + 1))
    done
  done
  result "Special files read (pipe, socket, devices, folder)" \
    "$refused of $tried refused with File Error 75, slowest $slowest ms"

  # Special files where a database is written: refused, and each left as it was.
  local outputs=("$special"/pipe.gxd "$special"/socket.gxd "$special"/folder.gxd) kinds_before
  [ -c "$special/device.gxd" ] && outputs+=("$special/device.gxd")
  kinds_before=$(cd "$special" && stat -c '%n %F %t %T' -- *)
  tried=0
  refused=0
  for file in "${outputs[@]}"; do
    tried=$((tried + 1))
    why=$(refused 75 "$cli" export "$dir/full.gxd" --format gxd -o "$file") &&
      refused=$((refused + 1)) || fail "writing $file: $why"
  done
  [ "$(cd "$special" && stat -c '%n %F %t %T' -- *)" = "$kinds_before" ] ||
    fail "a special file was replaced"
  [ "$(temporaries "$special")" -eq 0 ] || fail "temporary files left beside special files"
  kill "$socket_pid" 2>/dev/null
  wait "$socket_pid" 2>/dev/null
  result "Special files written over (pipe, socket, device, folder)" \
    "$refused of $tried refused, each left as it was"

  # Long names: up to the system's limit they save and open; beyond it, a clear message.
  local names=$dir/names length name saved=0 named=0
  mkdir "$names"
  for length in 240 248 250 252 254 255; do
    name=$(head -c $((length - 4)) /dev/zero | tr '\0' 'n').gxd
    named=$((named + 1))
    if "$cli" export "$dir/full.gxd" --format gxd -o "$names/$name" 2>/dev/null &&
        "$cli" export "$dir/full.gxd" --format gxd -o "$names/$name" 2>/dev/null &&
        "$cli" check "$names/$name" >/dev/null 2>&1; then
      saved=$((saved + 1))
    else
      fail "a $length-byte name does not save"
    fi
  done
  local too_long=0
  name=$(head -c 252 /dev/zero | tr '\0' 'n').gxd
  refused 52 "$cli" export "$dir/full.gxd" --format gxd -o "$names/$name" >/dev/null &&
    too_long=$((too_long + 1))
  local deep=$names
  while [ ${#deep} -le 4096 ]; do deep=$deep/$(head -c 200 /dev/zero | tr '\0' 'd'); done
  refused 52 "$cli" export "$dir/full.gxd" --format gxd -o "$deep/db.gxd" >/dev/null &&
    too_long=$((too_long + 1))
  [ $too_long -eq 2 ] || fail "too long a name or path is not reported as too long"
  [ "$(temporaries "$names")" -eq 0 ] || fail "temporary files left beside long names"
  result "Names of 240 to 255 bytes: saved twice and opened" "$saved of $named"
  result "  a 256-byte name, a 4 KiB path: \"File name too long\"" "$too_long of 2"

  # Names that are not UTF-8, and UTF-8 ones: opened and written exactly as named.
  local odd=$dir/odd exact=0 tried_names=0
  mkdir "$odd"
  for name in $'R\xe9union' $'\xff\xfe course' 'Réunion' $'tab\there'; do
    tried_names=$((tried_names + 1))
    cp "$dir/full.gxd" "$odd/$name.gxd"
    if "$cli" check "$odd/$name.gxd" >/dev/null 2>&1 &&
        "$cli" export "$odd/$name.gxd" --format gxd -o "$odd/$name copy.gxd" 2>/dev/null &&
        [ -f "$odd/$name copy.gxd" ] &&
        LC_ALL=C grep -qF "\"$odd/gone $name.gxd\"." <<<"$("$cli" check "$odd/gone $name.gxd")"
    then
      exact=$((exact + 1))
    else
      fail "the name $(printf %q "$name") is not read or written as named"
    fi
  done
  [ "$(find "$odd" -type f | wc -l)" -eq $((tried_names * 2)) ] || fail "other files appeared"
  result "Names not UTF-8 (and UTF-8): opened, written as named" "$exact of $tried_names"

  # A file-size limit: each output fails with its File Error, the earlier file stays whole.
  local capped=$dir/capped blocks outputs_ok=0 outputs_tried=0
  mkdir "$capped"
  cp "$dir/full.gxd" "$capped/db.gxd"
  for blocks in 1 16 64 128; do
    outputs_tried=$((outputs_tried + 1))
    if why=$(refused 61 "${limited[@]}" $blocks /dev/null \
        "$cli" export "$dir/full.gxd" --format gxd -o "$capped/db.gxd") &&
        [ "$(sha256sum <"$capped/db.gxd")" = "$full_sum" ] &&
        [ "$(temporaries "$capped")" -eq 0 ]; then
      outputs_ok=$((outputs_ok + 1))
    else
      fail "gxd under ulimit -f $blocks: $why"
    fi
    for command in "export --format json" "export --format csv" report; do
      outputs_tried=$((outputs_tried + 1))
      # shellcheck disable=SC2086
      why=$(refused 61 "${limited[@]}" $blocks "$capped/out.txt" \
        "$cli" $command "$dir/full.gxd") &&
        outputs_ok=$((outputs_ok + 1)) || fail "$command under ulimit -f $blocks: $why"
    done
  done
  result "File-size limit (ulimit -f): gxd, json, csv, report" \
    "$outputs_ok of $outputs_tried File Error 61 and exit 2 (1, 16, 64, 128 KiB), earlier file intact"

  # A second writer: two processes saving the same file 50 times each, at once.
  local shared=$dir/shared
  mkdir "$shared"
  cp "$dir/full.gxd" "$shared/db.gxd"
  local writers=() writer writers_failed=0
  for _ in 1 2; do
    (for _ in $(seq 50); do "$bench/save_check" "$shared/db.gxd" >/dev/null || exit 1; done) &
    writers+=($!)
  done
  for writer in "${writers[@]}"; do
    wait "$writer" || writers_failed=1
  done
  if [ "$(sha256sum <"$shared/db.gxd")" = "$full_sum" ] && [ "$(temporaries "$shared")" -eq 0 ] &&
      [ $writers_failed -eq 0 ]; then
    result "Second writer: 2 x 50 saves of one file at once" "file whole, no temporary file left"
  else
    fail "two writers at once"
    result "Second writer: 2 x 50 saves of one file at once" "FAILED"
  fi

  # Saves killed at random moments: the file stays whole; the next save sweeps up.
  local killed=0 whole=0 left=0 pid
  for _ in $(seq 100); do
    "$bench/save_check" "$shared/db.gxd" >/dev/null &
    pid=$!
    sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
    kill -9 $pid 2>/dev/null && killed=$((killed + 1))
    wait $pid 2>/dev/null
    [ "$(sha256sum <"$shared/db.gxd")" = "$full_sum" ] && whole=$((whole + 1))
    left=$((left + $(temporaries "$shared")))
    "$bench/save_check" "$shared/db.gxd" >/dev/null
    [ "$(temporaries "$shared")" -eq 0 ] || fail "a stale temporary file survived the next save"
  done
  [ $whole -eq 100 ] || fail "a killed save damaged the file"
  result "Saves killed at random (kill -9), each followed by a save" \
    "$killed killed while running, file whole after $whole of 100, $left temporary files left by them, all gone after the next save"

  # The program itself: pipes at start-up, a Latin-1 name, Save under a file-size limit.
  if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    program_files "$dir"
  fi
  rm -rf "$dir"
}

# program_files DIR: the installed program, on a virtual X server.
program_files() {
  local dir=$1 home=$1/home
  cmake --install build --prefix "$dir/usr" >/dev/null
  mkdir -p "$home/.config/gallopex" "$dir/runtime"
  chmod 700 "$dir/runtime"
  mkfifo "$dir/courses.txt" "$dir/pipe.gxd"
  cp "$dir/full.gxd" "$dir/"$'R\xe9union.gxd'
  cp "$dir/full.gxd" "$dir/limited.gxd"
  # Not the first run; the course names come from the pipe.
  printf 'GLPX_7592631v11\r\n0\r\n0\r\n1\r\n%s\r\n0\r\n' "$dir/courses.txt" \
    >"$home/.config/gallopex/glpx.ini"
  local log=$dir/program.log
  HOME=$home XDG_RUNTIME_DIR=$dir/runtime QT_QPA_PLATFORM=xcb xvfb-run -a bash -c '
    dir=$1; program=$dir/usr/bin/gallopex
    # waits for a window named $1 (up to 10 s); prints the seconds it took
    wait_for() {
      local start=${EPOCHREALTIME//[.,]/}
      for _ in $(seq 200); do
        if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
          local ms=$(((${EPOCHREALTIME//[.,]/} - start) / 1000))
          printf "%d.%03d" $((ms / 1000)) $((ms % 1000)); return 0
        fi
        sleep 0.05
      done
      return 1
    }
    # presses Return in the window named $1 (there is no window manager to activate it)
    answer() {
      local id
      id=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
      xdotool windowfocus --sync "$id" && xdotool key Return
    }
    # 1. Pipes as course file and database: two messages, then the main window.
    "$program" "$dir/pipe.gxd" & pid=$!
    t1=$(wait_for "Options Error") && answer "Options Error" &&
      t2=$(wait_for "File Error") && answer "File Error" && t3=$(wait_for Gallopex) &&
      echo "pipes: course-file message $t1 s after the start, database message $t2 s and main window $t3 s after each answer" ||
      echo "pipes: FAILED"
    kill $pid; wait $pid 2>/dev/null
    # The built-in courses from here on.
    printf "GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n" >"$HOME/.config/gallopex/glpx.ini"
    # 2. A name that is not UTF-8 on the command line opens without a message.
    "$program" "$2" & pid=$!
    if wait_for Gallopex >/dev/null && sleep 1 &&
        ! xdotool search --onlyvisible --name "^File Error\$" >/dev/null 2>&1; then
      echo "latin1: opened"
    else
      echo "latin1: FAILED"
    fi
    kill $pid; wait $pid 2>/dev/null
    # 3. Save under a file-size limit: the Disk full message, and the program goes on.
    before=$(sha256sum <"$dir/limited.gxd")
    (ulimit -f 64; exec "$program" "$dir/limited.gxd") & pid=$!
    if wait_for Gallopex >/dev/null &&
        id=$(xdotool search --onlyvisible --name "^Gallopex\$" | head -n 1) &&
        xdotool windowfocus --sync "$id" && xdotool key ctrl+s &&
        wait_for "File Error" >/dev/null && kill -0 $pid &&
        [ "$(sha256sum <"$dir/limited.gxd")" = "$before" ] &&
        [ -z "$(find "$dir" -maxdepth 1 -name ".*.gallopex-*")" ]; then
      echo "limit: message shown, program running, earlier file intact"
    else
      echo "limit: FAILED"
    fi
    kill $pid; wait $pid 2>/dev/null
  ' check "$dir" "$dir/"$'R\xe9union.gxd' >"$log" 2>/dev/null
  cat "$log"
  grep -q FAILED "$log" && fail "the program with special files, odd names or a limit"
  result "Program: pipes as course file and database at start" \
    "$(sed -n 's/^pipes: //p' "$log")"
  result "Program: a name that is not UTF-8 on its command line" "$(sed -n 's/^latin1: //p' "$log")"
  result "Program: Save under a file-size limit (64 KiB)" "$(sed -n 's/^limit: //p' "$log")"
}

# --- 5. Race cards that are no race cards -----------------------------------------------------
# The program on a virtual X server, from a scratch folder: Ctrl+I, CARD chosen in the file
# dialog, and the seconds until the program has been idle for two seconds with the import
# window shown (the preview is there); then its peak memory. Prints "SECONDS PEAK_KIB".
# measure_import_window SCRATCH CARD
measure_import_window() {
  local scratch=$1/window card=$2
  rm -rf "$scratch"
  mkdir -p "$scratch/home"
  mkdir -m 700 "$scratch/runtime"
  cp build/bin/gallopex build/bin/glpx.hlp "$scratch/"
  # Not the first run: no welcome window in the way.
  printf 'GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n' >"$scratch/glpx.ini"
  HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/runtime \
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      scratch=$1 card=$2
      . scripts/lib/wait-for-window.sh
      nice -n 19 /usr/bin/time -v -o "$scratch/time.txt" "$scratch/gallopex" &
      timer=$!
      main=$(wait_for_window "^Gallopex\$" 200)
      program=$(pgrep -P $timer)
      [ -n "$main" ] && [ -n "$program" ] || exit 1
      sleep 1
      xdotool windowfocus --sync "$main" key ctrl+i
      dialog=$(wait_for_window "^Import Race Cards\.\.\.\$" 200)
      [ -n "$dialog" ] || { kill $program; exit 1; }
      xdotool windowfocus --sync "$dialog" type --delay 2 "$card"
      start=$(date +%s%N)
      xdotool key Return
      cpu() { awk "{print \$14 + \$15}" /proc/$program/stat; }
      last=$(cpu) still=0 busy_until=$start
      for _ in $(seq 2400); do
        sleep 0.25
        now=$(cpu)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 busy_until=$(date +%s%N); fi
        last=$now
        [ $still -ge 8 ] && xdotool search --onlyvisible --name "^Import Race Cards\$" >/dev/null &&
          break
      done
      kill $program
      wait $timer
      ms=$(((busy_until - start) / 1000000))
      printf "%d.%03d " $((ms / 1000)) $((ms % 1000))
      awk -F": " "/Maximum resident set size/ {print \$2}" "$scratch/time.txt"' \
    measure "$scratch" "$card"
}

cards() {
  need "$bin/gallopex-cli"
  echo "== Race cards: 50 MB and binary =="
  local dir card=docs/examples/evening-card.csv
  dir=$(mktemp -d /var/tmp/gallopex-cards.XXXXXX)
  # The example card's rows over and over to 50 MB; random bytes, 50 MB and 3 MiB (under the
  # size a card may have, so that the reading itself must refuse them).
  # (The loop ends when head has enough and the next tail cannot write.)
  { head -n 1 "$card"; while tail -n +2 "$card"; do :; done; } 2>/dev/null |
    head -c $((50 << 20)) >"$dir/huge.csv"
  head -c $((50 << 20)) /dev/urandom >"$dir/binary.csv"
  head -c $((3 << 20)) /dev/urandom >"$dir/binary-small.csv"
  local base huge binary small
  base=$(measure_cli 0 "" import "$card" --dry-run) || fail "the example card"
  huge=$(measure_cli 2 "File too large" import "$dir/huge.csv" --dry-run) || fail "50 MB card"
  binary=$(measure_cli 2 "File too large" import "$dir/binary.csv" --dry-run) ||
    fail "50 MB of random bytes"
  small=$(measure_cli 4 "binary data" import "$dir/binary-small.csv" --dry-run) ||
    fail "3 MiB of random bytes"
  # Odd cards within the size limit, read and imported as any card.
  python3 tests/robustness/make-odd-cards.py "$dir"
  local odd_cards=(ignored-columns empty-columns empty-headings one-letter-columns) name
  local -A odd=() odd_window=()
  for name in "${odd_cards[@]}"; do
    odd[$name]=$(measure_cli 0 "" import "$dir/$name.csv" --dry-run) || fail "odd card $name"
  done
  local window_base=""
  if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    window_base=$(measure_import_window "$dir" "$(pwd)/$card") || fail "window, example card"
    for name in "${odd_cards[@]}"; do
      odd_window[$name]=$(measure_import_window "$dir" "$dir/$name.csv") ||
        fail "window, odd card $name"
    done
  fi
  rm -rf "$dir"
  result "Example card, 161 runners (gallopex-cli import --dry-run)" \
    "$(awk '{printf "%s s, peak RSS %.1f MiB", $1, $2 / 1024}' <<<"$base")"
  for name in "${odd_cards[@]}"; do
    result "Odd card: $name.csv (gallopex-cli)" "$(describe "${odd[$name]}" "$base" "the example card")"
  done
  if [ -n "$window_base" ]; then
    result "Import window, example card, to its preview" \
      "$(awk '{printf "%s s, peak RSS %.1f MiB", $1, $2 / 1024}' <<<"$window_base")"
    for name in "${odd_cards[@]}"; do
      result "Import window, $name.csv, to its preview" \
        "$(describe "${odd_window[$name]}" "$window_base" "the example card")"
    done
  fi
  result "50 MB card (\"File too large\")" "$(describe "$huge" "$base" "the example card")"
  result "50 MB random bytes (\"File too large\")" "$(describe "$binary" "$base" "the example card")"
  result "3 MiB random bytes (\"binary data\")" "$(describe "$small" "$base" "the example card")"
}

case $which in
  truncation) truncation ;;
  saves) saves ;;
  huge) huge ;;
  files) files ;;
  cards) cards ;;
  all) truncation; saves; huge; files; cards ;;
  *) echo "usage: tests/robustness/robustness.sh [truncation|saves|huge|files|cards]"; exit 64 ;;
esac
# The failing saves alone, skipped without root: CTest counts them as skipped.
[ "$which" = saves ] && [ -n "$skipped" ] && [ "$status" -eq 0 ] && exit 77
exit $status
