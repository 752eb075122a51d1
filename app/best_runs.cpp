#include "app/best_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "app/replay_watch.h"
#include "level/ghost_switch.h"
#include "platform/level_plan.h"
#include "platform/vehicle_layout.h"
#include "runtime/scenario/ghost_motion.h"
#include "state/level_kinds.h"
#include "state/scene_names.h"
#include "state/statics.h"

namespace furrow::app {

namespace {

// A kept run is a few kilobytes a minute: past this a file is not one.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// The ghost shows only where its bodies' middles stand this far from the player's (a tractor
// and a trolley a few metres long each do not meet), at full strength this much further on:
// over the player's rig it would only blur it.
constexpr float kFadeFromM = 6;
constexpr float kFadeOverM = 5;
constexpr float kGhostOpacity = 0.45f;

Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

/// The rotation between `a` and `b`, `t` of the way, the short way round.
Quat nlerp(Quat a, Quat b, float t) {
  if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0) b = {-b.w, -b.x, -b.y, -b.z};
  Quat q{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
         a.z + (b.z - a.z) * t};
  const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return n > 0 ? Quat{q.w / n, q.x / n, q.y / n, q.z / n} : a;
}

/// The set-up lines that rebuild the game as it stands now, about to load a level: the
/// progress, the shared statics, the level's scene.
std::vector<std::string> setup_now(runtime::Runtime& rt) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : rt.prefs().entries())
    lines.push_back("set pref " + key + ' ' + std::to_string(value));
  const std::pair<const char*, std::int32_t> statics[] = {
      {"mainmanu.sound_count", mainmanu_statics::sound_count},
      {"mainmanu.levelno", mainmanu_statics::levelno},
      {"mainmanu.tralinum", mainmanu_statics::tralinum},
      {"gameplay.sound_countgameplay", gameplay_statics::sound_countgameplay},
      {"gameplay.craw_count", gameplay_statics::craw_count},
      {"character.ad_count", character_statics::ad_count},
      {"character.character_enter_count", character_statics::character_enter_count}};
  for (const auto& [name, value] : statics)
    lines.push_back(std::string("set ") + name + ' ' + std::to_string(value));
  // A level restarted from the pause panel loads while the game stands still.
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.9g", static_cast<double>(rt.time_scale()));
  lines.push_back(std::string("set timescale ") + scale);
  lines.push_back("start " + std::string(scene_names::gameplay));
  return lines;
}

}  // namespace

BestRuns::BestRuns(runtime::GameSession& game, std::filesystem::path data_dir,
                   scenario::ReplayRecorder& recorder)
    : game_(game), folder_(std::move(data_dir) / "best-runs"), recorder_(recorder) {
  game_.runtime().on_level_won(
      [this](int level, int trolley, double seconds) { level_won(level, trolley, seconds); });
}

BestRuns::~BestRuns() {
  game_.runtime().on_level_won({});
}

std::filesystem::path BestRuns::file_of(int level, int trolley) const {
  return folder_ /
         ("level" + std::to_string(level) + "-trolley" + std::to_string(trolley) + ".replay");
}

void BestRuns::frame() {
  runtime::Runtime& rt = game_.runtime();
  const std::int64_t now = rt.game_ns();
  // A scene loaded at the end of a frame starts at that frame's time; one built before the
  // first frame (a test's start) at the time then.
  if (loading_ || rt.active_scene_index() != scene_index_) {
    if (!loading_) {
      // Built before any frame: what it started from is not known.
      start_ns_ = last_ns_;
      mark_ = 0;
      level_setup_.clear();
    }
    loading_ = false;
    scene_index_ = rt.active_scene_index();
    start_level();
  }
  if (won_seconds_ > 0) keep_best();
  if (rt.pending_scene()) {
    shorten_kept();
    loading_ = true;
    level_ = 0;
    start_ns_ = now;
    mark_ = rt.frame_count();
    level_setup_ = setup_now(rt);
  } else if (level_ != 0) {
    sample();
  }
  last_ns_ = now;
}

