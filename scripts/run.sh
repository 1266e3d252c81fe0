#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo directory in run/ and looks something up there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target velmorin-find velmorin-pack
mkdir -p run
[ -f run/velmorin.tel ] || build/tools/velmorin-pack --demo 100000 run/velmorin.tel
cd run
echo "Demo directory: run/velmorin.tel. A lookup of 'норбоев азиз':"
../build/tools/velmorin-find норбоев азиз
