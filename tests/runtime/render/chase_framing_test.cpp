// The chase camera along every level's drive, as the autopilot drives it: every second of the
// drive, at 16:9 and at 20:9, the tractor fills at least 12% of the picture's width on every
// trolley level with every trolley, the trolley is on screen and does not hide the tractor,
// and on every level the eye is in no solid box and above the land. The level setup's camera
// values are read back unchanged. Each case prints its figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "level/gameplay.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/render/camera.h"
#include "runtime/render/chase_framing.h"
#include "runtime/render/draw_registry.h"
#include "runtime/scenario/autopilot_scenario.h"
#include "runtime/scenario/drive_scenario.h"
#include "runtime/scenario/runner.h"
#include "state/crop_kinds.h"

namespace furrow::render {
namespace {

constexpr float kMinTractorShare = 0.12f;
// At most this share of the tractor's model may be hidden behind its trolley.
constexpr float kMaxHidden = 0.25f;
// At least this share of the trolley's top is in the picture: its front, the tail may reach out
// of the picture's corner.
constexpr float kMinTrolleySeen = 0.25f;

struct Aspect {
  const char* name;
  float ratio;
};
constexpr Aspect kAspects[] = {{"16:9", 16.0f / 9.0f}, {"20:9", 20.0f / 9.0f}};

// The camera values the level setup writes for each trolley: distance, height, pitch.
struct Row {
  float distance, height, pitch;
};
constexpr Row kRows[] = {{27.74f, 9.8f, 30},
                         {32.2f, 10.4f, 25},
                         {29.3f, 9.3f, 24.24f},
                         {28.5f, 10.34f, 35.26f},
                         {28, 7.73f, 26.56f}};

bool carried_by(const GameObject& o, const GameObject* carrier) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == carrier) return true;
  return false;
}

/// Whether the segment from `a` to `b` passes through `box` (short of `b` itself).
bool crosses(Vec3 a, Vec3 b, const SolidBox& box) {
  const Quat back = box.turn.inverse();
  const Vec3 o = back.rotate(a - box.centre), d = back.rotate(b - a);
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float hs[3] = {box.half.x, box.half.y, box.half.z};
  float enter = 0, leave = 0.98f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ds[i]) < 1e-9f) {
      if (std::fabs(os[i]) > hs[i]) return false;
      continue;
    }
    float t0 = (-hs[i] - os[i]) / ds[i], t1 = (hs[i] - os[i]) / ds[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave;
}

bool inside(Vec3 p, const SolidBox& box) {
  const Vec3 l = box.turn.inverse().rotate(p - box.centre);
  return std::fabs(l.x) < box.half.x && std::fabs(l.y) < box.half.y && std::fabs(l.z) < box.half.z;
}

SolidBox body_box(const BoxCollider& box) {
  const Transform& t = box.game_object().transform();
  return {t.position() + t.rotation().rotate(box.center()), box.size() * 0.5f, t.rotation()};
}

struct Worst {
  float share = 1, hidden = 0;
  float seen = 1;
  int samples = 0;
};

struct Case {
  int level, trolley;
};

std::string name_of(const ::testing::TestParamInfo<Case>& info) {
  return "level" + std::to_string(info.param.level) + "_trolley" +
         std::to_string(info.param.trolley);
}

class ChaseFraming : public ::testing::TestWithParam<Case> {
 protected:
  ChaseFraming() {
    app::register_game(rt);
    rt.add_frame_step(runtime::Runtime::FrameStep::physics, [this] { world.step(hub.gather()); });
    scenario::register_autopilot(runner, driving);
  }

  /// The tractor's model, every vertex in the world, drawn as the frame has it now.
  std::vector<Vec3> tractor_model(const DrawRegistry& registry, const GameObject& tractor,
                                  const GameObject& hitch) const {
    std::vector<Vec3> out;
    for (const DrawItem& item : registry.items()) {
      const MeshRenderer& r = *item.renderer;
      const GameObject& o = r.game_object();
      if (!carried_by(o, &tractor) || carried_by(o, &hitch) || !r.casts_shadow()) continue;
      const Transform& t = o.transform();
      const Quat turn = t.rotation() * r.turn();
      const Vec3 s = r.scale();
      for (const looks::Vertex& v : looks::AssetRegistry::get().mesh(r.mesh()).vertices)
        out.push_back(t.position() +
                      turn.rotate({v.position.x * s.x, v.position.y * s.y, v.position.z * s.z}));
    }
    return out;
  }

