#include "scenes/gameplay/crossing_lines.h"

#include <charconv>
#include <string>
#include <system_error>

#include "scenes/gameplay/layout_words.h"
#include "state/level_kinds.h"

namespace furrow::scenes {

namespace {

using namespace layout_words;

// A stream is a brook, not a river, and a level has a few, fords among them; a road's grids
// lie along its route, which is never this long, and a level has a few.
constexpr float kMinStreamWidth = 1;
constexpr float kMaxStreamWidth = 12;
constexpr std::size_t kMaxStreams = 8;
constexpr float kMaxAlong = 5000;
constexpr std::size_t kMaxCattleGrids = 8;

constexpr Named<CrossingKind> kBridges[] = {{"wood", CrossingKind::wooden_bridge},
                                            {"stone", CrossingKind::stone_bridge},
                                            {"narrow", CrossingKind::narrow_bridge}};

std::string too_many(const LevelLayout& l, std::size_t most, const char* what) {
  return "level " + std::to_string(l.level) + " already has " + std::to_string(most) + " " + what +
         ", the most a level may have";
}

/// Whether `word` is written as a number, even one out of bounds (nan, inf): a stream's width,
/// not the name of its bridge.
bool written_as_number(std::string_view word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return end == word.data() + word.size() &&
         (ec == std::errc() || ec == std::errc::result_out_of_range);
}

Stream stream(const std::vector<std::string_view>& w, const LevelLayout& l) {
  Stream stream;
  std::size_t first = 1;
  if (w[0] == "ford") {
    stream.crossing = CrossingKind::ford;
  } else if (w.size() > 1 && !written_as_number(w[1])) {
    stream.crossing = pick(w[1], kBridges, "bridge");
    first = 2;
  }
  const std::size_t values = w.size() - first;
  if (values < 5 || values % 2 != 1)
    throw LayoutFault{std::string(w[0]) + " takes WIDTH and X Z pairs of at least 2 points, got " +
                      std::to_string(values) + " values"};
  if (l.streams.size() >= kMaxStreams)
    throw LayoutFault{too_many(l, kMaxStreams, "streams and fords")};
  stream.width = bounded(w[first], kMinStreamWidth, kMaxStreamWidth, "the width");
  for (std::size_t i = first + 1; i < w.size(); i += 2)
    stream.line.push_back({coordinate(w[i]), coordinate(w[i + 1])});
  return stream;
}

}  // namespace

void read_crossing_line(const std::vector<std::string_view>& w, LevelLayout& l) {
  if (w[0] != "cattlegrid") {
    l.streams.push_back(stream(w, l));
    return;
  }
  if (state::is_field_level(l.level))
    throw LayoutFault{"cattlegrid belongs in a trolley level; level " + std::to_string(l.level) +
                      " is a field level"};
  expect_args(w, 1, "AT");
  if (l.cattle_grids.size() >= kMaxCattleGrids)
    throw LayoutFault{too_many(l, kMaxCattleGrids, "cattle grids")};
  l.cattle_grids.push_back(bounded(w[1], 0, kMaxAlong, "the place along the route"));
}

}  // namespace furrow::scenes
