// Reading the level layouts: faults a level designer can make, each reported with file, line
// and what is wrong, and the shipped layout itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scenes/gameplay/level_layout.h"
#include "state/crop_kinds.h"
#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

// A layout with every level complete and small; `extra` is appended to level `at`.
std::string valid_layout(int at = 0, const std::string& extra = "") {
  std::ostringstream out;
  out << "# test layout\n";
  for (int level = 1; level <= 20; ++level) {
    out << "level " << level << "\n";
    if (state::is_field_level(level)) {
      // Each field level gets the crop its own rules count, since a field of another kind is
      // refused there.
      const CropKind& kind = *find_crop_kind(*field_tag_of_level(level));
      // Rows of 50 patches, rounded up so that the field never falls short of the limit: a limit
      // of 101 would give (101 + 49) / 50 = 3 rows, or 150 patches.
      out << "  plow 0 20 10 4\n  field " << kind.tag << " 0 30 50 " << (kind.limit + 49) / 50
          << " 1\n";
    } else {
      out << "  route 0 15\n  route 10 60\n  arrow 5 40\n  checkpoint 10 50\n"
          << "  finish 10 60 14 18\n";
    }
    // A field level has one par time, a trolley level one for each of the five trolleys, none
    // shorter than the time before it.
    out << (state::is_field_level(level) ? "  par 200\n" : "  par 60 61 62 63 64\n");
    // The extra text comes after the level's own lines, so a second finish or par in it is the one
    // reported as the duplicate. With the default of 0 no level matches and nothing is added.
    if (level == at) out << extra;
  }
  return out.str();
}

std::string repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// Parses from memory, without a file on disk. The name passed here is the one that faults begin
// with.
LayoutFile parse(const std::string& text) {
  std::istringstream in(text);
  return parse_level_layouts(in, "levels.txt");
}

// A text saved by a Windows editor must read like a plain one: neither the mark before the first
// line nor the carriage return at the end of each may become part of a word or number.
TEST(LevelLayoutTest, WindowsLineEndsAndAByteOrderMarkAreFine) {
  std::string text = "\xEF\xBB\xBF" + valid_layout();
  // The insertion pushes the newline from at to at + 1, so the search goes on from at + 2.
  // Starting one character earlier would find the same newline again and never end.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
    text.insert(at, "\r");
  const LayoutFile file = parse(text);
  EXPECT_TRUE(file.ok()) << file.errors.front();
}

TEST(LevelLayoutTest, ValidLayoutReadsEveryLevel) {
  // The added lines also hold a comment after the values and an empty line, both of which the
  // reader must pass over.
  const LayoutFile file = parse(valid_layout(
      3,
      "  block 1 2 3 4 5  # a well\n\n  shed 1 2 8 6 4 30\n  hay 0 0 3 3 2.5\n  road 12\n"
      "  fence 0 0 10 0 10 10\n"));
  // Fatal, because the checks below index into the levels. The message is evaluated only on
  // failure, so front() is not called on an empty list.
  ASSERT_TRUE(file.ok()) << file.errors.front();
  const LevelLayout& three = file.levels[2];
  EXPECT_EQ(three.route.size(), 2u);
  // Blocks, sheds and hay share one list, in the order of the file, and are told apart by their
  // kind. The shed's sixth value is its angle.
  ASSERT_EQ(three.blocks.size(), 3u);
  EXPECT_FLOAT_EQ(three.blocks[0].height, 5.0f);
  EXPECT_EQ(three.blocks[0].kind, BlockKind::block);
  EXPECT_EQ(three.blocks[1].kind, BlockKind::shed);
  EXPECT_FLOAT_EQ(three.blocks[1].angle, 30.0f);
  EXPECT_EQ(three.blocks[2].kind, BlockKind::hay);
  // The width is optional, and the comparison holds only if it was set.
  EXPECT_EQ(three.road_width, 12.0f);
  ASSERT_EQ(three.fences.size(), 1u);
  // Six numbers make three points, so the last 10 in the line is the Z of the third.
  EXPECT_EQ(three.fences[0].size(), 3u);
  EXPECT_FLOAT_EQ(three.fences[0][2].z, 10.0f);
  // Level 2 lies at index 1. Its generated field is 50 columns by 32 rows.
  EXPECT_EQ(file.levels[1].fields[0].patch_count(), 1600);
  EXPECT_EQ(file.levels[1].fields[0].tag, "dirt");
  // Field levels and trolley levels keep their times in the same list, which holds one entry or
  // five.
  EXPECT_EQ(three.par_seconds, (std::vector<float>{60, 61, 62, 63, 64}));
  EXPECT_EQ(file.levels[1].par_seconds, std::vector<float>{200});
}

