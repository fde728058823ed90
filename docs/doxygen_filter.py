#!/usr/bin/env python3
"""Lets Doxygen read the public headers as they are written, keeping every line where it stands.

- A header's opening comment describes the file.
- A plain comment after a field or an enumerator (after its ';' or ',', or after the last enumerator of a
  list) describes that field.
- A doc comment over the setter, getter, count and read flag of one value (names that differ only by
  "Set", "Get", "Count" and "ReadOK", with no blank line between them) describes all of them: they become a member group
  that shares it. Any other declaration has a comment of its own or none.
- An enumeration whose body is a list macro (`{ ZEL_RESULT_CODES(ZEL_RESULT_ENUMERATOR_) }`) gets the list's
  enumerators with their values, and the header's opening comment a table of the list's rows: value,
  enumerator and, where the rows have one, text. The list is read from the macro's definition in the same
  header, so the reference cannot drift from the code.
- The umbrella header zel_api.h gets the main page after its last line: the introduction of
  docs/mainpage.md, the rules of the header's opening comment (all but its first paragraph), and one link
  per area with the first sentence of that header's opening comment.
"""
import ast
import html
import os
import re
import sys

TRAILING = re.compile(r"([;,]\s*)/\*(?=[^*])")
LAST_ENUMERATOR = re.compile(r"^(\s+ZEL_\w+(?: = [^/,]+?)?\s+)/\*(?=[^*])")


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


LIST_DEFINITION = re.compile(r"#define (ZEL_\w+)\(X\) \\$")
LIST_ROW = re.compile(r'\s*X\((-?\d+), (\w+)(?:, ("(?:[^"\\]|\\.)*"))?\)')
LIST_BODY = re.compile(r"\{ (ZEL_\w+)\((\w+)\) \}")


def list_macros(lines):
    """The rows (value, enumerator, text or None) of each list macro defined in the header, by name."""
    lists, rows = {}, None
    for line in lines:
        definition = LIST_DEFINITION.match(line)
        if definition:
            rows = lists.setdefault(definition.group(1), [])
            continue
        row = LIST_ROW.match(line) if rows is not None else None
        if row:
            text = ast.literal_eval(row.group(3)) if row.group(3) else None
            rows.append((row.group(1), row.group(2), text))
        if not line.rstrip().endswith("\\"):
            rows = None
    return lists


def doc_text(text):
    """A text as Doxygen shows it verbatim: HTML-escaped, its command characters escaped."""
    return re.sub(r"([\\@#$%])", r"\\\1", html.escape(text, quote=False))


def code_table(caption, rows):
    with_text = any(text is not None for _, _, text in rows)
    head = "<tr><th>Value</th><th>Enumerator</th>" + ("<th>Text</th>" if with_text else "") + "</tr>"
    body = "".join(
        f"<tr><td>{value}</td><td>{name}</td>"
        + (f"<td>&quot;{doc_text(text)}&quot;</td>" if with_text else "")
        + "</tr>"
        for value, name, text in rows
    )
    return f"<table><caption>{caption}</caption>" + head + body + "</table>"


def expand_lists(lines):
    """Each enumeration made from a list macro, written out on its own line, and its table at the end of
    the header's opening comment. The macro that makes one enumerator of a row serves the header alone and
    is left out."""
    lists = list_macros(lines)
    out = list(lines)
    tables = []
    for i, line in enumerate(lines):
        body = LIST_BODY.search(line)
        if not body or body.group(1) not in lists:
            continue
        helper = re.compile(rf"#(define|undef) {body.group(2)}\b")
        out = ["\n" if helper.match(kept) else kept for kept in out]
        rows = lists[body.group(1)]
        enumerators = " ".join(f"{name} = {value}," for value, name, _ in rows)
        out[i] = line[: body.start()] + "{ " + enumerators + " }" + line[body.end() :]
        tables.append(code_table(re.search(r"\}\s*(\w+);", line).group(1), rows))
    if tables:
        end = next(i for i, line in enumerate(out) if "*/" in line)
        out[end] = out[end].replace("*/", " ".join(tables) + " */", 1)
    return out


def opening_comment(path):
    """The text of a header's opening comment, without its comment marks."""
    with open(path, encoding="utf-8") as header:
        text = header.read()
    comment = re.match(r"/\*(.*?)\*/", text, re.S)
    return "\n".join(re.sub(r"^ ?\* ?", "", line) for line in comment.group(1).strip().splitlines())


def main_page(path, lines):
    """The main page, when the header is zel_api.h; else nothing."""
    if os.path.basename(path) != "zel_api.h":
        return ""
    with open(os.path.join(os.path.dirname(__file__), "mainpage.md"), encoding="utf-8") as intro:
        page = ["/** @mainpage", intro.read().rstrip(), ""]
    page += [f"@section rules What {os.path.basename(path)} says of every call", ""]
    page += [opening_comment(path).split("\n\n", 1)[-1], "", "@section areas The areas, one header each", ""]
    for line in lines:
        area = re.match(r'#include "(zel/\w+\.h)"', line)
        if area:
            about = " ".join(opening_comment(os.path.join(os.path.dirname(path), area.group(1))).split())
            first = re.match(r"(.*?\.)(\s|$)", about).group(1)
            page.append(f"- @ref {os.path.basename(area.group(1))} \"{area.group(1)}\": {first}")
    return "\n".join(page) + "\n*/\n"


def main():
    with open(sys.argv[1], encoding="utf-8") as header:
        lines = header.readlines()
    lines = [LAST_ENUMERATOR.sub(r"\1/**<", TRAILING.sub(r"\1/**<", line)) for line in lines]
    lines = group_accessors(lines)
    lines = expand_lists(lines)
    if lines and re.match(r"/\*[ \n]", lines[0]):
        lines[0] = "/** @file " + os.path.basename(sys.argv[1]) + " " + lines[0][2:].lstrip(" ")
    sys.stdout.write("".join(lines) + main_page(sys.argv[1], lines))


if __name__ == "__main__":
    main()
