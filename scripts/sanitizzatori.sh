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
mkdir -p "$ASAN_DIR"
if ! cmake -S "$ROOT" -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRELVOX_SANITIZE=ON \
     >"$ASAN_DIR/configure.log" 2>&1; then
  cat "$ASAN_DIR/configure.log" >&2
  echo "Configuration failed (log: $ASAN_DIR/configure.log)" >&2
  exit 1
fi
inizio=$SECONDS
ninja -C "$ASAN_DIR" -j "$(nproc)" --quiet | sed -u '/^ninja: no work to do\.$/d'
echo "Built the sanitizer build in $((SECONDS - inizio)) s ($ASAN_DIR)."

esiti="$ASAN_DIR/Testing/esiti.xml"
ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$(nproc)" --output-junit "$esiti"
if [ "$(id -u)" -eq 0 ]; then
  "$ROOT/scripts/prove-utente.sh" "$ASAN_DIR" "$esiti"
fi
