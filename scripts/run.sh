#!/usr/bin/env bash
# Installs what is missing, builds Tallyvane (release) and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build/release" --target tallyvane
exec "$top/build/release/src/app/Tallyvane" "$@"
