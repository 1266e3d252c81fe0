#!/usr/bin/env bash
# Configures the project (tools only) in temporary folders, with and without a packager's own
# flags, and checks which of the hardening flags velmorin-find is compiled and linked with: each
# of ours once where the packager named none of its kind, else only the packager's.
# usage: flags_test.sh CMAKE SOURCE_DIR CXX
set -uo pipefail
cmake=$1 source=$2 cxx=$3
. "$(dirname "$0")/lib.sh"

ours=(-D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security -Wl,-z,relro -Wl,-z,now)
# What dpkg-buildflags gives by default (CPPFLAGS folded into CXXFLAGS, as debhelper does):
# everything but bindnow.
debian_cxx="-g -O2 -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2"
# Case | CXXFLAGS | LDFLAGS | configure options | how often each of ours is on the lines, in order.
cases=(
  "Release|||-DCMAKE_BUILD_TYPE=Release|1 1 1 1 1 1"
  "RelWithDebInfo|||-DCMAKE_BUILD_TYPE=RelWithDebInfo|1 1 1 1 1 1"
  "Debug, where nothing can be fortified|||-DCMAKE_BUILD_TYPE=Debug|0 0 0 0 0 0"
  "Debian's default flags|$debian_cxx|-Wl,-z,relro|-DCMAKE_BUILD_TYPE=Release|1 1 1 1 1 1"
  "the packager's opposites|-fno-stack-protector -U_FORTIFY_SOURCE -Wno-format-security|-Wl,-z,norelro -Wl,-z,lazy|-DCMAKE_BUILD_TYPE=Release|0 0 1 0 0 0"
  "the packager's -Wformat=2, not lowered|-Wformat=2||-DCMAKE_BUILD_TYPE=Release|1 1 0 1 1 1"
  "the packager's stronger protector in CMAKE_CXX_FLAGS|||-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-fstack-protector-all|1 0 1 1 1 1"
  "switched off|||-DCMAKE_BUILD_TYPE=Release -DVELMORIN_HARDENING=OFF|0 0 0 0 0 0"
  "the sanitizers|||-DCMAKE_BUILD_TYPE=Release -DVELMORIN_SANITIZE=ON|0 1 1 1 1 1"
)

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name cxxflags ldflags options counts <<<"$row"
  n=$((n + 1))
  build=$scratch/$n
  read -r -a opts <<<"$options"
  if ! env -u CXXFLAGS -u LDFLAGS ${cxxflags:+CXXFLAGS="$cxxflags"} ${ldflags:+LDFLAGS="$ldflags"} \
    "$cmake" -S "$source" -B "$build" -G "Unix Makefiles" -DCMAKE_CXX_COMPILER="$cxx" \
    -DVELMORIN_WINDOW=OFF -DVELMORIN_TESTS=OFF -DVELMORIN_BENCH=OFF "${opts[@]}" >"$build.log" 2>&1; then
    fail "$name: configure failed: $(tail -5 "$build.log")"
    continue
  fi
  dir=$build/tools/CMakeFiles/velmorin-find.dir
  compile=$(grep -E '^CXX_(FLAGS|DEFINES) =' "$dir/flags.make")
  link=$(cat "$dir/link.txt")
  read -r -a expected <<<"$counts"
  for i in "${!ours[@]}"; do
    # The link line repeats the compile flags: the linker's are counted there, the rest on the
    # compile line.
    if [[ ${ours[$i]} == -Wl,* ]]; then what=link lines=$link; else what=compile lines=$compile; fi
    found=$(tr -s ' \t' '\n\n' <<<"$lines" | grep -cxF -- "${ours[$i]}")
    [ "$found" = "${expected[$i]}" ] ||
      fail "$name: ${ours[$i]} on the $what line $found times, not ${expected[$i]}"
  done
done

finish
