#!/usr/bin/env bash
# run.sh TARGET SECONDS [libFuzzer options...]
#
# Builds the fuzz targets with clang (build/fuzz, once; then incrementally),
# writes the target's seed corpus, and fuzzes it for SECONDS at the lowest
# priority. The growing corpus is kept in build/fuzz/corpus/TARGET; an input
# that breaks a rule, crashes, leaks, hangs or trips a sanitizer is written to
# build/fuzz/artifacts/TARGET/. The last line sums up: executions and findings.
# Exit status: 0 without findings, 1 with findings, 2 for a wrong call.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets="loader analysis recompute number datatxt griddef translator language_code"
if [ $# -lt 2 ] || ! [[ " $targets " == *" $1 "* ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options]" >&2
  echo "targets: $targets" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
build="$root/build/fuzz"
cxx=${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$cxx" ]; then
  echo "fuzz/run.sh: clang++ is needed (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

# Build through the shared build lock, at the lowest priority.
lock=/tmp/ventrolla-build.lock
flock "$lock" sh -c "
  [ -f '$build/build.ninja' ] || cmake -S '$root/fuzz' -B '$build' -G Ninja -DCMAKE_CXX_COMPILER='$cxx' >/dev/null
  nice -n 19 cmake --build '$build' --target fuzz_$target -j2 >/dev/null
"

corpus="$build/corpus/$target"
seeds="$build/seeds/$target"
artifacts="$build/artifacts/$target"
log="$build/logs/$target.log"
mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
rm -rf "$seeds"
"$build/fuzz_$target" --write-seeds="$seeds" >/dev/null

before=$(ls "$artifacts" | wc -l)
set +e
nice -n 19 "$build/fuzz_$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" \
  "$corpus" "$seeds" >"$log" 2>&1
status=$?
set -e
after=$(ls "$artifacts" | wc -l)
runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
echo "$target: ${seconds}s, $runs executions ($speed/s), ${cov:-no coverage line}, corpus $(ls "$corpus" | wc -l) inputs, findings $((after - before)) (exit $status; log $log)"
if [ "$after" -gt "$before" ] || [ "$status" -ne 0 ]; then
  grep -E 'ERROR:|fuzz check failed|SUMMARY|runtime error' "$log" | head -5 >&2 || true
  exit 1
fi
