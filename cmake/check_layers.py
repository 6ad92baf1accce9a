#!/usr/bin/env python3
"""The layers check: every #include "x/..." in src/ names a header of the includer's own
library or of one it links, directly or through others.

Usage: check_layers.py <layers.txt> <source root>

layers.txt (written by cmake/PalvoLayers.cmake) has one line per library: its folder,
then its link closure, the library itself first. A file belongs to the library of its
own folder. Headers that are not in a library's folder (generated ones, system ones,
files of a folder this build leaves out) are not checked.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    libraries = {}
    for line in Path(path).read_text().splitlines():
        if line.strip():
            folder, target, *linked = line.split()
            libraries[folder] = (target, {target, *linked})
    return libraries


def wrong_way_includes(libraries, root):
    found = []
    for folder, (target, closure) in sorted(libraries.items()):
        if folder != "src" and not folder.startswith("src/"):
            continue
        for file in sorted((root / folder).iterdir()):
            if not file.is_file() or file.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(file.read_text().splitlines(), start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = Path("src") / match.group(1)
                owner = libraries.get(header.parent.as_posix())
                if owner is None or not (root / header).is_file():
                    continue
                if owner[0] not in closure:
                    found.append(
                        f"{folder}/{file.name}:{number}: includes {match.group(1)} of {owner[0]}, "
                        f"which {target} does not link"
                    )
    return found


def main(arguments):
    if len(arguments) != 3:
        print("usage: check_layers.py <layers.txt> <source root>", file=sys.stderr)
        return 2
    found = wrong_way_includes(read_layers(arguments[1]), Path(arguments[2]))
    for text in found:
        print(text)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
