#!/usr/bin/env bash
# Install what is missing, build, and run the whole test suite (no display needed).
#   tools/test.sh                 (no arguments)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
script_args 0 "$@"
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

XDG_RUNTIME_DIR=$(mktemp -d)          # Qt warns when it is unset
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Smoke test on a real X server: the program window comes up under xcb.
if [[ -x "$BUILD_DIR/bin/tellurix" ]]; then
    TELLURIX_CONFIG_DIR=$(mktemp -d) QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD_DIR/bin/tellurix" --quit-after 1500
fi
if [[ -x "$BUILD_DIR/bin/conversion" ]]; then
    TELLURIX_CONFIG_DIR=$(mktemp -d) QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD_DIR/bin/conversion" --quit-after 1500
fi

# All tests last, so CTest's summary is the closing output.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300
