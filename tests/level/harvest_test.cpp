// Counting ploughed and harvested patches against their limits, and the level's win.

#include <algorithm>

#include "state/crop_kinds.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

// The tests load a level holding one kind of patch, set the arm through craw_count, touch patches
// and check the counter, the slider and the patch's own switches. Pointers to members of forcrops
// let one loop cover every kind without a branch for each. Tests near a limit write the counter
// directly instead of touching hundreds of patches. A win is detected by completed(), which also
// resets its evidence, so it is called after the touch it judges and before the next one.
struct KindCase {
  int level;
  std::string_view tag;
  std::int32_t forcrops::*counter;
  Slider* forcrops::*slider;
};

// Each level must contain patches with the tag beside it. A tag used in the limits test needs a
// row here, since the result of that lookup is dereferenced directly.
const KindCase kKinds[] = {
    {2, "dirt", &forcrops::dirt_count, &forcrops::dirt_s},
    {5, "cutton", &forcrops::cutton_count, &forcrops::cutton_s},
    {7, "grice", &forcrops::grice_count, &forcrops::grice_s},
    {9, "green", &forcrops::greenwhetes_count, &forcrops::greenwhetes_s},
    {14, "whetes", &forcrops::whetes_count, &forcrops::whetes_s},
    {18, "rice", &forcrops::rice_count, &forcrops::rice_s},
};

class HarvestTest : public LevelScene {
 protected:
  // Resolves the member on the current forcrops at every call, so it stays right after a new load;
  // a reference kept from before the load would not.
  std::int32_t& count(const KindCase& k) { return crops().*k.counter; }
  Slider& slider(const KindCase& k) { return *(crops().*k.slider); }

  /// Whether a completion ran since the last call, judged by what every completion does first:
  /// the tractor frozen and the tractor controls hidden. Both are put back for the next check.
  bool completed() {
    auto& body = *tractor().get_component<Rigidbody>();
    // Both signs are required: a frozen tractor with its controls still showing does not count as
    // a completion.
    const bool fired = body.is_kinematic() && !crops().rc_canvas->active_self();
    body.set_kinematic(false);
    crops().rc_canvas->set_active(true);
    return fired;
  }

  struct PatchState {
    bool collider;
    bool renderer;
  };
  PatchState state_of(GameObject& patch, std::string_view tag) {
    // The kind decides which renderer type is looked up in the patch's children. The tag must be a
    // known one, because the lookup result is used without a null check.
    const bool mesh = find_crop_kind(tag)->renderer == PatchRenderer::mesh;
    return {patch.get_component<BoxCollider>()->enabled(),
            mesh ? patch.get_component_in_children<MeshRenderer>()->enabled()
                 : patch.get_component_in_children<SpriteRenderer>()->enabled()};
  }
};

TEST_F(HarvestTest, LoweredArmHarvestsEachPatchOnce) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(std::string(k.tag));
    load(k.level);
    gameplay_statics::craw_count = 1;
    const CropKind& kind = *find_crop_kind(k.tag);
    GameObject& patch = tagged(k.tag);
    // A kind with switch_on set starts hidden and appears when worked; the others start visible
    // and vanish. Before the touch the renderer is therefore the opposite of switch_on, and
    // afterwards equal to it.
    EXPECT_EQ(state_of(patch, k.tag).renderer, !kind.switch_on);
    touch(patch);
    // The first touch turned the collider off, so this one must not count: the total stays at 1.
    touch(patch);
    EXPECT_EQ(count(k), 1);
    EXPECT_FLOAT_EQ(slider(k).value(), 1.0f);
    EXPECT_FALSE(state_of(patch, k.tag).collider);
    EXPECT_EQ(state_of(patch, k.tag).renderer, kind.switch_on);
    EXPECT_TRUE(patch.active_self());
    EXPECT_FALSE(completed());
  }
}

