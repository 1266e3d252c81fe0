#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test four ways: the normal build,
# the packager's Release build, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (with the scan's asserts on), and with clang (sanitizers too, the
# window aside) with a short seeded run of the search's fuzz target (libFuzzer); and the suites
# that search in ranges on several threads under ThreadSanitizer. Warnings are errors in every
# build here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/deps.sh

echo "== Normal build (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Release build (build-release/): -O3, as a packager builds; the optimiser warns differently"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVELMORIN_WERROR=ON
cmake --build build-release -j"$jobs"
# The X check already ran above; it types keys and runs alone, so once is enough.
ctest --test-dir build-release --output-on-failure -j"$jobs" -E xvfb

echo "== Sanitizer build (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_WERROR=ON -DVELMORIN_SANITIZE=ON
cmake --build build-asan -j"$jobs"
# Every test, the window's included, runs with leak checking and no suppressions.
# (strict_string_checks stays off: it flags the X keyboard library's legal strndup.)
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== ThreadSanitizer build of the tests that search in ranges (build-tsan/)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_WERROR=ON -DVELMORIN_TSAN=ON \
  -DVELMORIN_WINDOW=OFF
cmake --build build-tsan -j"$jobs" --target ranges_test reliability_test scan_test
# The folders whose cases run through ranges on several threads, the slow ones aside.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L '^(ranges|reliability|scan)$' -LE '^slow$'

echo "== Clang build: every test but the window's, and a short fuzz run (build-fuzz/)"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIN_WERROR=ON \
  -DVELMORIN_FUZZ=ON -DVELMORIN_SANITIZE=ON -DVELMORIN_WINDOW=OFF
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"
