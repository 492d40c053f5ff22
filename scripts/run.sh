#!/usr/bin/env bash
# Builds the release apps and runs Marigolds. Extra arguments go to the app (see --help).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/app/client/marigolds "$@"
