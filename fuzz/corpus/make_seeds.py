#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets, one folder per target (fuzz/corpus/<target>/).

Each seed is a small input of the kind the program really meets: lines of a deck, the console
stream of a screen, a compiled terminfo entry, the records of the work files. The fuzzers start
from them; scripts/test.sh passes each folder to its target. Run from anywhere; the folders are
written beside this script.

The files named by a SHA-1 beside the named seeds come from a long campaign: of everything it
found, the fewest inputs that reach every edge it reached (libFuzzer -merge=1 -use_counters=0
into the seeds), so that a short run starts where the campaign stopped. This script leaves
them alone.
"""

import gzip
import io
import json
import os
import sqlite3
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def sj(text):
    return text.encode("cp932")


def card(marker, count, level, stamp, item1, item2, item3):
    return b"M[%s]T[%s]L[%s]D[%s][" % (marker, count, level, stamp) + b"][".join(
        [sj(item1), sj(item2), sj(item3)]) + b"]\r\n"


DECK = (card(b"2", b"  5", b"1", b"314991", "（名）", "能力、才能", "ability") +
        card(b"1", b" 11", b"6", b"313245", "（形）", "～できる、有能な", "able") +
        b"\r\n" +
        card(b"", b"", b"", b"", "りんご", "", "apple"))

# A line of each kind the load treats apart: over-long items, a second card on one line, a
# last field without its "]", a lone CR, a lead byte before the line feed.
EDGES = (card(b"0", b"0", b"7", b"-25536", "x" * 29 + "か", "b", "c") +
         card(b"2", b"3", b"2", b"9000", "a", "b", "c" * 60).rstrip(b"\r\n") + b"[fourth]\r\n" +
         b"M[1]T[4]L[3]D[300000][a][b][last\r" +
         b"   \n" +
         b"M[2]T[1]L[1]D[8000][a\x81\n")


def fnv1a(data):
    value = 2166136261
    for byte in data:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def at_card_limit(head, line):
    """A history_load input whose first line follows the cards that fill a file: the target
    does so for one body in 64 by its hash, so a second line, which it ignores, is chosen to
    make this body one of them."""
    for k in range(1000):
        body = line + b"%d\r\n" % k
        if fnv1a(body) % 64 == 0:
            return head + body
    raise ValueError("no body found")


def terminfo(magic, strings, name=b"vt-fuzz|an entry for the fuzzer"):
    """A compiled entry in the layout tic writes: header, names, booleans, numbers, string
    offsets and the string table."""
    count = max(strings) + 1
    table = b""
    offsets = b""
    for index in range(count):
        if index in strings:
            offsets += struct.pack("<h", len(table))
            table += strings[index] + b"\0"
        else:
            offsets += struct.pack("<h", -1)
    bools = 3
    numbers = 2
    out = struct.pack("<6h", magic, len(name) + 1, bools, numbers, count, len(table))
    out += name + b"\0" + b"\1" * bools
    if len(out) % 2:
        out += b"\0"
    out += b"\x50" * (numbers * (4 if magic == 0o1036 else 2))
    return out + offsets + table


XTERM_KEYS = {59: b"\033[3~", 61: b"\033OB", 66: b"\033OP", 67: b"\033[21~", 68: b"\033OQ",
              76: b"\033OH", 77: b"\033[2~", 79: b"\033OD", 81: b"\033[6~", 82: b"\033[5~",
              83: b"\033OC", 87: b"\033OA", 164: b"\033OF"}
LINUX_KEYS = {59: b"\033[3~", 61: b"\033[B", 66: b"\033[[A", 68: b"\033[[B", 76: b"\033[1~",
              55: b"\x7f", 87: b"\033[A", 164: b"\033[4~"}

# The console stream of a screen: clear, locate, text in both widths, box drawing, erase to
# the end of a line, the PC-98 cursor and function-key sequences, wrapping and scrolling.
SCREEN = (b"\033[2J\033[>1h\033[>5h" +
          b"\033[1;1H" + sj("┌──────────┐") + b"\033[2;1H" + sj("│ 単語カード │") +
          b"\033[5;10H" + sj("○×→§☆★∞①Ωд ｱｲｳ") + b"\033[K" +
          b"\033[10;79H" + sj("漢字") + b"\033[25;1H" + b"line\n" * 3 +
          b"\033[12;40H\033[0m\x81\x7f\xfd\t.\b\r\a" + b"\033[;5H\033[99;99H" + b"\033[>5l")

KEYS = (b"a\033[A\033OP\033[11~\033[1;5C\033[[A\033[<0;10;3M\033[<0;10;3m"
        b"\xe3\x81\x82\033O2P\033[2$\033x\x7f\x00\r")


def header_record(card_number, stamp, count, level, marker):
    return struct.pack("<HIHBB", card_number, stamp, count, level, marker)


def text_record(*items):
    out = b""
    for item, width in zip(items, (31, 41, 51)):
        out += sj(item).ljust(width, b"\0")[:width]
    return out


# Three cards in a shuffled order; the last bytes pick three cards and files of their size.
WORK = (header_record(2, 314991, 5, 1, 2) + header_record(0, 8000, 1, 6, 1) +
        header_record(1, 320000, 65535, 3, 2) +
        text_record("（名）", "能力", "ability") + text_record("a", "b", "c") +
        text_record("x" * 30, "か" * 20, "]") + b"\x08\x08\x02")

def collection(schema, decks, notes, cards, revlog):
    """A small Anki collection of 512-byte pages: schema 11 keeps its note type and decks as
    JSON in col, schema 18 in tables of their own. Only the columns the importer reads."""
    db = sqlite3.connect(":memory:")
    db.execute("PRAGMA page_size = 512")
    db.executescript("""
        CREATE TABLE col (id, crt, mod, scm, ver, dty, usn, ls, conf, models, decks, dconf,
                          tags);
        CREATE TABLE notes (id, guid, mid, mod, usn, tags, flds, sfld, csum, flags, data);
        CREATE TABLE cards (id, nid, did, ord, mod, usn, type, queue, due, ivl, factor, reps,
                            lapses, left, odue, odid, flags, data);
        CREATE TABLE revlog (id, cid, usn, ease, ivl, lastIvl, factor, time, type);""")
    fields = ["Front", "Back", "Note"]
    models = {"7": {"id": 7, "name": "Basic", "flds": [{"name": n, "ord": i}
                                                     for i, n in enumerate(fields)]}}
    deck_json = {str(i): {"id": i, "name": name} for i, name in decks}
    if schema == 18:
        db.executescript("""
            CREATE TABLE notetypes (id, name, mtime_secs, usn, config);
            CREATE TABLE fields (ntid, ord, name, config);
            CREATE TABLE decks (id, name, mtime_secs, usn, common, kind);""")
        db.execute("INSERT INTO notetypes VALUES (7, 'Basic', 0, 0, '')")
        for i, name in enumerate(fields):
            db.execute("INSERT INTO fields VALUES (7, ?, ?, '')", (i, name))
        for i, name in decks:
            db.execute("INSERT INTO decks VALUES (?, ?, 0, 0, '', '')",
                       (i, name.replace("::", "\x1f")))
        models, deck_json = {}, {}
    db.execute("INSERT INTO col VALUES (1, 1735657200, 0, 0, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
               (schema, json.dumps(models), json.dumps(deck_json)))
    for nid, tags, flds in notes:
        db.execute("INSERT INTO notes VALUES (?, '', 7, 0, 0, ?, ?, '', 0, 0, '')",
                   (nid, tags, "\x1f".join(flds)))
    for row in cards:
        db.execute("INSERT INTO cards VALUES (?, ?, ?, 0, 0, 0, ?, ?, ?, ?, 2500, ?, 0, 0, ?, ?, "
                   "0, '')", row)
    for row in revlog:
        db.execute("INSERT INTO revlog VALUES (?, ?, 0, ?, 0, 0, 2500, 0, 1)", row)
    db.commit()
    return db.serialize()


def zstd_frame(data):
    """A zstd frame of raw blocks: what a decompressor must read, without a compressor."""
    frame = struct.pack("<IB", 0xFD2FB528, 0xA0) + struct.pack("<I", len(data))
    for at in range(0, max(len(data), 1), 1 << 17):
        block = data[at:at + (1 << 17)]
        last = 1 if at + (1 << 17) >= len(data) else 0
        frame += struct.pack("<I", last | (len(block) << 3))[:3] + block
    return frame


def package(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            archive.writestr(zipfile.ZipInfo(name, (2026, 12, 20, 0, 0, 0)), data,
                             zipfile.ZIP_DEFLATED, 9)
    return out.getvalue()


NOTES = [(1, " marked ", ["<b>apple</b>[sound:a.mp3]", "りんご<br>（果物）", ""]),
         (2, "", ["犬", "dog", "（名）"])]
# A review card with its last answer, and a suspended one borrowed by a filtered deck.
CARDS = [(11, 1, 2, 2, 2, 40, 25, 4, 0, 0), (12, 2, 3, 2, -1, 9, 7, 5, 50, 2)]
REVLOG = [(1765152001234, 11, 3)]
LEGACY = package([("collection.anki2",
                   collection(11, [(1, "Default"), (2, "Vocab")], NOTES, CARDS, REVLOG)),
                  ("media", b'{"0": "a.mp3"}'), ("0", b"ID3")])
CURRENT = package([("collection.anki2", collection(11, [(1, "Default")], [], [], [])),
                   ("collection.anki21b", zstd_frame(collection(
                       18, [(1, "Default"), (2, "英単語::動詞")], NOTES, CARDS, REVLOG))),
                   ("meta", b"\x08\x03")])

# Entries of EDICT's format made up for the fuzzer (EUC-JP), then the words after a NUL.
EDICT = "\n".join([
    "　？？？ /EDICT, made up for the fuzzer/",
    "本 [ほん] /(n) (1) book/volume/(pref) (2) this/(suf,ctr) (3) counter/(P)/",
    "冊子 [さっし] /(n) book/booklet/(P)/",
    "走る [はしる] /(v5r,vi) (1) to run/(v5r,vi) (2) to run (of a vehicle)/(P)/",
    "勉強 [べんきょう] /(n,vs) (1) study/(n,vs) (2) diligence/(P)/",
    "林檎 [りんご] /(n) (uk) apple (fruit)/",
    "有能 [ゆうのう] /(adj-na,n) able/capable/(P)/",
    "いさぎ良い [いさぎよい] /(iK) (adj-i) (uk) manly/(arch) pure/",
]).encode("euc_jp") + b"\n"
WORDS = b"book\nrun (v)\nto study\nable\n# note\nThe dogs ran to the apples; Tom's books.\n"

# Mnemosyne's tables with the columns the reader reads; rows of a vocabulary card, a card its
# Anki importer made of this tool's note (the hidden field holding the card's line), an unseen
# front-to-back clone, a marked card and a cloze.
MNEMOSYNE_SCHEMA = """
create table facts(_id integer primary key);
create table data_for_fact(_fact_id integer, key text, value text);
create table cards(_id integer primary key, card_type_id text, _fact_id integer,
  fact_view_id text, grade integer, next_rep integer, last_rep integer, acq_reps integer,
  ret_reps integer);
