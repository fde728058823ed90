#!/usr/bin/env bash
# Runs a test program in a network namespace of its own, made without root (a user namespace maps the
# caller to root in it): its loopback is its own, so it may bind any 127.x address, port 21 and ::1, and
# no other program, nor a test run of another checkout, holds an address or a port it takes.
#   in_netns.sh [--or-shared] PROGRAM [ARGUMENT...]
# With --or-shared the program runs in the machine's own network where no namespace can be made (user
# namespaces turned off); without, that fails.
set -euo pipefail
if [ "${1-}" = --or-shared ]; then
    shift
    unshare -rn true 2>/dev/null || exec "$@"
fi
exec unshare -rn sh -c 'ip link set lo up && exec "$@"' sh "$@"
