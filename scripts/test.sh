#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# "scripts/test.sh asan" does the same under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-ci}
"$top/scripts/install-deps.sh"
cmake --preset "$preset" -S "$top"
cmake --build "$top/build/$preset"
ctest --test-dir "$top/build/$preset" --output-on-failure --no-tests=error -j2
