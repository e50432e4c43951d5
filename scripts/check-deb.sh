#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 and runs it there as a user would.
#   sudo scripts/check-deb.sh [PACKAGE.deb] [SHOTS_FOLDER]
# PACKAGE defaults to the newest build/gallopex_*.deb (scripts/package.sh builds it),
# SHOTS_FOLDER to docs/screenshots/deb.
#
# A minimal bookworm root is made once with debootstrap and kept as a tarball; every run
# unpacks a fresh copy of it, so each check starts from a machine that has never seen the
# program. Inside it: `apt install ./gallopex_*.deb` (the package must bring everything it
# needs), then, as an ordinary user under Xvfb, the desktop entry's command is run:
#   1. first run: the welcome window shows, the options file is created in
#      ~/.config/gallopex, and after OK the main window points the way to start;
#   2. second start: no welcome window, straight to the main window;
#   3. a double-clicked .gxd file, opened through GIO as a file manager does: the
#      program starts with that file open.
# Screenshots of each step go to SHOTS_FOLDER. Needs root (debootstrap, chroot, mounts)
# and a Debian mirror. Not part of the test command: it takes minutes and the network.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

deb=${1:-$(ls -t build/gallopex_*.deb 2>/dev/null | head -n 1 || true)}
shots=${2:-docs/screenshots/deb}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "no package: run scripts/package.sh first" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap, chroot)" >&2; exit 1; }
deb=$(realpath "$deb")
mkdir -p "$shots"
shots=$(realpath "$shots")

work=${GALLOPEX_CHECK_DIR:-/var/tmp/gallopex-check}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$work/bookworm-base.tar
root=$work/root
mkdir -p "$work"

scripts/setup-deps.sh --package

if [ ! -f "$base" ]; then
  echo "== Making a minimal Debian 12 root (once) =="
  rm -rf "$work/base"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror"
  tar -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$work/base"
fi

# Only /proc is mounted; the root's own /dev (made by debootstrap) serves the rest.
unmount_proc() {
  if mountpoint -q "$root/proc"; then umount "$root/proc" || umount -l "$root/proc"; fi
}
trap unmount_proc EXIT

echo "== Unpacking a fresh root =="
unmount_proc
if grep -q " $root/" /proc/mounts; then
  echo "something is still mounted under $root; not removing it" >&2
  exit 1
fi
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

echo "== apt install ./$(basename "$deb") =="
cp "$deb" "$root/tmp/"
in_root apt-get update -q
in_root apt-get install -y -q "/tmp/$(basename "$deb")"
in_root dpkg -s gallopex | grep -E '^(Package|Version|Architecture|Maintainer|Depends):'
# Every library the programs link is there, from the package's dependencies alone.
if in_root ldd /usr/bin/gallopex /usr/bin/gallopex-cli | grep 'not found'; then
  echo "FAIL: a library is missing" >&2; exit 1
fi
in_root gallopex-cli check /dev/null >/dev/null 2>&1 || [ $? -eq 2 ] ||
  { echo "FAIL: gallopex-cli does not run" >&2; exit 1; }

echo "== Tools for the check: a virtual X server, screenshots, clicks =="
in_root apt-get install -y -q --no-install-recommends xvfb xauth x11-apps xdotool
# What a desktop brings: the desktop-entry cache (its trigger files the program under its
# MIME type) and GIO, which file managers use to open a double-clicked file.
in_root apt-get install -y -q --no-install-recommends desktop-file-utils libglib2.0-bin
grep -q '^[0-9]*:application/x-gallopex-database:\*\.gxd$' "$root/usr/share/mime/globs2" ||
  { echo "FAIL: the MIME type is not registered" >&2; exit 1; }
grep -q '^application/x-gallopex-database=gallopex.desktop;' \
  "$root/usr/share/applications/mimeinfo.cache" ||
  { echo "FAIL: the desktop entry does not open .gxd files" >&2; exit 1; }
in_root useradd --create-home --shell /bin/bash ann
cp "$repo/tests/storage/data/example.gxd" "$root/home/ann/Races - 5 Jan 2003.gxd"
in_root chown ann:ann "/home/ann/Races - 5 Jan 2003.gxd"

