#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo directory in run/ and starts the window there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target velmorin-tel velmorin-find velmorin-pack
mkdir -p run
[ -f run/velmorin.tel ] || build/tools/velmorin-pack --demo 100000 run/velmorin.tel
cd run
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on; the console tool searches the same file: cd run && ../build/tools/velmorin-find WORD..."
  exit 0
fi
echo "Demo directory: run/velmorin.tel. Starting the window."
exec ../build/window/velmorin-tel