void BestRuns::start_level() {
  runtime::Runtime& rt = game_.runtime();
  poses_.clear();
  ghost_.clear();
  ghost_wheels_.clear();
  kept_seconds_ = 0;
  won_.reset();
  const int level = mainmanu_statics::levelno;
  if (rt.active_scene_name() != scene_names::gameplay || level < 1 || level > state::kLevelCount)
    return;
  level_ = level;
  trolley_ = state::is_trolley_level(level) ? mainmanu_statics::tralinum : 0;
  next_pose_ns_ = start_ns_;
  sample();
  const std::filesystem::path file = file_of(level_, trolley_);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string why;
  std::optional<scenario::Replay> kept;
  if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
    why = "it is too large to be one";
  } else {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Any build draws a kept run's poses alike: the check still has to hold.
    kept = scenario::Replay::parse(text, scenario::Replay::build_of(text), why);
    if (kept && kept->run_seconds <= 0) {
      why = "it holds no level run";
      kept.reset();
    }
  }
  if (!kept) {
    rt.log_error("The best run kept in " + file.string() + " is ignored: " + why);
    return;
  }
  kept_seconds_ = kept->run_seconds;
  ghost_ = std::move(kept->poses);
  ghost_wheels_ = scenario::ghost_wheels(ghost_, kTractorSpec.wheelbase_m());
}

void BestRuns::sample() {
  const runtime::PhysicsWorld& physics = game_.physics();
  const std::int64_t now = game_.runtime().game_ns();
  while (next_pose_ns_ <= now) {
    next_pose_ns_ += scenario::kGhostStepNs;
    const GameObject* tractor = physics.tractor_object();
    if (!tractor) continue;
    scenario::GhostPose p;
    p.tractor_at = tractor->transform().position();
    p.tractor_turn = tractor->transform().rotation();
    if (const GameObject* trolley = physics.trolley_object()) {
      p.trolley = true;
      p.trolley_at = trolley->transform().position();
      p.trolley_turn = trolley->transform().rotation();
    }
    poses_.push_back(p);
  }
}

void BestRuns::level_won(int level, int trolley, double seconds) {
  if (level != level_ || trolley != trolley_ || !(seconds > 0)) return;
  // The run as it stood at the finish is the one to keep and to watch, whatever is pressed
  // after it; it is checked only when it is wanted.
  won_ = {recorder_.finish_from(mark_, level_setup_), recorder_.finish()};
  checked_ = false;
  // A kept run's time is read back to the millisecond (and as a float): the same time again is
  // no faster.
  if (kept_seconds_ > 0 && std::llround(seconds * 1000) >= std::llround(kept_seconds_ * 1000))
    return;
  // Kept once the frame's scripts are done.
  won_seconds_ = seconds;
}

void BestRuns::keep_best() {
  const double seconds = std::exchange(won_seconds_, 0.0);
  // Playing the level's own run to check it would stall the frame the level is won on, so
  // until it is checked the whole run, which plays as it was recorded, is kept; the next scene
  // load, behind its loading, checks it and keeps the shorter form where that plays alike.
  const bool checked = checked_;
  scenario::Replay run = checked ? last_run().first : won_->whole;
  run.run_seconds = seconds;
  run.poses = poses_;
  if (!keep(run)) return;
  // This play's ghost stays the one it started with; the next play races this run.
  kept_seconds_ = seconds;
  if (!checked) to_shorten_ = std::move(run);
}

void BestRuns::shorten_kept() {
  std::optional<scenario::Replay> whole = std::exchange(to_shorten_, std::nullopt);
  if (!whole || !won_) return;
  last_run();
  if (!own_plays_) return;
  scenario::Replay own = won_->own;
  own.run_seconds = whole->run_seconds;
  own.poses = std::move(whole->poses);
  keep(own);
}

