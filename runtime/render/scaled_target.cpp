#include "runtime/render/scaled_target.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/render/gl_program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace furrow::render {

namespace {

// One triangle over the whole window, its picture stretched over it.
constexpr const char* kVertex = R"(#version 300 es
out vec2 uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() {
  colour = vec4(texture(picture, uv).rgb, 1.0);
}
)";

GLuint picture_texture(int w, int h) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

ScaledTarget::~ScaledTarget() {
  release();
  glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vao_);
}

void ScaledTarget::release() {
  glDeleteFramebuffers(1, &drawn_);
  glDeleteFramebuffers(1, &resolved_);
  glDeleteRenderbuffers(1, &samples_colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &picture_);
  drawn_ = resolved_ = samples_colour_ = depth_ = picture_ = 0;
  width_ = height_ = samples_ = 0;
}

FrameTarget ScaledTarget::begin(int width, int height, EdgeInsets cut, float scale, int samples,
                                int window_samples) {
  window_width_ = width;
  window_height_ = height;
  window_samples_ = window_samples;
#ifdef __EMSCRIPTEN__
  // For the page and its tests: the share of the screen's pixels the world is drawn at.
  if (scale != shown_scale_) EM_ASM({ Module.furrowWorldScale = $0; }, scale);
  shown_scale_ = scale;
#endif
  const int w = std::clamp(static_cast<int>(std::lround(width * scale)), 1, std::max(1, width));
  const int h = std::clamp(static_cast<int>(std::lround(height * scale)), 1, std::max(1, height));
  const bool stretched = w != width || h != height;
  offscreen_ = stretched || samples != window_samples;
  if (offscreen_ && (stretched || window_samples > 0) && !program_ && !failed_) {
    std::string error;
    program_ = build_program(kVertex, kFragment, error);
    failed_ = program_ == 0;
    glGenVertexArrays(1, &vao_);
  }
  // A driver that cannot build even this stretches by a blit, or, into a multisampled window,
  // which takes no blit, draws the world straight into the window.
  offscreen_ = offscreen_ && !(failed_ && window_samples > 0);
  if (!offscreen_) return {0, width, height, cut};

  if (w != width_ || h != height_ || samples != samples_) {
    release();
    picture_ = picture_texture(w, h);
    glGenFramebuffers(1, &drawn_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples > 0) {
      // Samples cannot be read as a texture: they are resolved into the picture first.
      glGenRenderbuffers(1, &samples_colour_);
      glBindRenderbuffer(GL_RENDERBUFFER, samples_colour_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                samples_colour_);
      glGenFramebuffers(1, &resolved_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = w;
    height_ = h;
    samples_ = samples;
  }
  const float sx = static_cast<float>(w) / std::max(1, width);
  const float sy = static_cast<float>(h) / std::max(1, height);
  return {drawn_, w, h, {cut.left * sx, cut.top * sy, cut.right * sx, cut.bottom * sy}};
}

void ScaledTarget::finish() {
  if (!offscreen_) return;
  glDisable(GL_SCISSOR_TEST);
  if (resolved_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // The samples are not read again once resolved: a tiling GPU need not write them out.
    const GLenum samples = GL_COLOR_ATTACHMENT0;
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, &samples);
  }
  // A picture of the window's own size goes over by a blit, the drivers' quickest copy; a
  // stretched one is drawn, which a software driver does in less time than a filtered blit (a
  // tenth of a phone-sized frame in SwiftShader), and so is one into a multisampled window,
  // which cannot be blitted into.
  const bool stretched = width_ != window_width_ || height_ != window_height_;
  if (window_samples_ == 0 && (!stretched || !program_)) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_ ? resolved_ : drawn_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width_, window_height_,
                      GL_COLOR_BUFFER_BIT, stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_width_, window_height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace furrow::render