create table tags(_id integer primary key, name text);
create table tags_for_card(_card_id integer, _tag_id integer);
create table global_variables(key text, value text);
create table card_types(id text primary key, fact_keys_and_names text);
"""
ANKI_TYPE = "7::1735689600000"
MNEMOSYNE_ROWS = [
    ("y", ANKI_TYPE, "[('0', 'English'), ('1', 'Japanese'), ('2', 'Note'), ('3', 'vantro-deck')]"),
    ("f", 1), ("d", 1, "f", "run"), ("d", 1, "p_1", "ラン"), ("d", 1, "m_1", "走る"),
    ("c", 1, "3", 1, "3.1", 4, 1797724800 + 7 * 86400, 1797775200, 1, 3),
    ("f", 2), ("d", 2, "0", "dog"), ("d", 2, "1", "犬"), ("d", 2, "2", "（名）"),
    ("d", 2, "3", "v1 " + card(b"2", b"  4", b"3", b"314991", "（名）", "犬", "dog")[:-2].hex()),
    ("c", 2, ANKI_TYPE, 2, ANKI_TYPE + ".0", 4, 1765000000 + 7 * 86400, 1765000000, 1, 4),
    ("f", 3), ("d", 3, "f", "猫"), ("d", 3, "b", "cat"),
    ("c", 3, "1::clone", 3, "1::clone.1", -1, -1, -1, 0, 0),
    ("t", 1, "marked"), ("g", 2, 1),
    ("f", 4), ("d", 4, "text", "a {{c1::cloze}}"), ("c", 4, "5", 4, "5.1", -1, -1, -1, 0, 0),
]
TABLES = {"f": "facts", "d": "data_for_fact", "c": "cards", "t": "tags",
          "g": "tags_for_card", "y": "card_types"}


def mnemosyne_rows(rows):
    return "".join("\t".join(str(v) for v in row) + "\n" for row in rows).encode("utf-8")


def mnemosyne_database(rows):
    path = os.path.join(HERE, "mnemosyne.tmp")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("pragma page_size = 512")
    db.executescript(MNEMOSYNE_SCHEMA)
    for letter, *values in rows:
        db.execute("insert into %s values (%s)" % (TABLES[letter], ", ".join("?" * len(values))),
                   values)
    db.commit()
    db.close()
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def dictd(entries):
    """An index of the entries in dictd's format, a NUL, and their text."""
    digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

    def number(n):
        out = digits[n % 64]
        while n >= 64:
            n //= 64
            out = digits[n % 64] + out
        return out

    index, text = [], b""
    for headword, entry in entries:
        data = entry.encode()
        index.append(f"{headword}\t{number(len(text))}\t{number(len(data))}\n")
        text += data
    return "".join(index).encode(), text


