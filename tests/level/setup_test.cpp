// Laying out the chosen level and trolley when the level scene starts.

#include <map>

#include "platform/level_plan.h"
#include "state/crop_kinds.h"
#include "state/level_kinds.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

using SetupTest = LevelScene;

// The five camera numbers a layout can change, taken together so that a scene can be compared with
// a table row or with its own state before the first frame. The first three come from the chase
// camera, the last two from the separate settings object. Values are filled in by position, so
// camera_of and the tables below depend on this order.
struct Camera {
  float distance, height, pitch, settings_distance, settings_height;
};

Camera camera_of(gameplay& g) {
  return {g.chase_cam->distance(), g.chase_cam->height(), g.chase_cam->pitch(), g.Rc->distance(),
          g.Rc->height()};
}

// The checks are non-fatal, so one run reports every number that is off, and they allow for float
// rounding.
void expect_camera(const Camera& got, const Camera& want) {
  EXPECT_FLOAT_EQ(got.distance, want.distance);
  EXPECT_FLOAT_EQ(got.height, want.height);
  EXPECT_FLOAT_EQ(got.pitch, want.pitch);
  EXPECT_FLOAT_EQ(got.settings_distance, want.settings_distance);
  EXPECT_FLOAT_EQ(got.settings_height, want.settings_height);
}

// Finds the level's root through the script's field table, by name: 7 reads the field levelno7.
// The table gives the address of the pointer field inside g, hence the cast to a pointer to a
// pointer and the dereference. The lookup is not checked, so level must be 1 to 20.
GameObject* root_of(gameplay& g, int level) {
  return static_cast<GameObject*>(*static_cast<GameObject**>(
      gameplay::info().find_field("levelno" + std::to_string(level))->address(&g)));
}

// Same lookup for the trolleys, troli1 to troli5; t must stay within 1 to 5.
GameObject* trolley_of(gameplay& g, int t) {
  return *static_cast<GameObject**>(
      gameplay::info().find_field("troli" + std::to_string(t))->address(&g));
}

// Maps a crop tag to its slider, since names and tags do not always match: "green" belongs to
// slider_greenwheets and "grice" to slider_griceg. The map is rebuilt on each call because the
// pointers belong to the scene g is in. An unknown tag throws.
GameObject* slider_of(gameplay& g, std::string_view tag) {
  const std::map<std::string_view, GameObject*> sliders = {
      {"dirt", g.slider_dirt},     {"cutton", g.slider_cutton},     {"rice", g.slider_rice},
      {"whetes", g.slider_wheets}, {"green", g.slider_greenwheets}, {"grice", g.slider_griceg}};
  return sliders.at(tag);
}

// Here the chase distance and the settings distance differ, 11.33 against 13.96; in the trolley
// rows below the two are equal.
const Camera kFieldCamera{11.33f, 3.88f, 17.48f, 13.96f, 3.88f};
// Row t - 1 belongs to trolley t.
const Camera kTrolleyCameras[] = {{27.74f, 9.8f, 30.0f, 27.74f, 9.8f},
                                  {32.2f, 10.4f, 25.0f, 32.2f, 10.4f},
                                  {29.3f, 9.3f, 24.24f, 29.3f, 9.3f},
                                  {28.5f, 10.34f, 35.26f, 28.5f, 10.34f},
                                  {28.0f, 7.73f, 26.56f, 28.0f, 7.73f}};

// Every level with a trolley cycling through 1 to 5: exactly its own root shows (and is the
// level plan's open one), and either the trolley with its camera row or the field's slider,
// implement and close camera.
TEST_F(SetupTest, EachLevelShowsItsRootAndItsKindOfSetUp) {
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Levels 1 to 5 get trolleys 1 to 5 and level 6 starts again at 1, so level 12 gets 2. Field
    // levels are handed a number too, and must still show no trolley.
    const int t = (level - 1) % 5 + 1;
    load(level, t);
    gameplay& g = game();
    for (int other = 1; other <= 20; ++other)
      EXPECT_EQ(root_of(g, other)->active_self(), other == level) << "levelno" << other;
    // The plan tells the runtime's drivers the same level.
    const LevelPlan::Goal* open = g.game_object().get_component<LevelPlan>()->open_level();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->root, root_of(g, level));
    if (state::is_field_level(level)) {
      expect_camera(camera_of(g), kFieldCamera);
      // The tag is dereferenced unchecked, which holds only inside this branch, where the level is
      // a field level.
      EXPECT_TRUE(slider_of(g, *field_tag_of_level(level))->active_self());
      EXPECT_TRUE(g.kara1->active_self());
      EXPECT_TRUE(g.door->active_self());
      EXPECT_FALSE(g.main_troli->active_self());
      for (int k = 1; k <= 5; ++k) EXPECT_FALSE(trolley_of(g, k)->active_self());
      EXPECT_EQ(g.girag->active_self(), level == 2);
    } else {
      expect_camera(camera_of(g), kTrolleyCameras[t - 1]);
      EXPECT_FALSE(g.door->active_self());
      EXPECT_FALSE(g.kara1->active_self());
      EXPECT_TRUE(g.main_troli->active_self());
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(trolley_of(g, k)->active_self(), k == t);
      EXPECT_FALSE(g.slider_dirt->active_self());
      EXPECT_FALSE(g.girag->active_self());
    }
    EXPECT_EQ(g.arrow2->active_self(), level == 1);
    EXPECT_EQ(g.animation->active_self(), level != 1);
  }
}