TEST(LevelLayoutTest, AStreamNamesItsBridgeAFordIsCrossedThroughAndAGridLiesAlongTheRoad) {
  // The word after stream is optional, and without one the bridge is wooden. The width comes next
  // either way.
  const LayoutFile file = parse(valid_layout(
      3,
      "  stream 4 -20 30 20 30\n  stream stone 5 -20 60 20 60\n  stream narrow 3 -20 70 20 70\n"
      "  ford 6 -20 80 0 81 20 80\n  cattlegrid 45.5\n  cattlegrid 12\n"));
  ASSERT_TRUE(file.ok()) << file.errors.front();
  const LevelLayout& three = file.levels[2];
  // A ford goes into the same list as the streams and differs from them by its crossing.
  ASSERT_EQ(three.streams.size(), 4u);
  EXPECT_EQ(three.streams[0].crossing, CrossingKind::wooden_bridge);
  EXPECT_EQ(three.streams[1].crossing, CrossingKind::stone_bridge);
  EXPECT_FLOAT_EQ(three.streams[1].width, 5);
  EXPECT_EQ(three.streams[2].crossing, CrossingKind::narrow_bridge);
  EXPECT_EQ(three.streams[3].crossing, CrossingKind::ford);
  // Seven values are the width and three X Z pairs, so a watercourse may bend.
  EXPECT_EQ(three.streams[3].line.size(), 3u);
  // The grids stay in the order they were written, 45.5 before 12, and are not sorted along the
  // road.
  EXPECT_EQ(three.cattle_grids, (std::vector<float>{45.5f, 12}));
}

