#!/usr/bin/env python3
"""Checks the generated API reference against the public headers: every public function and constant,
every enumeration with each of its enumerators (their values and comments), every row of the result and
event code tables, and a link to every area's header from the main page must be in Doxygen's XML output.

The names are read from the headers themselves, so a declaration added there is checked from then on.
Usage: check_reference.py INCLUDE_DIR XML_DIR; prints what is missing and fails when anything is.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doxygen_filter import list_macros  # noqa: E402  (the same reading of a list as the reference's)

COMMENTS = re.compile(r"/\*.*?\*/", re.S)
DECLARATION = re.compile(r"^ZEL_API\b([^;]*);", re.M)
ENUMERATION = re.compile(r"typedef enum (?:\w+ )?(?:ZEL_ENUM_BASE )?\{(.*?)\} (\w+);", re.S)
ENUMERATOR = re.compile(r"^\s*(ZEL_\w+)(?:\s*=\s*([^,/\n]+))?,?[ \t]*(/\*)?", re.M)
LIST_BODY = re.compile(r"^\s*(ZEL_\w+)\(\w+\)\s*$")


def text(element):
    return " ".join("".join(element.itertext()).split()) if element is not None else ""


def public_names(include):
    """From the headers: functions and constants, the enumerations, each with its enumerators as
    (name, value or None, commented, text or None) and whether a list macro makes it, and the areas."""
    functions, constants, enums = set(), set(), {}
    areas = sorted(glob.glob(os.path.join(include, "zel", "*.h")))
    for path in [os.path.join(include, "zel_api.h")] + areas:
        with open(path, encoding="utf-8") as header:
            source = header.read()
        for declaration in DECLARATION.finditer(COMMENTS.sub("", source)):
            name = re.findall(r"\w+", declaration.group(1).split("(")[0])[-1]
            (functions if "(" in declaration.group(1) else constants).add(name)
        lists = list_macros(source.splitlines(keepends=True))
        for body, name in ENUMERATION.findall(source):
            made = LIST_BODY.match(body)
            if made:
                enums[name] = ([(n, v, False, t) for v, n, t in lists[made.group(1)]], True)
            else:
                found = ENUMERATOR.finditer(body)
                enums[name] = ([(m.group(1), m.group(2), m.group(3) is not None, None) for m in found], False)
    return functions, constants, enums, {"zel/" + os.path.basename(area) for area in areas}


def reference(xml):
    """From the XML: functions, variables, each enumeration's enumerators (value, description) with the
    rows of the tables in its header's description, and the texts of the main page's links."""
    functions, variables, enums = set(), set(), {}
    links = {text(ref) for ref in ET.parse(os.path.join(xml, "indexpage.xml")).iter("ref")}
    for path in glob.glob(os.path.join(xml, "*_8h.xml")):
        compound = ET.parse(path).find("compounddef")
        description = compound.find("detaileddescription")
        rows = [[text(entry) for entry in row.findall("entry")] for row in description.iter("row")]
        for member in compound.iter("memberdef"):
            kind, name = member.get("kind"), member.findtext("name")
            if kind == "function":
                functions.add(name)
            elif kind == "variable":
                variables.add(name)
            elif kind == "enum":
                values = {
                    v.findtext("name"): (
                        (v.findtext("initializer") or "").lstrip("= ").strip(),
                        text(v.find("briefdescription")) + text(v.find("detaileddescription")),
                    )
                    for v in member.iter("enumvalue")
                }
                enums[name] = (values, rows)
    return functions, variables, enums, links


def missing(include, xml):
    functions, constants, enums, areas = public_names(include)
    documented_functions, variables, documented_enums, links = reference(xml)
    faults = [f"function {name}" for name in sorted(functions - documented_functions)]
    faults += [f"constant {name}" for name in sorted(constants - variables)]
    faults += [f"the main page's link to {area}" for area in sorted(areas - links)]
    false_variables = variables & (set(enums) | {"ZEL_ENUM_BASE"})
    faults += [f"{name}: a variable, not an enumeration" for name in sorted(false_variables)]
    for enum, (enumerators, listed) in sorted(enums.items()):
        if enum not in documented_enums:
            faults.append(f"enumeration {enum}")
            continue
        values, rows = documented_enums[enum]
        for name, value, commented, description in enumerators:
            if name not in values:
                faults.append(f"enumerator {name} of {enum}")
            elif value is not None and values[name][0] != value.strip():
                faults.append(f"enumerator {name} of {enum}: value {values[name][0]!r}, not {value.strip()}")
            elif commented and not values[name][1]:
                faults.append(f"enumerator {name} of {enum}: its comment")
        for name, value, _, description in enumerators if listed else []:
            row = [value, name] + ([f'"{description}"'] if description is not None else [])
            if row not in rows:
                faults.append(f"row {' | '.join(row)} of the table of {enum}")
    return faults


def main():
    faults = missing(sys.argv[1], sys.argv[2])
    if faults:
        print("missing from the API reference:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
