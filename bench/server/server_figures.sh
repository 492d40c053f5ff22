#!/bin/sh
# The server's figures in one go, from a Release build, on loopback: the round trip against a
# raw echo, the load table (1,000 to 10,000 clients x 10 requests/s, 30 s), a burst of 200
# sign-ins with a probe client, and 5,000 idle connections. About six minutes; meant for a quiet
# machine, so the load average is printed before each program.
# Usage: bench/server/server_figures.sh [BUILD_DIR, default build/release] [LOG, default server-figures.log]
set -u
build=${1:-build/release}
log=${2:-server-figures.log}
programs=$build/bench/server
# Both ends of ten thousand connections need descriptors; the server runs in a child process.
ulimit -n "$(ulimit -Hn)"
run() {
    echo "== $* (load average $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M:%S) UTC)"
    "$@" 2>&1
    echo "== exit status $?"
}
{
    run "$programs/bench_server_roundtrip" --benchmark_format=console
    for clients in 1000 2000 5000 10000; do
        run "$programs/bench_server_load" --clients "$clients" --rate 10 --seconds 30
    done
    run "$programs/bench_server_signin_burst" --accounts 200
    run "$programs/bench_server_idle" --clients 5000 --seconds 30
} | tee "$log"
