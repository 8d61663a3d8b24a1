#!/usr/bin/python3
"""Imports an Anki package with Mnemosyne's own importer, without its window, grades the first
cards with Mnemosyne's own scheduler on a clock of our choosing, and leaves the collection in
DATA_DIR/default.db. Writes Mnemosyne's text export and its .cards export beside it, and prints
what Mnemosyne stored for each card: its first field, whether it was graded here, its grade,
acquisition and retention reps, last and next repetition.

    mnemosyne_study.py PACKAGE DATA_DIR NOW COUNT

The first COUNT cards are graded, card i at NOW + i hours (calendar seconds), with grades that
take some into the retention phase and some back to acquisition. Mnemosyne unpacks the package
beside it, so PACKAGE should lie in a folder of its own.
"""
import os
import random
import sys
import time
import warnings

GRADES = [4, 5, 2, 0, 3, 1]


def main():
    package, data_dir, now, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    clock = [now]
    # Mnemosyne reads the time from here: its scheduler, its stopwatch and its log.
    time.time = lambda: clock[0]
    random.seed(31)
    warnings.simplefilter("ignore")
    from mnemosyne.script import Mnemosyne
    mnemosyne = Mnemosyne(os.path.abspath(data_dir))
    rows = []
    try:
        formats = {type(f).__name__: f for f in mnemosyne.component_manager.all("file_format")}
        formats["Anki2"].do_import(os.path.abspath(package))
        database = mnemosyne.database()
        scheduler = mnemosyne.scheduler()
        ids = [_id for _id, _fact_id in database.cards(sort_key="_id")]
        for i, _id in enumerate(ids):
            card = database.card(_id, is_id_internal=True)
            graded = i < count
            if graded:
                clock[0] = now + i * 3600
                mnemosyne.stopwatch().start()
                scheduler.grade_answer(card, GRADES[i % len(GRADES)])
                database.update_card(card)
            rows.append("\t".join(str(v) for v in [
                card.fact.data.get("0", ""), int(graded), card.grade, card.acq_reps,
                card.ret_reps, card.last_rep, card.next_rep]))
        database.save()
        formats["Tsv"].do_export(os.path.abspath(os.path.join(data_dir, "export.txt")))
        formats["Mnemosyne2Cards"].do_export(
            os.path.abspath(os.path.join(data_dir, "export.cards")), used_for_merging_dbs=True)
    finally:
        mnemosyne.finalise()
    # Mnemosyne prints its progress on standard output: the cards follow a line of their own.
    print("== cards")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
