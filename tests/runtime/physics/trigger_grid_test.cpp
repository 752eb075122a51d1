/*
 * Checks a grid that finds the boxes overlapping a query, against a plain search over the same
 * boxes and against extreme input. A test builds the grid from a list and then queries it; the
 * answer is the boxes' indices in that list, written to a vector the caller passes in. The boxes
 * share one height range, so x and z alone decide an overlap.
 */
#include "runtime/physics/trigger_grid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace furrow::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the centre and the full width and depth: box(60, 0, 2, 2) spans x 59 to 61 and z -1 to 1.
Bounds box(float x, float z, float w, float d) {
  return {{x - w / 2, 0, z - d / 2}, {x + w / 2, 1, z + d / 2}};
}

TEST(TriggerGrid, FindsWhatAnExhaustiveSearchFinds) {
  // The fixed seed gives the same boxes on each run, so a failing query can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-150, 150), size(0.5f, 30);
  std::vector<Bounds> boxes;
  for (int i = 0; i < 2000; ++i)
    boxes.push_back(box(place(random), place(random), size(random), size(random)));
  TriggerGrid grid;
  grid.build(boxes);
  std::vector<std::size_t> found;
  for (int q = 0; q < 300; ++q) {
    // Stretched to 180 either way, so some queries lie partly or wholly outside the boxes.
    const Bounds query =
        box(place(random) * 1.2f, place(random) * 1.2f, size(random), size(random));
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (overlap(boxes[i], query)) expected.push_back(i);
    grid.query(query, found);
    // Compares order too: the indices must come back ascending and without repeats.
    ASSERT_EQ(found, expected) << "query " << q;
  }
}

TEST(TriggerGrid, ABoxAcrossManyCellsIsFoundOnce) {
  TriggerGrid grid;
  // In cells of 4 m the first box covers hundreds of cells, and the query meets many of them.
  grid.build({box(0, 0, 100, 100), box(60, 0, 2, 2)}, 4);
  std::vector<std::size_t> found;
  grid.query(box(0, 0, 40, 40), found);
  EXPECT_THAT(found, ElementsAre(0));
}

TEST(TriggerGrid, FarApartContentKeepsTheGridSmallAndStillFindsIt) {
  TriggerGrid grid;
  grid.build({box(-1e6f, -1e6f, 2, 2), box(1e6f, 1e6f, 2, 2)}, 1);
  EXPECT_GT(grid.cell_size(), 1000) << "a million-metre spread in 1 m cells would be 4e12 cells";
  std::vector<std::size_t> found;
  grid.query(box(1e6f, 1e6f, 1, 1), found);
  EXPECT_THAT(found, ElementsAre(1));
  grid.query(box(NAN, 0, 1, 1), found);
  EXPECT_THAT(found, IsEmpty());
}

TEST(TriggerGrid, NoBoxesSizeTheGridBeyondItsBounds) {
  struct Case {
    const char* what;
    Bounds far;
    int copies;
    float cell;
  };
  const float inf = INFINITY;
  const Case cases[] = {
      {"an arrow 1e17 m off", box(1e17f, 38, 2, 2), 1, 4},
      {"an arrow 1e14 m off", box(1e14f, 1e14f, 2, 2), 1, 4},
      {"a finish zone at infinity", box(inf, -inf, 2, 2), 1, 4},
      {"a zone at no number", box(NAN, NAN, 2, 2), 1, 4},
      {"a zone as wide as the farm, in millimetre cells", box(0, 0, 2000, 2000), 1, 1e-3f},
      {"a thousand zones across the farm", box(0, 0, 2000, 2000), 1000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ordinary box goes in first, so it keeps index 0 whatever is added after it.
    std::vector<Bounds> boxes{box(0, 0, 2, 2)};
    boxes.insert(boxes.end(), c.copies, c.far);
    TriggerGrid grid;
    grid.build(boxes, c.cell);
    EXPECT_LE(grid.cell_count(), 1u << 20);
    // A thousand zones of 2000 m in 1 m cells would need 4e9 entries; the limit is 1 << 23, about
    // 8.4 million, or four for each box if that is more.
    EXPECT_LE(grid.filing_count(), std::max<std::size_t>(1u << 23, 4 * boxes.size()));
    std::vector<std::size_t> found;
    grid.query(box(0, 0, 1, 1), found);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), 0u) << "the box at the parking place is still found";
  }
}

TEST(TriggerGrid, AnEmptyGridFindsNothing) {
  TriggerGrid grid;
  grid.build({});
  // Starts with a stale entry, which the query has to clear even with nothing to search.
  std::vector<std::size_t> found{3};
  grid.query(box(0, 0, 10, 10), found);
  EXPECT_THAT(found, IsEmpty());
}

}  // namespace
}  // namespace furrow::runtime
