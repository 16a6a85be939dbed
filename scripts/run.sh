#!/usr/bin/env bash
# Set up, build and start Ventrolla. Arguments are passed to the program
# (a recording's path opens it). Without a display it analyses a demo
# recording that the program makes itself and prints the result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Only the program and its windows' module (the tests and benchmarks are built by their own commands).
"$root/scripts/build.sh" release ventrolla ventrolla_gui
exe="$root/build/release/ventrolla"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on; analysing a demo recording instead."
  demo="$root/build/release/demo-run.wav"
  "$exe" demo "$demo"
  echo "$exe analyse $demo --summary"
  exec "$exe" analyse "$demo" --summary
fi
exec "$exe" "$@"
