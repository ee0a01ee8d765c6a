#!/usr/bin/env bash
# Runs a window test on a real X server with a window manager, as a user sees
# the programs: its own virtual X server (xvfb-run picks a free display) with
# openbox, the program under Qt's xcb platform.
#
#   tools/x11-test.sh <test program> [arguments...]
#
# Ends with 77 (CTest's "skipped", SKIP_RETURN_CODE) when xvfb-run, openbox,
# xprop or xdotool is missing (tools/deps.sh installs them). The test runs only
# once openbox has taken the screen and while it still runs: where it has not
# within X11_TEST_WM_WAIT seconds (240: a loaded two-core machine may start it
# slowly), or has ended, the script ends with 1 and a message that says so,
# without running the test.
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

wait_s=${X11_TEST_WM_WAIT:-240}
[[ $wait_s =~ ^[0-9]+$ ]] || script_refuse "X11_TEST_WM_WAIT=$wait_s is not a number of seconds"

# shellcheck disable=SC2016 # expanded by the inner shell
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    wait_s=$1
    shift
    openbox --sm-disable > /dev/null 2>&1 &
    wm=$!
    stop_wm() {
        kill "$wm" 2> /dev/null
        wait "$wm" 2> /dev/null
    }
    # The window manager has taken the screen once it names itself on the root
    # window; a window mapped before that is not given the focus, and every check
    # of the test would fail for it.
    start=$SECONDS
    until xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; do
        if ! kill -0 "$wm" 2> /dev/null; then
            echo "x11-test: openbox ended before it took the screen; the test was not run" >&2
            exit 1
        fi
        if ((SECONDS - start >= wait_s)); then
            echo "x11-test: openbox did not take the screen within $wait_s s; the test was not run" >&2
            stop_wm
            exit 1
        fi
        sleep 0.2
    done
    if ! kill -0 "$wm" 2> /dev/null; then
        echo "x11-test: openbox ended after it took the screen; the test was not run" >&2
        exit 1
    fi
    QT_QPA_PLATFORM=xcb "$@"
    rc=$?
    if ((rc != 0)) && ! kill -0 "$wm" 2> /dev/null; then
        echo "x11-test: openbox ended while the test ran" >&2
    fi
    stop_wm
    exit "$rc"
' x11-test "$wait_s" "$@"
