#!/usr/bin/env bash
# The sanitizer build and its tests, in one command: the engine, the database
# layer and the job data, their tests and quenzar, under AddressSanitizer and
# UndefinedBehaviorSanitizer (BRELVOX_SANITIZE; no Qt), built into
# build-asan/ (BUILD_ASAN_DIR moves it), then every one of its tests; as
# root, those that skipped run again as an ordinary user, as ./test.sh does.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ASAN_DIR="${BUILD_ASAN_DIR:-$ROOT/build-asan}"

install_packages
configure_in "$ASAN_DIR" -DBRELVOX_SANITIZE=ON
build_in "$ASAN_DIR"

esiti="$ASAN_DIR/Testing/esiti.xml"
ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$(nproc)" --output-junit "$esiti"
if [ "$(id -u)" -eq 0 ]; then
  "$ROOT/scripts/prove-utente.sh" "$ASAN_DIR" "$esiti"
fi