// In valid_layout() a line appended to level 2 is line 13; level 3 starts at line 13 and a
// line appended to it is line 20.
TEST(LevelLayoutTest, FaultsNameTheFileLineAndFault) {
  // The level chooses where the extra lines go and with that the line number to expect: the first
  // added line is 13 in level 2 and 20 in level 3. The error is the whole text of the first fault,
  // so a change of wording in the parser has to be made here too.
  struct Case {
    int level;
    std::string extra;
    std::string error;
  };
  // Several numbers are worked out from the values. A field's reach is its last patch, 900 + 99 *
  // 2 = 1098, but an orchard's counts every column, 900 + 20 * 12 = 1140. A zone or block reaches
  // half its size past its middle: 990 + 20 = 1010 and -999 - 5 = -1004. The patch total adds the
  // level's own field, 1600 + 100 * 90 = 10600.
  const Case cases[] = {
      {3, "  tree 1 2\n",
       "levels.txt:20: unknown word \"tree\"; expected level, route, arrow, "
       "checkpoint, finish, road, plow, field, block, shed, hay, fence, par, ground, hill, sky, "
       "surface, pond, stream, ford, cattlegrid, gate, parked, street, orchard or yard"},
      {3, "  pond 0 50 1\n", "levels.txt:20: the radius must be from 3 to 40, got 1"},
      {3, "  pond 0 50\n", "levels.txt:20: pond takes 3 values (X Z RADIUS), got 2"},
      {3, "  ground 4 3\n  ground 5 3\n",
       "levels.txt:21: level 3 already has its ground at line 20"},
      {2, "  ground -4 3\n", "levels.txt:13: the seed must be 0 or more, got -4"},
      {3, "  ground 4 nan\n", "levels.txt:20: \"nan\" is not a number"},
      {3, "  ground 4 25\n", "levels.txt:20: the relief must be from 0 to 20, got 25"},
      {3, "  ground 4\n", "levels.txt:20: ground takes 2 values (SEED RELIEF), got 1"},
      {3, "  sky noon clear\n  sky dusk rain\n",
       "levels.txt:21: level 3 already has its sky at line 20"},
      {3, "  sky midnight clear\n",
       "levels.txt:20: unknown hour \"midnight\"; expected dawn, noon, afternoon, dusk or night"},
      {2, "  sky night snow\n",
       "levels.txt:13: unknown weather \"snow\"; expected clear, overcast, fog or rain"},
      {3, "  sky night\n", "levels.txt:20: sky takes 2 values (HOUR WEATHER), got 1"},
      {3, "  surface ice 10 40\n",
       "levels.txt:20: unknown surface \"ice\"; expected mud, gravel or tarmac"},
      {3, "  surface mud 40 10\n",
       "levels.txt:20: the end must lie beyond the start, got 40 to 10"},
      {3, "  surface mud -5 10\n", "levels.txt:20: the start must be from 0 to 5000, got -5"},
      {2, "  surface mud 5 10\n",
       "levels.txt:13: surface belongs in a trolley level; level 2 is a field level"},
      {3, "  stream 4 0 30\n",
       "levels.txt:20: stream takes WIDTH and X Z pairs of at least 2 points, got 3 values"},
      {3, "  stream 30 -20 30 20 30\n", "levels.txt:20: the width must be from 1 to 12, got 30"},
      {3, "  stream nan -20 30 20 30\n", "levels.txt:20: \"nan\" is not a number"},
      {3, repeated("  stream 4 -20 30 20 30\n", 9),
       "levels.txt:28: level 3 already has 8 streams and fords, the most a level may have"},
      {3, "  stream iron 4 -20 30 20 30\n",
       "levels.txt:20: unknown bridge \"iron\"; expected wood, stone or narrow"},
      {3, "  stream stone 4 -20 30\n",
       "levels.txt:20: stream takes WIDTH and X Z pairs of at least 2 points, got 3 values"},
      {3, "  ford 13 -20 30 20 30\n", "levels.txt:20: the width must be from 1 to 12, got 13"},
      {3, "  ford 4 -20 30 20 30 5\n",
       "levels.txt:20: ford takes WIDTH and X Z pairs of at least 2 points, got 6 values"},
      {3, "  cattlegrid 6000\n",
       "levels.txt:20: the place along the route must be from 0 to 5000, got 6000"},
      {3, "  cattlegrid\n", "levels.txt:20: cattlegrid takes 1 values (AT), got 0"},
      {2, "  cattlegrid 40\n",
       "levels.txt:13: cattlegrid belongs in a trolley level; level 2 is a field level"},
      {3, repeated("  cattlegrid 40\n", 9),
       "levels.txt:28: level 3 already has 8 cattle grids, the most a level may have"},
      {3, "  hill 0 50 2 3\n", "levels.txt:20: the radius must be from 5 to 400, got 2"},
      {3, "  hill 0 50 60 -41\n", "levels.txt:20: the height must be from -40 to 40, got -41"},
      {3, "  hill 0 50 60 inf\n", "levels.txt:20: \"inf\" is not a number"},
      {3, "  hill 1100 50 60 4\n",
       "levels.txt:20: \"1100\" is off the farm; positions lie within 1000 m of 0 0"},
      {2, repeated("  hill 0 50 60 4\n", 33),
       "levels.txt:45: level 2 already has 32 hills, the most a level may have"},
      {3, "  road 12\n  road 14\n", "levels.txt:21: level 3 already has its road"},
      {3, "  road 0\n", "levels.txt:20: the width must be above 0, got 0"},
      {3, "  road 200\n", "levels.txt:20: the width must be at most 100, got 200"},
      {2, "  road 12\n",
       "levels.txt:13: road belongs in a trolley level; level 2 is a field level"},
      {3, "  fence 1 2\n",
       "levels.txt:20: fence takes X Z pairs of at least 2 points, got 2 values"},
      {3, "  fence 1 2 3 4 5\n",
       "levels.txt:20: fence takes X Z pairs of at least 2 points, got 5 values"},
      {3, "  hay 1 2 3 4\n",
       "levels.txt:20: hay takes 5 or 6 values (X Z WIDTH DEPTH HEIGHT [ANGLE]), got 4"},
      {3, "  arrow 1\n", "levels.txt:20: arrow takes 2 values (X Z), got 1"},
      {3, "  arrow 1 2 3\n", "levels.txt:20: arrow takes 2 values (X Z), got 3"},
      {3, "  arrow 1 z\n", "levels.txt:20: \"z\" is not a number"},
      {3, "  arrow 1 nan\n", "levels.txt:20: \"nan\" is not a number"},
      {3, "  finish 0 0 14 18\n", "levels.txt:20: level 3 already has its finish zone"},
      {3, "  finish 0 0 -1 18\n", "levels.txt:20: the width must be above 0, got -1"},
      {3, "  plow 0 0 1 1\n",
       "levels.txt:20: plow belongs in a field level; level 3 is a trolley level"},
      {2, "  route 0 0\n",
       "levels.txt:13: route belongs in a trolley level; level 2 is a field level"},
      {2, "  field cutton 0 0 4 4 2\n",
       "levels.txt:13: level 2 counts dirt patches; a field of cutton does not belong there"},
      {2, "  field corn 0 0 4 4 2\n",
       "levels.txt:13: unknown patch kind \"corn\"; expected dirt, green, cutton, rice, whetes or "
       "grice"},
      {2, "  field dirt 0 0 4 0 2\n",
       "levels.txt:13: a field needs at least 1 column and 1 row, got 4 x 0"},
      {2, "  field dirt 0 0 4.5 2 2\n", "levels.txt:13: \"4.5\" is not a whole number"},
      {2, "  field dirt 0 0 1000 1000 2\n",
       "levels.txt:13: a field has at most 10000 patches, got 1000 x 1000"},
      {2, "  field dirt 0 0 100 90 1\n",
       "levels.txt:13: level 2 would have 10600 patches; a level has at most 10000"},
      {2, repeated("  field dirt 0 0 1 1 2\n", 16),
       "levels.txt:28: level 2 already has 16 fields, the most a level may have"},
      {2, "  field dirt 900 0 100 10 2\n",
       "levels.txt:13: the field reaches 1098 m, off the farm; everything lies within 1000 m of "
       "0 0"},
      {3, "  arrow 1e17 38\n",
       "levels.txt:20: \"1e17\" is off the farm; positions lie within 1000 m of 0 0"},
      {3, "  finish 990 0 40 10\n",
       "levels.txt:20: the zone reaches 1010 m, off the farm; everything lies within 1000 m of 0 "
       "0"},
      {3, "  block -999 0 10 10 5\n",
       "levels.txt:20: the block reaches -1004 m, off the farm; everything lies within 1000 m of "
       "0 0"},
      {3, "  block 0 0 10 10 500\n", "levels.txt:20: the height must be at most 100, got 500"},
      {3, "  # " + std::string(2000, 'x') + "\n",
       "levels.txt:20: the line is longer than 1000 characters, the most a line may have"},
      {20, repeated("\n", 10000),
       "levels.txt:10001: the layout has more than 10000 lines, the most it may have"},
      {2, "  field dirt 0 0 4 4 0\n", "levels.txt:13: the step must be above 0, got 0"},
      {3, "level 3\n", "levels.txt:20: level 3 is already laid out at line 13"},
      {3, "level 21\n", "levels.txt:20: level 21 is not a level; levels are 1 to 20"},
      {3, "level\n", "levels.txt:20: level takes 1 values (N), got 0"},
      {3, "  par 60 60 60 60\n",
       "levels.txt:20: par takes 5 values (SECONDS for each trolley, trolley 1 first), got 4"},
      {2, "  par 60 70\n", "levels.txt:13: par takes 1 values (SECONDS), got 2"},
      {3, "  par 60 70 65 80 90\n",
       "levels.txt:20: trolley 3's par time 65 is shorter than trolley 2's; a heavier trolley "
       "gets at least as long"},
      {3, "  par 0 60 60 60 60\n", "levels.txt:20: a par time must be above 0, got 0"},
      {2, "  par 5000\n", "levels.txt:13: a par time must be at most 3600 seconds, got 5000"},
      {2, "  par x\n", "levels.txt:13: \"x\" is not a number"},
      {3, "  par 60 60 60 60 60\n", "levels.txt:20: level 3 already has its par times"},
      // The scenery: the test layout's route runs 46 m from 0 15 to 10 60, and has no road.
      {3, "  road 12\n  gate 20\n  gate 40\n",
       "levels.txt:22: the gate at 40 m lies beyond the route's 46.1 m"},
      {3, "  gate 20\n", "levels.txt:20: a gate stands on a road; level 3 has none"},
      {3, "  route 40 60\n  road 12\n  gate 40\n",
       "levels.txt:22: the gate at 40 m is on a bend; its leaves swing open along a straight 12 m "
       "long"},
      {3, "  gate -1\n", "levels.txt:20: the gate's place must be from 0 to 5000, got -1"},
      {3, "  gate\n", "levels.txt:20: gate takes 1 values (ALONG), got 0"},
      {3, "  road 12\n" + repeated("  gate 10\n", 5),
       "levels.txt:25: level 3 already has 4 gates, the most a level may have"},
      {2, "  gate 10\n",
       "levels.txt:13: gate belongs in a trolley level; level 2 is a field level"},
      {2, "  parked tank 10 10\n",
       "levels.txt:13: unknown machine \"tank\"; expected tractor, combine or trailer"},
      {2, "  parked combine 10\n",
       "levels.txt:13: parked takes 3 or 4 values (MACHINE X Z [ANGLE]), got 2"},
      {3, "  parked trailer 10 1200\n",
       "levels.txt:20: \"1200\" is off the farm; positions lie within 1000 m of 0 0"},
      {3, "  parked trailer 10 20 nan\n", "levels.txt:20: \"nan\" is not a number"},
      {3, "  parked trailer 10 20 400\n",
       "levels.txt:20: the angle must be from -360 to 360, got 400"},
      {3, repeated("  parked tractor 30 30\n", 17),
       "levels.txt:36: level 3 already has 16 parked machines, the most a level may have"},
      {3, "  street 30 10\n", "levels.txt:20: the end must lie beyond the start, got 30 to 10"},
      {3, "  street 10 600\n", "levels.txt:20: a street is at most 400 m long, got 590"},
      {3, "  street 10 30 middle\n",
       "levels.txt:20: unknown side \"middle\"; expected both, left or right"},
      {3, "  street 10\n", "levels.txt:20: street takes 2 or 3 values (FROM TO [SIDE]), got 1"},
      {3, "  road 12\n  street 10 60\n",
       "levels.txt:21: the street reaches 60 m, beyond the route's 46.1 m"},
      {3, "  street 10 40\n", "levels.txt:20: a street stands on a road; level 3 has none"},
      {2, "  street 10 40\n",
       "levels.txt:13: street belongs in a trolley level; level 2 is a field level"},
      {2, "  orchard 40 40 4 30 6\n",
       "levels.txt:13: an orchard has 1 to 20 trees a row and rows, got 4 x 30"},
      {2, "  orchard 40 40 4 0 6\n",
       "levels.txt:13: an orchard has 1 to 20 trees a row and rows, got 4 x 0"},
      {2, "  orchard 40 40 4 3 2\n", "levels.txt:13: the step must be from 4 to 12, got 2"},
      {2, "  orchard 40 40 4 3 inf\n", "levels.txt:13: \"inf\" is not a number"},
      {2, "  orchard 40 40 4 3.5 6\n", "levels.txt:13: \"3.5\" is not a whole number"},
      {2, "  orchard 900 40 20 20 12\n",
       "levels.txt:13: the orchard reaches 1140 m, off the farm; everything lies within 1000 m of "
       "0 0"},
      {2, "  orchard 40 40 4\n",
       "levels.txt:13: orchard takes 5 or 6 values (X Z COLS ROWS STEP [ANGLE]), got 3"},
      {3, "  road 12\n  yard\n  yard right\n",
       "levels.txt:22: level 3 already has its yard at line 21"},
      {3, "  yard both\n", "levels.txt:20: unknown side \"both\"; expected left or right"},
      {3, "  yard left 2\n", "levels.txt:20: yard takes 0 or 1 values ([SIDE]), got 2"},
      {3, "  yard\n", "levels.txt:20: a yard stands on a road; level 3 has none"},
      {2, "  yard\n", "levels.txt:13: yard belongs in a trolley level; level 2 is a field level"},
  };
  // The table also fixes which fault wins when a line has more than one. A par with four values is
  // faulted for their number although the level already has a par, and a second finish with a
  // width of -1 is faulted for the width. Likewise a gate at -1 is told of its range, not of the
  // missing road.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    // Each case starts from a complete layout, so the added lines are the only source of faults.
    const LayoutFile file = parse(valid_layout(c.level, c.extra));
    // Fatal, since front() on an empty list of faults is undefined.
    ASSERT_FALSE(file.ok());
    // Only the first fault is compared. Others may follow from the same lines without failing the
    // case.
    EXPECT_EQ(file.errors.front(), c.error);
  }
}

