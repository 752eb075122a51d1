// Arbitrary bytes as content/levels.txt. The reader either accepts the layout or reports each
// fault as levels.txt:LINE; an accepted layout is then loaded for real, as the game loads it
// from the content folder, and driven through for a second of physics steps. None of it may
// crash, hang or take the machine's memory (the fuzzer's -rss_limit_mb says how much).

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game.h"
#include "platform/reflect.h"
#include "runtime/physics/physics_world.h"
#include "scenes/gameplay/level_layout.h"
#include "state/statics.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

const furrow::fuzz::ScratchDir& content() {
  static const furrow::fuzz::ScratchDir dir;
  static const bool pointed = ::setenv("FURROW_CONTENT_DIR", dir.path().c_str(), 1) == 0;
  if (!pointed) std::abort();
  return dir;
}

void call(furrow::runtime::Runtime& rt, const char* script, const char* operation) {
  if (furrow::Script* s = rt.find_script(script))
    if (const furrow::OperationInfo* op = s->script_info().find_operation(operation)) op->call(*s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace furrow;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  const scenes::LayoutFile layout = scenes::parse_level_layouts(in, "levels.txt");
  for (const std::string& error : layout.errors)
    if (!error.starts_with("levels.txt:")) std::abort();
  if (!layout.ok()) return 0;

  const std::filesystem::path file = content().path() / "levels.txt";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  runtime::Runtime rt;
  app::register_game(rt);
  runtime::PhysicsWorld world(rt);
  runtime::PlayerInput input;
  input.throttle = 1;
  input.steer = 0.3f;
  rt.add_frame_step(runtime::Runtime::FrameStep::physics, [&] { world.step(input); });
  // Both kinds of level are reached: the input's length picks one.
  mainmanu_statics::levelno = 1 + static_cast<int>(size % 20);
  if (!rt.load_scene_now(0) || !rt.load_scene_now("gameplay")) std::abort();
  for (const std::string& line : rt.error_log())
    if (line.find("levels.txt") != std::string::npos) std::abort();  // it read what we read
  call(rt, "gameplay", "start_engine");
  for (int frame = 0; frame < 60; ++frame) rt.step_frame();
  return 0;
}
