#!/usr/bin/env python3
"""Keeps the English translation whole: every Japanese word the program can show goes through
Qt's translation system and has a finished English entry in translations/roamlet_en.ts.

  scripts/words.py           check (the test command runs it): fails when lupdate would change
                             the .ts, when an entry is unfinished or empty, or when a Japanese
                             string literal in src/ reaches no translation call
  scripts/words.py --update  refresh the .ts from src/ with lupdate (new entries come unfinished;
                             write their English in the .ts, by hand or with Qt Linguist)

Japanese literals that are not words for the user (a match against the router's own text, say)
carry the comment `// words: kept` on their line or the line before.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TS = os.path.join(ROOT, "translations", "roamlet_en.ts")
SOURCES = "src"
JAPANESE = re.compile(r"[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")
KEPT = "// words: kept"


def lupdate_path():
    for candidate in ("lupdate", "/usr/lib/qt6/bin/lupdate"):
        found = shutil.which(candidate)
        if found:
            return found
    sys.exit("words: lupdate not found (Debian: qt6-l10n-tools)")


def run_lupdate(ts_path):
    subprocess.run([lupdate_path(), "-silent", "-no-obsolete", "-locations", "none",
                    "-extensions", "cpp,h", "-source-language", "ja", "-target-language", "en",
                    SOURCES, "-ts", ts_path], cwd=ROOT, check=True)


def messages(ts_path):
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def unfinished(ts_path):
    found = []
    for context, message in messages(ts_path):
        translation = message.find("translation")
        forms = translation.findall("numerusform")
        texts = [f.text or "" for f in forms] if forms else [translation.text or ""]
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(
                t.strip() for t in texts):
            found.append(f"{context}: {message.findtext('source')}")
    return found


TOKEN = re.compile(r'(?:u8|u|L|U)?R"([^(\s]*)\((.*?)\)\1"'  # raw string
                   r'|(?:u8|u|L|U)?"((?:[^"\\\n]|\\.)*)"'  # string
                   r"|'(?:[^'\\\n]|\\.)*'|//[^\n]*|/\*.*?\*/", re.S)


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def literals(code):
    """Yields (line, text) for each string literal of the code, comments skipped."""
    for m in TOKEN.finditer(code):
        line = code.count("\n", 0, m.start()) + 1
        if m.group(2) is not None:
            yield line, m.group(2)
        elif m.group(3) is not None:
            yield line, unescape(m.group(3))


def unwrapped(ts_path):
    joined = "\n".join(message.findtext("source") or "" for _, message in messages(ts_path))
    found = []
    for folder, _, files in os.walk(os.path.join(ROOT, SOURCES)):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                code = f.read()
            lines = code.split("\n")
            for number, text in literals(code):
                # The mark stands on the literal's line or on the line before it.
                if any(KEPT in lines[n - 1] for n in (number, number - 1) if n >= 1):
                    continue
                if JAPANESE.search(text) and text not in joined:
                    first = text.split("\n")[0]
                    found.append(f"{os.path.relpath(path, ROOT)}:{number}: \"{first}\"")
    return found


def main():
    if "--update" in sys.argv[1:]:
        run_lupdate(TS)
        left = unfinished(TS)
        print(f"words: {TS} refreshed; {len(left)} entries want their English")
        return 0
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        fresh = os.path.join(tmp, "roamlet_en.ts")
        shutil.copy(TS, fresh)
        run_lupdate(fresh)
        with open(TS, encoding="utf-8") as a, open(fresh, encoding="utf-8") as b:
            if a.read() != b.read():
                print("words: translations/roamlet_en.ts is behind the sources; "
                      "run scripts/words.py --update", file=sys.stderr)
                failed = True
        for line in unfinished(fresh):
            print(f"words: no English yet: {line}", file=sys.stderr)
            failed = True
        for line in unwrapped(fresh):
            print(f"words: Japanese outside a translation call: {line}", file=sys.stderr)
            failed = True
    if failed:
        return 1
    print("words: every word has its English")
    return 0


if __name__ == "__main__":
    sys.exit(main())