TEST(LevelLayoutTest, IncompleteLevelsAreReportedAtTheirLevelLine) {
  // Six lines in which level 1 has only one route point and level 2 too few patches. The last line
  // is not indented, which changes nothing: a level goes on until the next level line.
  const std::string text =
      "level 1\n  route 0 0\n  arrow 1 1\n"
      "level 2\n  field dirt 0 0 10 10 2\n"
      "route 0 0\n";  // still level 2
  const LayoutFile file = parse(text);
  const std::vector<std::string> expected_head = {
      "levels.txt:6: route belongs in a trolley level; level 2 is a field level",
      "levels.txt:1: level 1 has no par time",
      "levels.txt:1: level 1 needs a route of at least 2 points",
      "levels.txt:1: level 1 has no checkpoint",
      "levels.txt:1: level 1 has no finish zone",
      "levels.txt:4: level 2 has no par time",
      "levels.txt:4: level 2 has no plow zone",
      "levels.txt:4: level 2 has 100 dirt patches; completing it takes 1600",
      "levels.txt: level 3 is missing",
  };
  // Guards the range below, which would run past the end of a shorter list.
  ASSERT_GE(file.errors.size(), expected_head.size());
  // The 9 is the length of the expected list. Levels 3 to 20 are all missing, so 17 more faults of
  // that kind follow these.
  EXPECT_EQ(std::vector<std::string>(file.errors.begin(), file.errors.begin() + 9), expected_head);
  EXPECT_EQ(file.errors.back(), "levels.txt: level 20 is missing");
}

