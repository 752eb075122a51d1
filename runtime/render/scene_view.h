#pragma once
// The world as the player sees it: a ground plane, every drawn object as a lit box at its world
// transform, and the field patches as flat coloured tiles, all from the chosen camera.

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

namespace furrow::runtime {
class Runtime;
}

namespace furrow::render {

class DynamicMesh;
struct CameraView;

class SceneView {
 public:
  SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;
  /// Needs the window's GL context current; false with the reason in `error`.
  bool init(std::string& error);
  ~SceneView();

  /// Draws the world from `view` (see camera.h).
  void draw(const runtime::Runtime& rt, const CameraView& view, int width, int height);

 private:
  GLuint program_ = 0;
  GLint mvp_ = -1;
  std::unique_ptr<DynamicMesh> mesh_;
  // Kept between frames so a frame of thousands of patches allocates nothing.
  std::vector<float> vertices_;
};

}  // namespace furrow::render