# The command a desktop runs: Exec= of the installed entry, %f being the file double-clicked.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/gallopex.desktop")
echo "desktop entry runs: $exec_line"
[ "$exec_line" = "gallopex %f" ] || { echo "FAIL: unexpected Exec line" >&2; exit 1; }

cat >"$root/tmp/session.sh" <<'SESSION'
#!/bin/bash
# Runs as the user ann inside Xvfb. Prints what it sees; screenshots to /tmp/shots.
set -u
mkdir -p /tmp/shots
shot() { sleep 1; xwd -root -silent >"/tmp/shots/$1.xwd"; }
wait_window() { # NAME: waits up to 20 s for a visible window of that title, prints its id
  local id
  for _ in $(seq 40); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
stop_program() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
status=0
# 1. First run.
[ -e ~/.config/gallopex/glpx.ini ] && { echo "FAIL: options file before the first run"; status=1; }
gallopex &
pid=$!
if welcome=$(wait_window "Welcome to Gallopex"); then
  echo "first run: welcome window shown"
  shot 1-first-run-welcome
  # The welcome window's OK is the label across its bottom.
  eval "$(xdotool getwindowgeometry --shell "$welcome")"
  xdotool mousemove --window "$welcome" $((WIDTH / 2)) $((HEIGHT - 20)) click 1
  if wait_window "Gallopex" >/dev/null; then
    echo "first run: main window shown after OK"
    shot 2-first-run-main-window
  else
    echo "FAIL: no main window after the welcome window"; status=1
  fi
else
  echo "FAIL: no welcome window on the first run"; status=1
  shot 1-first-run-welcome
fi
stop_program $pid
if [ -f ~/.config/gallopex/glpx.ini ]; then
  echo "options file: ~/.config/gallopex/glpx.ini"
  od -c ~/.config/gallopex/glpx.ini | head -n 3
else
  echo "FAIL: no options file in ~/.config/gallopex"; status=1
fi

# 2. Second start: no welcome.
gallopex &
pid=$!
if wait_window "Gallopex" >/dev/null; then
  sleep 2
  if xdotool search --onlyvisible --name "^Welcome to Gallopex\$" >/dev/null 2>&1; then
    echo "FAIL: the welcome window shows again on the second start"; status=1
  else
    echo "second start: main window, no welcome"
  fi
  shot 3-second-start
else
  echo "FAIL: no main window on the second start"; status=1
fi
stop_program $pid

# 3. A double-clicked database, opened as a file manager does it: GIO finds the type of
# the file and the program for it, and runs the desktop entry's "gallopex %f".
database="$HOME/Races - 5 Jan 2003.gxd"
gio info -a standard::content-type "$database" | grep content-type
gio mime application/x-gallopex-database | head -n 1
gio open "$database"
if wait_window "Gallopex" >/dev/null; then
  pid=$(pgrep -n -x -u "$(id -u)" gallopex)
  sleep 2
  if xdotool search --onlyvisible --name "^File Error\$" >/dev/null 2>&1; then
    echo "FAIL: the database was refused"; status=1
  else
    echo "open from the desktop: database opened"
  fi
  shot 4-open-database
  kill "$pid"
else
  echo "FAIL: no main window when opening a database"; status=1
fi
exit $status
SESSION
chmod 755 "$root/tmp/session.sh"

echo "== Running the program as a user =="
set +e
in_root install -d -m 700 -o ann -g ann /tmp/runtime-ann
in_root runuser -u ann -- env HOME=/home/ann LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime-ann \
  xvfb-run -a -s "-screen 0 1024x768x24" /tmp/session.sh
status=$?
set -e
for program in /usr/bin/glpx.ini /usr/share/gallopex/glpx.ini; do
  if [ -e "$root$program" ]; then echo "FAIL: $program was written" >&2; status=1; fi
done

for xwd in "$root"/tmp/shots/*.xwd; do
  [ -e "$xwd" ] || continue
  convert "xwd:$xwd" "$shots/$(basename "${xwd%.xwd}").png"
done
ls -1 "$shots"
if [ $status -eq 0 ]; then echo "PASS: the package installs and runs on a fresh Debian 12"; fi
exit $status
