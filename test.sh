#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_packages
build_project  # everything, warnings as errors
export QT_QPA_PLATFORM=offscreen
esiti="$BUILD_DIR/Testing/esiti.xml"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --output-junit "$esiti"
# As root, the tests that skipped (a process bound by file modes) run again as an ordinary user.
if [ "$(id -u)" -eq 0 ]; then
  "$ROOT/scripts/prove-utente.sh" "$BUILD_DIR" "$esiti"
fi
# The installed tree: desktop entry, metainfo, manual pages, both programs from a temporary prefix.
"$ROOT/scripts/check-install.sh"

# Opt-in smoke run of the engine's fuzz targets, about 20 s each (CI runs it).
if [ "${BRELVOX_FUZZ_SMOKE:-0}" = 1 ]; then
  "$ROOT/fuzz/run.sh" 20
fi
