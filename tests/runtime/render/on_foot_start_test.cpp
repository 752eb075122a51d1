// A level starts with the driver on foot, told to walk to the tractor: the first view shows the
// tractor whole, beside the driver rather than behind him, and keeps it so until he walks, and
// the hint card over the top of the picture covers none of it, on a 16:9 window, a 20:9 phone and a
// 4:3 screen, on a trolley level and on a field level. Driving, the card has room under what shows
// at the top (the pointer's ring at its largest) and clear of every control, the speedometer and
// the minimap. The box the driver carries shows from behind him. The frame the stick walks him in
// stays the first view's across a pause and a turn of the phone. Each case prints its figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "level/anim.h"
#include "level/character.h"
#include "level/gameplay.h"
#include "level/hints.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/render/camera.h"
#include "runtime/render/chase_framing.h"
#include "runtime/render/draw_registry.h"
#include "runtime/ui/ui_layout.h"
#include "scenes/scenes.h"
#include "scenes/ui/layouts.h"
#include "state/statics.h"

namespace furrow::render {
namespace {

/// Where a world point lands on a `w` by `h` screen, in pixels from the top left.
ui::Rect screen_box(const CameraView& view, int w, int h, const std::vector<Vec3>& points,
                    bool& all_in) {
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  float lo_x = 1e9f, lo_y = 1e9f, hi_x = -1e9f, hi_y = -1e9f;
  all_in = true;
  for (const Vec3& p : points) {
    const PicturePoint s = to_picture(view, aspect, p);
    if (s.depth <= 0 || s.x < -1 || s.x > 1 || s.y < -1 || s.y > 1) all_in = false;
    const float x = (s.x + 1) / 2 * static_cast<float>(w),
                y = (1 - s.y) / 2 * static_cast<float>(h);
    lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
    lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
  }
  return {lo_x, lo_y, hi_x - lo_x, hi_y - lo_y};
}

/// The 16:9 window, the 20:9 phone and the 4:3 screen.
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

/// The level scene of `level`, its first frame played.
std::unique_ptr<runtime::Runtime> level_scene(int level) {
  mainmanu_statics::levelno = level;
  auto rt = std::make_unique<runtime::Runtime>();
  rt->register_scene({3, "gameplay", &scenes::build_gameplay});
  EXPECT_TRUE(rt->load_scene_now("gameplay"));
  rt->step_frame();
  return rt;
}

TEST(OnFootStart, TheFirstViewShowsTheTractorBesideTheDriverAndClearOfTheHint) {
  for (const int level : {1, 2}) {
    const auto scene = level_scene(level);
    runtime::Runtime& rt = *scene;
    auto& game = *static_cast<gameplay*>(rt.find_script("gameplay"));
    auto& told = *static_cast<hints*>(rt.find_script("hints"));
    const GameObject* foot_canvas =
        static_cast<character*>(rt.find_script("character"))->characterr->find_child("foot_canvas");
    ASSERT_NE(foot_canvas, nullptr);
    told.panel->set_active(true);
    const GameObject& tractor = game.eng->game_object();
    const auto* body = tractor.get_component<BoxCollider>();
    ASSERT_NE(body, nullptr);
    const Transform& t = tractor.transform();
    const std::vector<Vec3> tractor_corners = corners(
        {t.position() + t.rotation().rotate(body->center()), body->size() * 0.5f, t.rotation()});
    DrawRegistry registry(rt.graph());
    registry.refresh();
    for (auto [w, h] : kScreens) {
      // A second of frames as the window plays them, each handing the view's walking frame
      // back: the turn towards the tractor holds after the first frame, and so do the keys.
      CameraRig rig;
      CameraView view;
      float walk_frame = 0;
      for (int frame = 0; frame < 60; ++frame) {
        view = rig.update(registry, 1.0f / 60, walk_frame,
                          static_cast<float>(w) / static_cast<float>(h));
        walk_frame = view.walk_frame;
      }
      ASSERT_TRUE(view.on_foot) << "level " << level;
      EXPECT_NEAR(walk_frame, heading_of(view.target - view.eye), 1.0f)
          << "the keys walk the way the view looks, level " << level;
      bool whole = false, driver_in = false;
      const ui::Rect seen = screen_box(view, w, h, tractor_corners, whole);
      // The driver as a post his height and shoulders' width, where the view follows him.
      std::vector<Vec3> post;
      for (const float up : {0.0f, 1.8f})
        for (const float side : {-0.35f, 0.35f})
          for (const float deep : {-0.35f, 0.35f})
            post.push_back(view.target + Vec3{side, up - view.target.y, deep});
      const ui::Rect driver = screen_box(view, w, h, post, driver_in);
      ui::Screen screen;
      screen.width = w;
      screen.height = h;
      // The card shown on foot, wherever it is.
      ui::Rect card{};
      int cards = 0;
      for (const ui::UiNode& n : ui::layout_ui({game.simple_canvus, foot_canvas}, screen))
        if (n.object && n.text == "Walk to the tractor") card = n.rect, ++cards;
      EXPECT_EQ(cards, 1) << "level " << level << " at " << w << "x" << h;
      std::printf(
          "level %d %dx%d: tractor at %.0f,%.0f %.0fx%.0f, driver %.0f..%.0f, card %.0f,%.0f "
          "%.0fx%.0f\n",
          level, w, h, seen.x, seen.y, seen.w, seen.h, driver.x, driver.x + driver.w, card.x,
          card.y, card.w, card.h);
      EXPECT_TRUE(whole) << "level " << level << " at " << w << "x" << h;
      const float tractor_middle = seen.x + seen.w / 2;
      EXPECT_FALSE(driver.contains(tractor_middle, driver.y + 1))
          << "the driver hides the tractor, level " << level << " at " << w << "x" << h;
      ASSERT_GT(card.w, 0);
      EXPECT_FALSE(card.overlaps(seen))
          << "the hint covers the tractor, level " << level << " at " << w << "x" << h;
    }
  }
}

// Turned upright mid-level and back: the driver's own pause panel comes up, the picture goes
// upright and sideways again, a stalled page hands the rig one long frame, and the panel goes.
// Through it all the view and the frame the stick walks in stay the first view's, which shows the
// cab's door ahead of the driver and a little to his right (the stick pushed that way on screen
// walks him there), however far he has walked since.
TEST(OnFootStart, TheWalkingFrameHoldsAcrossAPauseAndATurnOfThePhone) {
  const auto scene = level_scene(1);
  runtime::Runtime& rt = *scene;
  auto& driver = *static_cast<character*>(rt.find_script("character"));
  const GameObject* door = rt.find_with_tag("entring");
  ASSERT_NE(door, nullptr);
  DrawRegistry registry(rt.graph());
  CameraRig rig;
  float walk_frame = 0;
  // Frames as the window plays them, each handing the view's walking frame back.
  const auto play = [&](int frames, float dt, float aspect) {
    CameraView view;
    for (int frame = 0; frame < frames; ++frame) {
      rt.step_frame();
      registry.refresh();
      view = rig.update(registry, dt, walk_frame, aspect);
      walk_frame = view.walk_frame;
    }
    return view;
  };
  constexpr float kSideways = 20.0f / 9, kUpright = 9.0f / 20;
  const CameraView first = play(30, 1.0f / 60, kSideways);
  ASSERT_TRUE(first.on_foot);
  const float looks = heading_of(first.target - first.eye);
  const float to_door = std::remainder(
      heading_of(door->transform().position() - driver.characterr->transform().position()) -
          walk_frame,
      360.0f);
  std::printf("the stick walks along %.1f degrees, the door %.1f degrees right of its up\n",
              walk_frame, to_door);
  EXPECT_GT(to_door, 5.0f);
  EXPECT_LT(to_door, 35.0f);
  // A few steps towards the door first, so that the view's turn made again from where he stands
  // now would look another way.
  Transform& walker = driver.characterr->transform();
  const float h = (walk_frame + to_door) * kPi / 180;
  walker.set_position(walker.position() + Vec3{std::sin(h), 0, std::cos(h)} * 2.0f);
  play(30, 1.0f / 60, kSideways);

  struct Moment {
    const char* what;
    bool paused;
    int frames;
    float dt, aspect;
  };
  const Moment moments[] = {{"paused", true, 30, 1.0f / 60, kSideways},
                            {"turned upright", true, 30, 1.0f / 60, kUpright},
                            {"a stalled page", true, 1, 2.0f, kUpright},
                            {"turned back", true, 30, 1.0f / 60, kSideways},
                            {"resumed", false, 30, 1.0f / 60, kSideways}};
  driver.pause_btn();
  for (const Moment& m : moments) {
    if (!m.paused) driver.resume();
    const CameraView view = play(m.frames, m.dt, m.aspect);
    EXPECT_TRUE(view.on_foot) << m.what;
    EXPECT_NEAR(walk_frame, first.walk_frame, 0.01f) << m.what;
    EXPECT_NEAR(heading_of(view.target - view.eye), looks, 0.5f) << m.what;
  }
  driver.resume();
}

bool within(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

ui::Rect widened(ui::Rect r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

TEST(OnFootStart, TheDrivingHintCardHasRoomClearOfTheHud) {
  // The first hint once the engine runs: on a trolley level it names the pointer, which rings.
  for (const auto& [level, words] :
       {std::pair{1, "Follow the arrow to the finish"}, {2, "Drive into the striped zone"}}) {
    character::character_enter_count = 1;
    const auto scene = level_scene(level);
    runtime::Runtime& rt = *scene;
    auto& game = *static_cast<gameplay*>(rt.find_script("gameplay"));
    auto& told = *static_cast<hints*>(rt.find_script("hints"));
    static_cast<character*>(rt.find_script("character"))->entr_exit_btn();
    rt.step_frame();
    game.start_engine();
    rt.step_frame();
    ASSERT_EQ(told.line->text(), words);
    const Camera* map = nullptr;
    rt.for_each_object([&](GameObject& o) {
      if (const auto* c = o.get_component<Camera>(); c && c->rig == Camera::Rig::minimap) map = c;
    });
    ASSERT_NE(map, nullptr);
    for (auto [w, h] : kScreens) {
      ui::Screen screen;
      screen.width = w;
      screen.height = h;
      const float scale = screen.scale();
      const std::vector<ui::UiNode> nodes = ui::layout_ui({game.simple_canvus}, screen);
      const ui::UiNode* card = nullptr;
      for (const ui::UiNode& n : nodes)
        if (n.object == told.panel) card = &n;
      ASSERT_NE(card, nullptr);
      // Room all round: a gap the eye sees.
      const ui::Rect room = widened(card->rect, 6 * scale);
      std::printf("level %d %dx%d: card %.0f,%.0f %.0fx%.0f\n", level, w, h, card->rect.x,
                  card->rect.y, card->rect.w, card->rect.h);
      for (const ui::UiNode& n : nodes) {
        if (within(n.object, told.panel) || (n.sprite.empty() && n.text.empty())) continue;
        ui::Rect r = n.rect;
        if (n.object->name() == "hint_pulse")
          r = widened(r, (r.w / 2) * (scenes::kHintRingMostBeat * scale / n.scale - 1));
        EXPECT_FALSE(room.overlaps(r))
            << n.object->name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h
            << ", level " << level << " at " << w << "x" << h;
      }
      const float mw = map->viewport_width * scale, mh = map->viewport_height * scale;
      const ui::Rect minimap{static_cast<float>(w) - map->viewport_x * scale - mw,
                             map->viewport_y * scale, mw, mh};
      EXPECT_FALSE(room.overlaps(minimap)) << "level " << level << " at " << w << "x" << h;
    }
  }
  character::character_enter_count = 0;
}

/// The world points of the model `o` draws.
std::vector<Vec3> model_points(const GameObject& o) {
  std::vector<Vec3> out;
  const auto* r = o.get_component<MeshRenderer>();
  const Transform& t = o.transform();
  for (const looks::Vertex& v : looks::AssetRegistry::get().mesh(r->mesh()).vertices)
    out.push_back(t.position() + t.rotation().rotate(v.position));
  return out;
}

float area(const ui::Rect& r) {
  return r.w * r.h;
}

float shared_area(const ui::Rect& a, const ui::Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// Walking away from the camera with the box, the driver's back would hide a box held before him:
// it rides on his shoulder, most of it clear of his outline, and big enough to tell.
TEST(OnFootStart, TheCarriedBoxShowsBesideTheDriverFromBehind) {
  const auto scene = level_scene(1);
  runtime::Runtime& rt = *scene;
  auto& carrying = *static_cast<anim*>(rt.find_script("anim"));
  carrying.moveeee();
  ASSERT_TRUE(carrying.box->active_self());
  const GameObject& walker = *static_cast<character*>(rt.find_script("character"))->characterr;
  DrawRegistry registry(rt.graph());
  registry.refresh();
  const float heading = heading_of(walker.transform().rotation().rotate({0, 0, 1}));
  for (auto [w, h] : kScreens) {
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    CameraRig rig;
    // The first view looks aside at the tractor; the next follows straight behind the driver.
    rig.update(registry, 1.0f / 60, heading, aspect);
    const CameraView view = rig.update(registry, 1.0f / 60, heading, aspect);
    ASSERT_TRUE(view.on_foot);
    bool in = false;
    const ui::Rect box = screen_box(view, w, h, model_points(*carrying.box), in);
    EXPECT_TRUE(in) << w << "x" << h;
    const ui::Rect driver = screen_box(view, w, h, model_points(*walker.find_child("body")), in);
    const float clear = 1 - shared_area(box, driver) / area(box);
    std::printf("%dx%d: box %.0fx%.0f px, %.0f%% clear of the driver\n", w, h, box.w, box.h,
                clear * 100);
    EXPECT_GT(clear, 0.5f) << w << "x" << h;
    EXPECT_GT(box.h, 0.04f * static_cast<float>(h)) << w << "x" << h;
  }
}

}  // namespace
}  // namespace furrow::render