# Entries of the English-Japanese dictionary's shapes: numbered senses, a lost sense's number,
# a proper noun beside the word, one unnumbered sense with a reading and an affix.
DICTD_INDEX, DICTD_TEXT = dictd([
    ("cat", "cat //k\u00e6t// <n>\n1. \u732b, \u306d\u3053 (neko)\nanimal\n2. \u4eba 2.\n 3.\nperson\n"),
    ("Cat", "Cat <pn>\n\u30ad\u30e3\u30c3\u30c8\nname\n"),
    ("run", "run <v>\n\u8d70\u308b, \uff08\u2026\u3092\uff09\u7d4c\u55b6\u3059\u308b, -\u8d70\nto move fast\n"),
])


def log_line(*fields):
    """A review log line: its fields, a tab, the FNV-1a check of what comes before."""
    body = "\t".join(fields).encode()
    return body + b"\t%08x\n" % fnv1a(body)


SESSION = "541aa41eafdf2b5b"
STAMP = "2026-12-20T09:00:01+09:00"
# One line of each kind, and a last one cut short.
REVIEW_LOG = b"".join([
    log_line("vantro-review-log", "1", "0123456789abcdef0123456789abcdef"),
    log_line("card", "1", "1", "af63dc4c8601ec8c", "f74a62a458befdbf", "d18fe4b924cf4b8e", "new"),
    log_line("card", "2", "2", "af63df4c8601f1a5", "75e73c9b950ffdd3", "6332b3b99b641d56",
             "edited"),
    log_line("answer", SESSION, "1", STAMP, "1", "drill-J", "manual", "forward", "2", "4", "1",
             "1", "3", "4", "300000", "324048", "1"),
    log_line("answer", SESSION, "2", STAMP, "2", "challenge", "-", "timeout", "2", "2", "2", "1",
             "3", "4", "300000", "324048", "10"),
    log_line("change", SESSION, "3", STAMP, "2", "clear-marks", "-", "-", "2", "2", "1", "2", "4",
             "4", "324048", "324048", "-"),
    log_line("removed", "2"),
    log_line("elsewhere", SESSION, STAMP, "VANTRO.HST.20261220-0900"),
    log_line("saved", "00ff00ff00ff00ff", STAMP),
    log_line("discarded", "00ff00ff00ff00ff", STAMP),
]) + b"answer\t541aa41e"

