#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and runs the main job.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

install_packages
build_project
"$BUILD_DIR/bin/quenzar" --version
