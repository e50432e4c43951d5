#!/usr/bin/env bash
# Builds the Debian package: build/gallopex_<version>_<arch>.deb.
#   scripts/package.sh
# Builds build/ first (as scripts/build.sh does). dpkg-shlibdeps (package dpkg-dev)
# works out the library dependencies; the package adds fonts-liberation and
# qt6-qpa-plugins, which the program loads without linking them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --package
scripts/build.sh
(cd build && cpack -G DEB)
rm -rf build/_CPack_Packages
ls -l build/gallopex_*.deb
