// The level scene as built: the start states its scripts rely on, the content of each level,
// and a faulty layout file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "level/character.h"
#include "level/companellock.h"
#include "level/forcrops.h"
#include "level/gameplay.h"
#include "level/level_record.h"
#include "level/path.h"
#include "platform/ground.h"
#include "platform/level_plan.h"
#include "platform/looks.h"
#include "runtime/core/runtime.h"
#include "scenes/gameplay/level_layout.h"
#include "scenes/scenes.h"
#include "state/crop_kinds.h"
#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

// Loads the gameplay scene into a runtime made anew for each test and checks the objects, scripts
// and level plan that come out. The chosen level and trolley are statics read while the scene is
// built, so a test sets them first, then calls build(), then reaches the scene through game().
// Statics outlive a test: the constructor puts the level back to 0, and tests that choose a
// trolley put that back themselves at their end.
class GameplaySceneTest : public ::testing::Test {
 protected:
  GameplaySceneTest() {
    mainmanu_statics::levelno = 0;
    rt.register_scene({3, "gameplay", &build_gameplay});
  }
  void build() { ASSERT_TRUE(rt.load_scene_now("gameplay")); }
  // Looks the script up at each call, so after another build() it gives the script of the new
  // scene. The result is dereferenced unchecked, which makes a successful build() the
  // precondition.
  gameplay& game() { return *static_cast<gameplay*>(rt.find_script("gameplay")); }
  runtime::Runtime rt;
};

TEST_F(GameplaySceneTest, StartStatesTheScriptsRelyOn) {
  build();
  EXPECT_TRUE(rt.error_log().empty());
  gameplay& g = game();
  // With levelno at 0 no level is chosen, so neither a level's root nor a trolley may be out yet.
  for (GameObject* o : {g.levelno1, g.levelno2, g.levelno20, g.troli1, g.troli5, g.main_troli,
                        g.slider_dirt, g.slider_griceg, g.girag, g.arrow2, g.kara2, g.headlight,
                        g.incamera, g.complete_pnl, g.pasuse_pnl, g.crawbutton, g.end_partical})
    EXPECT_FALSE(o->active_self()) << o->name();
  for (GameObject* o : {g.door, g.kara1, g.outcamera, g.minimap, g.simple_canvus, g.animation,
                        g.cutton, g.whetes, g.engine_start_btn})
    EXPECT_TRUE(o->active_self()) << o->name();
  EXPECT_EQ(g.cameracount, 0);
  // These two are components switched by their enabled flag, not objects switched by set_active(),
  // so each is asked in its own way.
  EXPECT_FALSE(g.cam_rotation->enabled());
  EXPECT_TRUE(g.rc->enabled());
  EXPECT_NE(g.complete_pnl->get_component<companellock>(), nullptr);

  // Both scripts must sit on the tractor's own object, next to its body and collider, and both
  // must hold the same level-complete panel.
  forcrops& f = *static_cast<forcrops*>(rt.find_script("forcrops"));
  EXPECT_EQ(&f.game_object(), &g.game_object());
  EXPECT_EQ(f.compelete_panel, g.complete_pnl);
  EXPECT_EQ(f.tractore, &g.game_object());
  EXPECT_NE(g.game_object().get_component<Rigidbody>(), nullptr);
  EXPECT_NE(g.game_object().get_component<BoxCollider>(), nullptr);

  // On foot, beside the tractor.
  character& c = *static_cast<character*>(rt.find_script("character"));
  // The count of 0 means on foot: the farmer is shown, while the driving camera and canvas wait
  // switched off.
  EXPECT_EQ(c.enter_count, 0);
  EXPECT_TRUE(c.characterr->active_in_hierarchy());
  EXPECT_FALSE(c.drive_cam->active_self());
  EXPECT_FALSE(c.drive_canvus->active_self());
  EXPECT_EQ(c.drive_canvus, g.drive_canvas);
  // The door's zone is a child of the tractor, so it goes wherever the tractor goes.
  EXPECT_EQ(rt.find_with_tag("entring")->parent(), &g.game_object());

  // The plan the runtime's drivers read names the same rig.
  const LevelPlan* plan = g.game_object().get_component<LevelPlan>();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->tractor, &g.game_object());
  EXPECT_EQ(plan->driver, c.characterr);
  EXPECT_EQ(plan->open_level(), nullptr);
}

