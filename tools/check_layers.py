#!/usr/bin/env python3
"""Fails when a game folder includes a header of a folder above it (the game's folders depend one way)."""
import pathlib
import re
import sys

# Each folder with the folders it may include (besides itself and the engine layer).
ALLOWED = {
    "core": set(),
    "effects": set(),
    "production": {"core", "effects"},
    "collection": {"core", "effects"},
    "player": {"core", "effects", "production"},
    "upgrades": {"core", "effects", "production"},
    "ui": {"core", "effects", "production", "collection", "player", "upgrades"},
    "debug": {"core", "effects", "production", "collection"},
}

root = pathlib.Path(__file__).resolve().parent.parent / "src" / "game"
include = re.compile(r'#include "game/([a-z]+)/')
faults = []
for path in sorted(root.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    folder = path.relative_to(root).parts[0]
    allowed = ALLOWED.get(folder)
    if allowed is None:
        faults.append(f"{path.relative_to(root)}: folder '{folder}' has no place in the layering")
        continue
    for n, line in enumerate(path.read_text().splitlines(), 1):
        m = include.match(line)
        if m and m.group(1) != folder and m.group(1) not in allowed:
            faults.append(f"src/game/{path.relative_to(root)}:{n}: {folder} includes {m.group(1)}")
for f in faults:
    print(f)
print(f"layers: {len(faults)} include(s) pointing up" if faults else "layers: every game folder depends one way")
sys.exit(1 if faults else 0)
