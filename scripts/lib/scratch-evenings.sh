# Sourced by the screenshot scripts after scratch-program.sh: a folder of saved evenings at
# a fixed path, so that the pictures show the same path every time.
#   scratch_evenings PARENT YEAR   sets $parent and $evenings ("PARENT/Evenings YEAR"),
#                                  made empty; both go when the script ends, with the
#                                  scratch copy of the program.
scratch_evenings() {
  parent=$1
  evenings="$parent/Evenings $2"
  rm -rf "$parent"
  trap 'stop_and_remove_scratch; rm -rf "$parent"' EXIT
  mkdir -p "$evenings"
}