TEST(LevelLayoutTest, ContentBeforeTheFirstLevelAndAfterABadLevelLine) {
  // The stray arrow is dropped and the rest is read as usual. Exactly one fault shows that it
  // upsets nothing after it.
  const LayoutFile before = parse("arrow 1 2\n" + valid_layout());
  ASSERT_EQ(before.errors.size(), 1u);
  EXPECT_EQ(before.errors[0], "levels.txt:1: arrow before the first level line");

  // What follows a bad level line is skipped rather than blamed on the level before it.
  const LayoutFile after = parse(valid_layout(20, "level 99\n  plow 0 0 1 1\n  route 1 1\n"));
  // The plow line is the telling one: level 20 is a trolley level, so blaming the line on it would
  // add a second fault.
  ASSERT_EQ(after.errors.size(), 1u);
  // Looks for the wording alone, which leaves the test independent of the line number at the end
  // of the layout.
  EXPECT_NE(after.errors[0].find("level 99 is not a level"), std::string::npos);
}

// A file that is wrong throughout must not flood the log: the first 50 faults are kept and one
// closing line counts the rest.
TEST(LevelLayoutTest, ManyFaultsAreCapped) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "bogus\n";
  const LayoutFile file = parse(text);
  // The 50 kept faults and the closing line make 51. Of 220 faults in all, 220 - 50 = 170 are left
  // for that line to count.
  ASSERT_EQ(file.errors.size(), 51u);
  // 200 unknown words and 20 missing levels.
  EXPECT_EQ(file.errors.back(), "levels.txt: and 170 more faults");
}

