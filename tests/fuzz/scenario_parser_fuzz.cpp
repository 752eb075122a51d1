// Arbitrary bytes as a scenario file, read with every command and subject the game's runs
// know: the reader accepts the text or reports one syntax error as FILE:LINE, and never
// crashes, hangs, throws or runs a frame.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/extensions.h"
#include "app/game.h"
#include "runtime/scenario/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace furrow;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  runtime::GameSession game({});
  runtime::Runtime& rt = game.runtime();
  app::register_game(rt);
  std::ostringstream out, err;
  scenario::Runner runner(rt, out, err);
  app::register_extensions(runner, game);
  const int status = runner.check_text("fuzz.scn", text);
  if (status == 2 && !err.str().starts_with("fuzz.scn:")) std::abort();
  if ((status != 0 && status != 2) || rt.frame_count() != 0 || rt.active_scene_index() != -1)
    std::abort();
  return 0;
}
