#!/usr/bin/env bash
# The command lines of the developer tools: every tool prints its usage for
# --help and ends well, refuses an unknown option with a message on standard
# error, and in neither case does any work (no file appears in the working
# or the temporary folder, nothing is built or timed). Numbers that do not read and extra
# words are refused the same way.
#
#   tool_args_test.sh TOOL...      the built C++ tools (paths)
#
# The scripts of tools/ are taken from the folder above this one.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scripts=$(cd "$here/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" "$work/tmp" "$work/xdg"
chmod 700 "$work/xdg"
export XDG_RUNTIME_DIR=$work/xdg   # else Qt makes one in the temporary folder
cd "$work/run" || exit 1
export QT_QPA_PLATFORM=offscreen
export TMPDIR=$work/tmp          # a temporary folder left behind shows here

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run EXPECT DESCRIPTION COMMAND...: EXPECT is "ok" (status 0, a usage that
# names the tool on standard output) or "refused" (status not 0, a message on
# standard error). The tool's name is the first word of DESCRIPTION.
run() {
    local expect=$1 what=$2 status
    shift 2
    timeout 60 "$@" > out.txt 2> err.txt < /dev/null
    status=$?
    if [[ $expect == ok ]]; then
        ((status == 0)) || fail "$what: status $status ($(head -c 300 err.txt))"
        grep -qF -- "${what%% *}" out.txt || fail "$what: no usage naming the tool on standard output"
    else
        ((status != 0 && status != 124)) || fail "$what: status $status, expected a refusal"
        [[ -s err.txt ]] || fail "$what: no message on standard error"
    fi
    local left
    left=$(ls -A | grep -v -x -e out.txt -e err.txt)
    [[ -z $left ]] || fail "$what: left files in the working folder: $left"
    left=$(ls -A "$TMPDIR")
    [[ -z $left ]] || fail "$what: left temporary files: $left"
    rm -rf -- ./* ./.[!.]* "$TMPDIR"/* "$TMPDIR"/.[!.]* 2> /dev/null
}

for tool in "$@"; do
    name=$(basename "$tool")
    run ok "$name --help" "$tool" --help
    run ok "$name -h" "$tool" -h
    run refused "$name --bogus" "$tool" --bogus
    run refused "$name -x" "$tool" -x
    case $name in
        bench_append|bench_hubtools|bench_radar|bench_recorders|bench_sutools)
            run refused "$name abc" "$tool" abc
            run refused "$name 0" "$tool" 0
            run refused "$name 3 4" "$tool" 3 4 ;;
        bench_screens|bench_glissor)
            run refused "$name 1000 abc" "$tool" 1000 abc
            run refused "$name 1 2 3" "$tool" 1 2 3 ;;
        bench_pick)
            run refused "$name abc" "$tool" abc
            run refused "$name 10 20" "$tool" 10 20 ;;
        bench_film)
            run refused "$name FILM 100" "$tool" film.dat 100
            run refused "$name FILM 100 abc" "$tool" film.dat 100 abc ;;
        bench_pressel3)
            run refused "$name 10 20 9" "$tool" 10 20 9 ;;
        bench_segy)
            run refused "$name" "$tool"
            run refused "$name copy FILE" "$tool" copy big.sgy ;;
        make_demo)
            run refused "$name extra" "$tool" extra ;;
        make_survey)
            run refused "$name" "$tool"
            run refused "$name out.su bogus=1" "$tool" out.su bogus=1
            run refused "$name out.su ns" "$tool" out.su ns
            # After "--" a name that starts with '-' is a file name.
            if ! timeout 60 "$tool" -- -odd.su depths=1,1,2 ns=10 > /dev/null 2> err.txt; then
                fail "make_survey -- -odd.su: $(cat err.txt)"
            elif [[ ! -s ./-odd.su ]]; then
                fail "make_survey -- -odd.su wrote no file"
            fi
            rm -f -- ./-odd.su err.txt ;;
    esac
done

# The scripts: usage and refusals come before any package check, build or run.
for script in bench_modules.sh fuzz.sh sanitize.sh test.sh deps.sh screenshot.sh x11-test.sh; do
    run ok "$script --help" bash "$scripts/$script" --help
    run refused "$script --bogus" bash "$scripts/$script" --bogus
done
run ok "run.sh --help" bash "$scripts/run.sh" --help
run refused "bench_modules.sh a b c" bash "$scripts/bench_modules.sh" a b c
run refused "fuzz.sh all abc" bash "$scripts/fuzz.sh" all abc
run refused "fuzz.sh all 10 x" bash "$scripts/fuzz.sh" all 10 x
run refused "test.sh x" bash "$scripts/test.sh" x
run refused "deps.sh x" bash "$scripts/deps.sh" x
run refused "sanitize.sh -R Ini --bogus" bash "$scripts/sanitize.sh" -R Ini --bogus
run refused "screenshot.sh a.png b.png" bash "$scripts/screenshot.sh" a.png b.png
run refused "screenshot.sh --tab" bash "$scripts/screenshot.sh" --tab
run refused "x11-test.sh" bash "$scripts/x11-test.sh"

if ((failures)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "all tool command lines as expected ($# tools, 8 scripts)"
