#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests in stages, each a workflow preset of
# CMakePresets.json (configure, build, test; warnings are errors in every one), in this order:
#   dev         the normal build (build/), every test
#   release     the packager's Release build (build-release/), every test but the X check
#   asan        AddressSanitizer and UndefinedBehaviorSanitizer with the scan's asserts on
#               (build-asan/), every test
#   tsan        ThreadSanitizer (build-tsan/): the folders that search in ranges on several
#               threads, by label (ranges, reliability, scan), the slow tests aside
#   clang-fuzz  clang with the sanitizers, the window aside (build-fuzz/), every test and a
#               short seeded run of the search's fuzz target
# Usage: scripts/test.sh [STAGE...]: the stages named, or all of them. JOBS=N caps the parallel
# jobs (every core by default). VELMORIN_NO_INSTALL=1 installs nothing (see deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

stages=(dev release asan tsan clang-fuzz)
chosen=("$@")
[ $# -gt 0 ] || chosen=("${stages[@]}")
for stage in "${chosen[@]}"; do
  if [[ " ${stages[*]} " != *" $stage "* ]]; then
    echo "test.sh: no stage '$stage'; the stages: ${stages[*]}" >&2
    exit 2
  fi
done

bash scripts/deps.sh

# A workflow takes no job count and a preset's would be a fixed number: cmake --build and
# ctest read these instead.
jobs=${JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs

for stage in "${chosen[@]}"; do
  echo "== Stage $stage"
  cmake --workflow --preset "$stage"
done
