#!/usr/bin/env bash
# Builds everything and runs every test headless, in stages:
#   1. the test suite (unit, window and workbook-corpus tests) on a release build;
#   2. the format check;
#   3. the same test suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. every fuzz target for a short time (FUZZ_SECONDS each, default 40);
#   5. the Windows build, cross-compiled, packed into dist/ and tested under Wine
#      (scripts/windows.sh, scripts/windows-test.sh; about 25 minutes on two cores from a cold
#      build, most of it the cross build).
# CQCX_QUICK=1 stops after stage 1; CQCX_WINDOWS=0 leaves out stage 5 (for a quicker local run).
# Any failing stage fails the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh fuzz format

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
stage() { printf '\n==== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }

stage "build and test"
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
[ "${CQCX_QUICK:-0}" = 1 ] && exit 0

stage "format check"
bash scripts/format.sh --check

stage "sanitizers: build and test"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCQCX_SANITIZE=ON -DCQCX_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

stage "fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-40}"

if [ "${CQCX_WINDOWS:-1}" != 0 ]; then
  stage "Windows: cross-build, pack and test under Wine"
  bash scripts/windows.sh --tests
  bash scripts/windows-test.sh
fi

stage "all stages passed"