TEST_F(GameplaySceneTest, EveryLevelHasWhatItsKindNeedsAndThePlanSaysSo) {
  build();
  gameplay& g = game();
  const LevelPlan& plan = *g.game_object().get_component<LevelPlan>();
  // Fatal, because the loop below indexes the plan with level - 1, up to 19.
  ASSERT_EQ(plan.levels.size(), 20u);
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The roots are separate members, levelno1 to levelno20, so the loop finds each by its name in
    // the reflected fields. The address is that of the member, which is itself a GameObject
    // pointer, hence the second dereference.
    GameObject& root = *static_cast<GameObject*>(*static_cast<GameObject**>(
        gameplay::info().find_field("levelno" + std::to_string(level))->address(&g)));
    const LevelPlan::Goal& goal = plan.levels[level - 1];
    EXPECT_EQ(goal.root, &root);
    std::map<std::string, int> tags;
    // Walks the whole tree under the root with an explicit stack, counting tags at any depth. The
    // order of the visit does not matter, as only the totals are used.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->tag().empty()) {
        ++tags[o->tag()];
        // A tagged object works by being driven into, so its box has to be a trigger; a solid one
        // would stop the tractor instead.
        auto* box = o->get_component<BoxCollider>();
        ASSERT_NE(box, nullptr) << o->name();
        EXPECT_TRUE(box->is_trigger()) << o->name();
      }
      for (GameObject* child : o->children()) stack.push_back(child);
    }
    if (state::is_field_level(level)) {
      const CropKind& kind = *find_crop_kind(*field_tag_of_level(level));
      EXPECT_EQ(tags["Plow"], 1);
      // Strictly more patches than the limit, so the count can go past it with the patches that
      // are there.
      EXPECT_GT(tags[std::string(kind.tag)], kind.limit);
      ASSERT_NE(goal.plough_zone, nullptr);
      EXPECT_EQ(goal.plough_zone->tag(), "Plow");
      EXPECT_EQ(goal.finish, nullptr);
      EXPECT_TRUE(goal.route.empty());
      ASSERT_FALSE(goal.fields.empty());
      EXPECT_EQ(goal.fields[0], root.find_child("field"));
      // The first patch stands for its field. A kind with switch_on set starts with its renderer
      // off, and one without starts with it on; which renderer to ask depends on the kind.
      GameObject& patch = *root.find_child("field")->find_child("patch_0");
      if (kind.renderer == PatchRenderer::mesh)
        EXPECT_EQ(patch.get_component<MeshRenderer>()->enabled(), !kind.switch_on);
      else
        EXPECT_EQ(patch.get_component<SpriteRenderer>()->enabled(), !kind.switch_on);
    } else {
      EXPECT_EQ(tags["Finish"], 1);
      EXPECT_GE(tags["arrow1"], 1);
      EXPECT_GE(tags["checkpoint"], 1);
      GameObject* route = root.find_child("route");
      ASSERT_NE(route, nullptr);
      EXPECT_NE(route->get_component<path>(), nullptr);
      EXPECT_GE(route->child_count(), 2u);
      ASSERT_NE(goal.finish, nullptr);
      EXPECT_EQ(goal.finish->tag(), "Finish");
      EXPECT_EQ(goal.plough_zone, nullptr);
      EXPECT_TRUE(goal.fields.empty());
      // The plan lists the same waypoint objects as the route's children, in the same order, not
      // copies of their positions.
      EXPECT_TRUE(std::ranges::equal(goal.route, route->children()));
    }
  }
}

