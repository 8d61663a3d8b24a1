#!/usr/bin/env python3
"""Writes cp932_table.txt: every two-byte code that Python's cp932 codec decodes, and the
character it gives, as "CODE U+XXXX", one a line, in the order of the codes; where the
character's NFC form (unicodedata) is another, that follows as a third field.

Python's codec is what the deck tool's tests compare its exports with: a decoder written apart
from the glibc iconv the tool uses. It gives the same character for every two-byte code as
glibc's CP932 does. Run from anywhere; the output is the same on every run.
"""

import pathlib
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = [t for t in range(0x40, 0xFD) if t != 0x7F]


def main():
    lines = []
    for lead in LEADS:
        for trail in TRAILS:
            code = bytes([lead, trail])
            try:
                character = code.decode("cp932")
            except UnicodeDecodeError:
                continue
            line = f"{code.hex().upper()} U+{ord(character):04X}"
            nfc = unicodedata.normalize("NFC", character)
            if nfc != character:
                line += f" U+{ord(nfc):04X}"
            lines.append(line + "\n")
    (HERE / "cp932_table.txt").write_text("".join(lines), encoding="ascii")


if __name__ == "__main__":
    main()