  runtime::Runtime rt;
  std::ostringstream out, err;
  scenario::Runner runner{rt, out, err};
  // The physics stepped from the scenario's input, as a game session steps it.
  runtime::InputHub hub;
  runtime::PhysicsWorld world{rt};
  std::shared_ptr<scenario::ScenarioDriver> driving =
      scenario::register_driving(runner, hub, world);
};

TEST_P(ChaseFraming, FramesTheRigAlongTheDrive) {
  const Case c = GetParam();
  const CropKind* crop = crop_kind_of_level(c.level);
  auto registry = std::make_unique<DrawRegistry>(rt.graph());
  CameraRig rigs[2];
  Worst worst[2];
  int frame = 0, eye_faults = 0;
  std::string first_fault;
  gameplay* game = nullptr;
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&] {
    registry->refresh();
    game = static_cast<gameplay*>(rt.find_script("gameplay"));
    CameraView views[2];
    for (int a = 0; a < 2; ++a)
      views[a] = rigs[a].update(*registry, 1.0f / 60, 0, kAspects[a].ratio);
    if (!game || !driving->piloted() || ++frame % 60 != 0) return;
    const GameObject& tractor = game->eng->game_object();
    // The eye is in no solid box and above the ground.
    for (int a = 0; a < 2; ++a) {
      const Vec3 eye = views[a].eye;
      bool fault = eye.y < ground_height(*registry, eye.x, eye.z) + 0.3f;
      for (const BoxCollider* wall : registry->walls()) {
        if (carried_by(wall->game_object(), &tractor)) continue;
        const Transform& t = wall->game_object().transform();
        const SolidBox box{
            t.position() + t.rotation().rotate(wall->center() + Vec3{0, wall->size().y / 2, 0}),
            wall->size() * 0.5f, t.rotation()};
        if (inside(eye, box)) fault = true;
      }
      if (fault && eye_faults++ == 0)
        first_fault = "eye at " + std::to_string(eye.x) + " " + std::to_string(eye.y) + " " +
                      std::to_string(eye.z);
    }
    const GameObject* trolleys[] = {game->troli1, game->troli2, game->troli3, game->troli4,
                                    game->troli5};
    const GameObject* trolley = crop ? nullptr : trolleys[c.trolley - 1];
    if (!trolley) return;
    const SolidBox towed = body_box(*trolley->get_component<BoxCollider>());
    const std::vector<Vec3> model = tractor_model(*registry, tractor, *game->main_troli);
    for (int a = 0; a < 2; ++a) {
      const CameraView& v = views[a];
      float lo = 1, hi = -1;
      int hidden = 0;
      for (const Vec3& p : model) {
        const PicturePoint s = to_picture(v, kAspects[a].ratio, p);
        if (s.depth > 0) {
          lo = std::min(lo, std::clamp(s.x, -1.0f, 1.0f));
          hi = std::max(hi, std::clamp(s.x, -1.0f, 1.0f));
        }
        if (crosses(v.eye, p, towed)) ++hidden;
      }
      // How much of the trolley's top is in the picture, over a grid of its points.
      int seen = 0, points = 0;
      for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 10; ++j, ++points) {
          const Vec3 p =
              towed.centre + towed.turn.rotate({towed.half.x * (i / 2.0f - 1), towed.half.y,
                                                towed.half.z * (j / 5.0f - 1)});
          const PicturePoint s = to_picture(v, kAspects[a].ratio, p);
          seen += s.depth > 0 && std::fabs(s.x) <= 1 && std::fabs(s.y) <= 1;
        }
      Worst& w = worst[a];

      w.share = std::min(w.share, std::max(0.0f, (hi - lo) / 2));
      w.hidden =
          std::max(w.hidden, static_cast<float>(hidden) / std::max<std::size_t>(model.size(), 1));
      w.seen = std::min(w.seen, static_cast<float>(seen) / points);
      ++w.samples;
    }
  });

  std::string text =
      "start gameplay\nset mainmanu.levelno " + std::to_string(c.level) +
      "\nset mainmanu.tralinum " + std::to_string(c.trolley) +
      "\nset pref levels 20\nset gameplay.craw_count 0\nset character.character_enter_count 0\n"
      "frames 1\nwalk -3 0\n"
      "until character.character_enter_count == 1 within 10\nframes 1\n"
      "tap character.entr_exit_btn\ntap gameplay.start_engine\nautopilot\n";
  if (crop) text += "until gameplay.crawbutton active within 60\ntap gameplay.craw_button\n";
  text += "until gameplay.complete_pnl active within 900\n";
  ASSERT_EQ(runner.run_text("framing.scn", text), 0) << err.str();
  ASSERT_NE(game, nullptr);

  EXPECT_EQ(eye_faults, 0) << first_fault;
  if (crop) return;
  // The level setup's values stand as it wrote them; the view is made of them, not over them.
  const Row& row = kRows[c.trolley - 1];
  EXPECT_FLOAT_EQ(game->chase_cam->distance(), row.distance);
  EXPECT_FLOAT_EQ(game->chase_cam->height(), row.height);
  EXPECT_FLOAT_EQ(game->chase_cam->pitch(), row.pitch);
  EXPECT_FLOAT_EQ(game->Rc->distance(), row.distance);
  EXPECT_FLOAT_EQ(game->Rc->height(), row.height);
  for (int a = 0; a < 2; ++a) {
    const Worst& w = worst[a];
    std::printf(
        "framing level %d trolley %d %s: %d s, tractor at least %.1f%% wide, at most "
        "%.0f%% of it hidden, at least %.0f%% of the trolley seen\n",
        c.level, c.trolley, kAspects[a].name, w.samples, w.share * 100, w.hidden * 100,
        w.seen * 100);
    EXPECT_GT(w.samples, 20) << kAspects[a].name;
    EXPECT_GE(w.share, kMinTractorShare) << kAspects[a].name;
    EXPECT_LE(w.hidden, kMaxHidden) << kAspects[a].name;
    EXPECT_GE(w.seen, kMinTrolleySeen) << kAspects[a].name;
  }
}

