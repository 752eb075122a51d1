#include "runtime/render/font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace furrow::render {

namespace {
constexpr int kFirst = 32;
constexpr int kCount = 95;
}  // namespace

bool Font::load(const std::string& ttf_path, float pixel_height, std::string& error) {
  std::ifstream in(ttf_path, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  if (ttf.empty()) {
    error = "cannot read the font " + ttf_path;
    return false;
  }
  std::vector<unsigned char> atlas(kAtlas * kAtlas);
  std::vector<stbtt_bakedchar> baked(kCount);
  // The baker leaves the first row and column empty; one texel of it becomes the solid one.
  if (stbtt_BakeFontBitmap(ttf.data(), 0, pixel_height, atlas.data(), kAtlas, kAtlas, kFirst,
                           kCount, baked.data()) <= 0) {
    error = "cannot bake the font " + ttf_path;
    return false;
  }
  atlas[0] = 255;
  glyphs_.clear();
  for (const stbtt_bakedchar& b : baked)
    glyphs_.push_back({b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance});
  pixel_height_ = pixel_height;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

std::vector<GlyphQuad> Font::layout(std::string_view text, float x, float y) const {
  std::vector<GlyphQuad> quads;
  const float inv = 1.0f / kAtlas;
  for (char ch : text) {
    int c = static_cast<unsigned char>(ch);
    if (c < kFirst || c >= kFirst + kCount) c = '?';
    const Baked& g = glyphs_[c - kFirst];
    const float x0 = x + g.xoff, y0 = y + g.yoff;
    quads.push_back({x0, y0, x0 + (g.x1 - g.x0), y0 + (g.y1 - g.y0), g.x0 * inv, g.y0 * inv,
                     g.x1 * inv, g.y1 * inv});
    x += g.xadvance;
  }
  return quads;
}

float Font::width(std::string_view text) const {
  float w = 0;
  for (char ch : text) {
    int c = static_cast<unsigned char>(ch);
    if (c < kFirst || c >= kFirst + kCount) c = '?';
    w += glyphs_[c - kFirst].xadvance;
  }
  return w;
}

}  // namespace furrow::render
