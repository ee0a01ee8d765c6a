#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ for SECONDS each (default 30), as many
# at once as the machine has cores, from their seeds in fuzz/corpus/<name>/.
#   tools/fuzz.sh                 every target, 30 s each
#   tools/fuzz.sh all 10          every target, 10 s each
#   tools/fuzz.sh ini 3600        one target for an hour
#   FUZZ_BUDGET=600 tools/fuzz.sh all 30
#                                 every target for at most 30 s, fewer when
#                                 targets x seconds / parallel runs would pass
#                                 600 s (never below FUZZ_MIN_SECONDS, 10)
# Fails on any crash, sanitizer report, leak, or an input that takes longer
# than 5 s. Uses the clang build of tools/sanitize.sh (${SAN_BUILD_DIR:-build-san})
# and builds there only what is out of date. What an input found is kept in
# <build>/fuzz/artifacts/ (reproduce: <build>/fuzz/<name>_fuzz FILE); the grown
# corpora stay in <build>/fuzz/corpus/ and are not part of the repository.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
script_args 2 "$@"
target=${1:-all}
seconds=${2:-30}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || script_refuse "SECONDS must be a whole number above 0, not \"$seconds\""
source "$(dirname "${BASH_SOURCE[0]}")/sanbuild.sh"

fuzz_dir=$SAN_BUILD_DIR/fuzz
cmake "$SAN_BUILD_DIR" > /dev/null      # the target list of every fuzz/<area>.cmake, fresh
mapfile -t targets < <(grep -v '^$' "$fuzz_dir/targets.txt")
if [[ $target != all ]]; then
    if ! printf '%s\n' "${targets[@]}" | grep -qx -- "$target"; then
        echo "fuzz: no target '$target'; targets: ${targets[*]}" >&2
        exit 2
    fi
    targets=("$target")
fi
# A total time budget (wall clock, for CI): shrink the time per target so that
# all targets, SAN_JOBS at a time, fit in it.
if [[ -n ${FUZZ_BUDGET:-} ]]; then
    share=$(( FUZZ_BUDGET * SAN_JOBS / ${#targets[@]} ))
    (( share >= ${FUZZ_MIN_SECONDS:-10} )) || share=${FUZZ_MIN_SECONDS:-10}
    (( share >= seconds )) || seconds=$share
fi
echo "fuzz: ${#targets[@]} target(s), ${seconds} s each, ${SAN_JOBS} at a time"
cmake --build "$SAN_BUILD_DIR" -j "$SAN_JOBS" --target "${targets[@]/%/_fuzz}"

# libFuzzer prints the report itself; leaks in system libraries are suppressed.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$fuzz_dir/artifacts" "$fuzz_dir/logs"

run_one() {   # name -> exit status of the run; output in logs/<name>.log
    local name=$1 seeds=fuzz/corpus/$1 grown=$fuzz_dir/corpus/$1
    mkdir -p "$grown"
    [[ -d $seeds ]] || seeds=
    "$fuzz_dir/${name}_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/$name-" \
        "$grown" ${seeds:+"$seeds"} > "$fuzz_dir/logs/$name.log" 2>&1
}

failed=()
report() {   # name status
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz_dir/logs/$1.log" | grep -o '[0-9]*$' || true)
    if [[ $2 == 0 ]]; then
        echo "fuzz: $1: ${runs:-?} inputs in ${seconds} s, clean"
    else
        echo "fuzz: $1 FAILED (status $2); log $fuzz_dir/logs/$1.log:"
        grep -v '^#[0-9]' "$fuzz_dir/logs/$1.log" | tail -n 60
        failed+=("$1")
    fi
}
declare -A names=()
running=0
finish_one() {
    local pid status=0
    wait -n -p pid || status=$?
    report "${names[$pid]}" "$status"
    running=$((running - 1))
}
for name in "${targets[@]}"; do
    ((running < SAN_JOBS)) || finish_one
    run_one "$name" &
    names[$!]=$name
    running=$((running + 1))
done
while ((running > 0)); do
    finish_one
done

if ((${#failed[@]})); then
    echo "fuzz: ${#failed[@]} of ${#targets[@]} target(s) failed: ${failed[*]}"
    exit 1
fi
echo "fuzz: all ${#targets[@]} target(s) clean"
