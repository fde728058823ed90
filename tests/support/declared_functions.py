#!/usr/bin/env python3
"""Prints, one a line, every function and variable that the public headers declare for the library to
define.

Reads clang's JSON syntax tree of a translation unit that includes the umbrella header. A node names its
file only where the file changes from the node before it, so the file is carried along in tree order.
"""
import json
import os
import sys


def main():
    include_dir = os.path.realpath(sys.argv[1])
    tree = json.load(sys.stdin)
    current = {"file": ""}

    def follow(loc):
        # A location inside a macro expansion carries its place of writing and of expansion.
        for part in (loc.get("spellingLoc"), loc.get("expansionLoc"), loc):
            if part and "file" in part:
                current["file"] = part["file"]

    def walk(node):
        follow(node.get("loc", {}))
        for end in ("begin", "end"):
            follow(node.get("range", {}).get(end, {}))
        for child in node.get("inner", []):
            walk(child)

    names = set()
    for node in tree.get("inner", []):
        follow(node.get("loc", {}))
        begin_file = current["file"]
        walk(node)
        kind, storage = node.get("kind"), node.get("storageClass")
        if node.get("isImplicit") or kind not in ("FunctionDecl", "VarDecl"):
            continue
        if kind == "FunctionDecl" and (storage == "static" or node.get("inline")):
            continue  # defined in the header itself
        if kind == "VarDecl" and storage != "extern":
            continue
        where = os.path.realpath(begin_file) if begin_file else ""
        if where.startswith(include_dir + os.sep):
            names.add(node["name"])
    for name in sorted(names):
        print(name)


if __name__ == "__main__":
    main()
