#!/usr/bin/python3
"""Imports an Anki package with Mnemosyne's own importer, without its window, and prints each
card it made as a tab-separated line: the fields of its note, its retention reviews, the local
date of its last review (or "-") and its tags, sorted; after them, how many repetitions its log
holds and the seconds of thinking they took.

    mnemosyne_import.py PACKAGE DATA_DIR

Mnemosyne unpacks the package beside it, so PACKAGE should lie in a folder of its own.
"""
import datetime
import sys

from mnemosyne.script import Mnemosyne
from openSM2sync.log_entry import EventTypes


def main():
    package, data_dir = sys.argv[1], sys.argv[2]
    mnemosyne = Mnemosyne(data_dir)
    try:
        importer = next(f for f in mnemosyne.component_manager.all("file_format")
                        if type(f).__name__ == "Anki2")
        importer.do_import(package)
        database = mnemosyne.database()
        rows = []
        for _id, _fact_id in database.cards(sort_key="_id"):
            card = database.card(_id, is_id_internal=True)
            fields = [card.fact.data.get(str(i), "") for i in range(len(card.fact.data))]
            last = (datetime.datetime.fromtimestamp(card.last_rep).strftime("%Y-%m-%d")
                    if card.last_rep > 0 else "-")
            tags = ",".join(sorted(tag.name for tag in card.tags))
            rows.append("\t".join(fields + [str(card.ret_reps), last, tags]))
        repetitions, thinking = database.con.execute(
            "select count(), total(thinking_time) from log where event_type = ?",
            (EventTypes.REPETITION,)).fetchone()
    finally:
        mnemosyne.finalise()
    # Mnemosyne prints its progress on standard output: the cards follow a line of their own.
    print("== cards")
    print("\n".join(rows))
    print("== repetitions %d, thinking %d s" % (repetitions, thinking))


if __name__ == "__main__":
    main()
