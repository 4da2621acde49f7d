#!/usr/bin/env bash
# Renders the pictures of the README and docs/ from the real windows, with no
# display (QT_QPA_PLATFORM=offscreen), along "A first analysis"
# (docs/first-analysis.md) of a small job that the wizard makes: the job list,
# the wizard, the structure, floor, frames and engine windows and an excerpt
# of the report, into docs/images/. The same test runs in the suite, where it
# follows the walk without taking them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project test_application
mkdir -p "$ROOT/docs/images"
BRELVOX_IMMAGINI="$ROOT/docs/images" QT_QPA_PLATFORM=offscreen \
  "$BUILD_DIR/bin/test_application" --gtest_filter='PrimoCalcolo.*' --gtest_brief=1
cd "$ROOT"
git --no-pager diff --stat -- docs/images || true
echo "Pictures written in docs/images/."
