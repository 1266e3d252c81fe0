#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing;
# with arguments, the packages they name instead.
set -euo pipefail

packages=("$@")
[ $# -gt 0 ] || packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev xkb-data x11proto-dev
  qt6-base-dev fontconfig fonts-dejavu-core xvfb xauth xdotool xclip x11-utils
  clang libclang-rt-14-dev llvm-14
  desktop-file-utils appstream dpkg-dev file groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}"
