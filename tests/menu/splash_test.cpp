/*
 * Runs the splash scene through the ad fixture by counting frames from its first one, where its
 * scripts start. At 60 frames a second, the banner requests are due after two seconds and the menu
 * after three.
 */
#include <gtest/gtest.h>

#include <vector>

#include "menu/startt.h"
#include "tests/menu/menu_fixture.h"

namespace furrow::testing {
namespace {

using Splash = MenuTest;

TEST_F(Splash, SetsTheDisplayAsksForTheTopBannersOnceAndOpensTheMenuAfterThreeSeconds) {
  ASSERT_TRUE(rt.load_scene_now("splash"));
  rt.step_frame();
  EXPECT_EQ(rt.target_frame_rate(), 60);
  EXPECT_TRUE(rt.screen_never_sleeps());
  const long started = time::frame_count();

  frames(119);
  EXPECT_TRUE(ads.events().empty());
  frames(1);
  EXPECT_EQ(ads.events(), (std::vector<AdEvent>{{"banner top_left", started + 120},
                                                {"banner top_right", started + 120}}));
  // 119 + 1 + 59 frames make 179, one short of three seconds, so the next frame must change the
  // scene.
  frames(59);
  EXPECT_EQ(rt.active_scene_name(), "splash");
  frames(1);
  EXPECT_EQ(rt.active_scene_name(), "mainmanu");
  frames(300);
  EXPECT_EQ(ads.events().size(), 2u) << "the first menu visit asks for no banners of its own";
  EXPECT_EQ(rt.target_frame_rate(), 60);
  EXPECT_TRUE(rt.screen_never_sleeps());
}

TEST_F(Splash, ItsSequenceIsReachableByName) {
  EXPECT_NE(startt::info().find_operation("loads"), nullptr);
}

}  // namespace
}  // namespace furrow::testing
