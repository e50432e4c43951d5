# Sourced by the scripts that run the program on a virtual X server of their own.
#
# start_virtual_display LOG: starts Xvfb (1280x1024, 24 bits) on the first free display
# from :90 to :99 and waits until it answers; exports DISPLAY and sets xvfb_pid, which the
# caller kills when done. The server keeps its state when its last client leaves
# (-noreset), so a backdrop set on it stays. Returns 1 when no display could be started.
start_virtual_display() {
  local log=$1 n
  xvfb_pid=""
  for n in $(seq 90 99); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    # Taken by someone else in the meantime: the next one.
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "no free X display from :90 to :99" >&2
  return 1
}
