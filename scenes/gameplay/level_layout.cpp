#include "scenes/gameplay/level_layout.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "state/crop_kinds.h"
#include "state/level_kinds.h"
#include "state/progress.h"

namespace furrow::scenes {

namespace {

// What a real farm needs, with room to spare; a typo beyond it (a stray exponent, an extra
// digit in a grid size) is an error on its line instead of a level that takes the machine.
/// Every position, and every edge of a zone, block or field, lies this far from the parking
/// place or nearer, on both axes.
constexpr float kFarmReach = 1000;
constexpr float kMaxHeight = 100;
constexpr float kMaxRoadWidth = 100;
// The land: rolling ground of at most this many metres either way, hills of this reach and
// height (a hollow as deep), and this many hills to a level.
constexpr float kMaxRelief = 20;
constexpr float kMinHillRadius = 5;
constexpr float kMaxHillRadius = 400;
constexpr float kMaxHillHeight = 40;
constexpr std::size_t kMaxHills = 32;
// A stream is a brook, not a river, and a level has a few.
constexpr float kMinStreamWidth = 1;
constexpr float kMaxStreamWidth = 12;
constexpr std::size_t kMaxStreams = 8;
// A road's stretches lie along its route, which is never this long.
constexpr float kMaxRouteLength = 5000;
constexpr std::size_t kMaxStretches = 16;
constexpr float kMinPondRadius = 3;
constexpr float kMaxPondRadius = 40;
constexpr std::size_t kMaxPonds = 8;
constexpr std::size_t kMaxCattleGrids = 8;
/// An hour: longer than any level should take.
constexpr float kMaxParSeconds = 3600;
constexpr int kMaxPatchesPerLevel = 10000;
constexpr int kMaxFieldsPerLevel = 16;
constexpr int kMaxLines = 10000;
constexpr std::size_t kMaxLineLength = 1000;
constexpr std::size_t kMaxErrors = 50;

struct Fault {
  std::string text;
};

/// The words a line may start with.
constexpr std::string_view kWords[] = {
    "level", "route", "arrow",  "checkpoint", "finish", "road", "plow",
    "field", "block", "shed",   "hay",        "fence",  "par",  "ground",
    "hill",  "sky",   "stream", "surface",    "pond",   "ford", "cattlegrid"};

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

float number(std::string_view word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
    throw Fault{quoted(word) + " is not a number"};
  return value;
}

/// Whether `word` is written as a number, even one out of bounds (nan, inf).
bool written_as_number(std::string_view word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return end == word.data() + word.size() &&
         (ec == std::errc() || ec == std::errc::result_out_of_range);
}

int whole_number(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size())
    throw Fault{quoted(word) + " is not a whole number"};
  return value;
}

std::string metres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

float positive(std::string_view word, const char* what) {
  const float value = number(word);
  if (value <= 0) throw Fault{std::string(what) + " must be above 0, got " + std::string(word)};
  return value;
}

template <class E>
struct Named {
  std::string_view name;
  E value;
};
constexpr Named<Hour> kHours[] = {{"dawn", Hour::dawn},
                                  {"noon", Hour::noon},
                                  {"afternoon", Hour::afternoon},
                                  {"dusk", Hour::dusk},
                                  {"night", Hour::night}};
constexpr Named<Weather> kWeathers[] = {{"clear", Weather::clear},
                                        {"overcast", Weather::overcast},
                                        {"fog", Weather::fog},
                                        {"rain", Weather::rain}};

constexpr Named<CrossingKind> kBridges[] = {{"wood", CrossingKind::wooden_bridge},
                                            {"stone", CrossingKind::stone_bridge},
                                            {"narrow", CrossingKind::narrow_bridge}};

constexpr Named<Paving> kPavings[] = {
    {"mud", Paving::mud}, {"gravel", Paving::gravel}, {"tarmac", Paving::tarmac}};

/// One of the names of `table`.
template <class E, std::size_t N>
E pick(std::string_view word, const Named<E> (&table)[N], const char* what) {
  std::string names;
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].name == word) return table[i].value;
    if (i) names += i + 1 == N ? " or " : ", ";
    names += table[i].name;
  }
  throw Fault{"unknown " + std::string(what) + " " + quoted(word) + "; expected " + names};
}

/// A number from `lo` to `hi`.
float bounded(std::string_view word, float lo, float hi, const char* what) {
  const float value = number(word);
  if (value < lo || value > hi)
    throw Fault{std::string(what) + " must be from " + metres(lo) + " to " + metres(hi) + ", got " +
                std::string(word)};
  return value;
}

