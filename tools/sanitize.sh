#!/usr/bin/env bash
# The whole test suite under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer: builds everything (the fuzz targets too, for
# tools/fuzz.sh) into the clang build folder ${SAN_BUILD_DIR:-build-san} and
# runs CTest there. Fails on a failing test or on any sanitizer report, also
# one from a child process whose failure a test did not see.
#   tools/sanitize.sh [CTEST ARGS...]      e.g. tools/sanitize.sh -R Ini
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
script_ctest_args "$@"          # before the long build: only ctest's own options pass
source "$(dirname "${BASH_SOURCE[0]}")/sanbuild.sh"

cmake --build "$SAN_BUILD_DIR" -j "$SAN_JOBS"

rm -rf "$SAN_LOG_DIR"
mkdir -p "$SAN_LOG_DIR"
XDG_RUNTIME_DIR=$(mktemp -d)          # Qt warns when it is unset
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "$SAN_BUILD_DIR" --output-on-failure --no-tests=error -j "$SAN_JOBS" --timeout 600 "$@" \
    || status=$?

reports=("$SAN_LOG_DIR"/*)
if [[ -e ${reports[0]} ]]; then
    echo "sanitize: ${#reports[@]} sanitizer report(s):"
    for r in "${reports[@]}"; do
        echo "---- $r"
        head -n 60 "$r"
    done
    status=1
else
    echo "sanitize: no sanitizer report"
fi
exit "$status"