TEST_F(HarvestTest, RaisedArmLeavesCropsAloneButPloughsDirtAgainAndAgain) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(std::string(k.tag));
    load(k.level);
    gameplay_statics::craw_count = 0;
    GameObject& patch = tagged(k.tag);
    const PatchState before = state_of(patch, k.tag);
    // With the arm raised the collider stays on, so one dirt patch counts on all three passes and
    // ends at 3 with its renderer on, while a crop patch stays at 0 and looks as it did.
    for (int pass = 0; pass < 3; ++pass) touch(patch);
    const bool dirt = k.tag == "dirt";
    EXPECT_EQ(count(k), dirt ? 3 : 0);
    EXPECT_FLOAT_EQ(slider(k).value(), dirt ? 3.0f : 0.0f);
    EXPECT_TRUE(state_of(patch, k.tag).collider);
    EXPECT_EQ(state_of(patch, k.tag).renderer, dirt ? true : before.renderer);
  }
}

// Around each limit L, with the arm lowered unless said: the L-th patch wins; what an entry
// does when the counter is already at L with the arm raised, and beyond L.
TEST_F(HarvestTest, LimitsAndWhatComesAfterThem) {
  struct Case {
    std::string_view tag;
    int count_before;  // relative to the limit
    int arm;
    int count_after;  // relative to the limit
    bool completes;
  };
  // With limit L, going from L-2 to L-1 does not win and L-1 to L does. At L with the arm raised,
  // dirt still counts to L+1, while crops stay at L. No row goes beyond L+1. Dirt, cutton, green
  // and rice complete again even on an entry that counts nothing; whetes and grice complete only
  // when the counter moves, so their rows at L with the arm raised and at L+1 expect no win.
  const Case cases[] = {
      {"dirt", -2, 1, -1, false}, {"dirt", -1, 1, 0, true},  {"dirt", 0, 0, 1, true},
      {"dirt", 1, 1, 1, true},    {"dirt", 1, 0, 1, true},   {"cutton", -2, 1, -1, false},
      {"cutton", -1, 1, 0, true}, {"cutton", 0, 0, 0, true}, {"cutton", 0, 1, 1, true},
      {"cutton", 1, 1, 1, true},  {"cutton", 1, 0, 1, true}, {"green", -1, 1, 0, true},
      {"green", 0, 0, 0, true},   {"green", 1, 0, 1, true},  {"rice", -1, 1, 0, true},
      {"rice", 0, 0, 0, true},    {"rice", 1, 1, 1, true},   {"whetes", -1, 1, 0, true},
      {"whetes", 0, 0, 0, false}, {"whetes", 0, 1, 1, true}, {"whetes", 1, 1, 1, false},
      {"grice", -1, 1, 0, true},  {"grice", 0, 1, 1, true},  {"grice", 1, 1, 1, false},
      {"grice", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const KindCase& k = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                      [&](const KindCase& kc) { return kc.tag == c.tag; });
    const int limit = find_crop_kind(c.tag)->limit;
    SCOPED_TRACE(std::string(c.tag) + " at limit" + (c.count_before >= 0 ? "+" : "") +
                 std::to_string(c.count_before) + ", arm " + std::to_string(c.arm));
    // Loading for every row brings back untouched patches and clears what an earlier win changed
    // in the scene.
    load(k.level);
    count(k) = limit + c.count_before;
    gameplay_statics::craw_count = c.arm;
    touch(tagged(c.tag));
    EXPECT_EQ(count(k), limit + c.count_after);
    EXPECT_EQ(completed(), c.completes);
  }
}

TEST_F(HarvestTest, GriceCountsOnceMoreAfterItsLimitThenStops) {
  load(7);
  gameplay_statics::craw_count = 1;
  // One below the limit of 935: the first patch reaches it and wins, the second makes 936 and wins
  // again, and the third changes nothing.
  crops().grice_count = 934;
  touch(tagged("grice", 0));
  EXPECT_EQ(crops().grice_count, 935);
  EXPECT_TRUE(completed());
  // A fresh patch is needed for each step, because a harvested one has its collider switched off.
  touch(tagged("grice", 1));
  EXPECT_EQ(crops().grice_count, 936);
  EXPECT_TRUE(completed());
  GameObject& third = tagged("grice", 2);
  touch(third);
  EXPECT_EQ(crops().grice_count, 936);
  EXPECT_FALSE(completed());
  // A patch that was not counted keeps its collider.
  EXPECT_TRUE(third.get_component<BoxCollider>()->enabled());
}

