/*
 * Turns the words of one scenery line into an entry of the level's Scenery, and later looks over
 * the finished level for what a single line cannot show. The two passes fail differently:
 * read_scenery_line throws LayoutFault at the first bad value, while scenery_faults gathers its
 * findings in a list. Gates, streets and the yard keep the line they came from, so that the second
 * pass can still point to it. That pass measures them against the road's width and the route's
 * length, so it must run once both are read.
 */
#include "scenes/gameplay/scenery_lines.h"

#include <algorithm>
#include <cmath>

#include "scenes/gameplay/layout_words.h"
#include "scenes/gameplay/scenery_places.h"
#include "state/level_kinds.h"

namespace furrow::scenes {

namespace {

using namespace layout_words;

// A road's places lie along its route, which is never this long; a street is a village, not a
// town; a level has a few of each.
constexpr float kMaxAlong = 5000;
constexpr float kMaxStreetLength = 400;
constexpr std::size_t kMaxGates = 4;
constexpr std::size_t kMaxMachines = 16;
constexpr std::size_t kMaxStreets = 4;
constexpr std::size_t kMaxOrchards = 8;
constexpr int kMaxRowTrees = 20;
constexpr float kMinTreeStep = 4;
constexpr float kMaxTreeStep = 12;
// A gate stands where the road runs straight this far before it, and after it for the length
// of its leaves (they swing open to lie along the fences) and this much more.
constexpr float kGateStraightBefore = 4;
constexpr float kGateStraightAfter = 2;

constexpr Named<Machine> kMachines[] = {
    {"tractor", Machine::tractor}, {"combine", Machine::combine}, {"trailer", Machine::trailer}};
constexpr Named<RoadSide> kStreetSides[] = {
    {"both", RoadSide::both}, {"left", RoadSide::left}, {"right", RoadSide::right}};
// No "both" here: yard() in scenery_places.cpp sets the silos on a single side of the barn.
constexpr Named<RoadSide> kYardSides[] = {{"left", RoadSide::left}, {"right", RoadSide::right}};

std::string level_name(const LevelLayout& l) {
  return "level " + std::to_string(l.level);
}

// Guards gate, street and yard, the same three that scenery_faults later asks a road for; parked
// and orchard lines pass in either kind of level.
void trolley_only(std::string_view key, const LevelLayout& l) {
  if (state::is_field_level(l.level))
    throw LayoutFault{std::string(key) + " belongs in a trolley level; " + level_name(l) +
                      " is a field level"};
}

// Called before the new entry is added, hence >=: with 4 gates already held, the fifth line
// throws.
void at_most(std::size_t have, std::size_t most, const LevelLayout& l, const char* what) {
  if (have >= most)
    throw LayoutFault{level_name(l) + " already has " + std::to_string(most) + " " + what +
                      ", the most a level may have"};
}

// An index past the last word means the angle was left out and gives 0, so callers check the
// number of words first.
float angle_if_given(const std::vector<std::string_view>& w, std::size_t at) {
  return w.size() > at ? bounded(w[at], -360, 360, "the angle") : 0.0f;
}

}  // namespace

// `w` must hold at least its key, and sizes count that key: parked with 3 values has 4 words. An
// entry is stored only once its values have passed, so a throw leaves the Scenery as it was. Any
// word not matched above falls to the last branch and is read as a yard.
void read_scenery_line(const std::vector<std::string_view>& w, int line, LevelLayout& l) {
  const std::string_view key = w[0];
  Scenery& s = l.scenery;
  if (key == "gate") {
    trolley_only(key, l);
    expect_args(w, 1, "ALONG");
    at_most(s.gates.size(), kMaxGates, l, "gates");
    s.gates.push_back({bounded(w[1], 0, kMaxAlong, "the gate's place"), line});
  } else if (key == "parked") {
    if (w.size() != 4 && w.size() != 5)
      throw LayoutFault{"parked takes 3 or 4 values (MACHINE X Z [ANGLE]), got " +
                        std::to_string(w.size() - 1)};
    at_most(s.machines.size(), kMaxMachines, l, "parked machines");
    s.machines.push_back({pick(w[1], kMachines, "machine"), coordinate(w[2]), coordinate(w[3]),
                          angle_if_given(w, 4)});
  } else if (key == "street") {
    trolley_only(key, l);
    if (w.size() != 3 && w.size() != 4)
      throw LayoutFault{"street takes 2 or 3 values (FROM TO [SIDE]), got " +
                        std::to_string(w.size() - 1)};
    at_most(s.streets.size(), kMaxStreets, l, "streets");
    VillageStreet st;
    st.from = bounded(w[1], 0, kMaxAlong, "the start");
    st.to = bounded(w[2], 0, kMaxAlong, "the end");
    // An empty street is refused too. As the end now lies beyond the start, scenery_faults need
    // only hold the end against the route.
    if (st.to <= st.from)
      throw LayoutFault{"the end must lie beyond the start, got " + std::string(w[1]) + " to " +
                        std::string(w[2])};
    if (st.to - st.from > kMaxStreetLength)
      throw LayoutFault{"a street is at most " + metres(kMaxStreetLength) + " m long, got " +
                        metres(st.to - st.from)};
    // Without a SIDE word the street keeps the side VillageStreet starts with.
    if (w.size() == 4) st.side = pick(w[3], kStreetSides, "side");
    st.line = line;
    s.streets.push_back(st);
  } else if (key == "orchard") {
    if (w.size() != 6 && w.size() != 7)
      throw LayoutFault{"orchard takes 5 or 6 values (X Z COLS ROWS STEP [ANGLE]), got " +
                        std::to_string(w.size() - 1)};
    at_most(s.orchards.size(), kMaxOrchards, l, "orchards");
    Orchard o;
    o.x = coordinate(w[1]);
    o.z = coordinate(w[2]);
    o.cols = whole_number(w[3]);
    o.rows = whole_number(w[4]);
    // The limit holds each way, so one orchard plans at most 20 x 20 = 400 trees.
    if (o.cols < 1 || o.rows < 1 || o.cols > kMaxRowTrees || o.rows > kMaxRowTrees)
      throw LayoutFault{"an orchard has 1 to " + std::to_string(kMaxRowTrees) +
                        " trees a row and rows, got " + std::string(w[3]) + " x " +
                        std::string(w[4])};
    o.step = bounded(w[5], kMinTreeStep, kMaxTreeStep, "the step");
    o.angle = angle_if_given(w, 6);
    const float reach = std::max(o.cols, o.rows) * o.step;
    within_farm(o.x - reach, o.x + reach, "the orchard");
    within_farm(o.z - reach, o.z + reach, "the orchard");
    s.orchards.push_back(o);
  } else {
    trolley_only(key, l);
    if (w.size() > 2)
      throw LayoutFault{"yard takes 0 or 1 values ([SIDE]), got " + std::to_string(w.size() - 1)};
    // The yard is a single optional, not a list; without this check a second line would silently
    // replace the first.
    if (s.yard)
      throw LayoutFault{level_name(l) + " already has its yard at line " +
                        std::to_string(s.yard->line)};
    s.yard = BarnYard{w.size() == 2 ? pick(w[1], kYardSides, "side") : RoadSide::left, line};
  }
}

// Faults come grouped as gates, streets, then yard, not in line order; the list is empty when
// nothing is wrong.
std::vector<std::pair<int, std::string>> scenery_faults(const LevelLayout& l) {
  std::vector<std::pair<int, std::string>> out;
  const Scenery& s = l.scenery;
  // Records the fault itself and returns whether to go on: the gate checks read *l.road_width,
  // which must not happen without a road.
  const auto needs_road = [&](int line, const char* what) {
    if (l.road_width) return true;
    out.push_back({line, std::string(what) + " stands on a road; " + level_name(l) + " has none"});
    return false;
  };
  const float length = route_length(l.route);
  // Told to the tenth of a metre, as a designer measures it.
  const std::string route = "the route's " + metres(std::round(length * 10) / 10) + " m";
  for (const FarmGate& g : s.gates) {
    if (!needs_road(g.line, "a gate")) continue;
    const float leaves = *l.road_width / 2;
    // On an 8 m road the leaves are 4 m, so on a 100 m route a gate at 94 passes (94 + 4 + 2 =
    // 100) and one at 95 does not. This test has to come before the bend test: past the route's
    // end route_place keeps the last direction, which would pass for straight. Before the start it
    // likewise holds the first direction, so a gate at 1 m is not refused for lacking its 4 m of
    // approach.
    if (g.along + leaves + kGateStraightAfter > length) {
      out.push_back({g.line, "the gate at " + metres(g.along) + " m lies beyond " + route});
    } else if (!route_straight(l.route, g.along - kGateStraightBefore,
                               g.along + leaves + kGateStraightAfter)) {
      out.push_back({g.line, "the gate at " + metres(g.along) +
                                 " m is on a bend; its leaves swing open along a straight " +
                                 metres(kGateStraightBefore + leaves + kGateStraightAfter) +
                                 " m long"});
    }
  }
  for (const VillageStreet& st : s.streets) {
    if (!needs_road(st.line, "a street")) continue;
    // A street may end exactly at the route's end.
    if (st.to > length)
      out.push_back({st.line, "the street reaches " + metres(st.to) + " m, beyond " + route});
  }
  // The result is dropped because a yard has no further check here.
  if (s.yard) needs_road(s.yard->line, "a yard");
  return out;
}

}  // namespace furrow::scenes
