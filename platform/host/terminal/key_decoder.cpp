#include "platform/host/terminal/key_decoder.h"

#include <algorithm>
#include <utility>

namespace vantro {

KeyDecoder::KeyDecoder(KeyTable table) : table_(std::move(table)) {}

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  pending_ += bytes;
  age_ms_ = 0;
  decode(false);
}

void KeyDecoder::elapse(double ms) {
  age_ms_ += ms;
  decode(false);
  // Bytes that have waited their time are given up, and what follows them is decoded anew.
  while (!pending_.empty() && age_ms_ >= kTimeoutMs) decode(true);
}

std::uint8_t KeyDecoder::next_key() {
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<double> KeyDecoder::ms_until_expiry() const {
  if (pending_.empty()) return std::nullopt;
  return std::max(0.0, kTimeoutMs - age_ms_);
}

void KeyDecoder::flush() {
  keys_.clear();
  stale_ = pending_.size();
}

MouseButtons KeyDecoder::report() {
  const MouseButtons reported{buttons_.left || pressed_.left, buttons_.right || pressed_.right};
  pressed_ = {};
  return reported;
}

void KeyDecoder::decode(bool expired) {
  while (!pending_.empty()) {
    const DecodeStep step = decode_step(pending_, table_, expired);
    if (step.status == DecodeStatus::partial) return;
    if (step.mouse) apply(*step.mouse);
    // A key begun before a flush was typed ahead too, so it goes with the others.
    if (stale_ == 0) keys_.insert(keys_.end(), step.keys.begin(), step.keys.end());
    stale_ -= std::min(stale_, step.length);
    pending_.erase(0, step.length);
    // Only the front may be given up; what comes after it gets its own chance.
    expired = false;
  }
}

void KeyDecoder::apply(const MouseEvent& event) {
  switch (event.button) {
    case MouseEvent::Button::left:
      buttons_.left = event.pressed;
      pressed_.left = pressed_.left || event.pressed;
      break;
    case MouseEvent::Button::right:
      buttons_.right = event.pressed;
      pressed_.right = pressed_.right || event.pressed;
      break;
    case MouseEvent::Button::all:
      buttons_ = {};
      break;
    case MouseEvent::Button::middle:
    case MouseEvent::Button::none:
      break;
  }
}

}  // namespace vantro
