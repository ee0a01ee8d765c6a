#!/usr/bin/env bash
# Shared by tools/sanitize.sh and tools/fuzz.sh (sourced): installs what is
# missing, configures the one clang build both use, and sets the sanitizer
# options. The build folder is ${SAN_BUILD_DIR:-build-san}: Debug (assertions
# on), AddressSanitizer + UndefinedBehaviorSanitizer everywhere, libFuzzer
# coverage, so the fuzz targets are linked from the same objects the tests use.
set -euo pipefail
SUITE_DEPS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"   # also cds to the repository

SAN_BUILD_DIR=${SAN_BUILD_DIR:-build-san}
SAN_JOBS=${SAN_JOBS:-$(nproc)}
if [[ ! -f $SAN_BUILD_DIR/CMakeCache.txt ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$SAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DSUITE_SANITIZE=ON -DSUITE_FUZZ=ON
fi

# Every report goes to a log file as well as aborting the process, so that a
# report inside a child process (a module run by a test) is not lost.
SAN_LOG_DIR=$PWD/$SAN_BUILD_DIR/sanitizer-logs
SAN_SUPPRESSIONS=$PWD/tools/lsan.supp
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$SAN_LOG_DIR/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$SAN_LOG_DIR/ubsan"
export LSAN_OPTIONS="suppressions=$SAN_SUPPRESSIONS:print_suppressions=0"
