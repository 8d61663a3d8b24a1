#pragma once
// The text of a card's item between the deck's Shift-JIS bytes and the UTF-8 of a table cell.
//
// Every character goes out as the Unicode character CP932 gives it, the one every other
// program shows. What has none (the user-defined area, codes CP932 leaves empty, bytes that are
// no character, control characters) goes out as a private-use character of plane 15, U+F0000
// plus its code (the byte, or lead * 256 + trail), and import turns it back into the same bytes;
// no character with a CP932 form lies there, so nothing else is read that way.
//
// About 400 codes have a twin elsewhere in CP932 that stands for the same character, and a
// conversion from Unicode picks the twin; item_bytes.h keeps their bytes beside the text.

#include <string>
#include <string_view>
#include <vector>

namespace vantro::deck {

// The UTF-8 form of an item's bytes, every character kept.
std::string item_to_utf8(std::string_view item);

// Whether the UTF-8 form of an item converts back to the same bytes, also in NFC (it holds no
// code whose twin would come back instead).
bool text_gives_bytes_back(std::string_view item);

// The same for reading on a terminal or in a picture: a character with no Unicode form shows
// as "〓".
std::string item_to_display(std::string_view item);

// A character of a cell that an item cannot hold.
struct CellProblem {
  enum class Kind {
    no_cp932_form,  // a character Shift-JIS has no code for
    not_shift_jis,  // a byte of a Shift-JIS file that starts or ends no character
    control,        // a tab, a line break or another control character
    bracket,        // "]", which ends an item in a deck line
  };
  Kind kind = Kind::no_cp932_form;
  std::string character;  // the character as UTF-8, or the byte as "0xNN"
};

struct ItemConversion {
  std::string bytes;  // CP932
  std::vector<CellProblem> problems;
};

// A character with no CP932 form that NFC made of a CP932 one (Å of the Angstrom sign, and two
// kanji) converts to that one. With `replace`, each character an item cannot hold is replaced
// and still listed: a tab or a line break by a space, "]" by "］", anything else by "？".
ItemConversion utf8_to_item(std::string_view utf8, bool replace);
// A cell of a Shift-JIS file keeps its bytes; only what an item cannot hold is changed.
ItemConversion sjis_to_item(std::string_view sjis, bool replace);

// How a problem reads in a message: `"♥" (U+2665)`, `a tab`, `byte 0x80` ...
std::string describe(const CellProblem& problem);

}  // namespace vantro::deck
