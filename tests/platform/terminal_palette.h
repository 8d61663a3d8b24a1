#pragma once
// Terminal colour palettes and the contrast of text on a background, as the WCAG define it:
// what a colour the renderer sends looks like on a light and on a dark terminal theme.

#include <array>
#include <cmath>
#include <cstdint>

namespace vantro::test {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};

// A colour as a terminal holds it: its own default, or an entry of its 256-colour palette.
struct Colour {
  int index = -1;  // -1: the terminal's default text or background colour
  bool operator==(const Colour&) const = default;
};

// A theme: the first 16 colours and the default text and background. Themes redefine those;
// entries 16 to 255 (a 6 x 6 x 6 cube and a grey ramp) are the same everywhere.
struct Palette {
  std::array<Rgb, 16> base;
  Rgb text;
  Rgb background;
};

// xterm's own colours: black text on white.
inline constexpr Palette kXtermDefault{{{{0, 0, 0},
                                         {205, 0, 0},
                                         {0, 205, 0},
                                         {205, 205, 0},
                                         {0, 0, 238},
                                         {205, 0, 205},
                                         {0, 205, 205},
                                         {229, 229, 229},
                                         {127, 127, 127},
                                         {255, 0, 0},
                                         {0, 255, 0},
                                         {255, 255, 0},
                                         {92, 92, 255},
                                         {255, 0, 255},
                                         {0, 255, 255},
                                         {255, 255, 255}}},
                                       {0, 0, 0},
                                       {255, 255, 255}};

// The Tango palette on its dark background, as GNOME Terminal long shipped it.
inline constexpr Palette kTangoDark{{{{46, 52, 54},
                                      {204, 0, 0},
                                      {78, 154, 6},
                                      {196, 160, 0},
                                      {52, 101, 164},
                                      {117, 80, 123},
                                      {6, 152, 154},
                                      {211, 215, 207},
                                      {85, 87, 83},
                                      {239, 41, 41},
                                      {138, 226, 52},
                                      {252, 233, 79},
                                      {114, 159, 207},
                                      {173, 127, 168},
                                      {52, 226, 226},
                                      {238, 238, 236}}},
                                    {211, 215, 207},
                                    {46, 52, 54}};

inline Rgb rgb_of(const Palette& palette, Colour colour, bool text) {
  const int i = colour.index;
  if (i < 0) return text ? palette.text : palette.background;
  if (i < 16) return palette.base[static_cast<std::size_t>(i)];
  if (i < 232) {
    static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
    const int cube = i - 16;
    return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
  }
  const int grey = 8 + 10 * (i - 232);
  return {grey, grey, grey};
}

inline double relative_luminance(Rgb c) {
  const auto linear = [](int channel) {
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double contrast_ratio(Rgb a, Rgb b) {
  const double la = relative_luminance(a);
  const double lb = relative_luminance(b);
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

// The entry of the first 16 nearest to `c`, as a terminal of 16 colours (or tmux in front of
// one) shows a colour of the cube.
inline int nearest_of_16(const Palette& palette, Rgb c) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const Rgb p = palette.base[static_cast<std::size_t>(i)];
    const long d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) +
                   static_cast<long>(p.b - c.b) * (p.b - c.b);
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace vantro::test
