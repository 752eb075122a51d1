#pragma once
// Shader programs and a growing vertex buffer: the two pieces every drawing pass here shares.

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace furrow::render {

/// Whether the current context's GL driver draws with the processor (llvmpipe, softpipe,
/// SwiftShader): there every sample costs as much as a pixel, and the rasteriser's threads wait
/// for what the calling thread hands them.
bool software_renderer();

/// Compiles and links a vertex and fragment shader; 0 with the log in `error` on failure.
GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error);

/// One vertex array and buffer, refilled every frame with what the pass draws (patches, boxes
/// and UI quads are all few enough to rebuild on the CPU each frame).
class DynamicMesh {
 public:
  /// `attribute_sizes`: floats per attribute, in location order.
  explicit DynamicMesh(std::vector<int> attribute_sizes);
  ~DynamicMesh();
  DynamicMesh(const DynamicMesh&) = delete;
  DynamicMesh& operator=(const DynamicMesh&) = delete;

  /// Uploads `floats` and draws them as triangles.
  void draw(const std::vector<float>& floats);

 private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  int stride_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace furrow::render
