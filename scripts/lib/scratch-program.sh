# Sourced by the screenshot scripts: the program, its help file and the modules it loads
# (the charts, the commentary player) copied into a scratch folder of their own, $folder, with `start` and `stop` to run it; when the script ends, the
# program started as $pid is stopped and the folder removed.
folder=$(mktemp -d)
pid=""
stop_and_remove_scratch() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap stop_and_remove_scratch EXIT
cp build/bin/gallopex build/bin/glpx.hlp build/bin/libgallopex_*.so "$folder"/
# Starts the scratch copy with the given arguments, as $pid.
start() {
  "$folder/gallopex" "$@" >/dev/null 2>&1 &
  pid=$!
}
# Stops the program that start started.
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}
