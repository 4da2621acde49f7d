#!/usr/bin/env bash
# Checks the package scripts/pacchetto.sh made, as Debian and a user meet it:
# lintian finds no error, warning or note of information; the programs are
# hardened; every folder and file has the modes Debian expects, also when the
# package is made under umask 000; apt can install it here; and,
# unpacked into a scratch root, both programs start from it and the engine
# analyses an installed example.
#   scripts/check-pacchetto.sh [build/brelvox_<version>_<arch>.deb]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

deb="${1:-}"
if [ -z "$deb" ]; then
  debs=("$BUILD_DIR"/brelvox_*.deb)
  [ -e "${debs[0]}" ] || { echo "check-pacchetto: no package in $BUILD_DIR: run scripts/pacchetto.sh" >&2; exit 1; }
  deb="${debs[0]}"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-pacchetto: $*" >&2
  exit 1
}

install_packages "$ROOT/scripts/packages-pacchetto.txt"
# Its temporaries in the check's folder: lintian leaves some of them behind.
# Its notes of information count too: the package is made to have none.
TMPDIR="$work" lintian --display-info --fail-on error,warning,info --tag-display-limit 0 "$deb" \
  >"$work/lintian.log" 2>&1 ||
  { grep -v '^running with root privileges' "$work/lintian.log" >&2; fail "lintian found errors, warnings or notes in $deb"; }
grep -v '^running with root privileges' "$work/lintian.log" || true

# No entry writable by group or others, whatever the umask of the build.
modi_scrivibili() {
  dpkg-deb --fsys-tarfile "$1" | tar -tvf - | awk '$1 !~ /^l/ && ($1 ~ /^.....w/ || $1 ~ /^........w/)'
}
(cd "$BUILD_DIR" && umask 000 && cpack -G DEB -B "$work/umask000" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "packaging under umask 000 failed"; }
for pacchetto in "$deb" "$work"/umask000/brelvox_*.deb; do
  scrivibili="$(modi_scrivibili "$pacchetto")"
  [ -z "$scrivibili" ] || fail "$(basename "$pacchetto") has entries writable by group or others:"$'\n'"$scrivibili"
done

# Every dependency can be met from this system's archives.
apt-get install --simulate -q "$(realpath "$deb")" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt cannot install $deb"; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
# Hardened as Debian builds its programs: every symbol bound at the start and
# the relocations then read-only (lintian says only a note of the first).
for programma in "$root"/usr/bin/*; do
  readelf -d "$programma" | grep -qw BIND_NOW || fail "${programma#"$root"} is not bound at the start (-z now)"
  readelf -lW "$programma" | grep -qw GNU_RELRO || fail "${programma#"$root"} has no read-only relocations (-z relro)"
done
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-dirs"
version="$("$root/usr/bin/brelvox" --version)" || fail "the installed brelvox --version failed"
esempio="$root/usr/share/doc/brelvox/examples/daskel/portale.inp"
[ -s "$esempio" ] || fail "no example installed at ${esempio#"$root"}"
cp "$esempio" "$work/"
out="$("$root/usr/bin/quenzar" "$work/portale.inp")" || fail "the installed quenzar could not analyse portale.inp"
head -1 "$out" | grep -q '^Programma: DASKEL' || fail "no report of portale.inp: $out"

echo "Package checked: $(basename "$deb") ($version): lintian, hardening, modes (also under umask 000), apt, programs from a scratch root."
