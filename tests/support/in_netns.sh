#!/usr/bin/env bash
# Runs a test program in a network namespace of its own, where it may bind port 21 and ::1 without root.
set -euo pipefail
exec unshare -rn sh -c 'ip link set lo up && exec "$@"' sh "$@"
