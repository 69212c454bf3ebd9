#!/bin/sh
# Runs the fight and the chase three times each on one core: in every round the engine, the same
# work on raw Bullet/Detour and the peer engine (Godot 3 from Debian's godot3-server) one after
# another, so all three see the same machine. Prints every RESULT line, then the medians of the
# wall ms per step and of the median step of each beside the others.
#
#   bench/compare.sh [fight|chase|all]
#
# Environment: CORE (default 1), BENCH (default build/release/bench/physics_bench), PEERS (the
# peer projects, default ../shared/peers), GODOT (default godot3-server), OUT (where the RESULT
# lines go, default a temporary file). The peer projects are copied to a temporary folder first:
# Godot writes beside its project, and the shared folder may be read-only.
set -eu
WHAT=${1:-all}
CORE=${CORE:-1}
BENCH=${BENCH:-build/release/bench/physics_bench}
PEERS=${PEERS:-../shared/peers}
GODOT=${GODOT:-godot3-server}
case $WHAT in fight|chase|all) ;; *) echo "compare.sh: say fight, chase or all, not '$WHAT'" >&2; exit 2 ;; esac
[ -x "$BENCH" ] || { echo "compare.sh: no benchmark at $BENCH (build the release preset)" >&2; exit 2; }
command -v "$GODOT" >/dev/null || { echo "compare.sh: no $GODOT (apt-get install godot3-server)" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUT=${OUT:-$WORK/results.txt}
: >"$OUT"

peer() {  # peer PROJECT ENV...
    project=$1
    shift
    [ -d "$WORK/$project" ] || { cp -r "$PEERS/$project" "$WORK/$project" && chmod -R u+w "$WORK/$project"; }
    env LANG=en "$@" taskset -c "$CORE" "$GODOT" --path "$WORK/$project" --fixed-fps 50 2>&1 | grep '^RESULT'
}

# run KEY COMMAND...: one RESULT line, kept under KEY.
run() {
    key=$1
    shift
    line=$("$@" | grep '^RESULT')
    echo "$key $line" | tee -a "$OUT"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in 1 2 3; do
    if [ "$WHAT" != chase ]; then
        for n in 20 100 500; do
            run "fight/$n/engine" taskset -c "$CORE" "$BENCH" --bench fight --n "$n"
            run "fight/$n/raw" taskset -c "$CORE" "$BENCH" --bench fight --n "$n" --raw
            run "fight/$n/peer" peer fight BENCH_N="$n"
        done
    fi
    if [ "$WHAT" != fight ]; then
        for mode in kinematic rigid; do
            for n in 10 100 1000; do
                run "$mode/$n/engine" taskset -c "$CORE" "$BENCH" --bench chase --mode "$mode" --n "$n"
                run "$mode/$n/raw" taskset -c "$CORE" "$BENCH" --bench chase --mode "$mode" --n "$n" --raw
                run "$mode/$n/peer" peer chase BENCH_N="$n" BENCH_MODE="$mode"
            done
        done
    fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# One table per figure: the wall time of the timed steps over their count, and the median step
# (which a loaded machine's preemptions disturb less).
for figure in wall_ms_per_frame median_frame_ms; do
    echo
    echo "$figure, median of 3 (core $CORE):"
    printf '%-16s %10s %10s %10s %12s %12s\n' case engine raw peer peer/engine engine/raw
    cut -d' ' -f1 "$OUT" | sed 's|/[a-z]*$||' | awk '!seen[$0]++' | while read -r c; do
        for side in engine raw peer; do
            grep "^$c/$side " "$OUT" | sed "s/.* $figure=\([0-9.]*\).*/\1/" | sort -g | sed -n 2p
        done | tr '\n' ' ' |
            awk -v c="$c" '{ printf "%-16s %10.4f %10.4f %10.4f %11.2fx %11.2fx\n", c, $1, $2, $3, $3 / $1, $1 / $2 }'
    done
done
