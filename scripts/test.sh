#!/usr/bin/env bash
# Set up, build with AddressSanitizer and UndefinedBehaviorSanitizer, run every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" test
cd "$root/build/test"
# Twice as many tests as processors: a good part of the tests' time is spent
# waiting (for the sound server, a child process, the browser engine).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$((2 * $(nproc))) "$@"
