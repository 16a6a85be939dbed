#!/usr/bin/env bash
# Set up, build optimised, run the benchmarks (speed figures are read here, never in tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
for b in "$root"/build/release/bench/bench_*; do
  [ -x "$b" ] && QT_QPA_PLATFORM=offscreen "$b" "$@"
done
