#!/usr/bin/env python3
"""Writes a copy of the game's assets whose level 1 has a wider pit, for the level-scale benchmark.

    python3 bench/scaled_level.py --size 59 --out build/bench_levels/59

Level 1 is written by the level generator with its pit `size` pieces a side (3 layers: 12 gives the
real level's 365 pieces, 27 about 2,000, 59 about 10,000, 130 about 50,000); everything else in the
folder links to the project's assets. A folder already newer than the generator is left alone.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
GENERATOR = os.path.join(ROOT, "tools", "gen_levels")
ASSETS = os.path.join(ROOT, "assets")


def up_to_date(path):
    if not os.path.exists(path):
        return False
    made = os.path.getmtime(path)
    return all(os.path.getmtime(src) < made for src in (os.path.join(GENERATOR, "gen_levels.py"), __file__))


def link(src, dst):
    if os.path.lexists(dst):
        os.remove(dst)
    os.symlink(src, dst)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--size", type=int, required=True, help="pieces along a side of the top layer")
    parser.add_argument("--out", required=True, help="the assets folder to write")
    args = parser.parse_args()
    scenes = os.path.join(args.out, "scenes")
    level = os.path.join(scenes, "level_01.json")
    if up_to_date(level):
        return 0
    sys.path.insert(0, GENERATOR)
    import gen_levels

    os.makedirs(scenes, exist_ok=True)
    for entry in os.listdir(ASSETS):
        if entry != "scenes":
            link(os.path.join(ASSETS, entry), os.path.join(args.out, entry))
    for entry in os.listdir(os.path.join(ASSETS, "scenes")):
        if entry != "level_01.json":
            link(os.path.join(ASSETS, "scenes", entry), os.path.join(scenes, entry))
    description = gen_levels.LEVELS[0]  # in place: the generator finds a level by its place in the list
    description["size"] = args.size
    text = gen_levels.dumps(gen_levels.level_scene(description)) + "\n"
    with open(level + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(level + ".part", level)
    return 0


if __name__ == "__main__":
    sys.exit(main())
