#pragma once
// The text of a file to import, told apart by its first bytes: UTF-8 with or without a byte
// order mark, UTF-16 by its byte order mark (a spreadsheet's "Unicode text"), or Shift-JIS.
// UTF-16 without its mark is told as what it is, not read as bytes.

#include <optional>
#include <string>
#include <string_view>

#include "deck_tool/model/problem.h"

namespace vantro::deck {

struct InputText {
  std::string text;   // UTF-8 without its byte order mark, or the Shift-JIS bytes as they are
  bool utf8 = false;  // else Shift-JIS
  std::optional<Problem> error;  // why the file is no text to import (a refusal)
  // Read as Shift-JIS, a file some of whose lines are UTF-8 and some not: told beside the
  // errors such a file gives, which name only the bytes.
  std::optional<std::string> mixed;
};

InputText input_text(std::string_view bytes);

}  // namespace vantro::deck
