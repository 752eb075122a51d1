#pragma once
// The UI font: printable ASCII of one TrueType face baked into a single-channel texture. The
// texel at the origin is solid, so plain rectangles draw with the same texture.

#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <vector>

namespace furrow::render {

/// Where each glyph of a text lands on screen and in the atlas.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float s0, t0, s1, t1;
};

class Font {
 public:
  /// Bakes `ttf_path` at `pixel_height`; false with the reason in `error`.
  bool load(const std::string& ttf_path, float pixel_height, std::string& error);
  ~Font();

  GLuint texture() const { return texture_; }
  float line_height() const { return pixel_height_; }
  /// The atlas coordinate of the solid texel.
  float solid_s() const { return 0.5f / kAtlas; }
  /// Quads for `text` with its baseline starting at (x, y); characters outside ASCII show as '?'.
  std::vector<GlyphQuad> layout(std::string_view text, float x, float y) const;
  float width(std::string_view text) const;

 private:
  static constexpr int kAtlas = 512;
  struct Baked {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance;
  };
  std::vector<Baked> glyphs_;
  GLuint texture_ = 0;
  float pixel_height_ = 0;
};

}  // namespace furrow::render
