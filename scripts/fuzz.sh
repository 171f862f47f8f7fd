#!/usr/bin/env bash
# Builds the libFuzzer targets of the workbook readers with clang-14 and runs each for the given
# number of seconds (default 60). Seeds: tests/fuzz/corpus/<format>, plus the shared workbook
# corpus when it lies beside the source tree. Findings go to build-fuzz/findings/.
#   scripts/fuzz.sh [seconds]
# FUZZ_TARGETS="chunks xlsx" runs only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh fuzz
build=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCQCX_FUZZ=ON \
  -DCQCX_TESTS=OFF -DCQCX_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_xlsx fuzz_xls fuzz_ods fuzz_csv fuzz_chunks fuzz_entrylist fuzz_fonttext
shared=../shared/corpus
status=0
for format in ${FUZZ_TARGETS:-xlsx xls ods csv chunks entrylist fonttext}; do
  work="$build/findings/$format"
  mkdir -p "$work/corpus"
  seeds=("tests/fuzz/corpus/$format")
  case $format in
    xlsx) [ -d "$shared" ] && seeds+=("$shared") ;;
    xls) [ -d "$shared" ] && seeds+=("$shared") ;;
    ods) [ -d "$shared" ] && seeds+=("$shared") ;;
  esac
  echo "== fuzz_$format for ${seconds}s"
  if ! "$build/tests/fuzz/fuzz_$format" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=262144 -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "${seeds[@]}" \
      >"$work/log.txt" 2>&1; then
    echo "fuzz_$format found a problem: see $work/log.txt and $work/crash-*"
    status=1
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$work/log.txt" || true
done
exit $status
