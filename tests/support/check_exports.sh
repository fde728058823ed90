#!/usr/bin/env bash
# Every exported symbol of the libraries is a C symbol of the library's own prefix, or one of the two
# public names of the date record that carry none.
set -euo pipefail
status=0
for lib in "$@"; do
    bad=$(nm -D --defined-only "$lib" | awk '$2 ~ /[TDBRVW]/ {print $3}' | grep -v '^zel_' | grep -vx 'ZEL_DATETIME_ISNULL\|G_NIL_DATETIME' || true)
    if [ -n "$bad" ]; then
        echo "$lib exports symbols outside the C interface:"; echo "$bad"; status=1
    fi
done
[ $status -eq 0 ] && echo "1 passed, 0 failed"
exit $status
