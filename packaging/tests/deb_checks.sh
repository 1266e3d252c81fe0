# Checks of the built Debian package that deb_test.sh runs: its dependencies and the hardening
# of its programs. Sourced after lib.sh.

# Every library a program of the unpacked package ROOT links (DT_NEEDED) belongs, by dpkg's
# own file lists, to a package that Depends names: Depends comes from the binaries. The
# toolkit's translations are only recommended: the window runs without them.
check_dependencies() {
  local deb=$1 root=$2 depends names multiarch program soname owner
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
  for program in "$root"/usr/bin/*; do
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
      owner=$(dpkg -S "*/$multiarch/$soname" 2>/dev/null | grep -v '^diversion' | head -1 | cut -d: -f1)
      if [ -z "$owner" ]; then
        fail "$(basename "$program") links $soname, which no installed package holds"
      elif ! grep -qxF "$owner" <<<"$names"; then
        fail "$(basename "$program") links $soname of $owner, which Depends lacks: $depends"
      fi
    done
  done
  ! grep -qxF qt6-translations-l10n <<<"$names" || fail "qt6-translations-l10n is in Depends: $depends"
}

# hardening-check on each program of the unpacked package ROOT, when the build takes the
# hardening flags (VELMORIN_HARDENED=1: optimised, no sanitizers). Control-flow protection is
# not asked for: Debian 12's C start files carry no CET note, so no program linked there has
# it, its own included.
check_hardening() {
  local root=$1 program
  if [ "${VELMORIN_HARDENED:-0}" != 1 ]; then
    echo "this build takes no hardening flags: hardening checks skipped"
    return
  fi
  if ! command -v hardening-check >/dev/null; then
    echo "hardening-check (devscripts) not installed: its checks skipped"
    return
  fi
  for program in "$root"/usr/bin/*; do
    hardening-check --nocfprotection "$program" >"$scratch/hardening.log" 2>&1 ||
      fail "hardening-check $(basename "$program"): $(grep -v ': yes' "$scratch/hardening.log")"
  done
}

# No lintian tag about hardening, not even an informational one, in lintian's LOG.
check_lintian_hardening() {
  local log=$1
  [ "${VELMORIN_HARDENED:-0}" = 1 ] && [ -f "$log" ] || return 0
  ! grep 'hardening-' "$log" || fail "lintian names hardening tags"
}
