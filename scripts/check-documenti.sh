#!/usr/bin/env bash
# The installed documents as their reader meets them: the README written for
# the installed program, naming no command of a source tree; the pages for
# developers left out; every relative link of every installed document
# leading to a file installed beside it.
#   check-documenti.sh [prefix]
# With a prefix, the documents installed there; without one, the build's
# documents installed into a temporary prefix (the CTest test Documenti.Installati).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

fail() {
  echo "check-documenti: $*" >&2
  exit 1
}

prefix="${1:-}"
if [ -z "$prefix" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  prefix="$work/prefix"
  cmake --install "$BUILD_DIR" --prefix "$prefix" --component documenti >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "install of the documents failed"; }
fi
doc="$prefix/share/doc/brelvox"

[ -s "$doc/README.md" ] || fail "no README under share/doc/brelvox"
[ -s "$doc/docs/engine.md" ] || fail "no docs/ beside the README under share/doc/brelvox"
[ ! -e "$doc/docs/architecture.md" ] || fail "docs/architecture.md, for developers, is installed"

# What only a source tree holds: its scripts, its build folder, the tools
# that build it, its pages for developers, and the marks that leave them out.
comandi='\./(run|test)\.sh|(^|[^[:alnum:]_./~-])(scripts|build)/|\b(cmake|ninja|git)\b|CONTRIBUTING|source-tree'
if grep -n -E "$comandi" "$doc/README.md" >&2; then
  fail "the installed README names what only a source tree holds (above)"
fi

# Every relative link of the installed documents leads to a file installed
# beside them: nothing sends a reader of the package to the source tree.
while IFS= read -r -d '' file; do
  while IFS= read -r target; do
    target="${target%%#*}"
    [ -n "$target" ] || continue
    [ -e "$(dirname "$file")/$target" ] || fail "${file#"$prefix"/} links $target, which is not installed"
  done < <(grep -o '](\([^)]*\))' "$file" | sed -e 's/^](//' -e 's/)$//' | grep -v -E '^[a-z]+:')
done < <(find "$doc" -name '*.md' -print0)

echo "Documents checked: the installed README names no source-tree command, every link resolves."
