#!/usr/bin/env bash
# The closing line of ./test.sh: the suite's tests counted once, those that
# skipped as root and ran again as an ordinary user counted by that run.
#   scripts/conta-prove.sh RESULTS.xml [USER_RESULTS.xml]
# Prints "Prove: N passed, N failed, N skipped".
set -euo pipefail

# attributo FILE NAME: the attribute NAME of the file's <testsuite> element.
attributo() {
  # CTest writes the element's attributes one per line.
  tr '\n\t' '  ' <"$1" | grep -o "<testsuite [^>]*" | head -n 1 | grep -o " $2=\"[0-9]*\"" | grep -o '[0-9]*' || echo 0
}

totali=$(attributo "$1" tests)
falliti=$(attributo "$1" failures)
saltati=$(attributo "$1" skipped)
if [ -n "${2:-}" ] && [ -f "$2" ]; then
  # Those rerun leave the skipped of the first run; what they did is counted instead.
  rifatti=$(attributo "$2" tests)
  saltati=$((saltati - rifatti + $(attributo "$2" skipped)))
  falliti=$((falliti + $(attributo "$2" failures)))
fi
echo "Prove: $((totali - falliti - saltati)) passed, $falliti failed, $saltati skipped"
