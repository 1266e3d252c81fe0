#!/usr/bin/env bash
# Installs into a temporary root under a prefix of its own and checks the installed tree:
# programs, man pages, the demo directory and no live one, and (with the window) the menu
# entry, metainfo, icons; then into a temporary prefix, where the places' rule works as well.
# usage: install_test.sh CMAKE BUILD_DIR VERSION WINDOW(0|1)
set -uo pipefail
cmake=$1 build=$2 version=$3 window=$4
. "$(dirname "$0")/lib.sh"

root=$scratch/root
prefix=/opt/velmorin-check
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; echo "FAIL: cmake --install" >&2; exit 1; }
top=$root$prefix
data=$top/share/velmorin-tel

for tool in velmorin-find velmorin-pack; do
  [ -x "$top/bin/$tool" ] || fail "$tool not installed in bin"
done
# The demo under a name that says so; no live directory file.
cmp -s "$data/demo/velmorin-demo.tel" "$build/packaging/demo/velmorin-demo.tel" ||
  fail "demo directory not installed as $data/demo/velmorin-demo.tel"
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||') >"$scratch/files"
check_no_live_file "$scratch/files"
check_lookup "$top/bin/velmorin-find" "$data/demo/velmorin-demo.tel"
check_places "$top/bin/velmorin-find" "$top"
[ "$window" = 1 ] && check_window_demo "$top/bin/velmorin-tel" "$top"

# A prefix of its own, without DESTDIR: the places work from there as well.
other=$scratch/prefix
"$cmake" --install "$build" --prefix "$other" >"$scratch/install-other.log" ||
  { cat "$scratch/install-other.log"; echo "FAIL: cmake --install --prefix $other" >&2; exit 1; }
check_places "$other/bin/velmorin-find" "$other"
[ "$window" = 1 ] && check_window_demo "$other/bin/velmorin-tel" "$other"

# Man pages: well-formed, and naming every option the program's --help names.
pages=(velmorin-find velmorin-pack)
[ "$window" = 1 ] && pages+=(velmorin-tel)
for page in "${pages[@]}"; do
  gz=$top/share/man/man1/$page.1.gz
  if ! gzip -t "$gz" 2>/dev/null; then fail "man page $page.1.gz missing or not gzip"; continue; fi
  warnings=$(zcat "$gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns on $page.1: $warnings"
  text=$(zcat "$gz" | groff -man -Tascii -P-cbou -rLL=200n 2>/dev/null)
  [ -x "$top/bin/$page" ] || { fail "$page has a man page but is not installed"; continue; }
  [ "$("$top/bin/$page" --version)" = "$page $version" ] || fail "$page --version does not say $page $version"
  for option in $("$top/bin/$page" --help | grep -o -- '--[a-z0-9]\+' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "man page of $page does not describe $option"
  done
done

changelog=$top/share/doc/velmorin-tel/changelog.gz
[ "$(zcat "$changelog" 2>/dev/null | head -1 | grep -o '([^)]*)')" = "($version)" ] ||
  fail "changelog missing, or its newest entry is not version $version"

apps=$top/share/applications
if [ "$window" = 0 ]; then
  [ ! -e "$apps" ] || fail "menu entry installed without the window program"
  finish
fi

id=org.example.VelmorinTel
entry=$apps/$id.desktop
metainfo=$top/share/metainfo/$id.metainfo.xml
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate $metainfo"

# The entry starts the installed window program in no folder of its own: the places' rule finds
# the file wherever it starts.
[ -z "$(entry_key "$entry" Path)" ] || fail "the menu entry has Path=$(entry_key "$entry" Path)"
exec_program=$(entry_key "$entry" Exec)
[ -x "$top/bin/${exec_program%% *}" ] || fail "Exec= program '$exec_program' not installed in bin"

icon=$(entry_key "$entry" Icon)
[ -f "$top/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon.svg not installed"
pngs=("$top"/share/icons/hicolor/*x*/apps/"$icon".png)
[ -f "${pngs[0]}" ] || fail "no PNG sizes of icon $icon installed"
for png in "${pngs[@]}"; do
  [ -f "$png" ] || continue
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG"
done

# The entry takes files and links, of the directory files' type and tel:, which the installed
# MIME package gives a .tel file once the desktop's database is built from it.
[ "$exec_program" = "velmorin-tel %U" ] || fail "Exec=$exec_program does not take files and links (%U)"
mime_types=$(entry_key "$entry" MimeType)
for type in application/x-velmorin-directory x-scheme-handler/tel; do
  grep -q "\(^\|;\)$type;" <<<"$mime_types" || fail "MimeType=$mime_types lacks $type"
done
[ -f "$top/share/mime/packages/$id.xml" ] || fail "MIME package $id.xml not installed"
if command -v update-mime-database >/dev/null && command -v xdg-mime >/dev/null; then
  update-mime-database "$top/share/mime" || fail "update-mime-database $top/share/mime"
  cp "$data/demo/velmorin-demo.tel" "$scratch/city.tel"
  type=$(XDG_DATA_DIRS=$top/share XDG_DATA_HOME=$scratch/no-data xdg-mime query filetype "$scratch/city.tel")
  [ "$type" = application/x-velmorin-directory ] || fail "xdg-mime gives a .tel file the type '$type'"
  rm -rf "$top/share/mime/"[!p]* "$scratch/city.tel"
fi

grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch $id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest release in the metainfo is $newest, the project is $version"

finish
