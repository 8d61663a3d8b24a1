#pragma once
// Terminal input to DOS key codes: escape sequences of the xterm, VT, linux and rxvt families,
// typed UTF-8 as Shift-JIS bytes, and SGR mouse reports as button state. Push-driven and
// clockless: it is fed bytes and the time that passed, so it is tested at its timeout's edge.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/terminal/key_decode_step.h"
#include "platform/host/terminal/key_table.h"

namespace vantro {

struct MouseButtons {
  bool left = false;
  bool right = false;
};

class KeyDecoder {
 public:
  // How long an incomplete sequence waits for the rest before ESC counts as the ESC key.
  static constexpr double kTimeoutMs = 50;

  explicit KeyDecoder(KeyTable table = {});

  // Bytes just read from the terminal.
  void feed(std::string_view bytes);
  // Time that passed since the previous feed or elapse.
  void elapse(double ms);

  bool has_key() const { return !keys_.empty(); }
  // The next DOS key byte; only when has_key().
  std::uint8_t next_key();
  // Milliseconds until an incomplete sequence expires; nothing when none waits.
  std::optional<double> ms_until_expiry() const;
  // Drops every decoded key, and the key the incomplete input now waiting turns into.
  void flush();

  // The buttons held now.
  MouseButtons buttons() const { return buttons_; }
  // The buttons held now or pressed since the previous report: a click whose press and
  // release came together still counts once as a press.
  MouseButtons report();
  void release_buttons() { buttons_ = pressed_ = {}; }

 private:
  void decode(bool expired);
  void apply(const MouseEvent& event);

  KeyTable table_;
  std::string pending_;
  double age_ms_ = 0;      // time since bytes last arrived
  std::size_t stale_ = 0;  // pending bytes typed before a flush
  std::deque<std::uint8_t> keys_;
  MouseButtons buttons_;
  MouseButtons pressed_;  // presses since the previous report
};

}  // namespace vantro
