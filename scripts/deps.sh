#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing;
# with arguments, the packages they name instead. It names them before it installs them.
# With VELMORIN_NO_INSTALL=1 it only names them and goes on (exit 0): whoever sets it has
# installed the tools another way, which dpkg cannot see, and the configure step stops on
# anything that is really missing. Every script here calls this one, so each honours it.
set -euo pipefail

packages=("$@")
[ $# -gt 0 ] || packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev xkb-data x11proto-dev
  qt6-base-dev fontconfig fonts-dejavu-core xvfb xauth xdotool xclip x11-utils
  clang libclang-rt-14-dev llvm-14
  desktop-file-utils appstream dpkg-dev file groff-base lintian devscripts
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ "${VELMORIN_NO_INSTALL:-0}" != 0 ]; then
  echo "Missing Debian packages, not installed (VELMORIN_NO_INSTALL=$VELMORIN_NO_INSTALL): ${missing[*]}" >&2
  echo "To install them: ${sudo[*]}${sudo:+ }apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 0
fi
echo "Installing the missing Debian packages${sudo:+ (with sudo)}: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}"