TEST(LevelLayoutTest, MissingFileIsOneClearFault) {
  // Neither the folder nor the file exists. The reader stops at the failed open and does not go on
  // to report all twenty levels as missing.
  const LayoutFile file = read_level_layouts("/nonexistent/furrow/levels.txt");
  ASSERT_EQ(file.errors.size(), 1u);
  // The end of the message is the system's own text for a file that is not there.
  EXPECT_EQ(file.errors[0],
            "/nonexistent/furrow/levels.txt: cannot open the level layout: No such file or "
            "directory");
}

TEST(LevelLayoutTest, ContentDirFollowsTheEnvironment) {
  ::setenv("FURROW_CONTENT_DIR", "/tmp/designer", 1);
  // The folder need not exist, since only the path is put together here and nothing is opened.
  EXPECT_EQ(level_layout_file(), std::filesystem::path("/tmp/designer/levels.txt"));
  ::unsetenv("FURROW_CONTENT_DIR");
  // With the variable gone the folder falls back to the one compiled in. The environment is read
  // at each call, not once at the start; otherwise this line would still see the folder set above.
  EXPECT_EQ(content_dir(), std::filesystem::path(FURROW_SOURCE_CONTENT_DIR));
}

// The layout the game ships: valid, and every field can be completed with patches to spare for
// the rules beyond the limit.
TEST(LevelLayoutTest, ShippedLayoutIsComplete) {
  // Reads the real content folder, so a faulty edit to the shipped file fails here with its first
  // fault as the message.
  const LayoutFile file = read_level_layouts(level_layout_file());
  ASSERT_TRUE(file.ok()) << file.errors.front();
  int patches = 0;
  for (const LevelLayout& level : file.levels) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    // Trolley levels have no patches to count and are finished by reaching a zone.
    if (!state::is_field_level(level.level)) continue;
    int here = 0;
    // A level may split its crop over several grids, so they are added up. The parser lets in only
    // the kind the level counts, which means every patch here goes towards the limit.
    for (const FieldGrid& g : level.fields) here += g.patch_count();
    // Two more than the limit is the least a shipped field level may have, a stricter demand than
    // the parser's own check on completing it.
    EXPECT_GE(here, find_crop_kind(*field_tag_of_level(level.level))->limit + 2);
    patches += here;
  }
  // A floor under the total of all field levels, which catches fields that shrink while each still
  // passes its own check.
  EXPECT_GE(patches, 8477);
}

}  // namespace
}  // namespace furrow::scenes
