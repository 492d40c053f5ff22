#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for a bounded time, two at
# a time (FUZZ_PARALLEL). Fails when a target crashes or finds an input that breaks it.
# Usage: scripts/fuzz-smoke.sh [SECONDS per target; default 60 for the frame decoder, 30 for the
# language and picture decoders, 10 for each other target: under 5 minutes on 2 cores]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
default_seconds() {
    case "$1" in
    fuzz_frame_decoder) echo 60 ;;
    fuzz_language_pack | fuzz_language_list | fuzz_picture_decoder) echo 30 ;;
    *) echo 10 ;;
    esac
}
build=build/fuzz
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_all -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))"

# Runs one target in its own folder and leaves "failed" there when it broke. Kept in the tree,
# in fuzz/<layer>/corpus/ under the name without fuzz_: the seeds and past findings (a folder),
# a libFuzzer dictionary (.dict) and extra libFuzzer options (.flags).
run_one() {
    local target=$1 seconds=$2 name kept work seeds=() options=() extra=()
    name=$(basename "$target")
    kept="$root/fuzz/$(basename "$(dirname "$target")")/corpus/${name#fuzz_}"
    work="$build/fuzz-runs/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    [ -d "$kept" ] && seeds=("$kept")
    [ -f "$kept.dict" ] && options+=("-dict=$kept.dict")
    [ -f "$kept.flags" ] && read -r -a extra <"$kept.flags" && options+=("${extra[@]}")
    if ! (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 ${options[@]+"${options[@]}"} corpus ${seeds[@]+"${seeds[@]}"} \
            2>fuzz.log); then
        touch "$work/failed"
    fi
}

parallel=${FUZZ_PARALLEL:-2}
targets=()
while IFS= read -r target; do
    [ -n "$target" ] || continue
    targets+=("$target")
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    seconds=${1:-$(default_seconds "$(basename "$target")")}
    echo "== fuzz: $(basename "$target") for ${seconds}s"
    run_one "$target" "$seconds" &
done < "$build/fuzz-targets.txt"
wait

status=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    work="$build/fuzz-runs/$name"
    if [ -e "$work/failed" ]; then
        echo "fuzz: $name FAILED; the end of its log ($work/fuzz.log):"
        tail -n 40 "$work/fuzz.log"
        status=1
    else
        echo "fuzz: $name: $(grep -E "stat::number_of_executed_units" "$work/fuzz.log" || true)"
    fi
done
exit $status