SEEDS = {
    "review_log": {"log": REVIEW_LOG},
    "history_line": {"deck": DECK, "edges": EDGES},
    # A key count and keys, a selector, then the file.
    "history_load": {
        "deck": b"\x00\x00" + DECK,
        "loses_text": b"\x01\r\x00" + EDGES,
        "last_card": at_card_limit(b"\x00\xfe", card(b"1", b"2", b"3", b"9000", "a", "b", "c")),
        "one_card_too_many": at_card_limit(b"\x01 \xff",
                                           card(b"1", b"2", b"3", b"9000", "a", "b", "c")),
        "repeated": b"\x01 \xfd" + DECK,
        "utf8": b"\x01 \x00" + card(b"1", b"1", b"1", b"9000", "a", "b", "c") +
                "M[1]T[1]L[1]D[9000][りんご][b][c]\r\n".encode("utf-8"),
        "malformed": b"\x01 \x00" + DECK + b"M[1]T[1]\r\n",
    },
    # The buffer size byte, then the file.
    "read_line": {"deck": b"\x7f" + DECK, "short_buffer": b"\x00" + EDGES},
    "title_list": {
        "titles": sj("基本英単語 431語（データ）") + b"\r\n" + sj("熟語") + b"\n\r\n" +
                  b"x" * 100 + b"\r\n" + b"\r\n".join(b"title %d" % k for k in range(12)),
    },
    "system_file": {"types": b"2\r\n1\r\n", "odd": b" -1\r\n99\x1a"},
    "key_decoder": {"keys": KEYS},
    "screen_interpreter": {"screen": SCREEN},
    "renderer_output": {"screen": SCREEN},
    # A name length and TERM, then the entry.
    "terminfo_entry": {
        "xterm_legacy": b"\x07vt-fuzz" + terminfo(0o432, XTERM_KEYS),
        "linux_wide": b"\x05linux" + terminfo(0o1036, LINUX_KEYS),
    },
    "work_files": {"deck": WORK},
    "edict_words": {"dictionary": EDICT + b"\0" + WORDS},
    # The index, a NUL, then the text (read as entries, and as a gzip stream).
    "dictd_translations": {"entries": DICTD_INDEX + b"\0" + DICTD_TEXT,
                           "compressed": DICTD_INDEX + b"\0" + gzip.compress(DICTD_TEXT, mtime=0)},
    # An options byte, then the package.
    "apkg_import": {"legacy": b"\x00" + LEGACY, "current": b"\x00" + CURRENT,
                    "current_fields": b"\x07" + CURRENT,
                    "database": b"\x10" + collection(11, [(1, "Default"), (2, "Vocab")], NOTES,
                                                      CARDS, REVLOG)},
    # An options byte (4: the rest is a database file, else rows a line), then the rest.
    "mnemosyne_db": {"rows": b"\x00" + mnemosyne_rows(MNEMOSYNE_ROWS),
                     "rows_clipped": b"\x03" + mnemosyne_rows(MNEMOSYNE_ROWS[:6]),
                     "database": b"\x04" + mnemosyne_database(MNEMOSYNE_ROWS)},
}


def main():
    for target, seeds in SEEDS.items():
        folder = os.path.join(HERE, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
