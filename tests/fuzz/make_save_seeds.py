#!/usr/bin/env python3
"""Writes the save-file seeds of the fuzz target: a save as the game leaves it, and one file for
each way a save has been found to mislead or stall the game.

  tests/fuzz/make_save_seeds.py build/digbridge tests/fuzz/seeds/save
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile


def main():
    game, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        save = os.path.join(tmp, "save.db")
        subprocess.run([game, "--headless", "--autoplay", "--seconds", "20", "--save", save],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copy(save, os.path.join(out, "saved.db"))

        def variant(name, sql, unseal=False):
            path = os.path.join(out, name + ".db")
            shutil.copy(save, path)
            db = sqlite3.connect(path)
            if unseal:  # as a save of an earlier build, which carries no checksum
                db.execute("PRAGMA application_id = 0")
            db.executescript(sql)
            db.commit()
            db.close()

        variant("trigger_loops_for_ever",
                "CREATE TRIGGER spin BEFORE UPDATE ON save_entries BEGIN SELECT count(*) FROM "
                "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n); END;")
        variant("trigger_drops_saves",
                "CREATE TRIGGER keep BEFORE UPDATE ON save_entries BEGIN SELECT RAISE(IGNORE); END;")
        variant("view", "CREATE VIEW everything AS SELECT * FROM save_entries;")
        variant("other_table", "CREATE TABLE other (x); INSERT INTO other VALUES (1);")
        variant("money_negative", "UPDATE save_entries SET int_value = -5 WHERE key = 'money';", unseal=True)
        variant("money_beyond_int", "UPDATE save_entries SET int_value = 1099511627776 WHERE key = 'money';",
                unseal=True)
        variant("levels_out_of_range",
                "UPDATE save_entries SET int_value = 1000000000 WHERE key = 'Speed';"
                "UPDATE save_entries SET int_value = -50 WHERE key = 'Capacity';", unseal=True)
        variant("scene_not_a_level", "UPDATE save_entries SET text_value = 'boot' WHERE key = 'Scene';",
                unseal=True)
        variant("edited_sealed", "UPDATE save_entries SET int_value = 999999 WHERE key = 'money';")

        # One flipped bit in the key index: the table's row is no longer found through it.
        data = bytearray(open(save, "rb").read())
        for at in range(len(data)):
            if data[at:at + 5] == b"money":
                page = at // 4096 * 4096
                if data[100 if page == 0 else page] == 0x0A:
                    data[at + 4] ^= 1
        open(os.path.join(out, "index_disagrees.db"), "wb").write(data)


if __name__ == "__main__":
    main()
