#!/usr/bin/env python3
"""Plays every level with the autopilot from an empty store and writes what each took into the
designers' page (assets/README.md, between its balance markers).

    python3 tools/balance/balance.py                 # play, print the table, write it into the page
    python3 tools/balance/balance.py --no-write      # play and print only
    python3 tools/balance/balance.py --binary build/digbridge --seconds 3600

The run is the game's own headless autopilot with a fresh save in a temporary folder, so it
starts at the first level with no money and no upgrades, exactly as a new player does. The table
is the first pass over the scene index: one row per level, in order. The run also says whether the
levels meet the balance the game aims for: each level between 1.5 and 6 minutes, the later half
of the levels longer on average than the earlier half, and at least one upgrade bought in every
level after the first; it exits with 1 when they do not.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
README = os.path.join(ROOT, "assets", "README.md")
BEGIN = "<!-- balance:begin -->"
END = "<!-- balance:end -->"
MIN_MINUTES, MAX_MINUTES = 1.5, 6.0


def levels_of_index():
    with open(os.path.join(ROOT, "assets", "scenes", "index.json"), encoding="utf-8") as f:
        return [e["name"] for e in json.load(f)["scenes"] if e["name"] != "boot"]


def play(binary, seconds):
    with tempfile.TemporaryDirectory(prefix="digbridge-balance-") as tmp:
        dump = os.path.join(tmp, "dump.json")
        cmd = [binary, "--headless", "--autoplay", "--seconds", str(seconds), "--save",
               os.path.join(tmp, "save.db"), "--dump", dump]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit("balance: the game failed (%d): %s" % (done.returncode, done.stderr.strip()))
        with open(dump, encoding="utf-8") as f:
            return json.load(f)


def first_pass(stats, levels):
    rows = []
    for want, got in zip(levels, stats):
        if got["scene"] != want:
            break
        rows.append(got)
    return rows


def table(rows):
    out = ["| level | minutes | money earned | money spent | upgrades bought | bricks delivered |",
           "|---|---|---|---|---|---|"]
    for e in rows:
        out.append("| %s | %.2f | %d | %d | %d | %d |" % (e["scene"], e["seconds"] / 60.0, e["moneyEarned"],
                                                        e["moneySpent"], e["upgradesBought"], e["bricksDelivered"]))
    total = sum(e["seconds"] for e in rows) / 60.0
    out.append("")
    out.append("All %d levels: %.1f minutes of play." % (len(rows), total))
    return "\n".join(out)


def faults(rows, levels):
    found = []
    if len(rows) < len(levels):
        found.append("only %d of %d levels were completed in order" % (len(rows), len(levels)))
    for i, e in enumerate(rows):
        minutes = e["seconds"] / 60.0
        if not MIN_MINUTES <= minutes <= MAX_MINUTES:
            found.append("%s takes %.2f minutes (wanted %.1f to %.1f)" % (e["scene"], minutes, MIN_MINUTES,
                                                                          MAX_MINUTES))
        if i > 0 and e["upgradesBought"] < 1:
            found.append("%s buys no upgrade" % e["scene"])
    half = len(rows) // 2
    if half:
        early = sum(e["seconds"] for e in rows[:half]) / half
        late = sum(e["seconds"] for e in rows[half:]) / (len(rows) - half)
        if late <= early:
            found.append("the later levels are not longer on average (%.0f s against %.0f s)" % (late, early))
    return found


def write(text):
    with open(README, encoding="utf-8") as f:
        page = f.read()
    if BEGIN not in page or END not in page:
        sys.exit("balance: %s has no %s ... %s markers" % (README, BEGIN, END))
    head, rest = page.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(README, "w", encoding="utf-8") as f:
        f.write(head + BEGIN + "\n" + text + "\n" + END + tail)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "digbridge"))
    parser.add_argument("--seconds", type=int, default=3600, help="simulated seconds to play (default 3600)")
    parser.add_argument("--no-write", action="store_true", help="print the table without writing the page")
    args = parser.parse_args()
    levels = levels_of_index()
    rows = first_pass(play(args.binary, args.seconds).get("levelStats", []), levels)
    text = table(rows)
    print(text)
    if not args.no_write:
        write(text)
    found = faults(rows, levels)
    for f in found:
        print("balance: " + f)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
