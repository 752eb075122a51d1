/*
 * Checks the order in which scripts get their hooks, by comparing the journal that Recorder writes
 * with an exact list. A load runs awake and enable for active objects, the next frame runs start
 * and then update, and destruction waits for the end of a frame. Recorder counts updates without
 * writing them, so they are missing from the lists. Several tests clear the journal after setup to
 * leave just the lines of the step under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/runtime.h"
#include "tests/runtime/core/recorder.h"

namespace furrow {
namespace {

using ::testing::ElementsAre;
using testing::journal;
using testing::Recorder;

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is shared by the whole process, so lines of an earlier test would otherwise leak
  // into this one.
  void SetUp() override { journal().clear(); }
  runtime::Runtime rt;
};

TEST_F(Lifecycle, SceneObjectsAwakeInHierarchyOrderThenStartBeforeFirstUpdate) {
  rt.register_scene({0, "one", [] {
                       GameObject& a = create_object("a");
                       a.add_component<Recorder>();
                       GameObject& child = a.create_child("a1");
                       child.add_component<Recorder>();
                       create_object("b").add_component<Recorder>();
                       // Hooks wait until the scene is built: nothing runs in the builder.
                       EXPECT_TRUE(journal().empty());
                     }});
  ASSERT_TRUE(rt.load_scene_now(0));
  // Parents come before children and a whole branch before the next root; an object is awake and
  // enabled before the next one awakes.
  EXPECT_THAT(journal(),
              ElementsAre("a awake", "a enable", "a1 awake", "a1 enable", "b awake", "b enable"));
  journal().clear();
  rt.step_frame();
  EXPECT_THAT(journal(), ElementsAre("a start", "a1 start", "b start"));
}

TEST_F(Lifecycle, ActivationCascadesThroughTheSubtreeAtOnce) {
  rt.register_scene({0, "one", [] {
                       GameObject& panel = create_object("panel");
                       panel.set_active(false);
                       panel.add_component<Recorder>();
                       GameObject& child = panel.create_child("child");
                       child.add_component<Recorder>();
                       // This child is off by its own flag, so showing the panel must leave it
                       // off, and its script writes nothing at all.
                       child.create_child("off").set_active(false);
                       child.find_child("off")->add_component<Recorder>();
                     }});
  rt.load_scene_now(0);
  EXPECT_TRUE(journal().empty()) << "an inactive subtree does not awake";
  GameObject* panel = rt.find_path("panel");
  ASSERT_NE(panel, nullptr);

  panel->set_active(true);
  EXPECT_THAT(journal(), ElementsAre("panel awake", "panel enable", "child awake", "child enable"));
  EXPECT_FALSE(rt.find_path("panel/child/off")->active_in_hierarchy());

  journal().clear();
  panel->set_active(false);
  EXPECT_THAT(journal(), ElementsAre("panel disable", "child disable"));

  journal().clear();
  panel->set_active(true);
  EXPECT_THAT(journal(), ElementsAre("panel enable", "child enable")) << "awake runs once";
}

TEST_F(Lifecycle, DisabledScriptAwakesButNeitherStartsNorUpdates) {
  Recorder* r = nullptr;
  rt.register_scene({0, "one", [&] {
                       r = &create_object("a").add_component<Recorder>();
                       // Disabled while the scene is still being built, so the enable hook, which
                       // waits for the end of the build, does not run on load.
                       r->set_enabled(false);
                     }});
  rt.load_scene_now(0);
  rt.step_frame();
  EXPECT_THAT(journal(), ElementsAre("a awake"));
  r->set_enabled(true);
  rt.step_frame();
  EXPECT_THAT(journal(), ElementsAre("a awake", "a enable", "a start"));
  // start and the first update fall in the same frame; the frame spent disabled added none.
  EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, UpdatesRunWhileTimeIsFrozenAndObjectsAddedDuringAFrameWaitForTheNext) {
  Recorder* r = nullptr;
  rt.register_scene({0, "one", [&] { r = &create_object("a").add_component<Recorder>(); }});
  rt.load_scene_now(0);
  // A time scale of 0 stops game time, not frames: two steps still give two updates.
  rt.set_time_scale(0);
  rt.step_frame();
  rt.step_frame();
  EXPECT_EQ(r->updates, 2);

  Recorder& late = create_object("late").add_component<Recorder>();
  EXPECT_EQ(late.updates, 0);
  rt.step_frame();  // starts now, updates from this frame on
  EXPECT_EQ(late.updates, 1);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  rt.register_scene({0, "one", [] { create_object("a").add_component<Recorder>(); }});
  rt.load_scene_now(0);
  rt.step_frame();
  journal().clear();
  GameObject* a = rt.find_path("a");
  // Only marks the object: lookups miss it at once, while its disable hook waits for the sweep in
  // step_frame().
  destroy(*a);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(rt.find_path("a"), nullptr) << "a doomed object is no longer found";
  rt.step_frame();
  EXPECT_THAT(journal(), ElementsAre("a disable"));
}

TEST_F(Lifecycle, DestroyingAnObjectDoomsItsWholeSubtreeAtOnce) {
  rt.register_scene({0, "one", [] {
                       GameObject& tractor = create_object("tractor");
                       tractor.add_component<BoxCollider>();
                       tractor.add_component<Recorder>();
                       GameObject& trolley = create_object("trolley");
                       trolley.add_component<Recorder>();
                       GameObject& hitch = trolley.create_child("hitch");
                       hitch.add_component<Recorder>();
                       GameObject& load = hitch.create_child("load");
                       // With this trigger and the tractor's collider the pair could touch, so the
                       // silence later comes from the load being doomed.
                       load.add_component<BoxCollider>().set_trigger(true);
                       load.add_component<Recorder>();
                     }});
  rt.load_scene_now(0);
  rt.step_frame();
  GameObject& load = *rt.find_path("trolley/hitch/load");
  journal().clear();

  destroy(*rt.find_path("trolley"));
  // A child added under a doomed parent is doomed from birth. It carries no Recorder, so it leaves
  // no line in the journal.
  GameObject& late = load.create_child("late");
  for (const GameObject* o : {load.parent(), &load, &late})
    EXPECT_TRUE(o->pending_destroy()) << o->name();
  EXPECT_EQ(rt.find_path("trolley/hitch/load"), nullptr);
  rt.report_trigger(*rt.find_path("tractor"), load, true);
  EXPECT_TRUE(journal().empty()) << "a doomed grandchild takes part in nothing";

  rt.step_frame();
  EXPECT_THAT(journal(), ElementsAre("trolley disable", "hitch disable", "load disable"));
  int left = 0;
  // Of the five objects, trolley, hitch, load and late are swept.
  rt.for_each_object([&](GameObject&) { ++left; });
  EXPECT_EQ(left, 1) << "only the tractor is left";
}

TEST_F(Lifecycle, TriggersReachBothObjectsOnlyWhenBothCanTouch) {
  rt.register_scene({0, "one", [] {
                       GameObject& tractor = create_object("tractor");
                       tractor.add_component<BoxCollider>();
                       tractor.add_component<Recorder>();
                       GameObject& patch = create_object("patch");
                       patch.add_component<BoxCollider>().set_trigger(true);
                       patch.add_component<Recorder>();
                       create_object("solid").add_component<BoxCollider>();
                     }});
  rt.load_scene_now(0);
  GameObject& tractor = *rt.find_path("tractor");
  GameObject& patch = *rt.find_path("patch");
  journal().clear();

  rt.report_trigger(tractor, patch, true);
  rt.report_trigger(tractor, patch, false);
  // The first object passed hears of the contact first, and one trigger among the two colliders is
  // enough.
  EXPECT_THAT(journal(), ElementsAre("tractor enter patch", "patch enter tractor",
                                     "tractor exit patch", "patch exit tractor"));

  journal().clear();
  rt.report_trigger(tractor, *rt.find_path("solid"), true);  // no trigger between them
  patch.get_component<BoxCollider>()->set_enabled(false);
  rt.report_trigger(tractor, patch, true);
  // Switched on again so that the last report fails through the inactive object alone.
  patch.get_component<BoxCollider>()->set_enabled(true);
  patch.set_active(false);
  rt.report_trigger(tractor, patch, true);
  // The three reports leave nothing; the single line comes from set_active(false).
  EXPECT_THAT(journal(), ElementsAre("patch disable"));
}

TEST_F(Lifecycle, AppPauseReachesEveryLiveScript) {
  rt.register_scene({0, "one", [] {
                       create_object("a").add_component<Recorder>();
                       GameObject& off = create_object("off");
                       // Never activated, so this script never awoke and gets neither pause nor
                       // resume.
                       off.set_active(false);
                       off.add_component<Recorder>();
                     }});
  rt.load_scene_now(0);
  journal().clear();
  rt.set_app_paused(true);
  rt.set_app_paused(false);
  EXPECT_THAT(journal(), ElementsAre("a pause", "a resume"));
}

}  // namespace
}  // namespace furrow
