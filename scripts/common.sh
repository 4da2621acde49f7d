#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the missing Debian packages, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# install_packages [list]: the Debian packages of the list (default
# scripts/packages.txt) that are not installed yet.
install_packages() {
  local list="${1:-$ROOT/scripts/packages.txt}"
  # The list was found installed before, by this build folder: nothing to ask.
  local stamp="$BUILD_DIR/$(basename "$list" .txt).ok"
  if [ -f "$stamp" ] && cmp -s "$stamp" "$list"; then return 0; fi
  local wanted=() missing=() installed pkg
  mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list")
  installed="$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)"
  for pkg in "${wanted[@]}"; do
    [[ $'\n'"$installed"$'\n' == *$'\n'"$pkg installed"$'\n'* ]] || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
      # Without sudo (a minimal system) only root can install them: say how.
      if ! command -v sudo >/dev/null; then
        echo "sudo is not installed: as root, run  apt-get install ${missing[*]}" >&2
        echo "then run $(basename "$0") again." >&2
        return 1
      fi
      sudo="sudo"
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null
  fi
  mkdir -p "$BUILD_DIR"
  cp "$list" "$stamp"
}

# The one configuration of run.sh and test.sh (Release, warnings as errors,
# Ninja), so that whichever runs second compiles only what the first did not.
configure_project() {
  local cache="$BUILD_DIR/CMakeCache.txt"
  if [ -f "$cache" ] && [ "$(grep -cxE 'CMAKE_GENERATOR:INTERNAL=Ninja|CMAKE_BUILD_TYPE:STRING=Release|BRELVOX_WERROR:BOOL=ON' "$cache")" = 3 ]; then
    return 0  # the build itself runs CMake again when a CMakeLists.txt changed
  fi
  # A folder configured for another generator cannot be reused as it is.
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    rm -rf "$cache" "$BUILD_DIR/CMakeFiles"
  fi
  configure_in "$BUILD_DIR" -DBRELVOX_WERROR=ON
}

# configure_in DIR [cmake option...]: a Release build with Ninja in DIR; the
# log shown when it fails.
configure_in() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  if ! cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    echo "Configuration failed (log: $dir/configure.log)" >&2
    return 1
  fi
}

# build_project [target...]: the targets (default: everything). Quiet apart
# from the compiler's messages and one summary line.
build_project() {
  configure_project
  build_in "$BUILD_DIR" "$@"
}

# build_in DIR [target...]: the targets of the build configured in DIR.
build_in() {
  local dir="$1" start=$SECONDS
  shift
  if ! ninja -C "$dir" -j "$(nproc)" --quiet "$@" | sed -u '/^ninja: no work to do\.$/d'; then
    echo "Build failed." >&2
    return 1
  fi
  echo "Built ${*:-everything} in $((SECONDS - start)) s ($dir)."
}
