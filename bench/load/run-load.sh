#!/usr/bin/env bash
# The load run of bench/load (README.md there): raises the open-file limit that a thousand
# players and their server need, pins the run to the cores given, and passes every other
# argument to bench_load.
# Usage: bench/load/run-load.sh [--build DIR] [--cores LIST] [--smoke] [bench_load options]
#   --build DIR   the build folder holding bench/load/bench_load (default build/release)
#   --cores LIST  taskset's CPU list for the run and its server, e.g. 0-5 (default: all)
#   --smoke       the CI's short run: 20 players for 10 s
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build/release"
cores=""
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --cores) cores=$2; shift 2 ;;
        --smoke) args+=(--players 20 --seconds 10 --warm-up 2 --sample 2 --club-size 10); shift ;;
        *) args+=("$1"); shift ;;
    esac
done
program="$build/bench/load/bench_load"
if [ ! -x "$program" ]; then
    echo "run-load.sh: no $program; build the bench_load target first" >&2
    exit 2
fi
# Two descriptors a player (his socket and the server's end), and some to spare.
ulimit -n "$(ulimit -Hn)"
pin=()
if [ -n "$cores" ]; then
    pin=(taskset -c "$cores")
fi
exec "${pin[@]}" "$program" "${args[@]}"
