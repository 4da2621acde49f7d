#!/usr/bin/env bash
# After an intended change of a report or of an engine input: builds, runs the
# tests, puts the texts the golden comparisons obtained (date and time masked
# as the tests mask them) in place of the reviewed files, and prints the
# difference for review. The tests themselves only compare.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project
obtained="$BUILD_DIR/test-artifacts/golden"
rm -rf "$obtained"
# The comparisons that differ fail until their files are rewritten: what
# matters here is the texts they leave, reviewed through the diff below.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" -j "$(nproc)" >/dev/null 2>&1 || true

cd "$ROOT"
mapfile -t goldens < <(git ls-files '*/golden/*')
for golden in "${goldens[@]}"; do
  if [ -f "$obtained/$golden" ]; then
    cp "$obtained/$golden" "$golden"
  else
    echo "No test compared $golden: left as it is." >&2
  fi
done
# A golden file a test names but the tree does not hold yet.
while IFS= read -r -d '' file; do
  golden="${file#"$obtained"/}"
  if [ ! -e "$golden" ]; then
    mkdir -p "$(dirname "$golden")"
    cp "$file" "$golden"
    echo "New: $golden"
  fi
done < <(find "$obtained" -type f -print0 2>/dev/null)

if git diff --quiet -- "${goldens[@]}"; then
  echo "The golden files are unchanged."
else
  git --no-pager diff --stat -- "${goldens[@]}"
  git --no-pager diff -- "${goldens[@]}"
fi
