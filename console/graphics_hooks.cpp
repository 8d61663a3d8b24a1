#include "console/graphics_hooks.h"

#include <array>
#include <cstdint>
#include <utility>

#include "console/console.h"
#include "console/shutdown.h"
#include "console/text.h"
#include "platform/graphics_planes.h"

namespace vantro {

namespace {

using Plane = GraphicsPlanes::Plane;

constexpr std::string_view kNoRoom = "メモリ不足";

// The dot pattern of each background colour: per plane (blue, red, green), the byte of each dot
// line modulo 4. 0x88 lights dots 0 and 4 of a byte, 0x22 dots 2 and 6: sparse dots.
using Pattern = std::array<std::array<std::uint8_t, 4>, GraphicsPlanes::kPlanes>;
constexpr std::array<Pattern, 2> kPatterns = {{
    {{{0x00, 0x00, 0x00, 0x00}, {0x88, 0x00, 0x22, 0x00}, {0x00, 0x00, 0x00, 0x00}}},  // red
    {{{0x88, 0x00, 0x22, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}}},  // blue
}};

// The screen call's arguments at start-up: mode 3, switch 0, active page 0, display page 1.
constexpr std::uint8_t kScreenMode = 3;
constexpr std::uint8_t kDisplayPage = 1;

}  // namespace

void start_graphics_screen(Console& console) {
  Machine& machine = console.machine();
  if (!machine.graphics_setup()) end_with_message(console, sjis(kNoRoom), 1);
  machine.graphics_screen(kScreenMode, 0, 0, kDisplayPage);
  cboxfill(console, 0, 0, 79, 24, 1);
}

void clear_graphics_screen(Console& console) { console.machine().graphics_clear(); }

void cboxfill(Console& console, int x0, int y0, int x1, int y1, int colour) {
  // Compared unsigned, as the 16-bit arguments are, so a negative corner is out of range too.
  const auto out = [](int value, int limit) { return static_cast<std::uint16_t>(value) >= limit; };
  if (out(x0, 80) || out(x1, 80) || out(y0, 25) || out(y1, 25)) {
    console.printf("cboxfill: error ... x0=%d, y0=%d, x1=%d, y1=%d\n", x0, y0, x1, y1);
    return;
  }
  // The table has two colours; another number would read past it.
  if (colour < 0 || colour >= static_cast<int>(kPatterns.size())) return;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const Pattern& pattern = kPatterns[static_cast<std::size_t>(colour)];
  GraphicsPlanes& planes = console.machine().graphics_planes();
  for (int i = 0; i < 4; ++i) {
    for (int p = 0; p < GraphicsPlanes::kPlanes; ++p) {
      const std::uint8_t value = pattern[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)];
      for (int y = y0; y <= y1; ++y) {
        for (int line = i; line < GraphicsPlanes::kLinesPerRow; line += 4) {
          for (int x = x0; x <= x1; ++x) {
            planes.set_byte(static_cast<Plane>(p), y * GraphicsPlanes::kLinesPerRow + line, x,
                            value);
          }
        }
      }
    }
  }
}

}  // namespace vantro
