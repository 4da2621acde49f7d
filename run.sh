#!/usr/bin/env bash
# Installs what is missing, builds the program of the main job into build/ and runs it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_packages
# Main job, and only its program is built. A file argument (with any engine
# switches): the engine on that file. With a display: the application.
# Without one: the engine on every example input, each run from its own folder
# with its relative name; the reports go to build/reports/ and their paths are
# printed.
if [ $# -gt 0 ]; then
  build_project quenzar
  exec "$BUILD_DIR/bin/quenzar" "$@"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  build_project brelvox
  exec "$BUILD_DIR/bin/brelvox"
fi
build_project quenzar
echo "no display: running the engine on examples/"
mapfile -t esempi < <(cd "$ROOT" && find examples -name '*.inp' -type f 2>/dev/null | sort)
if [ ${#esempi[@]} -eq 0 ]; then
  echo "Nessun esempio (examples/**/*.inp): nessun calcolo da eseguire."
  exit 0
fi
falliti=0
for inp in "${esempi[@]}"; do
  out="$BUILD_DIR/reports/${inp#examples/}"
  out="${out%.inp}.out"
  mkdir -p "$(dirname "$out")"
  if ! (cd "$ROOT/$(dirname "$inp")" && "$BUILD_DIR/bin/quenzar" "/OUT=$out" "$(basename "$inp")"); then
    echo "Calcolo non riuscito: $inp" >&2
    falliti=$((falliti + 1))
  fi
done
[ "$falliti" -eq 0 ]