std::vector<Case> all_cases() {
  std::vector<Case> out;
  for (int level = 1; level <= 20; ++level) {
    const bool field = crop_kind_of_level(level) != nullptr;
    for (int t = 1; t <= (field ? 1 : 5); ++t) out.push_back({level, t});
  }
  return out;
}

// Backing up, the eye comes round to the front of the tractor, on the same side, so that the
// player sees where the trolley goes; driving ahead again, it goes back behind. A look around
// turns the view and eases back after a while.
TEST_F(ChaseFraming, SwingsRoundWhenReversingAndEasesBackFromALook) {
  auto registry = std::make_unique<DrawRegistry>(rt.graph());
  CameraRig rig;
  // Where the eye stands round the tractor, each second: degrees from straight behind, positive
  // to its right.
  std::vector<float> bearing;
  int frame = 0;
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&] {
    registry->refresh();
    const CameraView v = rig.update(*registry, 1.0f / 60, 0, 16.0f / 9.0f);
    const auto* game = static_cast<gameplay*>(rt.find_script("gameplay"));
    if (!game || ++frame % 60 != 0) return;
    const Transform& t = game->eng->game_object().transform();
    const Vec3 ahead = t.rotation().rotate({0, 0, 1});
    bearing.push_back(
        std::remainder(heading_of(ahead * -1) - heading_of(v.eye - t.position()), 360.0f));
    // One look round to the right, after three seconds ahead.
    if (frame == 60 * 3) rig.look(120, 0);
  });
  ASSERT_EQ(runner.run_text("reverse.scn",
                            "start gameplay\nset mainmanu.levelno 20\nset mainmanu.tralinum 5\n"
                            "set character.character_enter_count 0\nframes 1\nwalk -3 0\n"
                            "until character.character_enter_count == 1 within 10\nframes 1\n"
                            "tap character.entr_exit_btn\ntap gameplay.start_engine\n"
                            "drive throttle 0.5 steer 0\nwait 10\n"
                            "drive throttle -0.6 steer 0\nwait 12\n"
                            "drive throttle 0.5 steer 0\nwait 10\n"),
            0)
      << err.str();
  ASSERT_GE(bearing.size(), 30u);
  // Behind on the left, then swung to the right by the look...
  EXPECT_LT(bearing[2], -20);
  EXPECT_GT(bearing[3], 20);
  // ... and back once the look has eased off.
  EXPECT_NEAR(bearing[9], bearing[2], 5);
  // Reversing: round to the front, still on the left.
  EXPECT_LT(bearing[22], -100);
  // Ahead again: behind once more.
  EXPECT_NEAR(bearing.back(), bearing[2], 5);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaseFraming, ::testing::ValuesIn(all_cases()), name_of);

}  // namespace
}  // namespace furrow::render

