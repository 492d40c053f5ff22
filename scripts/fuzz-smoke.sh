#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for a bounded time.
# Fails when a target crashes or finds an input that breaks it.
# Usage: scripts/fuzz-smoke.sh [SECONDS per target; default 60 for the frame decoder, 30 for
# each other target, about 2.5 minutes in all]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
default_seconds() {
    case "$1" in
    fuzz_frame_decoder) echo 60 ;;
    *) echo 30 ;;
    esac
}
build=build/fuzz
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_all -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"
status=0
while IFS= read -r target; do
    [ -n "$target" ] || continue
    name=$(basename "$target")
    seconds=${1:-$(default_seconds "$name")}
    work="$build/fuzz-runs/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    # Seeds and past findings kept in the tree: fuzz/<layer>/corpus/<name without fuzz_>.
    seeds=("$root/fuzz/$(basename "$(dirname "$target")")/corpus/${name#fuzz_}")
    [ -d "${seeds[0]}" ] || seeds=()
    echo "== fuzz: $name for ${seconds}s"
    if ! (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 corpus "${seeds[@]}" 2>fuzz.log); then
        echo "fuzz: $name FAILED; the end of its log ($work/fuzz.log):"
        tail -n 40 "$work/fuzz.log"
        status=1
    else
        grep -E "stat::number_of_executed_units|Done" "$work/fuzz.log" | tail -n 2 || true
    fi
done < "$build/fuzz-targets.txt"
exit $status