// Ploughing keeps the HUD and hides the panel while the end view turns; a harvest hides the HUD
// and shows the panel at once. Both end frozen and muted under the panel 3 s later.
TEST_F(HarvestTest, PloughingAndHarvestEndViews) {
  struct Case {
    int level;
    std::string_view tag;
    bool hud_while_turning;
    bool panel_while_turning;
  };
  for (const Case& c : {Case{2, "dirt", true, false}, Case{5, "cutton", false, true}}) {
    SCOPED_TRACE(std::string(c.tag));
    // Cleared for each row, so the 1000 coins expected at the end cannot include the previous
    // row's reward.
    rt.prefs().set_int("coins", 0);
    load(c.level);
    gameplay_statics::craw_count = 1;
    forcrops& f = crops();
    (c.tag == "dirt" ? f.dirt_count : f.cutton_count) = find_crop_kind(c.tag)->limit - 1;
    touch(tagged(c.tag));
    EXPECT_TRUE(tractor().get_component<Rigidbody>()->is_kinematic());
    EXPECT_FALSE(f.rc_canvas->active_self());
    EXPECT_FALSE(f.minimape->active_self());
    EXPECT_FALSE(f.rc->enabled());
    EXPECT_TRUE(f.camroration->enabled());
    EXPECT_EQ(f.simple_canvus->active_self(), c.hud_while_turning);
    EXPECT_EQ(f.compelete_panel->active_self(), c.panel_while_turning);
    // The 3 seconds are 180 frames at 60 per second. After 179 the end view must still be turning
    // with time running, and the single frame that follows must end it.
    frames(179);
    EXPECT_EQ(f.simple_canvus->active_self(), c.hud_while_turning);
    EXPECT_EQ(rt.time_scale(), 1.0f);
    frames(1);
    EXPECT_FALSE(f.simple_canvus->active_self());
    EXPECT_TRUE(f.compelete_panel->active_self());
    EXPECT_EQ(rt.time_scale(), 0.0f);
    EXPECT_EQ(rt.master_volume(), 0.0f);
    EXPECT_EQ(rt.prefs().get_int("coins"), 1000);
  }
}

TEST_F(HarvestTest, EndViewWaitsWhileTheGameIsPaused) {
  load(5);
  gameplay_statics::craw_count = 1;
  // Close enough to the limit for the one touch below to win.
  crops().cutton_count = 1321;
  touch(tagged("cutton"));
  frames(60);
  rt.set_time_scale(0.0f);
  // These frames must not count towards the 3 seconds: 60 before the pause and 120 after it make
  // up the 180. Ten seconds of paused frames would have ended the view long ago if it ran on real
  // time.
  frames(600);
  EXPECT_FALSE(crops().simple_canvus->active_self());
  // Full volume shows that the end has not been reached, although the harvest hid the HUD at once.
  EXPECT_EQ(rt.master_volume(), 1.0f);
  rt.set_time_scale(1.0f);
  frames(120);
  EXPECT_EQ(rt.master_volume(), 0.0f);
  EXPECT_EQ(rt.time_scale(), 0.0f);
}

TEST_F(HarvestTest, ArrowsVanishAndCheckpointsFadeOut) {
  load(3);
  GameObject& arrow = tagged("arrow1");
  GameObject& checkpoint = tagged("checkpoint");
  rt.report_trigger(tractor(), arrow, true);
  // The arrow is switched off as a whole object. The checkpoint below stays active and keeps its
  // collider, losing only its mesh renderer.
  EXPECT_FALSE(arrow.active_self());
  rt.report_trigger(tractor(), checkpoint, true);
  EXPECT_TRUE(checkpoint.active_self());
  EXPECT_FALSE(checkpoint.get_component_in_children<MeshRenderer>()->enabled());
  EXPECT_TRUE(checkpoint.get_component<BoxCollider>()->enabled());
}

}  // namespace
}  // namespace furrow::testing
