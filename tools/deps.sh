#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs to build and test, if missing,
# then configures and builds into ${BUILD_DIR:-build}. Sourced by run.sh and test.sh.
#   tools/deps.sh                 (no arguments)
set -euo pipefail
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
    script_args 0 "$@"
fi
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# openbox, xdotool and x11-utils (xprop) let the window tests run on a real X
# server with a window manager (tools/x11-test.sh; skipped without them).
# FFTW serves the filter (single precision) and correlation (double) modules; zip
# the archiving tool; clang with its libFuzzer and sanitizer runtimes the sanitizer
# and fuzz runs; lld links the many test programs quickly (both builds take it
# when present); libwmf plays the digitizer's metafiles, with the URW fonts it
# draws texts in (only recommended by libwmf, so named here: without any font
# libwmf refuses every metafile).
# With --no-install-recommends, libqt6opengl6-dev must be named: the Qt Charts
# CMake config needs Qt6OpenGL.
PKGS=(g++ cmake ninja-build pkg-config libgtest-dev
      qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
      fonts-dejavu-core xvfb xauth openbox xdotool x11-utils
      libfftw3-dev zip unzip
      libwmf-dev fonts-urw-base35
      clang libfuzzer-14-dev libclang-rt-14-dev lld)

missing=()
for p in "${PKGS[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing ${missing[*]}"
    SUDO=()
    [[ $(id -u) == 0 ]] || SUDO=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${SUDO[@]}" apt-get update -q
    "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" < /dev/null
fi

# SUITE_DEPS_ONLY=1: packages only (the sanitizer and fuzz scripts build elsewhere).
[[ ${SUITE_DEPS_ONLY:-} == 1 ]] && return 0

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"
