#pragma once
// One step of terminal input decoding: what the bytes at the front of the input amount to.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/terminal/key_table.h"

namespace vantro {

enum class DecodeStatus { complete, partial, invalid };

// One button change reported by the terminal's mouse protocol.
struct MouseEvent {
  enum class Button { none, left, middle, right, all };  // all: a release naming no button
  Button button = Button::none;
  bool pressed = false;
};

// What the bytes at the front of the input amount to.
struct DecodeStep {
  DecodeStatus status = DecodeStatus::partial;
  std::size_t length = 0;  // bytes used up (complete and invalid)
  std::string keys;        // DOS key bytes: may be empty for a key DOS has no code for
  std::optional<MouseEvent> mouse;
};

// Decodes the front of `input`. With `expired` a partial sequence is given up: a lone ESC is
// the ESC key, any other incomplete start is dropped byte by byte.
DecodeStep decode_step(std::string_view input, const KeyTable& table, bool expired);

}  // namespace vantro
