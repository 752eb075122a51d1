/*
 * Packs one typeface into a GL texture at several sizes and lays text out from it. load()
 * rasterises each size into an atlas in memory, keeps the glyph boxes in sizes_ and uploads the
 * rows in use, so it needs a current GL context. layout() and width() choose a size through pick()
 * and scale its advances alike, so measured and drawn widths agree.
 */
#include "runtime/render/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace furrow::render {

namespace {
constexpr int kFirst = 32;
constexpr int kCount = 95;
// From the HUD's small print to a 1080p title; larger asks scale the largest up.
constexpr float kLadder[] = {14, 18, 22, 27, 33, 40, 48, 58, 70, 84, 100};

int glyph_index(char ch) {
  // The unsigned cast keeps bytes above 127 from turning negative. 'A' (65) gives 33; a two-byte
  // UTF-8 letter gives two question marks.
  const int c = static_cast<unsigned char>(ch);
  return (c < kFirst || c >= kFirst + kCount ? '?' : c) - kFirst;
}
}  // namespace

bool Font::load(const std::string& ttf_path, std::string& error) {
  std::ifstream in(ttf_path, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (ttf.empty()) {
    error = "cannot read the font " + ttf_path;
    return false;
  }
  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlas) * kAtlas);
  stbtt_pack_context pack;
  // The 1 is the padding in texels between glyphs, which keeps linear filtering from picking up a
  // neighbour.
  if (!stbtt_PackBegin(&pack, atlas.data(), kAtlas, kAtlas, 0, 1, nullptr)) {
    error = "cannot pack the font " + ttf_path;
    return false;
  }
  sizes_.clear();
  atlas_rows_ = 0;
  for (float px : kLadder) {
    std::vector<stbtt_packedchar> packed(kCount);
    if (!stbtt_PackFontRange(&pack, ttf.data(), 0, px, kFirst, kCount, packed.data())) {
      stbtt_PackEnd(&pack);
      error = "cannot pack the font " + ttf_path;
      return false;
    }
    Size size{px, {}};
    for (const stbtt_packedchar& p : packed) {
      size.glyphs.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance});
      // One empty row below the lowest glyph, so that filtering at its edge reads nothing.
      atlas_rows_ = std::max(atlas_rows_, p.y1 + 1);
    }
    sizes_.push_back(std::move(size));
  }
  stbtt_PackEnd(&pack);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Atlas rows are contiguous, so a smaller height uploads just the top part; layout() therefore
  // divides t by atlas_rows_, not kAtlas.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, atlas_rows_, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.data());
  // The texture has no mipmaps, and GL's default minifying filter would leave it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const Font::Size& Font::pick(float pixel_height) const {
  // Relies on the ladder ascending. The half pixel of slack lets 18.4 use size 18, while 18.6
  // takes 22. sizes_ must not be empty.
  for (const Size& s : sizes_)
    if (s.pixels >= pixel_height - 0.5f) return s;
  return sizes_.back();
}

std::vector<GlyphQuad> Font::layout(std::string_view text, float pixel_height, float x,
                                    float y) const {
  std::vector<GlyphQuad> quads;
  if (sizes_.empty()) return quads;
  const Size& size = pick(pixel_height);
  const float k = pixel_height / size.pixels, inv_s = 1.0f / kAtlas, inv_t = 1.0f / atlas_rows_;
  for (char ch : text) {
    const Glyph& g = size.glyphs[glyph_index(ch)];
    const float x0 = x + g.xoff * k, y0 = y + g.yoff * k;
    // Offsets run from the baseline with y downwards, so yoff is negative for what stands above
    // it.
    quads.push_back({x0, y0, x0 + (g.x1 - g.x0) * k, y0 + (g.y1 - g.y0) * k, g.x0 * inv_s,
                     g.y0 * inv_t, g.x1 * inv_s, g.y1 * inv_t});
    x += g.xadvance * k;
  }
  return quads;
}

float Font::width(std::string_view text, float pixel_height) const {
  if (sizes_.empty()) return 0;
  const Size& size = pick(pixel_height);
  float w = 0;
  for (char ch : text) w += size.glyphs[glyph_index(ch)].xadvance;
  return w * pixel_height / size.pixels;
}

}  // namespace furrow::render
