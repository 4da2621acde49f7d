#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and runs the main job.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_packages
build_project
# Main job: the engine on every example input, each run from its own folder with
# its relative name; the reports go to build/reports/ and their paths are printed.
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
