#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the missing Debian packages, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

install_packages() {
  local wanted=() missing=() installed pkg
  mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$ROOT/scripts/packages.txt")
  # One query for all of them: a start on a built tree stays quick.
  installed="$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)"
  for pkg in "${wanted[@]}"; do
    grep -qx "$pkg installed" <<<"$installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null
}

# The one configuration of run.sh and test.sh (Release, warnings as errors,
# Ninja), so that whichever runs second compiles only what the first did not.
configure_project() {
  local cache="$BUILD_DIR/CMakeCache.txt"
  if [ -f "$cache" ] && grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache" &&
     grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" && grep -qx 'BRELVOX_WERROR:BOOL=ON' "$cache"; then
    return 0  # the build itself re-runs CMake when a CMakeLists.txt changed
  fi
  # A folder configured for another generator cannot be reused as it is.
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "$cache" "$BUILD_DIR/CMakeFiles"
  fi
  mkdir -p "$BUILD_DIR"
  if ! cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRELVOX_WERROR=ON \
       >"$BUILD_DIR/configure.log" 2>&1; then
    cat "$BUILD_DIR/configure.log" >&2
    echo "Configuration failed (log: $BUILD_DIR/configure.log)" >&2
    return 1
  fi
}

# build_project [target...]: the targets (default: everything). Quiet apart
# from the compiler's messages and one summary line.
build_project() {
  configure_project
  local start=$SECONDS targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  if ! cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}" -- --quiet | sed -u '/^ninja: no work to do\.$/d'; then
    echo "Build failed." >&2
    return 1
  fi
  echo "Built ${*:-everything} in $((SECONDS - start)) s ($BUILD_DIR)."
}
