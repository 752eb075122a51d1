/*
 * Checks that a handle resolves to its object while that lives and to null afterwards. Before each
 * test the fixture loads a scene with a panel and its button; handle_of() then makes the handles
 * and resolve() reads them back. destroy() only dooms an object, the end of step_frame() frees it,
 * and load_scene_now() drops the old scene's objects at once.
 */
#include <gtest/gtest.h>

#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "tests/runtime/core/recorder.h"

namespace furrow {
namespace {

using runtime::Handle;
using testing::Recorder;

class Handles : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.register_scene({0, "one", [] { create_object("panel").add_component<Button>(); }});
    rt.register_scene({1, "two", [] { create_object("other"); }});
    rt.load_scene_now(0);
  }
  runtime::SceneGraph& graph() { return rt.graph(); }
  runtime::Runtime rt;
};

TEST_F(Handles, ResolveUntilTheSweepThenNeverAgainEvenWhenTheSlotIsReused) {
  GameObject& panel = *rt.find_path("panel");
  Button& button = *panel.get_component<Button>();
  const Handle<GameObject> object = graph().handle_of(panel);
  const Handle<Button> pressed = graph().handle_of(button);
  const Handle<Component> as_component = pressed;
  EXPECT_EQ(graph().resolve(object), &panel);
  EXPECT_EQ(graph().resolve(pressed), &button);
  EXPECT_EQ(graph().resolve(as_component), &button);

  destroy(panel);
  EXPECT_EQ(graph().resolve(pressed), &button) << "a doomed object lives to the frame's end";
  // From here panel and button refer to freed objects; only the handles may still be used.
  rt.step_frame();
  EXPECT_EQ(graph().resolve(object), nullptr);
  EXPECT_EQ(graph().resolve(pressed), nullptr);

  // The next object and button take the freed slots (and may take the freed memory).
  GameObject& again = create_object("panel");
  Button& new_button = again.add_component<Button>();
  // The old handle shares this index yet resolves to null below, so the index alone does not
  // decide whether a handle is stale.
  EXPECT_EQ(graph().handle_of(again).index, object.index);
  EXPECT_EQ(graph().handle_of(new_button).index, pressed.index);
  EXPECT_EQ(graph().resolve(object), nullptr);
  EXPECT_EQ(graph().resolve(pressed), nullptr);
  EXPECT_EQ(graph().resolve(graph().handle_of(new_button)), &new_button);
  EXPECT_FALSE(Handle<Button>()) << "the default handle is null";
  EXPECT_EQ(graph().resolve(Handle<Button>()), nullptr);
}

TEST_F(Handles, ASceneLoadStalesItsObjectsButNotTheSurvivors) {
  GameObject& keeper = create_object("keeper");
  Recorder& script = keeper.add_component<Recorder>();
  keeper.dont_destroy_on_load();
  const Handle<GameObject> panel = graph().handle_of(*rt.find_path("panel"));
  const Handle<Recorder> kept = graph().handle_of(script);

  rt.load_scene_now(1);
  EXPECT_EQ(graph().resolve(panel), nullptr);
  // The survivor keeps its address as well as its handle across the load.
  EXPECT_EQ(graph().resolve(kept), &script);
}

}  // namespace
}  // namespace furrow
