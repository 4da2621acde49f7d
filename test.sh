#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_packages
build_project  # everything, warnings as errors
# Opt-in smoke run of the fuzz targets, about 20 s each (CI runs it): before
# the suite, its build and libFuzzer's output in a log, one line per target
# here, so that the log ends with the tests.
if [ "${BRELVOX_FUZZ_SMOKE:-0}" = 1 ]; then
  fuzz_log="$BUILD_DIR/fuzz-smoke.log"
  if ! "$ROOT/fuzz/run.sh" 20 >"$fuzz_log" 2>&1; then
    tail -n 40 "$fuzz_log" >&2
    echo "Fuzz smoke run failed: see $fuzz_log" >&2
    exit 1
  fi
  sed -n 's/^\(fuzz_[a-z_]*\): stat::number_of_executed_units: \([0-9]*\)$/fuzz: \1, \2 inputs in 20 s, nothing found/p' "$fuzz_log"
fi

export QT_QPA_PLATFORM=offscreen
esiti="$BUILD_DIR/Testing/esiti.xml"
rm -f "$BUILD_DIR/Testing/esiti-utente.xml"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --output-junit "$esiti"
# As root, the tests that skipped (a process bound by file modes) run again as an ordinary user.
if [ "$(id -u)" -eq 0 ]; then
  "$ROOT/scripts/prove-utente.sh" "$BUILD_DIR" "$esiti"
fi
# The installed tree: desktop entry, metainfo, manual pages, both programs from a temporary prefix.
"$ROOT/scripts/check-install.sh"

"$ROOT/scripts/conta-prove.sh" "$esiti" "$BUILD_DIR/Testing/esiti-utente.xml"
