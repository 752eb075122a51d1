// What lies under the tractor, for the tyres' and the implement's sounds: a road's stretches and
// bends, its square ends, a bridge's planks, and a field with the implement's reach past its edge.

#include "scenes/gameplay/ground_under.h"

#include <gtest/gtest.h>

namespace furrow::scenes {
namespace {

TEST(GroundUnder, TheRoadIsItsWidthAboutItsRouteBendsIncludedAndEndsSquare) {
  LevelLayout level;
  level.route = {{0, 10}, {0, 50}, {40, 50}};
  level.road_width = 10;
  struct Case {
    float x, z;
    Ground want;
  } cases[] = {
      {0, 30, Ground::road},   {4.9f, 30, Ground::road}, {5.1f, 30, Ground::grass},
      {0, 9, Ground::grass},   {0, 10, Ground::road},    {3, 53, Ground::road},
      {4, 54, Ground::road},   {40, 50, Ground::road},   {41, 50, Ground::grass},
      {-4, 54, Ground::grass},
  };
  for (const Case& c : cases) EXPECT_EQ(ground_under(level, c.x, c.z), c.want) << c.x << " " << c.z;
  level.road_width.reset();
  EXPECT_EQ(ground_under(level, 0, 30), Ground::grass) << "a route without a road is grass";
}

TEST(GroundUnder, AFieldReachesHalfAPatchAndTheMarginPastItsOuterPatches) {
  LevelLayout level;
  level.fields.push_back({"dirt", 0, 20, 10, 5, 2});  // x -1 .. 19, z 19 .. 29
  EXPECT_EQ(ground_under(level, 9, 24), Ground::field);
  EXPECT_EQ(ground_under(level, -0.9f, 19.1f), Ground::field);
  EXPECT_EQ(ground_under(level, 9, 30), Ground::grass);
  EXPECT_EQ(ground_under(level, 9, 30, 2), Ground::field);
  EXPECT_EQ(ground_under(level, 22, 24, 2), Ground::grass);
}

TEST(TreadMap, TheTyresMeetTheRoadsEarthItsStretchesTheLastOneHoldingAndABridgesPlanks) {
  LevelLayout level;
  level.route = {{0, 0}, {0, 100}, {50, 100}};
  level.road_width = 10;
  level.stretches = {{Paving::gravel, 20, 60}, {Paving::tarmac, 50, 70}, {Paving::mud, 110, 130}};
  // Across the road at 40 m along it: 4 m of water and its banks, the deck 12 m long.
  level.streams.push_back({4, {{-20, 40}, {20, 40}}});
  const TreadMap treads(level);
  struct Case {
    float x, z;
    Tread want;
  } cases[] = {
      {0, 10, Tread::dirt},   {4, 25, Tread::gravel},  {0, 33, Tread::gravel},
      {0, 35, Tread::planks}, {-4, 45, Tread::planks}, {0, 47, Tread::gravel},
      {0, 55, Tread::tarmac}, {0, 69, Tread::tarmac},  {0, 75, Tread::dirt},
      {3, 103, Tread::dirt},  {20, 100, Tread::mud},   {0, 140, Tread::grass},
      {6, 55, Tread::grass},
  };
  for (const Case& c : cases) EXPECT_EQ(treads.at(c.x, c.z), c.want) << c.x << " " << c.z;
}

TEST(TreadMap, APloughingFieldIsEarthUnderTheTyresACropsFieldGrass) {
  LevelLayout ploughing, harvest;
  ploughing.fields.push_back({"dirt", 0, 20, 10, 5, 2});
  harvest.fields.push_back({"cutton", 0, 20, 10, 5, 2});
  EXPECT_EQ(TreadMap(ploughing).at(9, 24), Tread::dirt);
  EXPECT_EQ(TreadMap(ploughing).at(9, 40), Tread::grass);
  EXPECT_EQ(TreadMap(harvest).at(9, 24), Tread::grass);
}

}  // namespace
}  // namespace furrow::scenes
