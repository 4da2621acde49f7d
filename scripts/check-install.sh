#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree as the
# desktop, the manual and a user meet it: the desktop entry, the metainfo, the
# icons, the documents (scripts/check-documenti.sh), the manual pages, and
# both programs run from the prefix alone, with no display and the engine's
# settings file found where Linux keeps it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

work="$(mktemp -d)"
brelvox_pid=""
cleanup() {
  if [ -n "$brelvox_pid" ]; then kill "$brelvox_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install failed"; }
id=org.brelvox.Brelvox
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"

desktop-file-validate "$desktop" || fail "$desktop is not a valid desktop entry"
appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "$metainfo is not valid AppStream metainfo"; }
for size in 16 24 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
# The documents: the README for the installed program, every link resolving.
"$ROOT/scripts/check-documenti.sh" "$prefix" >/dev/null

# Any warning of the formatter, however small, fails the page.
for page in quenzar brelvox; do
  file="$prefix/share/man/man1/$page.1.gz"
  [ -s "$file" ] || fail "no manual page $page.1.gz"
  warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page.1 renders with warnings:"$'\n'"$warnings"
done

# The programs from the prefix, with no display and no settings but those made here.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-dirs"
version="$("$prefix/bin/brelvox" --version)" || fail "brelvox --version failed"
[ "$version" = "brelvox $("$prefix/bin/quenzar" --version | cut -d' ' -f2)" ] ||
  fail "brelvox and quenzar disagree on the version: $version"
grep -q "<release version=\"${version#brelvox }\"" "$metainfo" ||
  fail "the metainfo's release is not version ${version#brelvox }"

# The engine on an example: the report beside the input with no settings
# file, and where the user's settings file says with one.
cp "$ROOT/examples/daskel/portale.inp" "$work/"
out="$("$prefix/bin/quenzar" "$work/portale.inp")" || fail "quenzar could not analyse portale.inp"
[ "$out" = "$work/portale.out" ] && head -1 "$work/portale.out" | grep -q '^Programma: DASKEL' ||
  fail "no report beside the input: $out"
mkdir -p "$XDG_CONFIG_HOME/brelvox"
echo "FILEOUT=$work/impostazioni.out" >"$XDG_CONFIG_HOME/brelvox/quenzar.ini"
out="$("$prefix/bin/quenzar" "$work/portale.inp")" || fail "quenzar could not analyse portale.inp"
[ "$out" = "$work/impostazioni.out" ] && cmp -s <(tail -n +2 "$work/portale.out") <(tail -n +2 "$out") ||
  fail "quenzar did not read \$XDG_CONFIG_HOME/brelvox/quenzar.ini (report: $out)"

# The application from the prefix, offscreen: it starts, makes its database
# and stays up, showing the job list.
BRELVOX_HOME="$work/home" "$prefix/bin/brelvox" -platform offscreen >"$work/brelvox.log" 2>&1 &
brelvox_pid=$!
for _ in $(seq 200); do
  [ -s "$work/home/Dati.db" ] || ! kill -0 "$brelvox_pid" 2>/dev/null && break
  sleep 0.1
done
kill -0 "$brelvox_pid" 2>/dev/null && [ -s "$work/home/Dati.db" ] ||
  { cat "$work/brelvox.log" >&2; fail "brelvox did not start from the prefix"; }
kill "$brelvox_pid"
wait "$brelvox_pid" 2>/dev/null || true
brelvox_pid=""

echo "Install checked: entry, metainfo, icons, documents' links, manual pages, $version and quenzar run from a temporary prefix."
