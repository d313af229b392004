#!/usr/bin/env python3
"""Fails, naming each text, when a source says a text that a catalogue of translations lacks or
has not finished, or when a catalogue holds a text that no source says any longer.

lupdate reads the sources into a copy of each .ts file, as `make translations` would update it,
and the copy is compared with the catalogue: the catalogue in the repository is left alone.

    check_translations.py LUPDATE SOURCES_LIST TS_FILE... -- LUPDATE_OPTION...
"""
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def messages(ts_file):
    """(group, English text) -> the translation's type ("" when finished) and text."""
    found = {}
    for context in ElementTree.parse(ts_file).getroot().iter("context"):
        group = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type", "") if translation is not None else "unfinished"
            text = (translation.text or "") if translation is not None else ""
            found[(group, message.findtext("source"))] = (kind, text)
    return found


def problems_of(ts_file, updated_file):
    kept = messages(ts_file)
    said = messages(updated_file)
    problems = []
    for (group, english), (kind, text) in said.items():
        if kind == "unfinished" or not text:
            problems.append(f"untranslated: [{group}] {english!r}")
    for (group, english), (kind, _) in kept.items():
        if (group, english) not in said or kind in ("obsolete", "vanished"):
            problems.append(f"no longer said by any source: [{group}] {english!r}")
    return problems


def main(arguments):
    split = arguments.index("--")
    lupdate, sources_list, *ts_files = arguments[:split]
    options = arguments[split + 1:]
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for ts_file in ts_files:
            updated = f"{folder}/{ts_file.rsplit('/', 1)[-1]}"
            shutil.copyfile(ts_file, updated)
            subprocess.run([lupdate, *options, "@" + sources_list, "-ts", updated], check=True,
                           stdout=subprocess.DEVNULL)
            problems += [f"{ts_file}: {problem}" for problem in problems_of(ts_file, updated)]
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} text(s) to put right: run `make translations`, then translate the "
              "unfinished texts in the .ts file (Qt Linguist, or an editor)")
        return 1
    print("every text the sources say is translated")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
