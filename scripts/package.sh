#!/usr/bin/env bash
# Installs what is missing, builds for release and makes the Debian package
# build-deb/velmorin-tel_VERSION_ARCH.deb (install it with: apt-get install ./velmorin-tel_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# Debian's hardening flags, as its own package builds get them (all of them: bindnow too).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# A folder of its own, so the test build in build/ keeps its settings. The prefix is the
# package's, so that cmake --install from this folder puts the files where the package does.
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_TESTS=OFF -DVELMORIN_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build build-deb -j"${JOBS:-$(nproc)}"
rm -f build-deb/velmorin-tel_*.deb
(cd build-deb && cpack -G DEB)
ls -l build-deb/velmorin-tel_*.deb
