#!/usr/bin/env bash
# Set up, build and start Ventrolla. Arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
exec "$root/build/release/ventrolla" "$@"
