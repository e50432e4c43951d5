#!/usr/bin/env bash
# Runs the real-window test (real_windows_test.cpp) on a virtual X server of its own:
#   tests/e2e/real_windows.sh TEST_PROGRAM [--window-manager]
# With --window-manager, openbox runs on the server first, as on a desktop; without it the
# program is alone, as on a bare X server. Exits 77 (skipped) when Xvfb, xdotool or, with
# --window-manager, openbox is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
manager=${2:-}
tools=(Xvfb xdotool)
[ "$manager" = --window-manager ] && tools+=(openbox)
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup-deps.sh --test installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
manager_pid=""
cleanup() {
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$root/scripts/lib/virtual-display.sh"
start_virtual_display "$work/xvfb.log" || exit 1
if [ "$manager" = --window-manager ]; then
  HOME=$work openbox >"$work/openbox.log" 2>&1 &
  manager_pid=$!
  # Running once it has taken over the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
HOME=$work XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$program"