namespace furrow::render {
namespace {

/// A tractor heading along +z with a trolley on its hitch, the chase camera on them at trolley
/// 5's values, and a hay stack as high as `stack_height` at `stack` (none at 0 height).
struct Yard {
  runtime::Runtime rt;
  std::unique_ptr<DrawRegistry> registry;

  explicit Yard(Vec3 stack, float stack_height) {
    rt.register_scene({1, "yard", [stack, stack_height] {
                         GameObject& tractor = create_object("tractor");
                         auto& body = tractor.add_component<BoxCollider>();
                         body.set_size({3, 3, 5});
                         body.set_center({0, 2.1f, 0});
                         GameObject& trolley = tractor.create_child("trolley");
                         trolley.transform().set_local_position({0, 0, -8});
                         auto& box = trolley.add_component<BoxCollider>();
                         box.set_size({3, 2, 7});
                         box.set_center({0, 1.6f, 0});
                         GameObject& cam = create_object("camera");
                         auto& vc = cam.add_component<VehicleCamera>();
                         vc.set_distance(28);
                         vc.set_height(7.73f);
                         vc.set_pitch(26.56f);
                         auto& chase = cam.add_component<Camera>();
                         chase.target = &tractor;
                         chase.chase = &vc;
                         chase.towed = {&box};
                         if (stack_height > 0) {
                           GameObject& hay = create_object("hay");
                           hay.transform().set_local_position(stack);
                           hay.add_component<BoxCollider>().set_size({4, stack_height, 4});
                         }
                       }});
    rt.load_scene_now(1);
    registry = std::make_unique<DrawRegistry>(rt.graph());
    registry->refresh();
  }
  CameraView view() {
    CameraRig rig;
    return rig.update(*registry, 1.0f / 60, 0, 16.0f / 9.0f);
  }
};

// A hay stack under the line of sight: the eye rises over it, at about the same distance, rather
// than closing in on the trolley; one too high to see over still pulls the eye in front of it.
TEST(ChaseOverObstacles, RisesOverAHayStackAndClosesInOnlyBehindATallOne) {
  const CameraView open = Yard({}, 0).view();
  // Two thirds of the way from the rig to the eye, on the ground.
  Vec3 under = open.target + (open.eye - open.target) * 0.66f;
  under.y = 0;
  const float line_height = open.target.y + (open.eye.y - open.target.y) * 0.66f;
  const CameraView over = Yard(under, line_height + 0.5f).view();
  EXPECT_GT(over.eye.y, open.eye.y);
  EXPECT_NEAR((over.eye - over.target).length(), (open.eye - open.target).length(), 1.0f);
  const CameraView pulled = Yard(under, 40).view();
  EXPECT_LT((pulled.eye - pulled.target).length(), (open.eye - open.target).length() * 0.8f);
}

}  // namespace
}  // namespace furrow::render