/// A position on the farm.
float coordinate(std::string_view word) {
  const float value = number(word);
  if (std::abs(value) > kFarmReach)
    throw Fault{quoted(word) + " is off the farm; positions lie within " + metres(kFarmReach) +
                " m of 0 0"};
  return value;
}

/// Whether something spanning `lo` to `hi` on one axis stays on the farm.
void within_farm(double lo, double hi, const char* what) {
  if (lo < -kFarmReach || hi > kFarmReach)
    throw Fault{std::string(what) + " reaches " + metres(lo < -kFarmReach ? lo : hi) +
                " m, off the farm; everything lies within " + metres(kFarmReach) + " m of 0 0"};
}

void expect_args(const std::vector<std::string_view>& w, std::size_t count, const char* usage) {
  if (w.size() - 1 != count)
    throw Fault{std::string(w[0]) + " takes " + std::to_string(count) + " values (" + usage +
                "), got " + std::to_string(w.size() - 1)};
}

GroundPoint point(const std::vector<std::string_view>& w) {
  expect_args(w, 2, "X Z");
  return {coordinate(w[1]), coordinate(w[2])};
}

/// X Z WIDTH DEPTH from w[1] on; the whole box on the farm.
GroundBox ground_box(const std::vector<std::string_view>& w, const char* what) {
  const GroundBox b{coordinate(w[1]), coordinate(w[2]), positive(w[3], "the width"),
                    positive(w[4], "the depth")};
  within_farm(b.x - b.width / 2.0, b.x + b.width / 2.0, what);
  within_farm(b.z - b.depth / 2.0, b.z + b.depth / 2.0, what);
  return b;
}

GroundBox box(const std::vector<std::string_view>& w) {
  expect_args(w, 4, "X Z WIDTH DEPTH");
  return ground_box(w, "the zone");
}

std::string kinds_list() {
  std::string out;
  for (std::size_t i = 0; i < kCropKinds.size(); ++i) {
    if (i) out += i + 1 == kCropKinds.size() ? " or " : ", ";
    out += kCropKinds[i].tag;
  }
  return out;
}

