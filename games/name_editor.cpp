#include "games/name_editor.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "console/console.h"
#include "platform/scan_codes.h"
#include "platform/sjis.h"

namespace vantro {

namespace {

// The editor's buffer holds 256 bytes with the NUL.
constexpr std::size_t kBufferText = 255;

constexpr bool is_one_byte_character(int k) {
  return (k >= 0x20 && k <= 0x7E) || (k >= 0xA1 && k <= 0xDF);
}

// What may follow a lead byte in CP932; anything else was never half of a character.
constexpr bool is_trail_byte(int k) { return (k >= 0x40 && k <= 0x7E) || (k >= 0x80 && k <= 0xFC); }

class NameEditor {
 public:
  NameEditor(Console& console, int limit, int column, int row, std::string_view initial)
      : console_(console),
        limit_(static_cast<std::size_t>(std::clamp(limit, 0, static_cast<int>(kBufferText)))),
        column_(column),
        row_(row),
        text_(initial.substr(0, std::min(initial.size(), kBufferText))),
        p_(text_.size()) {}

  int run(std::string& buffer);

 private:
  struct EditKey {
    int code;
    void (NameEditor::*act)();
  };
  static const EditKey kEditKeys[];

  // Bytes of the character that starts at `at`.
  std::size_t size_at(std::size_t at) const {
    return is_sjis_lead_byte(text_[at]) && at + 1 < text_.size() ? 2 : 1;
  }

  // Bytes of the character before the cursor, found by walking from the start.
  std::size_t size_before_cursor() const {
    std::size_t at = 0;
    std::size_t size = 0;
    while (at < p_) {
      size = size_at(at);
      at += size;
    }
    return size;
  }

  void place_cursor() { console_.locate(row_, column_ + static_cast<int>(p_)); }

  void insert(const std::string& character) {
    text_.insert(p_, character);
    p_ += character.size();
    // The characters right of the cursor move over to their new columns.
    console_.print(character + text_.substr(p_));
    place_cursor();
  }

  // Removes `size` bytes at `at`: what follows moves left and the columns it leaves go blank.
  void erase(std::size_t at, std::size_t size) {
    text_.erase(at, size);
    console_.locate(row_, column_ + static_cast<int>(at));
    console_.print(text_.substr(at) + std::string(size, ' '));
  }

  void left() {
    if (p_ == 0) return;
    p_ -= size_before_cursor();
    place_cursor();
  }

  void right() {
    if (p_ >= text_.size()) return;
    p_ += size_at(p_);
    place_cursor();
  }

  void back_space() {
    if (p_ == 0) return;
    const std::size_t size = size_before_cursor();
    p_ -= size;
    erase(p_, size);
    place_cursor();
  }

  void delete_at_cursor() {
    if (p_ >= text_.size()) return;
    erase(p_, size_at(p_));
    place_cursor();
  }

  void clear_all() {
    console_.locate(row_, column_);
    console_.print(std::string(text_.size(), ' '));
    text_.clear();
    p_ = 0;
    place_cursor();
  }

  Console& console_;
  std::size_t limit_;
  int column_;
  int row_;
  std::string text_;
  std::size_t p_;  // the cursor, a byte offset into text_
};

const NameEditor::EditKey NameEditor::kEditKeys[] = {
    {key::extended + scan::left, &NameEditor::left},
    {key::extended + scan::right, &NameEditor::right},
    {key::bs, &NameEditor::back_space},
    {key::del, &NameEditor::delete_at_cursor},
    {key::extended + scan::home, &NameEditor::clear_all},
};

int NameEditor::run(std::string& buffer) {
  place_cursor();
  std::optional<int> pending;
  for (;;) {
    int k = 0;
    if (pending) {
      k = *pending;
      pending.reset();
    } else {
      while (console_.key_waiting() == 0) console_.machine().idle();
      k = console_.read_key();
    }
    if (k < key::extended && is_sjis_lead_byte(k)) {
      const int second = console_.read_key();
      if (is_trail_byte(second)) {
        if (text_.size() + 2 <= limit_) insert({static_cast<char>(k), static_cast<char>(second)});
      } else {
        pending = second;  // a key of its own: the lead byte had no partner
      }
      continue;
    }
    if (k == key::ret) {
      buffer = text_;
      console_.flush_keys();
      return kNameEntered;
    }
    if (k == key::esc) {
      buffer.clear();
      return kNameAbandoned;
    }
    if (is_one_byte_character(k)) {
      if (text_.size() + 1 <= limit_) insert(std::string(1, static_cast<char>(k)));
      continue;
    }
    for (const EditKey& edit : kEditKeys) {
      if (edit.code == k) (this->*edit.act)();
    }
  }
}

}  // namespace

int name_editor(Console& console, int limit, std::string& buffer, int column, int row,
                std::string_view initial_text) {
  return NameEditor(console, limit, column, row, initial_text).run(buffer);
}

}  // namespace vantro
