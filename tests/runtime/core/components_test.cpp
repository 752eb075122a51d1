/*
 * Checks positions in the transform tree, button clicks, component search and the application
 * calls. Each test makes its own Runtime, which becomes the current one, so free functions such as
 * create_object() and application::open_url() act on it. The first three tests load a scene before
 * they touch objects, and what a builder makes is reached through captured pointers or
 * find_path().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/runtime.h"
#include "tests/runtime/core/recorder.h"

namespace furrow {
namespace {

using testing::Recorder;

TEST(Transform, WorldPositionFollowsParentsAndRotateAroundTurnsAboutThePoint) {
  runtime::Runtime rt;
  rt.register_scene({0, "one", [] {}});
  rt.load_scene_now(0);
  GameObject& root = create_object("root");
  root.transform().set_position({10, 0, 0});
  GameObject& child = root.create_child("child");
  child.transform().set_local_position({0, 0, 5});
  EXPECT_EQ(child.transform().position(), (Vec3{10, 0, 5}));

  child.transform().set_position({0, 4, 0});
  // A world position set on a child reads back relative to its parent, which stands at x 10: 0 -
  // 10 = -10.
  EXPECT_EQ(child.transform().local_position(), (Vec3{-10, 4, 0}));

  GameObject& cam = create_object("cam");
  cam.transform().set_position({1, 2, 0});
  // A quarter turn about the upright axis through the origin takes x 1 to z -1 and leaves the
  // height of 2.
  cam.transform().rotate_around({0, 0, 0}, {0, 1, 0}, 90);
  const Vec3 p = cam.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, -1, 1e-5);
}

TEST(Button, ClickNeedsPressThenReleaseOnAnInteractableButton) {
  runtime::Runtime rt;
  Recorder* target = nullptr;
  Button* button = nullptr;
  rt.register_scene({0, "one", [&] {
                       target = &create_object("target").add_component<Recorder>();
                       button = &create_object("button").add_component<Button>();
                       // The method is bound by its name in Recorder's op table, so the string has
                       // to match the entry there.
                       button->bind(Button::Event::click, *target, "poke");
                     }});
  rt.load_scene_now(0);
  EXPECT_TRUE(button->is_bound_to("Recorder", "poke", Button::Event::click));
  EXPECT_FALSE(button->is_bound_to("Recorder", "poke", Button::Event::press));

  button->release();
  EXPECT_EQ(target->pokes, 0) << "a release without a press is no click";
  button->press();
  button->release();
  EXPECT_EQ(target->pokes, 1);

  button->game_object().set_active(false);
  button->press();
  button->release();
  EXPECT_EQ(target->pokes, 1);
}

TEST(Components, FirstComponentInChildrenSkipsInactiveChildren) {
  runtime::Runtime rt;
  rt.register_scene({0, "one", [] {
                       GameObject& patch = create_object("patch");
                       GameObject& hidden = patch.create_child("hidden");
                       // The hidden child comes first and has a renderer too, so a search that
                       // ignored activity would return it.
                       hidden.set_active(false);
                       hidden.add_component<SpriteRenderer>();
                       patch.create_child("shown").add_component<SpriteRenderer>();
                     }});
  rt.load_scene_now(0);
  GameObject& patch = *rt.find_path("patch");
  EXPECT_EQ(&patch.get_component_in_children<SpriteRenderer>()->game_object(),
            rt.find_path("patch/shown"));
  EXPECT_EQ(patch.get_component<SpriteRenderer>(), nullptr);
}

TEST(Application, OpensOnlyWebAddressesAndReportsMemory) {
  runtime::RuntimeOptions options;
  options.system_memory_mb = 2047;
  runtime::Runtime rt(options);
  application::open_url("https://example.org/privacy");
  EXPECT_EQ(rt.opened_url(), "https://example.org/privacy");
  // A refused address leaves the last opened one in place and adds one error.
  application::open_url("--help; rm -rf /");
  EXPECT_EQ(rt.opened_url(), "https://example.org/privacy");
  EXPECT_EQ(rt.error_log().size(), 1u);
  EXPECT_EQ(application::system_memory_mb(), 2047);
}

}  // namespace
}  // namespace furrow