/// Reads the next line into `text` (without its end); false at the end of the input. A line
/// longer than kMaxLineLength sets `too_long` and is skipped to its end without being kept.
bool read_line(std::istream& in, std::string& text, bool& too_long) {
  text.clear();
  too_long = false;
  std::streambuf* buf = in.rdbuf();
  int c = buf->sbumpc();
  if (c == std::char_traits<char>::eof()) return false;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = buf->sbumpc()) {
    if (text.size() < kMaxLineLength)
      text.push_back(static_cast<char>(c));
    else
      too_long = true;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  void line(std::string_view text, int number) {
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    const auto w = split_words(text);
    if (w.empty()) return;
    try {
      word(w, number);
    } catch (const Fault& fault) {
      error(number, fault.text);
    }
  }

  void error(int line, const std::string& text) {
    out_.errors.push_back(file_ + ":" + std::to_string(line) + ": " + text);
  }

  LayoutFile finish() {
    for (int level = 1; level <= state::kLevelCount; ++level) check_level(level);
    if (out_.errors.size() > kMaxErrors) {
      const std::size_t more = out_.errors.size() - kMaxErrors;
      out_.errors.resize(kMaxErrors);
      out_.errors.push_back(file_ + ": and " + std::to_string(more) + " more faults");
    }
    return std::move(out_);
  }

 private:
  void word(const std::vector<std::string_view>& w, int line) {
    const std::string_view key = w[0];
    if (key == "level") {
      // Until this line proves good, what follows belongs to no level and is skipped.
      current_ = nullptr;
      skipping_ = true;
      expect_args(w, 1, "N");
      const int level = whole_number(w[1]);
      if (level < 1 || level > state::kLevelCount)
        throw Fault{"level " + std::string(w[1]) + " is not a level; levels are 1 to " +
                    std::to_string(state::kLevelCount)};
      if (level_line_[level - 1])
        throw Fault{"level " + std::to_string(level) + " is already laid out at line " +
                    std::to_string(level_line_[level - 1])};
      level_line_[level - 1] = line;
      current_ = &out_.levels[level - 1];
      current_->level = level;
      return;
    }
    if (std::find(std::begin(kWords), std::end(kWords), key) == std::end(kWords)) {
      std::string words;
      for (std::size_t i = 0; i < std::size(kWords); ++i)
        words += (i == 0                       ? ""
                  : i + 1 == std::size(kWords) ? " or "
                                               : ", ") +
                 std::string(kWords[i]);
      throw Fault{"unknown word " + quoted(key) + "; expected " + words};
    }
    if (!current_) {
      if (skipping_) return;
      throw Fault{std::string(key) + " before the first level line"};
    }
    LevelLayout& l = *current_;
    const bool field_level = state::is_field_level(l.level);
    auto trolley_only = [&] {
      if (field_level)
        throw Fault{std::string(key) + " belongs in a trolley level; level " +
                    std::to_string(l.level) + " is a field level"};
    };
    auto field_only = [&] {
      if (!field_level)
        throw Fault{std::string(key) + " belongs in a field level; level " +
                    std::to_string(l.level) + " is a trolley level"};
    };
    if (key == "route") {
      trolley_only();
      l.route.push_back(point(w));
    } else if (key == "arrow") {
      trolley_only();
      l.arrows.push_back(point(w));
    } else if (key == "checkpoint") {
      trolley_only();
      l.checkpoints.push_back(point(w));
    } else if (key == "finish") {
      trolley_only();
      const GroundBox b = box(w);
      if (l.finish)
        throw Fault{"level " + std::to_string(l.level) + " already has its finish zone"};
      l.finish = b;
    } else if (key == "plow") {
      field_only();
      const GroundBox b = box(w);
      if (l.plow) throw Fault{"level " + std::to_string(l.level) + " already has its plow zone"};
      l.plow = b;
    } else if (key == "field") {
      field_only();
      if (l.fields.size() >= kMaxFieldsPerLevel)
        throw Fault{"level " + std::to_string(l.level) + " already has " +
                    std::to_string(kMaxFieldsPerLevel) + " fields, the most a level may have"};
      const FieldGrid g = field(w, l.level);
      long long patches = g.patch_count();
      for (const FieldGrid& other : l.fields) patches += other.patch_count();
      if (patches > kMaxPatchesPerLevel)
        throw Fault{"level " + std::to_string(l.level) + " would have " + std::to_string(patches) +
                    " patches; a level has at most " + std::to_string(kMaxPatchesPerLevel)};
      l.fields.push_back(g);
    } else if (key == "road") {
      trolley_only();
      expect_args(w, 1, "WIDTH");
      if (l.road_width) throw Fault{"level " + std::to_string(l.level) + " already has its road"};
      const float width = positive(w[1], "the width");
      if (width > kMaxRoadWidth)
        throw Fault{"the width must be at most " + metres(kMaxRoadWidth) + ", got " +
                    std::string(w[1])};
      l.road_width = width;
    } else if (key == "ground") {
      expect_args(w, 2, "SEED RELIEF");
      if (ground_line_[l.level - 1])
        throw Fault{"level " + std::to_string(l.level) + " already has its ground at line " +
                    std::to_string(ground_line_[l.level - 1])};
      const int seed = whole_number(w[1]);
      if (seed < 0) throw Fault{"the seed must be 0 or more, got " + std::string(w[1])};
      l.ground.seed = static_cast<std::uint32_t>(seed);
      l.ground.relief = bounded(w[2], 0, kMaxRelief, "the relief");
      ground_line_[l.level - 1] = line;
    } else if (key == "pond") {
      expect_args(w, 3, "X Z RADIUS");
      if (l.ponds.size() >= kMaxPonds)
        throw Fault{"level " + std::to_string(l.level) + " already has " +
                    std::to_string(kMaxPonds) + " ponds, the most a level may have"};
      l.ponds.push_back({coordinate(w[1]), coordinate(w[2]),
                         bounded(w[3], kMinPondRadius, kMaxPondRadius, "the radius")});
    } else if (key == "surface") {
      trolley_only();
      expect_args(w, 3, "KIND FROM TO");
      if (l.stretches.size() >= kMaxStretches)
        throw Fault{"level " + std::to_string(l.level) + " already has " +
                    std::to_string(kMaxStretches) + " surfaces, the most a level may have"};
      RoadStretch stretch;
      stretch.kind = pick(w[1], kPavings, "surface");
      stretch.from = bounded(w[2], 0, kMaxRouteLength, "the start");
      stretch.to = bounded(w[3], 0, kMaxRouteLength, "the end");
      if (stretch.to <= stretch.from)
        throw Fault{"the end must lie beyond the start, got " + std::string(w[2]) + " to " +
                    std::string(w[3])};
      l.stretches.push_back(stretch);
    } else if (key == "stream" || key == "ford") {
      l.streams.push_back(stream(w, l));
    } else if (key == "cattlegrid") {
      trolley_only();
      expect_args(w, 1, "AT");
      if (l.cattle_grids.size() >= kMaxCattleGrids)
        throw Fault{"level " + std::to_string(l.level) + " already has " +
                    std::to_string(kMaxCattleGrids) + " cattle grids, the most a level may have"};
      l.cattle_grids.push_back(bounded(w[1], 0, kMaxRouteLength, "the place along the route"));
    } else if (key == "sky") {
      expect_args(w, 2, "HOUR WEATHER");
      if (sky_line_[l.level - 1])
        throw Fault{"level " + std::to_string(l.level) + " already has its sky at line " +
                    std::to_string(sky_line_[l.level - 1])};
      l.hour = pick(w[1], kHours, "hour");
      l.weather = pick(w[2], kWeathers, "weather");
      sky_line_[l.level - 1] = line;
    } else if (key == "hill") {
      expect_args(w, 4, "X Z RADIUS HEIGHT");
      if (l.ground.hills.size() >= kMaxHills)
        throw Fault{"level " + std::to_string(l.level) + " already has " +
                    std::to_string(kMaxHills) + " hills, the most a level may have"};
      Hill h{coordinate(w[1]), coordinate(w[2]),
             bounded(w[3], kMinHillRadius, kMaxHillRadius, "the radius"),
             bounded(w[4], -kMaxHillHeight, kMaxHillHeight, "the height")};
      l.ground.hills.push_back(h);
    } else if (key == "par") {
      std::vector<float> times = par_times(w, field_level);
      if (!l.par_seconds.empty())
        throw Fault{"level " + std::to_string(l.level) + " already has its par times"};
      l.par_seconds = std::move(times);
    } else if (key == "fence") {
      if (w.size() < 5 || w.size() % 2 == 0)
        throw Fault{"fence takes X Z pairs of at least 2 points, got " +
                    std::to_string(w.size() - 1) + " values"};
      std::vector<GroundPoint> run;
      for (std::size_t i = 1; i < w.size(); i += 2)
        run.push_back({coordinate(w[i]), coordinate(w[i + 1])});
      l.fences.push_back(std::move(run));
    } else {
      if (w.size() != 6 && w.size() != 7)
        throw Fault{std::string(w[0]) +
                    " takes 5 or 6 values (X Z WIDTH DEPTH HEIGHT [ANGLE]), got " +
                    std::to_string(w.size() - 1)};
      const float height = positive(w[5], "the height");
      if (height > kMaxHeight)
        throw Fault{"the height must be at most " + metres(kMaxHeight) + ", got " +
                    std::string(w[5])};
      const BlockKind kind = key == "shed"  ? BlockKind::shed
                             : key == "hay" ? BlockKind::hay
                                            : BlockKind::block;
      l.blocks.push_back(
          {ground_box(w, "the block"), height, kind, w.size() == 7 ? number(w[6]) : 0.0f});
    }
  }

  /// `stream [wood|stone|narrow] WIDTH X1 Z1 X2 Z2 ...` or `ford WIDTH X1 Z1 X2 Z2 ...`.
  static Stream stream(const std::vector<std::string_view>& w, const LevelLayout& l) {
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
      throw Fault{std::string(w[0]) + " takes WIDTH and X Z pairs of at least 2 points, got " +
                  std::to_string(values) + " values"};
    if (l.streams.size() >= kMaxStreams)
      throw Fault{"level " + std::to_string(l.level) + " already has " +
                  std::to_string(kMaxStreams) + " streams and fords, the most a level may have"};
    stream.width = bounded(w[first], kMinStreamWidth, kMaxStreamWidth, "the width");
    for (std::size_t i = first + 1; i < w.size(); i += 2)
      stream.line.push_back({coordinate(w[i]), coordinate(w[i + 1])});
    return stream;
  }

  /// One time for a field level, one per trolley for a trolley level, each no shorter than the
  /// one before: a heavier trolley never has less time.
  static std::vector<float> par_times(const std::vector<std::string_view>& w, bool field_level) {
    if (field_level)
      expect_args(w, 1, "SECONDS");
    else
      expect_args(w, state::kTrolleyCount, "SECONDS for each trolley, trolley 1 first");
    std::vector<float> times;
    for (std::size_t i = 1; i < w.size(); ++i) {
      const float t = positive(w[i], "a par time");
      if (t > kMaxParSeconds)
        throw Fault{"a par time must be at most " + metres(kMaxParSeconds) + " seconds, got " +
                    std::string(w[i])};
      if (!times.empty() && t < times.back())
        throw Fault{"trolley " + std::to_string(i) + "'s par time " + std::string(w[i]) +
                    " is shorter than trolley " + std::to_string(i - 1) +
                    "'s; a heavier trolley gets at least as long"};
      times.push_back(t);
    }
    return times;
  }

  static FieldGrid field(const std::vector<std::string_view>& w, int level) {
    expect_args(w, 6, "TAG X Z COLS ROWS STEP");
    const CropKind* kind = find_crop_kind(w[1]);
    if (!kind) throw Fault{"unknown patch kind " + quoted(w[1]) + "; expected " + kinds_list()};
    const std::string_view wanted = *field_tag_of_level(level);
    if (kind->tag != wanted)
      throw Fault{"level " + std::to_string(level) + " counts " + std::string(wanted) +
                  " patches; a field of " + std::string(kind->tag) + " does not belong there"};
    FieldGrid g;
    g.tag = std::string(kind->tag);
    g.x = coordinate(w[2]);
    g.z = coordinate(w[3]);
    g.cols = whole_number(w[4]);
    g.rows = whole_number(w[5]);
    g.step = positive(w[6], "the step");
    if (g.cols < 1 || g.rows < 1)
      throw Fault{"a field needs at least 1 column and 1 row, got " + std::string(w[4]) + " x " +
                  std::string(w[5])};
    if (static_cast<long long>(g.cols) * g.rows > kMaxPatchesPerLevel)
      throw Fault{"a field has at most " + std::to_string(kMaxPatchesPerLevel) + " patches, got " +
                  std::string(w[4]) + " x " + std::string(w[5])};
    within_farm(g.x, g.x + static_cast<double>(g.cols - 1) * g.step, "the field");
    within_farm(g.z, g.z + static_cast<double>(g.rows - 1) * g.step, "the field");
    return g;
  }

  void check_level(int level) {
    const int line = level_line_[level - 1];
    if (!line) {
      out_.errors.push_back(file_ + ": level " + std::to_string(level) + " is missing");
      return;
    }
    const LevelLayout& l = out_.levels[level - 1];
    const std::string name = "level " + std::to_string(level);
    if (l.par_seconds.empty()) error(line, name + " has no par time");
    if (state::is_field_level(level)) {
      if (!l.plow) error(line, name + " has no plow zone");
      const CropKind& kind = *find_crop_kind(*field_tag_of_level(level));
      long long patches = 0;
      for (const FieldGrid& g : l.fields) patches += g.patch_count();
      if (patches < kind.limit)
        error(line, name + " has " + std::to_string(patches) + " " + std::string(kind.tag) +
                        " patches; completing it takes " + std::to_string(kind.limit));
      return;
    }
    if (l.route.size() < 2) error(line, name + " needs a route of at least 2 points");
    if (l.arrows.empty()) error(line, name + " has no arrow");
    if (l.checkpoints.empty()) error(line, name + " has no checkpoint");
    if (!l.finish) error(line, name + " has no finish zone");
  }

  std::string file_;
  LayoutFile out_;
  std::array<int, state::kLevelCount> level_line_{};
  std::array<int, state::kLevelCount> ground_line_{};
  std::array<int, state::kLevelCount> sky_line_{};
  LevelLayout* current_ = nullptr;
  bool skipping_ = false;
};

}  // namespace

