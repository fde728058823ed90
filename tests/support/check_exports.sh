#!/usr/bin/env bash
# The libraries export the C interface and nothing else:
# - every function and variable the public headers declare is exported by the main library;
# - no library exports a C++ (mangled) symbol;
# - every exported symbol is a C symbol of the library's own prefix, or one of the two public names of
#   the date record that carry none.
#   check_exports.sh CLANG INCLUDE_DIR MAIN_LIBRARY [OTHER_LIBRARY...]
set -euo pipefail
clang=$1 include_dir=$2 main_library=$3
shift 2
here=$(dirname "$(readlink -f "$0")")
status=0

exported() {  # library: its defined dynamic symbols, without version suffixes
    nm -D --defined-only "$1" | awk '$2 != "A" && $2 != "U" {sub(/@.*/, "", $3); print $3}' | sort -u
}

declared=$("$clang" -x c -std=c99 -fsyntax-only -I"$include_dir" -Xclang -ast-dump=json \
               "$include_dir/zel_api.h" | python3 "$here/declared_functions.py" "$include_dir")
if [ -z "$declared" ]; then
    echo "no declaration found under $include_dir"; exit 1
fi
missing=$(comm -23 <(echo "$declared") <(exported "$main_library"))
if [ -n "$missing" ]; then
    echo "$main_library does not export what the headers declare:"; echo "$missing"; status=1
fi

for lib in "$@"; do
    mangled=$(exported "$lib" | grep '^_Z' || true)
    if [ -n "$mangled" ]; then
        echo "$lib exports C++ symbols:"; echo "$mangled"; status=1
    fi
    bad=$(exported "$lib" | grep -v '^zel_' | grep -v '^_Z' | grep -vx 'ZEL_DATETIME_ISNULL\|G_NIL_DATETIME' || true)
    if [ -n "$bad" ]; then
        echo "$lib exports symbols outside the C interface:"; echo "$bad"; status=1
    fi
done
[ $status -eq 0 ] && echo "$(echo "$declared" | wc -l) declared names exported; no C++ symbol"
exit $status
