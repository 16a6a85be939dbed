#!/usr/bin/env bash
# run-all.sh SECONDS — every fuzz target for SECONDS, one after the other
# (never in parallel: the machine is shared). Exit status 1 when any target
# had findings.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run-all.sh SECONDS" >&2
  exit 2
fi
failed=0
for target in loader analysis recompute number datatxt griddef translator language_code; do
  "$here/run.sh" "$target" "$1" || failed=1
done
exit $failed
