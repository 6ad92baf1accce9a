#!/usr/bin/env python3
"""The layers check: every #include "x/..." in src/ names a header of the includer's own
library or of one it links, directly or through others; and every library links only
libraries of its own folder or of the layers before its own, as the layer line of
docs/architecture.md orders the folders under src/.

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


def read_layer_order(root):
    """The layer of each top folder under src/, from the line "base  →  wire  →  {a, b}  →  ..."."""
    text = (root / "docs" / "architecture.md").read_text()
    line = next(line for line in text.splitlines() if "→" in line)
    order = {}
    for index, part in enumerate(line.split("→")):
        for name in part.strip().strip("{}").split(","):
            order[name.strip()] = index
    return order


def top_folder(folder):
    parts = Path(folder).parts
    return parts[1] if len(parts) > 1 and parts[0] == "src" else None


def wrong_way_links(libraries, order):
    found = []
    by_target = {target: folder for folder, (target, _) in libraries.items()}
    for folder, (target, closure) in sorted(libraries.items()):
        top = top_folder(folder)
        if top is None:
            continue
        if top not in order:
            found.append(f"{folder}: {top} has no place in the layer line of docs/architecture.md")
            continue
        for linked in sorted(closure - {target}):
            linked_top = top_folder(by_target.get(linked, ""))
            if linked_top is None or linked_top == top:
                continue
            if order.get(linked_top, len(order)) >= order[top]:
                found.append(f"{folder}: {target} links {linked} of {linked_top}, which is not a layer before {top}")
    return found


def main(arguments):
    if len(arguments) != 3:
        print("usage: check_layers.py <layers.txt> <source root>", file=sys.stderr)
        return 2
    libraries = read_layers(arguments[1])
    root = Path(arguments[2])
    found = wrong_way_includes(libraries, root) + wrong_way_links(libraries, read_layer_order(root))
    for text in found:
        print(text)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
