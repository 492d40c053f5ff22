#!/usr/bin/env bash
# The long run of the libFuzzer targets, outside the test command: each target runs until it
# has executed RUNS inputs (10 million by default) over FUZZ_WORKERS processes (4; one per
# core), one target after another, and a table of the executions, time and findings of each
# goes to build/fuzz/fuzz-long/summary.txt (FUZZ_BUILD: another build folder). Fails when a
# target crashed or broke a promise; its findings stay in its folder there (crash-*, leak-*,
# timeout-*).
# Usage: scripts/fuzz-long.sh [RUNS [TARGET-NAME...]]  (e.g. scripts/fuzz-long.sh 1000000 fuzz_recording)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
runs=${1:-10000000}
shift || true
workers=${FUZZ_WORKERS:-4}
# The build target fuzz_long names its own folder and has built the targets already.
build=${FUZZ_BUILD:-build/fuzz}
if [ -z "${FUZZ_BUILT:-}" ]; then
    cmake --preset fuzz -B "$build" >/dev/null
    cmake --build "$build" --target fuzz_all -j "$workers"
fi
out="$build/fuzz-long"
mkdir -p "$out"
summary="$out/summary.txt"
[ -f "$summary" ] || printf '%-28s %12s %8s %s\n' target executions seconds result >"$summary"

status=0
while IFS= read -r target <&3; do
    [ -n "$target" ] || continue
    name=$(basename "$target")
    if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then
        continue
    fi
    kept="$root/fuzz/$(basename "$(dirname "$target")")/corpus/${name#fuzz_}"
    work="$out/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    seeds=() options=()
    [ -d "$kept" ] && seeds=("$kept")
    [ -f "$kept.dict" ] && options+=("-dict=$kept.dict")
    if [ -f "$kept.flags" ]; then
        read -r -a extra <"$kept.flags"
        options+=("${extra[@]}")
    fi
    echo "== fuzz-long: $name to $runs executions on $workers workers"
    start=$(date +%s)
    result=ok
    # Each worker runs its share; libFuzzer counts per process.
    if ! (cd "$work" && "$target" -jobs="$workers" -workers="$workers" \
            -runs=$(( (runs + workers - 1) / workers )) -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 ${options[@]+"${options[@]}"} corpus ${seeds[@]+"${seeds[@]}"} \
            </dev/null >"fuzz.log" 2>&1); then
        result=FAILED
        status=1
    fi
    seconds=$(( $(date +%s) - start ))
    executions=$(cat "$work"/fuzz-*.log 2>/dev/null |
        sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
    if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* >/dev/null 2>&1; then
        result=FAILED
        status=1
    fi
    line=$(printf '%-28s %12s %8s %s' "$name" "$executions" "$seconds" "$result")
    echo "$line"
    echo "$line" >>"$summary"
done 3<"$build/fuzz-targets.txt"
exit $status
