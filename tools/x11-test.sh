#!/usr/bin/env bash
# Runs a window test on a real X server with a window manager, as a user sees
# the programs: its own virtual X server (xvfb-run picks a free display) with
# openbox, the program under Qt's xcb platform.
#
#   tools/x11-test.sh <test program> [arguments...]
#
# Ends with 77 (CTest's "skipped", SKIP_RETURN_CODE) when xvfb-run, openbox,
# xprop or xdotool is missing (tools/deps.sh installs them).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
# the words after the test program are its own (test functions, QtTest options)
case ${1:-} in
    -h|--help) script_usage; exit 0 ;;
    -?*) script_refuse "unknown option $1" ;;
    "") script_refuse "no test program named" ;;
esac

for tool in xvfb-run Xvfb openbox xprop xdotool; do
    if ! command -v "$tool" > /dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

# shellcheck disable=SC2016 # expanded by the inner shell
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    openbox --sm-disable > /dev/null 2>&1 &
    wm=$!
    # the window manager has taken the screen once it names itself on the root
    # window (up to 30 s and more: a loaded machine starts it slowly, and a
    # window mapped before it is there is not given the focus)
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.1
    done
    QT_QPA_PLATFORM=xcb "$@"
    rc=$?
    kill "$wm" 2> /dev/null
    wait "$wm" 2> /dev/null
    exit "$rc"
' x11-test "$@"
