#!/usr/bin/python3
"""Imports a tab-separated file into a new, empty Mnemosyne collection with Mnemosyne's own
importer, and writes the collection back out with Mnemosyne's own tab-separated export.

Usage: mnemosyne_round_trip.py IN.txt OUT.txt DATA_DIR
Prints each error Mnemosyne shows and ends with status 1 when there is one; status 3 when
Mnemosyne is not installed. Runs without a screen: Mnemosyne's script front end.
"""

import os
import sys
import warnings


def main():
    source, target, data_dir = sys.argv[1:4]
    try:
        from mnemosyne.script import Mnemosyne
    except ImportError:
        print("Mnemosyne is not installed")
        return 3
    warnings.simplefilter("ignore")
    mnemosyne = Mnemosyne(data_dir=os.path.abspath(data_dir))
    shown = []
    widget = mnemosyne.main_widget()
    widget.show_error = shown.append
    widget.show_information = lambda message: None
    tsv = next(f for f in mnemosyne.component_manager.all("file_format")
               if f.__class__.__name__ == "Tsv")
    tsv.do_import(os.path.abspath(source))
    tsv.do_export(os.path.abspath(target))
    cards = mnemosyne.database().card_count()
    mnemosyne.finalise()
    for message in shown:
        print(message)
    print(f"{cards} cards")
    return 1 if shown else 0


if __name__ == "__main__":
    sys.exit(main())
