#!/usr/bin/env bash
# The longer fuzz run of the search: builds the clang fuzz target in build-fuzz and runs it.
# Usage: scripts/fuzz.sh [SECONDS (600)] [WORKERS (1)]. New inputs collect in
# build-fuzz/fuzz-corpus; a finding is written to build-fuzz/ as crash-* and stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
workers=${2:-1}

bash scripts/deps.sh
# The test stage's configuration (CMakePresets.json), so the two share build-fuzz unchanged.
cmake --preset clang-fuzz
cmake --build --preset clang-fuzz -j"${JOBS:-$(nproc)}" --target search_fuzz
mkdir -p build-fuzz/fuzz-corpus
fork=()
[ "$workers" -gt 1 ] && fork=(-fork="$workers")
exec build-fuzz/tests/reliability/search_fuzz -max_total_time="$seconds" -max_len=4096 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/ "${fork[@]}" \
  build-fuzz/fuzz-corpus tests/reliability/fuzz/corpus
