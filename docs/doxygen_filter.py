#!/usr/bin/env python3
"""Lets Doxygen read the public headers as they are written, keeping every line where it stands.

- A header's opening comment describes the file.
- A plain comment after a field or an enumerator (after its ';' or ',') describes that field.
- A doc comment over the setter, getter, count and read flag of one value (names that differ only by
  "Set", "Get", "Count" and "ReadOK", with no blank line between them) describes all of them: they become a member group
  that shares it. Any other declaration has a comment of its own or none.
"""
import os
import re
import sys

TRAILING = re.compile(r"([;,]\s*)/\*(?=[^*])")


NAME = re.compile(r"\b(zel_\w+)\s*\(")
ACCESSOR_WORDS = re.compile(r"Set(?=[A-Z0-9])|Get(?=[A-Z0-9])|ReadOK$|Count$")


def stem(name):
    """The value an accessor serves: its name without Set, Get, ReadOK, Count and a plural s."""
    return re.sub(r"s$", "", ACCESSOR_WORDS.sub("", name))


def declared_name(lines, i):
    """The function declared from line i on, and the line its declaration ends on; None if none is."""
    if not lines[i].startswith("ZEL_API "):
        return None, i
    end = i
    while not lines[end].rstrip().endswith(";"):
        end += 1
    match = NAME.search("".join(lines[i : end + 1]))
    return (match.group(1) if match else None), end


def group_accessors(lines):
    out = list(lines)
    i = 0
    while i < len(lines):
        if not lines[i].lstrip().startswith("/**") or lines[i].lstrip().startswith("/**<"):
            i += 1
            continue
        start = i
        while "*/" not in lines[i]:
            i += 1
        i += 1
        stems, last, declared = set(), None, 0
        while i < len(lines):
            name, end = declared_name(lines, i)
            if name is None:
                break
            stems.add(stem(name))
            declared += 1
            last, i = end, end + 1
        if declared >= 2 and len(stems) == 1:
            out[start] = "/**@{*/" + out[start]
            out[last] = out[last].rstrip("\n") + " /**@}*/\n"
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as header:
        lines = header.readlines()
    lines = [TRAILING.sub(r"\1/**<", line) for line in lines]
    lines = group_accessors(lines)
    if lines and re.match(r"/\*[ \n]", lines[0]):
        lines[0] = "/** @file " + os.path.basename(sys.argv[1]) + " " + lines[0][2:].lstrip(" ")
    sys.stdout.write("".join(lines))


main()
