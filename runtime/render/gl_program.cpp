/*
 * Turns shader sources into linked GL programs, tells whether the driver renders on the processor,
 * and streams vertices to triangle draws. A program is built in stages, each of which ends the
 * build on failure with 0 and its log in the caller's string. The mesh fixes its attribute layout
 * once, at construction, and later draws only refill its buffer. All of it works on the current GL
 * context.
 */
#include "runtime/render/gl_program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// A page's WebGL names itself "WebKit WebGL"; the driver beneath is told by an extension.
EM_JS(int, webgl_draws_in_software, (), {
  const info = GLctx.getExtension("WEBGL_debug_renderer_info");
  const name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
  return / SwiftShader | llvmpipe | softpipe | Software Rasterizer /.test(name) ? 1 : 0;
});
#endif

namespace furrow::render {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed so that an empty log still reads as an empty string; a longer one is cut to 1023
    // characters.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool software_renderer() {
#ifdef __EMSCRIPTEN__
  return webgl_draws_in_software() != 0;
#else
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // With no name to go by, the driver counts as hardware.
  if (!name) return false;
  const std::string renderer = name;
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
#endif
}

GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program, so
  // both outcomes below need no shader cleanup.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

DynamicMesh::DynamicMesh(std::vector<int> attribute_sizes) {
  // Counted in floats, not bytes: sizes {3, 2} give 5, so vertices lie 20 bytes apart and the
  // second attribute starts at byte 12.
  for (int size : attribute_sizes) stride_ += size;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  int offset = 0;
  for (std::size_t i = 0; i < attribute_sizes.size(); ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(i));
    glVertexAttribPointer(static_cast<GLuint>(i), attribute_sizes[i], GL_FLOAT, GL_FALSE,
                          stride_ * static_cast<GLsizei>(sizeof(float)),
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += attribute_sizes[i];
  }
  glBindVertexArray(0);
}

DynamicMesh::~DynamicMesh() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void DynamicMesh::draw(const std::vector<float>& floats) {
  if (floats.empty()) return;
  glBindVertexArray(vao_);
  // The vertex array does not restore this binding, and the uploads below go to whatever is bound
  // here.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = floats.size() * sizeof(float);
  if (bytes > capacity_) {
    // Twice the need, so slow growth seldom reallocates: 2400 bytes reserve 4800, and a later 4000
    // fit. The buffer keeps its name, so the attribute pointers stay valid.
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), floats.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floats.size() / stride_));
  glBindVertexArray(0);
}

}  // namespace furrow::render
