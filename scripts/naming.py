#!/usr/bin/env python3
"""Checks the house naming rule over src/, tests/, fuzz/, sim/ and bench/ and fails on a name that
strays. The names come from Universal Ctags, which reads the whole tree in about a second; names
kept on purpose are listed once, in scripts/naming-kept.txt (one regular expression a line).

The rule (docs/architecture.md, Conventions):
  classes, structs, enums, aliases   T..., exceptions E..., gtest fixtures ...Test
  private and protected fields       F...
  public fields, enumerators         PascalCase
  functions and methods              PascalCase (Qt's and gtest's virtuals keep their names)
  parameters                         A..., out-parameters var..., or one letter
  locals                             lowerCamel
  constants (namespace scope, const/constexpr in a body, static in a class)   PascalCase
  template parameters, aliases in a template   T... or one capital letter
  main's argc and argv, as the language names them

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
    "typedef": rf"T[A-Z0-9][A-Za-z0-9]*|[A-Z]|{PASCAL}Test",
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


IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
LINES = {}


def SourceLine(ARoot, APlace):
    path, number = APlace.rsplit(":", 1)
    if path not in LINES:
        LINES[path] = open(os.path.join(ARoot, path), encoding="utf-8").read().splitlines()
    return LINES[path][int(number) - 1]


def Misread(AKind, AName, ALine):
    """Ctags reads a few forms as declarations they are not."""
    if AKind == "local" and re.search(rf"\bQ_EMIT\s+{AName}\b", ALine):
        return True  # a signal emitted
    if AKind == "parameter" and re.search(rf"(::|\{{){AName}\b|\b{AName}\{{", ALine):
        return True  # an unnamed parameter's qualified type, or a braced argument
    if AKind == "struct" and re.search(rf"\bstruct\s+\w+\s+{AName}\b", ALine):
        return True  # a C struct's variable: struct stat st;
    return False


def Constant(AKind, AName, ALine):
    """Constants are PascalCase in a body and as a class's static members too."""
    if AKind not in ("local", "member") or re.fullmatch(PASCAL, AName) is None:
        return False
    constant = rf"\b(constexpr|const)\b[^=(]*\b{AName}\b"
    if AKind == "member":
        constant = r"\bstatic\b.*" + constant
    return re.search(constant, ALine) is not None


def Strays(ARoot):
    tags = list(Tags(ARoot))
    kept = Kept(ARoot)
    # A virtual that overrides a framework's keeps the framework's name, where it is declared and
    # where it is defined.
    overrides = {name for _, _, name, properties, _, _ in tags if "override" in properties}
    strays = set()
    for kind, access, name, properties, place, scope in tags:
        rule = RULES.get(f"{kind}:{access}" if kind == "member" else kind)
        if rule is None or FIXED.match(name) or kept.match(name) or not IDENTIFIER.fullmatch(name):
            continue
        if kind == "parameter" and scope == "main" and name in ("argc", "argv"):
            continue
        if kind in ("function", "prototype"):
            # Constructors and overrides are named by their class and base.
            if name in overrides or name == scope.rsplit("::", 1)[-1]:
                continue
        if not re.fullmatch(rule, name):
            line = SourceLine(ARoot, place)
            if Misread(kind, name, line) or Constant(kind, name, line):
                continue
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