TEST_F(SetupTest, LevelOneWithTrolleyThree) {
  load(1, 3);
  gameplay& g = game();
  // The loop above pairs level 1 with trolley 1. Trolley 3 here must bring the third row, which
  // shows that the camera follows the trolley and not the level.
  expect_camera(camera_of(g), kTrolleyCameras[2]);
  EXPECT_TRUE(g.troli3->active_self());
  EXPECT_FALSE(g.animation->active_self());
  EXPECT_FALSE(g.whetes->active_self());
  EXPECT_FALSE(g.cutton->active_self());
  EXPECT_TRUE(g.arrow2->active_self());
  EXPECT_TRUE(g.levelno1->active_self());
}

// A trolley number the browser never hands out still prepares the haul but attaches nothing and
// keeps the scene's camera; a field level ignores the trolley number altogether.
TEST_F(SetupTest, TrolleyNumbersOutsideTheTable) {
  // 0 and 6 sit right at the edges of the valid 1 to 5; 9 and -1 lie further out.
  for (int t : {0, 6, 9, -1}) {
    SCOPED_TRACE("trolley " + std::to_string(t));
    // Built without a frame, because the layout happens in the first one and the camera has to be
    // read before it.
    build(4, t);
    const Camera before = camera_of(game());
    rt.step_frame();
    gameplay& g = game();
    expect_camera(camera_of(g), before);
    EXPECT_FALSE(g.door->active_self());
    EXPECT_FALSE(g.kara1->active_self());
    EXPECT_TRUE(g.main_troli->active_self());
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(trolley_of(g, k)->active_self());
    EXPECT_TRUE(g.levelno4->active_self());

    // The same trolley number on a field level, where the camera must be the field's own and not
    // the one the scene was built with.
    load(2, t);
    EXPECT_TRUE(game().girag->active_self());
    EXPECT_TRUE(game().slider_dirt->active_self());
    EXPECT_TRUE(game().levelno2->active_self());
    expect_camera(camera_of(game()), kFieldCamera);
  }
}

TEST_F(SetupTest, LevelsOutsideOneToTwentyChangeNoObject) {
  for (int level : {0, 21, -3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Time is stopped beforehand, so the scale of 1 at the end shows that starting the scene
    // restores it even when the level number selects nothing.
    rt.set_time_scale(0.0f);
    build(level, 2);
    std::vector<bool> before;
    // States are compared by position in the walk over all objects, so an object added or removed
    // by the frame would fail the comparison as well as one switched on or off.
    rt.for_each_object([&](GameObject& o) { before.push_back(o.active_self()); });
    const Camera camera = camera_of(game());
    rt.step_frame();
    std::vector<bool> after;
    rt.for_each_object([&](GameObject& o) { after.push_back(o.active_self()); });
    EXPECT_EQ(after, before);
    expect_camera(camera_of(game()), camera);
    EXPECT_EQ(rt.time_scale(), 1.0f);
  }
}

// Records the order in which objects become active.
class Probe : public Script {
 public:
  static const ScriptInfo& info() {
    static const ScriptInfo table = ScriptInfoBuilder<Probe>("probe").build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }
  // Writes through order without a null check, so order must be set before the object becomes
  // active.
  void on_enable() override { order->push_back(game_object().name()); }
  std::vector<std::string>* order = nullptr;
};

TEST_F(SetupTest, FieldLevelsShowTheImplementAndTheRootInTheirOrder) {
  // Level 5 is the exception: its root comes before the implement, while in the other field levels
  // kara1 comes first.
  const std::map<int, std::vector<std::string>> expected = {
      {2, {"kara1", "levelno2"}}, {5, {"levelno5", "kara1"}},   {7, {"kara1", "levelno7"}},
      {9, {"kara1", "levelno9"}}, {14, {"kara1", "levelno14"}}, {18, {"kara1", "levelno18"}}};
  for (const auto& [level, want] : expected) {
    SCOPED_TRACE("level " + std::to_string(level));
    build(level);
    std::vector<std::string> order;
    // The implement has to start inactive for its activation in the first frame to be recorded,
    // and so that its Probe is given the list before it is enabled.
    game().kara1->set_active(false);
    for (GameObject* o : {game().kara1, root_of(game(), level)})
      o->add_component<Probe>().order = &order;
    rt.step_frame();
    EXPECT_EQ(order, want);
  }
}

TEST_F(SetupTest, SoundStateIsAppliedAndCopied) {
  struct Case {
    int sound_count;
    float volume_before;
    float volume_after;
    int copy_after;
  };
  // State 0 turns the volume up to 1, state 1 turns it down to 0, and both are copied. State 4 is
  // neither, so the volume stays at 0.5 and the copy keeps its 7.
  const Case cases[] = {{0, 0.0f, 1.0f, 0}, {1, 1.0f, 0.0f, 1}, {4, 0.5f, 0.5f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("sound state " + std::to_string(c.sound_count));
    mainmanu_statics::sound_count = c.sound_count;
    // 7 is neither sound state, so a copy that was made can be told from one that was not. The
    // starting volumes likewise differ from the expected ones wherever a change is due.
    gameplay_statics::sound_countgameplay = 7;
    rt.set_master_volume(c.volume_before);
    build(3, 1);
    rt.step_frame();
    EXPECT_EQ(rt.master_volume(), c.volume_after);
    EXPECT_EQ(gameplay_statics::sound_countgameplay, c.copy_after);
  }
}

}  // namespace
}  // namespace furrow::testing
