#!/usr/bin/env bash
# Runs every benchmark and prints each figure beside its floor, ratio and goal: the readers
# (bench_read), hostile input (bench_badinput), import and reload (bench_import), start-up
# against a bare window (bench_startup_cpu) and the roll (bench_roll). Figures are CPU times,
# medians with min-max, so a shared machine disturbs them less than wall time; still run it on
# a quiet machine.
#   scripts/bench.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j2 --target bench_read bench_badinput bench_import bench_startup_cpu bench_roll bench_resize
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$build/bench-workbooks" "$build/bench-badinput"
echo "== readers";            "$build/bench/bench_read" "$build/bench-workbooks"
echo; echo "== hostile input"; "$build/bench/bench_badinput" "$build/bench-badinput"
echo; echo "== import";        "$build/bench/bench_import" 2>/dev/null
echo; echo "== start-up";      "$build/bench/bench_startup_cpu"
echo; echo "== roll";          "$build/bench/bench_roll" 2>/dev/null
echo; echo "== resize";        "$build/bench/bench_resize"
