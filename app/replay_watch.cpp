#include "app/replay_watch.h"

#include <optional>
#include <sstream>

#include "app/data_dir.h"
#include "app/extensions.h"
#include "app/game.h"
#include "runtime/scenario/runner.h"
#include "runtime/scenario/ui_scenario.h"
#include "state/statics.h"

namespace furrow::app {

namespace {

/// The statics every game session shares: the watched run starts them as a fresh start does,
/// and the player's game gets its own back.
struct SharedStatics {
  std::int32_t values[7];
  static std::int32_t* const* fields() {
    static std::int32_t* const kFields[7] = {&mainmanu_statics::sound_count,
                                             &mainmanu_statics::levelno,
                                             &mainmanu_statics::tralinum,
                                             &gameplay_statics::sound_countgameplay,
                                             &gameplay_statics::craw_count,
                                             &character_statics::ad_count,
                                             &character_statics::character_enter_count};
    return kFields;
  }
  SharedStatics() {
    for (int i = 0; i < 7; ++i) {
      values[i] = *fields()[i];
      *fields()[i] = 0;
    }
  }
  ~SharedStatics() {
    for (int i = 0; i < 7; ++i) *fields()[i] = values[i];
  }
  SharedStatics(const SharedStatics&) = delete;
  SharedStatics& operator=(const SharedStatics&) = delete;
};

}  // namespace

std::optional<WatchEnd> watch_replay(const scenario::Replay& replay, long from_frame,
                                     const WatchSinks& sinks, std::string& why) {
  // Made before the session and gone after it, so that its store closes first.
  std::optional<TempDataDir> scratch = TempDataDir::create(why);
  if (!scratch) return std::nullopt;
  const SharedStatics kept;
  runtime::SessionConfig config;
  config.runtime.data_dir = scratch->path();
  runtime::GameSession game(std::move(config));
  runtime::Runtime& rt = game.runtime();
  register_game(rt);
  game.ui().set_screen({replay.screen_width, replay.screen_height, {}});
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&] {
    if (rt.frame_count() >= from_frame && sinks.frame && !sinks.frame(game)) rt.request_quit();
  });
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&game] { game.ui().step_overlay(); });
  std::ostringstream out, err;
  scenario::Runner runner(rt, out, err);
  register_extensions(runner, game);
  // A watched run takes no pictures: what it shows goes to the screen.
  runner.add_extension(ui::ui_extension(game.ui(), nullptr));
  scenario::play_back(game, replay);
  const int status = runner.run_text("replay", replay.to_scenario());
  if (sinks.ending) sinks.ending();
  if (status == 2) {
    why = "the replay does not play here: " + err.str();
    return std::nullopt;
  }
  return WatchEnd{rt.frame_count(), game.physics().state_hash()};
}

}  // namespace furrow::app
