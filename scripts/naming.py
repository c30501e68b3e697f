#!/usr/bin/env python3
"""Checks the house naming rule over src/, tests/, fuzz/, sim/ and bench/ and fails on a name that
strays. The names come from Universal Ctags, which reads the whole tree in about a second; names
kept on purpose are listed once, in scripts/naming-kept.txt (one regular expression a line).

The rule (docs/architecture.md, Conventions):
  classes, structs, enums, aliases   T..., exceptions E..., gtest fixtures ...Test
  private and protected fields       F...
  public fields, enumerators         PascalCase
  functions and methods              PascalCase (Qt's and gtest's virtuals keep their names)
  parameters                         A..., out-parameters var..., one letter in short lambdas
  locals                             lowerCamel
  constants at namespace scope       PascalCase
  template parameters                T... or one capital letter

Usage: scripts/naming.py [--check]   (the same: prints each stray name, then a count by kind)
"""
import os
import re
import subprocess
import sys
from collections import Counter

ROOTS = ["src", "tests", "fuzz", "sim", "bench"]
PASCAL = r"[A-Z][A-Za-z0-9]*"
RULES = {
    "class": rf"(T|E)[A-Z0-9][A-Za-z0-9]*|{PASCAL}Test",
    "struct": rf"(T|E)[A-Z0-9][A-Za-z0-9]*|{PASCAL}Test",
    "union": r"T[A-Z0-9][A-Za-z0-9]*",
    "enum": r"T[A-Z0-9][A-Za-z0-9]*",
    "typedef": r"T[A-Z0-9][A-Za-z0-9]*",
    "enumerator": PASCAL,
    "function": PASCAL,
    "prototype": PASCAL,
    "member:private": r"F[A-Z0-9][A-Za-z0-9]*",
    "member:protected": r"F[A-Z0-9][A-Za-z0-9]*",
    "member:public": PASCAL,
    "parameter": r"A[A-Z0-9][A-Za-z0-9]*|var[A-Z][A-Za-z0-9]*|[a-z]",
    "local": r"[a-z][A-Za-z0-9]*",
    "variable": PASCAL,
    "tparam": r"T[A-Z][A-Za-z0-9]*|[A-Z]",
}
# Names the language or a framework gives: entry points, operators, gtest's macros.
FIXED = re.compile(r"^(main|LLVMFuzzerTestOneInput|operator.*|~.*|__anon.*|TEST(_F|_P)?|"
                   r"INSTANTIATE_TEST_SUITE_P)$")


def Tags(ARoot):
    command = ["ctags", "-R", "--languages=C++", "--langmap=C++:+.h", "--kinds-C++=+lpzZ",
               "--fields=+aKSZ", "--fields-C++=+{properties}", "--extras=-q", "-x",
               "--_xformat=%K|%a|%N|%{C++.properties}|%F:%n|%s"] + ROOTS
    out = subprocess.run(command, cwd=ARoot, check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        kind, access, name, properties, place, scope = line.split("|", 5)
        yield kind, access, name, properties, place, scope


def Kept(ARoot):
    lines = open(os.path.join(ARoot, "scripts", "naming-kept.txt"), encoding="utf-8").read()
    patterns = [l.split("#", 1)[0].strip() for l in lines.splitlines()]
    return re.compile("^(" + "|".join(p for p in patterns if p) + ")$")


def Strays(ARoot):
    tags = list(Tags(ARoot))
    kept = Kept(ARoot)
    # A virtual that overrides a framework's keeps the framework's name, where it is declared and
    # where it is defined.
    overrides = {name for _, _, name, properties, _, _ in tags if "override" in properties}
    strays = set()
    for kind, access, name, properties, place, scope in tags:
        rule = RULES.get(f"{kind}:{access}" if kind == "member" else kind)
        if rule is None or FIXED.match(name) or kept.match(name):
            continue
        if kind in ("function", "prototype"):
            # Constructors and overrides are named by their class and base.
            if name in overrides or name == scope.rsplit("::", 1)[-1]:
                continue
        if not re.fullmatch(rule, name):
            shown = f"{kind} ({access})" if kind == "member" else kind
            strays.add((place, shown, name))
    return sorted(strays)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    strays = Strays(root)
    if not strays:
        print("Every name follows the house rule.")
        return 0
    for place, kind, name in strays:
        print(f"  {place}: {kind} '{name}'", file=sys.stderr)
    for kind, count in Counter(kind for _, kind, _ in strays).most_common():
        print(f"  {count:4} {kind}", file=sys.stderr)
    print(f"{len(strays)} names stray from the house rule (scripts/naming.py; names kept on "
          "purpose go in scripts/naming-kept.txt).", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
