#!/usr/bin/env bash
# tools/x11-test.sh runs a window test only with its window manager: where
# openbox ends before it takes the screen, or does not take it in time
# (X11_TEST_WM_WAIT), the script ends with 1 and says so, and the test program
# is not run. A stand-in openbox earlier on PATH plays each part; the test
# program is a script that leaves a mark when it runs.
#
#   x11_wm_test.sh                 (no arguments)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dies" "$work/never"
printf '#!/bin/sh\nexit 1\n' > "$work/dies/openbox"
printf '#!/bin/sh\nexec sleep 600\n' > "$work/never/openbox"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$work" > "$work/program"
chmod +x "$work/dies/openbox" "$work/never/openbox" "$work/program"

failures=0
# check WINDOW-MANAGER MESSAGE
check() {
    rm -f "$work/ran"
    PATH="$work/$1:$PATH" X11_TEST_WM_WAIT=1 timeout 60 bash "$here/../x11-test.sh" "$work/program" \
        > "$work/out.txt" 2> "$work/err.txt"
    local status=$?
    if ((status == 77)); then
        echo "SKIP: $(cat "$work/out.txt")"
        exit 77
    fi
    ((status == 1)) || { echo "FAIL: openbox that $1: status $status"; failures=$((failures + 1)); }
    grep -qF "$2" "$work/err.txt" ||
        { echo "FAIL: openbox that $1: no \"$2\" in: $(cat "$work/err.txt")"; failures=$((failures + 1)); }
    [[ ! -e $work/ran ]] || { echo "FAIL: openbox that $1: the test ran"; failures=$((failures + 1)); }
}
check dies "x11-test: openbox ended before it took the screen; the test was not run"
check never "x11-test: openbox did not take the screen within 1 s; the test was not run"
if ((failures)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "no window test runs without its window manager"