LayoutFile parse_level_layouts(std::istream& in, const std::string& file_name) {
  Reader reader(file_name);
  std::string text;
  int number = 0;
  bool too_long = false;
  while (read_line(in, text, too_long)) {
    if (++number > kMaxLines) {
      // The rest is not read at all: a runaway file must not take the machine's memory.
      reader.error(number, "the layout has more than " + std::to_string(kMaxLines) +
                               " lines, the most it may have");
      break;
    }
    if (too_long) {
      reader.error(number, "the line is longer than " + std::to_string(kMaxLineLength) +
                               " characters, the most a line may have");
      continue;
    }
    // Some editors start the file with a byte-order mark.
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    reader.line(text, number);
  }
  return reader.finish();
}

LayoutFile read_level_layouts(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    LayoutFile out;
    out.errors.push_back(file.string() + ": cannot open the level layout: " + std::strerror(errno));
    return out;
  }
  return parse_level_layouts(in, file.string());
}

std::filesystem::path content_dir() {
  if (const char* dir = std::getenv("FURROW_CONTENT_DIR"); dir && *dir) return dir;
  return FURROW_SOURCE_CONTENT_DIR;
}

std::filesystem::path level_layout_file() {
  return content_dir() / "levels.txt";
}

}  // namespace furrow::scenes
