# Sourced by the scripts that run the program on a virtual X server of their own.
#
# start_virtual_display LOG: starts Xvfb (1280x1024, 24 bits) on a free display and waits
# until it answers; exports DISPLAY and sets xvfb_pid, which the caller kills when done. The
# server keeps its state when its last client leaves (-noreset), so a backdrop set on it
# stays. Returns 1 when no display could be started.
#
# Xvfb chooses the display itself (-displayfd) and says which once it takes connections:
# two scripts starting at once can never both take the same one, as they could when each
# looked for a free number first.
start_virtual_display() {
  local log=$1 number_file n=""
  xvfb_pid=""
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    n=$(head -n 1 "$number_file")
    [ -n "$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -n "$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
    export DISPLAY=":$n"
    return 0
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  echo "no virtual X server could be started (see $log)" >&2
  return 1
}
