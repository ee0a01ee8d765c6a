#!/usr/bin/env bash
# Times the SU stand-in modules against cat on a ~49 MB SU file, file to file, and
# prints each module's ratio to cat (limits: sushw 2, suwind 1.6, susort 4.5,
# segyclean 2, sufilter 10, sugain 5; suresamp to half the interval, no limit).
# Then suxcor with a 500-sample sweep on a ~49 MB file of 4000-sample traces
# against cat on that file (limit 15), and segyread on a 165 MB big-endian
# format-1 (IBM) SEG-Y file of 20,000 traces of 2,000 samples: its ratio to cat, and
# to cat plus the IBM sample conversion alone (limit 1.5).
#
#   tools/bench_modules.sh [program-folder [tools-folder]]
#                                   (default: build/bin and build/tools)
#
# The test files are generated in a temporary folder that is removed afterwards:
# 6000 traces of 2000 samples at 250 us (8240 bytes each), samples random, headers
# numbered by sushw itself; 3000 traces of 4000 samples (16240 bytes each) and one
# sweep trace of 500 samples, samples random; the SEG-Y file by
# build/tools/bench_segy, which also times the conversion alone. Uses hyperfine when installed, else the best of
# several runs timed with date (also when NO_HYPERFINE=1). Exit status 1 when a
# ratio is over its limit.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
script_args 2 "$@"
cd "$(dirname "${BASH_SOURCE[0]}")/.."
BIN=$(cd "${1:-build/bin}" && pwd)
TOOLS=$(cd "${2:-$BIN/../tools}" && pwd)
for m in sushw suwind susort segyclean sufilter sugain segyread suresamp suxcor; do
    [[ -x $BIN/$m ]] || { echo "bench: $BIN/$m not built" >&2; exit 1; }
done
[[ -x $TOOLS/bench_segy ]] || { echo "bench: $TOOLS/bench_segy not built" >&2; exit 1; }
RUNS=${RUNS:-7}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One trace: a zero header with ns = 2000 (bytes 114-115) and dt = 250 (116-117),
# then 2000 random floats. Doubled up to 8192 traces and cut to 6000.
{
    head -c 114 /dev/zero
    printf '\320\007\372\000'
    head -c 122 /dev/zero
    head -c 8000 /dev/urandom
} > one.su
cp one.su many.su
for _ in $(seq 13); do cat many.su many.su > twice.su; mv twice.su many.su; done
head -c $((6000 * 8240)) many.su > raw.su
rm -f one.su many.su
# Record 1000 + i div 24, channel 1 + i mod 24, a cdp that jumps about, offsets.
"$BIN/sushw" <raw.su >bench.su \
    key=tracl,tracr,fldr,tracf,cdp,offset a=1,1,1000,1,5000,-600 b=1,1,0,1,-7,50 \
    c=0,0,1,0,3,0 j=0,0,24,24,24,24
rm -f raw.su
size=$(stat -c %s bench.su)
echo "test file: $size bytes, 6000 traces of 2000 samples"
# 4000 samples (bytes 114-115: 0x0fa0) and the 500-sample sweep (0x01f4).
{
    head -c 114 /dev/zero
    printf '\240\017\372\000'
    head -c 122 /dev/zero
    head -c 16000 /dev/urandom
} > one.su
for _ in $(seq 12); do cat one.su one.su > twice.su; mv twice.su one.su; done
head -c $((3000 * 16240)) one.su > long.su
rm -f one.su
{
    head -c 114 /dev/zero
    printf '\364\001\372\000'
    head -c 122 /dev/zero
    head -c 2000 /dev/urandom
} > sweep.su
echo "long traces: $(stat -c %s long.su) bytes, 3000 traces of 4000 samples; sweep of 500"
"$TOOLS/bench_segy" make big.sgy
echo "SEG-Y file: $(stat -c %s big.sgy) bytes, 20000 traces of 2000 IBM samples, big-endian"

