#pragma once

namespace furrow::render {

/// Pixels along each edge of a picture that a notch, rounded corners or a system bar cover.
struct EdgeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace furrow::render
