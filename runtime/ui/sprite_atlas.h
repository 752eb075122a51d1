#pragma once
// The UI's pictures, drawn by code into one RGBA atlas when the window opens: panels and
// buttons to nine-slice and tint, the menu's backdrop, icons for every HUD control, the coin,
// the lock, the steering wheel, pedals and the walking stick. Icons are white so a tint colours
// them; the coin, lock, wheel and tractor carry their own colours.

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/looks/picture_cache.h"

namespace furrow::ui {

struct SpriteFrame {
  /// Texel rectangle in the atlas.
  int x = 0, y = 0, w = 0, h = 0;
  /// Nine-slice border in texels; 0 for pictures that only stretch.
  int border = 0;
  /// Every texel fully opaque: drawn untinted, it hides whatever lies behind it.
  bool opaque = false;
  /// The texels that are not wholly clear, relative to the rectangle: [ink_x0, ink_x1) by
  /// [ink_y0, ink_y1). A picture drawn no further than this changes nothing around it.
  int ink_x0 = 0, ink_y0 = 0, ink_x1 = 0, ink_y1 = 0;
};

class SpriteAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kWidth = 1024;

  /// Draws every sprite (some 25 ms), or reads them from `kept` where it holds them, keeping them
  /// there once drawn.
  explicit SpriteAtlas(const looks::PictureCache& kept = {});

  /// The sprite of that name; null for a name the atlas does not draw.
  const SpriteFrame* find(std::string_view name) const;
  /// Texel rows: as many rows of cells as the sprites fill.
  int height() const { return height_; }
  /// kWidth × height() texels, 4 bytes each, rows top-down, premultiplied by nothing; empty
  /// once released.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Frees the pixels once the GPU has its copy; the frames stay.
  void release_pixels() { std::vector<std::uint8_t>().swap(pixels_); }

 private:
  struct Entry {
    std::string_view name;
    SpriteFrame frame;
  };
  std::vector<Entry> entries_;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace furrow::ui
