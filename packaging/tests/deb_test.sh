#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder, checks its control
# fields and contents (the demo, no live directory file), unpacks it, looks something up in its
# demo directory and checks the places' rule of its velmorin-find.
# usage: deb_test.sh CPACK BUILD_DIR VERSION WINDOW(0|1)
set -uo pipefail
cpack=$1 build=$2 version=$3 window=$4
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/deb_checks.sh"

(cd "$build" && "$cpack" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
deb=$scratch/out/velmorin-tel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$scratch/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmorin-tel ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] && [ -n "$(field Description)" ] ||
  fail "Maintainer, Section or Description missing"
depends=$(field Depends)
needed=(libc6 libstdc++6)
[ "$window" = 1 ] && needed+=(libqt6widgets6 libqt6network6 qt6-qpa-plugins)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for dep in "${needed[@]}"; do
  grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done
# The window runs natively in a Wayland session with the platform plugin, and its result
# list's menu is in Russian with the toolkit's translations.
if [ "$window" = 1 ]; then
  [ "$(field Recommends)" = "qt6-wayland, qt6-translations-l10n" ] ||
    fail "Recommends is '$(field Recommends)', not qt6-wayland, qt6-translations-l10n"
fi

# Debian's checks: no error and no warning; the informational tags are shown in the log.
if command -v lintian >/dev/null; then
  lintian --display-info --pedantic --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$scratch/lintian.log")"
  grep -v 'root privileges' "$scratch/lintian.log"
else
  echo "lintian not installed: its checks skipped"
fi

# Everything under /usr, owned by root, programs stripped.
dpkg-deb -c "$deb" >"$scratch/contents"
awk '$2 != "root/root" || $6 !~ /^\.\/usr\// { print }' "$scratch/contents" >"$scratch/odd"
[ ! -s "$scratch/odd" ] || fail "entries outside /usr or not root's: $(cat "$scratch/odd")"
grep -q '\./usr/local/' "$scratch/contents" && fail "files under /usr/local"

root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }
programs=(velmorin-find velmorin-pack)
[ "$window" = 1 ] && programs+=(velmorin-tel)
for program in "${programs[@]}"; do
  file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program missing or not stripped"
done
# The package holds the demo under a name that says so, and no live directory file.
awk '{ print $6 }' "$scratch/contents" | sed 's|^\.||' >"$scratch/files"
check_no_live_file "$scratch/files"
grep -qx '/usr/share/velmorin-tel/demo/velmorin-demo.tel' "$scratch/files" ||
  fail "the package has no /usr/share/velmorin-tel/demo/velmorin-demo.tel"
check_lookup "$root/usr/bin/velmorin-find" "$root/usr/share/velmorin-tel/demo/velmorin-demo.tel"
# Unpacked anywhere, the package's velmorin-find finds what the settings name, or a live file
# in its own prefix, and never the demo unasked.
check_places "$root/usr/bin/velmorin-find" "$root/usr"
[ "$window" = 1 ] && check_window_demo "$root/usr/bin/velmorin-tel" "$root/usr"

# The licence, machine-readable, where Debian looks for it.
copyright=$root/usr/share/doc/velmorin-tel/copyright
head -1 "$copyright" 2>/dev/null | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "no machine-readable copyright file in /usr/share/doc/velmorin-tel"
grep -qx 'License: Expat' "$copyright" || fail "copyright file names no Expat (MIT) licence"

# Depends from the programs' libraries, the translations only recommended; the programs hardened.
check_dependencies "$deb" "$root"
check_hardening "$root"
check_lintian_hardening "$scratch/lintian.log"

if [ "$window" = 1 ]; then
  path=$(entry_key "$root/usr/share/applications/org.example.VelmorinTel.desktop" Path)
  [ -z "$path" ] || fail "the packaged menu entry has Path=$path"
fi

finish
