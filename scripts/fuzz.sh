#!/usr/bin/env bash
# Builds the libFuzzer targets (clang 14, into build-fuzz/) and runs each in
# turn for a given time or number of runs, then prints per target: executions,
# coverage (edges), features and findings (crash, leak, timeout or oom inputs,
# kept in build-fuzz/fuzz-findings/<target>/). The committed seeds in
# fuzz/corpus/<target>/ are read, never written; what the fuzzer learns goes
# to build-fuzz/fuzz-corpus/<target>/ and is reused by the next run.
#
#   scripts/fuzz.sh [--time SECONDS | --runs N] [target ...]
#
# Default: 30 seconds per target, all targets. Exit status 1 when any target
# found something.
#
# Needs clang 14 with its fuzzer and sanitizer runtimes, from Debian:
#   apt-get install clang-14 libclang-rt-14-dev
# (the normal build does not; it replays each target's seeds as unit tests).
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KESTROVA_FUZZ_BUILD_DIR:-build-fuzz}
LIMIT=(-max_total_time=30)
TARGETS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) LIMIT=(-max_total_time="$2"); shift 2 ;;
    --runs) LIMIT=(-runs="$2" -max_total_time=600); shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) TARGETS+=("$1"); shift ;;
  esac
done
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(list_rewrite_fuzz page_scans_fuzz visible_text_fuzz fetch_scans_fuzz url_parts_fuzz
           deny_block_fuzz profile_file_fuzz deny_extras_fuzz deny_list_text_fuzz ini_reader_fuzz
           forum_request_fuzz)
fi

if ! command -v clang++-14 >/dev/null || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz.sh: clang 14 and its fuzzer runtime are missing: apt-get install clang-14 libclang-rt-14-dev" >&2
  exit 2
fi

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKESTROVA_FUZZ=ON -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF >/dev/null || exit 2
fi
cmake --build "$BUILD_DIR" -j "${KESTROVA_JOBS:-2}" --target fuzz_targets || exit 2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
report=()
for t in "${TARGETS[@]}"; do
  work="$BUILD_DIR/fuzz-corpus/$t"
  findings="$BUILD_DIR/fuzz-findings/$t"
  log="$BUILD_DIR/fuzz-logs/$t.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  echo "== $t (${LIMIT[*]})"
  "$BUILD_DIR/fuzz/$t" "${LIMIT[@]}" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  found=$(find "$findings" -type f | wc -l)
  [ "$rc" -ne 0 ] || [ "$found" -gt 0 ] && status=1
  [ "$rc" -ne 0 ] && grep -m3 -E 'ERROR|runtime error|SUMMARY' "$log"
  report+=("$(printf '%-20s %12s %8s %8s %9s' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$found")")
done
printf '\n%-20s %12s %8s %8s %9s\n' target executions cov features findings
printf '%s\n' "${report[@]}"
exit $status
