#!/usr/bin/env bash
# Builds the release apps and runs Marigolds. Extra arguments go to the app (see --help).
# Without a display (no X11 or Wayland session) and without arguments, it runs the app headless
# for 3 seconds of game time and saves the last frame as a PNG instead of opening a window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
app=build/release/app/client/marigolds
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shot="$root/build/marigolds-screenshot.png"
    echo "No display found, so no window: running headless and saving the last frame to $shot"
    echo "(by hand: $app --headless --seconds 3 --screenshot FILE.png)"
    exec "$app" --headless --seconds 3 --screenshot "$shot"
fi
exec "$app" "$@"