TEST_F(GameplaySceneTest, EachLevelBringsItsLandAndSkyAndANightIsDarkWithTheLampsOff) {
  // One case each for no level, a day level and a night level, built one after another in the same
  // runtime.
  for (const int level : {0, 1, 8}) {
    SCOPED_TRACE("level " + std::to_string(level));
    mainmanu_statics::levelno = level;
    build();
    gameplay& g = game();
    // Compares two truths, so it fails both when the farm's sun is missing without a level and
    // when it is left shining beside a level's own sky.
    EXPECT_EQ(rt.find_path("sun") != nullptr, level == 0) << "the farm's own sun without a level";
    EXPECT_FALSE(g.headlight->active_self()) << "the headlights start off";
    if (level == 0) continue;
    GameObject& root = *(level == 1 ? g.levelno1 : g.levelno8);
    ASSERT_NE(root.find_child("ground"), nullptr);
    EXPECT_NE(root.find_child("ground")->get_component<GroundShape>(), nullptr);
    GameObject* sky = root.find_child("sky");
    ASSERT_NE(sky, nullptr);
    const Light& sun = *sky->get_component<Light>();
    const Atmosphere& air = *sky->get_component<Atmosphere>();
    if (level == 8) {
      EXPECT_LT(sun.intensity, 0.5f) << "a moon";
      EXPECT_LT(air.sky_ambient.g, 0.1f);
      EXPECT_GT(air.stars, 0);
    } else {
      EXPECT_GT(sun.intensity, 2);
      EXPECT_EQ(air.stars, 0);
    }
  }
  mainmanu_statics::levelno = 0;
}

TEST_F(GameplaySceneTest, TheRecordGetsTheParOfTheLevelForTheTrolleyHauled) {
  // The expected times come from the file the scene itself reads, so a designer may change a par
  // without touching this test.
  const LayoutFile file = read_level_layouts(level_layout_file());
  ASSERT_TRUE(file.ok()) << file.errors.front();
  struct Case {
    int level, trolley;
    std::size_t par_index;
  };
  // A field level has one par whatever trolley the menu last left chosen.
  const Case cases[] = {{3, 1, 0}, {3, 4, 3}, {20, 5, 4}, {2, 4, 0}, {9, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " trolley " + std::to_string(c.trolley));
    mainmanu_statics::levelno = c.level;
    mainmanu_statics::tralinum = c.trolley;
    build();
    const auto* record = game().complete_pnl->get_component<level_record>();
    ASSERT_NE(record, nullptr);
    // Level 3 with trolley 4 takes the fourth time, index 3, while field level 2 with the same
    // trolley takes its single time at index 0. Both sides are parsed from the same text, so they
    // compare exactly.
    EXPECT_EQ(record->par_seconds, file.levels[c.level - 1].par_seconds.at(c.par_index));
    EXPECT_EQ(record->eng, game().eng);
  }
  mainmanu_statics::levelno = 0;
  mainmanu_statics::tralinum = 0;
}

TEST_F(GameplaySceneTest, FaultyLayoutGivesAnEmptyLevelAndSaysWhy) {
  const auto dir = std::filesystem::temp_directory_path() / "furrow-layout-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "levels.txt") << "level 1\n  route 0 0\n  finish 1 2 3\n";
  ::setenv("FURROW_CONTENT_DIR", dir.c_str(), 1);
  mainmanu_statics::levelno = 1;
  mainmanu_statics::tralinum = 1;
  build();
  rt.step_frame();
  ::unsetenv("FURROW_CONTENT_DIR");
  // Cleaned up before the first assertion, since a fatal one returns from the test at once.
  std::filesystem::remove_all(dir);

  ASSERT_FALSE(rt.error_log().empty());
  EXPECT_EQ(rt.error_log().front(),
            (dir / "levels.txt").string() + ":3: finish takes 4 values (X Z WIDTH DEPTH), got 3");
  gameplay& g = game();
  // A fault costs the level its content, not its root: the root is still switched on but has no
  // children, the plan has no open level, and the chosen trolley is out as usual.
  EXPECT_TRUE(g.levelno1->active_self());
  EXPECT_EQ(g.levelno1->child_count(), 0u);
  EXPECT_EQ(g.game_object().get_component<LevelPlan>()->open_level(), nullptr);
  EXPECT_TRUE(g.troli1->active_self());
  mainmanu_statics::levelno = 0;
  mainmanu_statics::tralinum = 0;
}

}  // namespace
}  // namespace furrow::scenes
