#!/usr/bin/env bash
# Installs the Debian packages that Gallopex needs, when any of them is missing. This is
# the one list of the packages the project installs; the other scripts call it.
#   scripts/setup-deps.sh             what building and running the program needs
#   scripts/setup-deps.sh --test      that, and what the tests need
#   scripts/setup-deps.sh --fuzz      that, and clang with libFuzzer (scripts/fuzz.sh)
#   scripts/setup-deps.sh --package   that, and what builds the Debian package
#                                     (scripts/package.sh, scripts/check-deb.sh)
#   scripts/setup-deps.sh --sounds    that, and what makes the commentary clips
#                                     (tools/make-sounds.sh)
# Several groups can be given at once.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev qt6-svg-dev libgl-dev
  # The season chart; Debian's Qt Charts package does not bring the OpenGL module's
  # development files that its CMake configuration asks for.
  qt6-charts-dev libqt6opengl6-dev
  # The book of prices and bets: SQLite and its C++ wrapper.
  libsqlite3-dev libsqlitecpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
)
for group in "$@"; do
  case $group in
    # The real-window walk-through runs under a virtual X server and takes screenshots; the
    # real-window keyboard test runs there with and without a window manager. The chance
    # model's independent check is a Python script.
    --test) packages+=(xvfb xauth xdotool imagemagick poppler-utils openbox x11-utils python3) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --package) packages+=(dpkg-dev debootstrap) ;;
    --sounds) packages+=(espeak-ng sox) ;;
    *) echo "setup-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
