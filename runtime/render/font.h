#pragma once
// The UI font: printable ASCII of one TrueType face packed at a ladder of pixel sizes into one
// single-channel texture, so that text stays crisp from a small window to a 1080p phone. A text
// is drawn from the smallest packed size at least as large as asked, scaled down to it.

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
  /// Packs `ttf_path`; false with the reason in `error`.
  bool load(const std::string& ttf_path, std::string& error);
  ~Font();

  GLuint texture() const { return texture_; }
  /// Quads for `text` `pixel_height` high with its baseline starting at (x, y); characters
  /// outside ASCII show as '?'.
  std::vector<GlyphQuad> layout(std::string_view text, float pixel_height, float x, float y) const;
  float width(std::string_view text, float pixel_height) const;

 private:
  static constexpr int kAtlas = 2048;
  /// Texel rows of the texture: the packed glyphs' rows, not the whole square they were packed in.
  int atlas_rows_ = 0;
  struct Glyph {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance;
  };
  struct Size {
    float pixels;
    std::vector<Glyph> glyphs;
  };
  const Size& pick(float pixel_height) const;
  std::vector<Size> sizes_;
  GLuint texture_ = 0;
};

}  // namespace furrow::render
