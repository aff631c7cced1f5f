#!/usr/bin/env bash
# Builds the fuzz targets with clang (into build-fuzz/, or $OVAFT_FUZZ_BUILD_DIR)
# (the whole project is configured, only the fuzz targets are built)
# and runs each for SECONDS (default 60), all at once. Each target grows its
# own working corpus beside the build from the seeds in tests/fuzz/corpus/;
# a crash is written as build-fuzz/findings/<target>/crash-*, and the script
# then ends with a non-zero status.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (targets: savedtable csvimport parsers)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVAFT_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(savedtable csvimport parsers)

for tool in clang-14 clang++-14; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is needed: apt-get install clang-14" >&2; exit 1; }
done
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOVAFT_FUZZ=ON -DOVAFT_BUILD_BENCH=OFF -DOVAFT_ONLY= >/dev/null
cmake --build "$build" --parallel "${OVAFT_FUZZ_JOBS:-8}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$work" "$findings"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" "$work" "$here/tests/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=clean; else result="FOUND A PROBLEM (see $build/fuzz_$t.log)"; status=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$t.log" | grep -o '[0-9]*$' || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$build/fuzz_$t.log" | grep -o '[0-9]*$' || true)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  echo "$t: $result; ${execs:-?} runs, ${rate:-?} runs/s, corpus $corpus inputs"
done
exit $status