bool BestRuns::keep(const scenario::Replay& run) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string why;
  if (ec || !scenario::write_file_atomically(file_of(level_, trolley_), run.to_text(), why)) {
    game_.runtime().log_error("Could not keep the best run of level " + std::to_string(level_) +
                              ": " + (ec ? ec.message() : why));
    return false;
  }
  return true;
}

std::pair<scenario::Replay, long> BestRuns::last_run() {
  if (!won_) return {recorder_.finish(), level_ ? mark_ : 0};
  // The level on its own, from the progress, statics and scene it started with, where it plays
  // there as it went; else the whole run, watched from the level's start.
  if (!checked_) {
    checked_ = true;
    std::string why;
    const scenario::Replay& own = won_->own;
    const auto end = level_setup_.empty() ? std::nullopt : watch_replay(own, 0, {}, why);
    own_plays_ = end && end->frames == own.end_frame && end->hash == own.end_hash;
    game_.runtime().log_debug(own_plays_
                                  ? std::string("The level's run plays on its own from its start")
                                  : "The level's run does not play on its own (" +
                                        (end ? std::string("it ends elsewhere") : why) +
                                        "); the whole run is kept");
  }
  if (own_plays_) return {won_->own, 0};
  return {won_->whole, mark_};
}

scenario::Replay BestRuns::run_so_far() {
  if (level_ != 0 && !level_setup_.empty()) {
    scenario::Replay own = recorder_.finish_from(mark_, level_setup_);
    std::string why;
    const auto end = watch_replay(own, 0, {}, why);
    if (end && end->frames == own.end_frame && end->hash == own.end_hash) return own;
  }
  return recorder_.finish();
}

std::vector<GhostBody> BestRuns::ghosts() const {
  runtime::Runtime& rt = game_.runtime();
  const GameObject* tractor = game_.physics().tractor_object();
  if (level_ == 0 || ghost_.size() < 2 || !tractor ||
      rt.prefs().get_int(ghost_switch::kHiddenKey) != 0)
    return {};
  const double at = static_cast<double>(rt.game_ns() - start_ns_) / scenario::kGhostStepNs;
  if (at < 0 || at >= static_cast<double>(ghost_.size() - 1)) return {};
  const std::size_t i = static_cast<std::size_t>(at);
  const float t = static_cast<float>(at - static_cast<double>(i));
  const scenario::GhostPose &a = ghost_[i], &b = ghost_[i + 1];
  const scenario::GhostWheels &wa = ghost_wheels_[i], &wb = ghost_wheels_[i + 1];
  const auto mix = [t](float x, float y) { return x + (y - x) * t; };
  const GameObject* trolley = game_.physics().trolley_object();
  const LevelPlan* plan = tractor->get_component<LevelPlan>();
  std::vector<GhostBody> out{
      {tractor, lerp(a.tractor_at, b.tractor_at, t), nlerp(a.tractor_turn, b.tractor_turn, t), 0,
       mix(wa.tractor_m, wb.tractor_m), mix(wa.steer_degrees, wb.steer_degrees),
       plan ? std::span(plan->carried) : std::span<const GameObject* const>{}}};
  if (trolley && a.trolley && b.trolley)
    out.push_back({trolley,
                   lerp(a.trolley_at, b.trolley_at, t),
                   nlerp(a.trolley_turn, b.trolley_turn, t),
                   0,
                   mix(wa.trolley_m, wb.trolley_m),
                   0,
                   {}});
  // The nearest any part of the ghost comes to any part of the player's rig.
  float apart = 1e9f;
  for (const GhostBody& g : out)
    for (const GameObject* own : {tractor, trolley})
      if (own) apart = std::min(apart, (g.at - own->transform().position()).length());
  const float opacity = kGhostOpacity * std::clamp((apart - kFadeFromM) / kFadeOverM, 0.0f, 1.0f);
  if (opacity <= 0) return {};
  for (GhostBody& g : out) g.opacity = opacity;
  return out;
}

}  // namespace furrow::app