# name | command line, all reading bench.su and writing out.su
cases=(
    "cat|cat <bench.su >out.su"
    "sushw|'$BIN/sushw' <bench.su >out.su key=tracf a=1 b=1"
    "suwind|'$BIN/suwind' <bench.su >out.su key=tracf min=1 max=24"
    "suwind (time gate)|'$BIN/suwind' <bench.su >out.su key=tracf min=1 max=12 tmin=.1 tmax=.4"
    "susort|'$BIN/susort' <bench.su >out.su cdp offset"
    "segyclean|'$BIN/segyclean' <bench.su >out.su"
    "sufilter|'$BIN/sufilter' <bench.su >out.su"
    "sugain|'$BIN/sugain' <bench.su >out.su agc=1 wagc=0.05 pbal=1"
    "sugain (long window)|'$BIN/sugain' <bench.su >out.su agc=1 wagc=0.5 pbal=1"
    "sugain (panel)|'$BIN/sugain' <bench.su >out.su agc=1 wagc=0.05 pbal=1 panel=1"
    "suresamp|'$BIN/suresamp' <bench.su >out.su nt=4000 dt=.000125"
    "cat (4000)|cat <long.su >out.su"
    "suxcor|'$BIN/suxcor' <long.su >out.su sufile=sweep.su"
    "cat (SEG-Y)|cat <big.sgy >out.su"
    "segyread|'$BIN/segyread' tape=big.sgy endian=0 conv=1 >out.su"
)

seconds() {  # best wall time of RUNS runs of the command line $1
    local best="" t0 t1 t
    for _ in $(seq "$RUNS"); do
        rm -f out.su
        t0=$(date +%s%N)
        sh -c "$1"
        t1=$(date +%s%N)
        t=$(( t1 - t0 ))
        if [[ -z $best || $t -lt $best ]]; then best=$t; fi
    done
    awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

declare -A took
if [[ -z ${NO_HYPERFINE:-} ]] && command -v hyperfine >/dev/null; then
    for c in "${cases[@]}"; do
        name=${c%%|*}
        hyperfine -N --warmup 2 --runs "$RUNS" --export-json h.json --prepare 'rm -f out.su' \
            "sh -c \"${c#*|}\"" >/dev/null 2>&1
        took[$name]=$(awk -F: '/"min"/ { gsub(/[ ,]/, "", $2); printf "%.4f", $2; exit }' h.json)
    done
else
    for c in "${cases[@]}"; do took[${c%%|*}]=$(seconds "${c#*|}"); done
fi

took[ibm]=$("$TOOLS/bench_segy" convert big.sgy)

printf '%-20s %10s %8s %8s\n' "command" "seconds" "ratio" "limit"
declare -A limit=([sushw]=2 [suwind]=1.6 ["suwind (time gate)"]=- [susort]=4.5 [segyclean]=2
                  [cat]=- [sufilter]=10 [sugain]=5 ["sugain (long window)"]=5 ["sugain (panel)"]=-
                  [suresamp]=- ["cat (4000)"]=- [suxcor]=15 ["cat (SEG-Y)"]=- [segyread]=-)
fail=0
over() { awk -v r="$1" -v l="$2" 'BEGIN { exit !(r > l) }'; }
for c in "${cases[@]}"; do
    name=${c%%|*}
    base=${took[cat]}
    [[ $name == "cat (SEG-Y)" || $name == segyread ]] && base=${took["cat (SEG-Y)"]}
    [[ $name == "cat (4000)" || $name == suxcor ]] && base=${took["cat (4000)"]}
    ratio=$(awk -v a="${took[$name]}" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
    printf '%-20s %10s %8s %8s\n' "$name" "${took[$name]}" "$ratio" "${limit[$name]}"
    if [[ ${limit[$name]} != - ]] && over "$ratio" "${limit[$name]}"; then fail=1; fi
done
# segyread against what it cannot avoid: copying the bytes and converting the samples.
ratio=$(awk -v a="${took[segyread]}" -v c="${took["cat (SEG-Y)"]}" -v i="${took[ibm]}" \
    'BEGIN { printf "%.2f", a / (c + i) }')
printf '%-20s %10s %8s %8s\n' "IBM conversion alone" "${took[ibm]}" "-" "-"
printf '%-20s %10s %8s %8s\n' "segyread/(cat+IBM)" "-" "$ratio" "1.5"
if over "$ratio" 1.5; then fail=1; fi
exit $fail
