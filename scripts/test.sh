#!/usr/bin/env bash
# Builds and runs the test suite. With no arguments: the debug build. Arguments name presets
# (dev, release, asan). Installs missing Debian packages first, so a fresh machine needs nothing else.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/install-deps.sh
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(dev)
jobs=$(nproc)
for preset in "${presets[@]}"; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    runner=()
    # Window tests need a display; a virtual one stands in where there is none.
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        runner=(xvfb-run -a -s "-screen 0 1280x800x24")
    fi
    "${runner[@]}" ctest --preset "$preset" -j "$jobs"
done
