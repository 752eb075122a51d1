/*
 * Turns the text of a level layout file into a `LayoutFile`: one `LevelLayout` per level, plus a
 * list of readable errors. Text goes from `read_line` to `Reader::line`, which drops remarks and
 * splits words, and then to `Reader::word`, which fills the level opened by the latest good
 * `level` line. A fault is thrown as a `LayoutFault`, caught per line and stored with its line
 * number, so one pass can report many mistakes. `finish` must come last, since only then can it be
 * told what a level lacks. It also trims the error list and gives the result away.
 */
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

#include "scenes/gameplay/crossing_lines.h"
#include "scenes/gameplay/layout_words.h"
#include "scenes/gameplay/scenery_lines.h"
#include "state/crop_kinds.h"
#include "state/level_kinds.h"
#include "state/progress.h"

namespace furrow::scenes {

namespace {

using namespace layout_words;

// What a real farm needs, with room to spare; a typo beyond it (a stray exponent, an extra
// digit in a grid size) is an error on its line instead of a level that takes the machine.
constexpr float kMaxHeight = 100;
constexpr float kMaxRoadWidth = 100;
// The land: rolling ground of at most this many metres either way, hills of this reach and
// height (a hollow as deep), and this many hills to a level.
constexpr float kMaxRelief = 20;
constexpr float kMinHillRadius = 5;
constexpr float kMaxHillRadius = 400;
constexpr float kMaxHillHeight = 40;
constexpr std::size_t kMaxHills = 32;
// A road's stretches lie along its route, which is never this long.
constexpr float kMaxRouteLength = 5000;
// Counts like this one are compared before a line's entry is added, so 16 stretches are accepted
// and the 17th is the first to be refused.
constexpr std::size_t kMaxStretches = 16;
constexpr float kMinPondRadius = 3;
constexpr float kMaxPondRadius = 40;
constexpr std::size_t kMaxPonds = 8;
/// An hour: longer than any level should take.
constexpr float kMaxParSeconds = 3600;
// Holds twice: for a single field in `field`, and for the sum over a level's fields in `word`.
constexpr int kMaxPatchesPerLevel = 10000;
constexpr int kMaxFieldsPerLevel = 16;
constexpr int kMaxLines = 10000;
constexpr std::size_t kMaxLineLength = 1000;
// Applied only in `finish`; until then the list may grow past it, by at most one entry for each
// line read.
constexpr std::size_t kMaxErrors = 50;

/// The words a line may start with.
constexpr std::string_view kWords[] = {"level", "route",  "arrow", "checkpoint", "finish",  "road",
                                       "plow",  "field",  "block", "shed",       "hay",     "fence",
                                       "par",   "ground", "hill",  "sky",        "surface", "pond"};

// The quoted words in this table and the two below are the file's vocabulary: changing one makes
// existing layout files that use it fail to parse.
constexpr Named<Hour> kHours[] = {{"dawn", Hour::dawn},
                                  {"noon", Hour::noon},
                                  {"afternoon", Hour::afternoon},
                                  {"dusk", Hour::dusk},
                                  {"night", Hour::night}};
constexpr Named<Weather> kWeathers[] = {{"clear", Weather::clear},
                                        {"overcast", Weather::overcast},
                                        {"fog", Weather::fog},
                                        {"rain", Weather::rain}};

constexpr Named<Paving> kPavings[] = {
    {"mud", Paving::mud}, {"gravel", Paving::gravel}, {"tarmac", Paving::tarmac}};

// `w[0]` is the word that opened the line, so values start at `w[1]`, and the count given to
// `expect_args` leaves that word out.
GroundPoint point(const std::vector<std::string_view>& w) {
  expect_args(w, 2, "X Z");
  return {coordinate(w[1]), coordinate(w[2])};
}

/// X Z WIDTH DEPTH from w[1] on; the whole box on the farm.
GroundBox ground_box(const std::vector<std::string_view>& w, const char* what) {
  const GroundBox b{coordinate(w[1]), coordinate(w[2]), positive(w[3], "the width"),
                    positive(w[4], "the depth")};
  // X and Z are the middle of the box, so its edges lie half a size to either side: x 10 with
  // width 4 must have both 8 and 12 on the farm. Dividing by 2.0 does the sum in double.
  within_farm(b.x - b.width / 2.0, b.x + b.width / 2.0, what);
  within_farm(b.z - b.depth / 2.0, b.z + b.depth / 2.0, what);
  return b;
}

GroundBox box(const std::vector<std::string_view>& w) {
  expect_args(w, 4, "X Z WIDTH DEPTH");
  return ground_box(w, "the zone");
}

// Joins the crop tags for an error message, with commas between them and "or" before the last:
// three tags a, b and c give "a, b or c". Built from `kCropKinds`, so a new kind shows up by
// itself.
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
  // Reads straight from the stream's buffer, one character at a time, so that an overlong line can
  // be dropped as it arrives instead of being stored whole first.
  std::streambuf* buf = in.rdbuf();
  int c = buf->sbumpc();
  // Only an end of input before any character counts as the end. An empty line still returns true
  // with empty text, and a last line without a newline is still delivered.
  if (c == std::char_traits<char>::eof()) return false;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = buf->sbumpc()) {
    // Exactly 1000 characters still fit; the 1001st sets `too_long`. The loop goes on to the
    // newline either way, so the next call starts on a fresh line.
    if (text.size() < kMaxLineLength)
      text.push_back(static_cast<char>(c));
    else
      too_long = true;
  }
  return true;
}

// Gathers the levels and errors of one file. Call `line` for the lines in order, as each belongs
// to the level named above it, then `finish` once, which moves the result out.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  void line(std::string_view text, int number) {
    // A '#' ends the line's content wherever it stands, even inside a word. A line holding nothing
    // else gives no words and is passed over, which is what lets `word` rely on `w[0]`.
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    const auto w = split_words(text);
    if (w.empty()) return;
    try {
      // The first fault ends the line, so a line adds at most one error here. Other kinds of
      // exception are not caught and leave the parser.
      word(w, number);
    } catch (const LayoutFault& fault) {
      error(number, fault.text);
    }
  }

  void error(int line, const std::string& text) {
    out_.errors.push_back(file_ + ":" + std::to_string(line) + ": " + text);
  }

  LayoutFile finish() {
    // These checks append after the faults found line by line, so they are the first to be cut
    // when there are too many errors.
    for (int level = 1; level <= state::kLevelCount; ++level) check_level(level);
    if (out_.errors.size() > kMaxErrors) {
      // With 53 errors, the first 50 stay and a 51st entry says "and 3 more faults". The count is
      // taken before the resize, which would lose it.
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
      // Never reset, and need not be: it matters only while `current_` is null, to tell lines
      // under a bad `level` line from lines before any `level` line.
      skipping_ = true;
      expect_args(w, 1, "N");
      const int level = whole_number(w[1]);
      if (level < 1 || level > state::kLevelCount)
        throw LayoutFault{"level " + std::string(w[1]) + " is not a level; levels are 1 to " +
                          std::to_string(state::kLevelCount)};
      // A second layout for the same level is refused whole: `current_` is still null here, so the
      // lines under it are skipped and the first layout stays as it was.
      if (level_line_[level - 1])
        throw LayoutFault{"level " + std::to_string(level) + " is already laid out at line " +
                          std::to_string(level_line_[level - 1])};
      level_line_[level - 1] = line;
      current_ = &out_.levels[level - 1];
      current_->level = level;
      return;
    }
    const bool scenery = std::find(std::begin(kSceneryWords), std::end(kSceneryWords), key) !=
                         std::end(kSceneryWords);
    const bool crossing = std::find(std::begin(kCrossingWords), std::end(kCrossingWords), key) !=
                          std::end(kCrossingWords);
    // Tested before the check for a current level, so a misspelt word is reported even among lines
    // that are being skipped.
    if (!scenery && !crossing &&
        std::find(std::begin(kWords), std::end(kWords), key) == std::end(kWords)) {
      std::vector<std::string_view> all(std::begin(kWords), std::end(kWords));
      all.insert(all.end(), std::begin(kCrossingWords), std::end(kCrossingWords));
      all.insert(all.end(), std::begin(kSceneryWords), std::end(kSceneryWords));
      std::string words;
      for (std::size_t i = 0; i < all.size(); ++i)
        words += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + std::string(all[i]);
      throw LayoutFault{"unknown word " + quoted(key) + "; expected " + words};
    }
    if (!current_) {
      // Silent on purpose: the bad `level` line has already been reported, and a fault for each
      // line under it would bury that one.
      if (skipping_) return;
      throw LayoutFault{std::string(key) + " before the first level line"};
    }
    LevelLayout& l = *current_;
    if (scenery) {
      read_scenery_line(w, line, l);
      return;
    }
    if (crossing) {
      read_crossing_line(w, l);
      return;
    }
    const bool field_level = state::is_field_level(l.level);
    // Branches call this or `field_only` before reading their values, so a line in the wrong sort
    // of level is reported as such and not for its numbers.
    auto trolley_only = [&] {
      if (field_level)
        throw LayoutFault{std::string(key) + " belongs in a trolley level; level " +
                          std::to_string(l.level) + " is a field level"};
    };
    auto field_only = [&] {
      if (!field_level)
        throw LayoutFault{std::string(key) + " belongs in a field level; level " +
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
      // The zone is read before the test for a second one, so a malformed repeat is reported for
      // its values. Either way the first zone is kept.
      if (l.finish)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has its finish zone"};
      l.finish = b;
    } else if (key == "plow") {
      field_only();
      const GroundBox b = box(w);
      if (l.plow)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has its plow zone"};
      l.plow = b;
    } else if (key == "field") {
      field_only();
      if (l.fields.size() >= kMaxFieldsPerLevel)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has " +
                          std::to_string(kMaxFieldsPerLevel) +
                          " fields, the most a level may have"};
      const FieldGrid g = field(w, l.level);
      // Counts the new field with those already stored: 9000 patches laid out and 2000 more make
      // 11000, over the limit, so the new field is refused and the earlier ones remain.
      long long patches = g.patch_count();
      for (const FieldGrid& other : l.fields) patches += other.patch_count();
      if (patches > kMaxPatchesPerLevel)
        throw LayoutFault{"level " + std::to_string(l.level) + " would have " +
                          std::to_string(patches) + " patches; a level has at most " +
                          std::to_string(kMaxPatchesPerLevel)};
      l.fields.push_back(g);
    } else if (key == "road") {
      trolley_only();
      expect_args(w, 1, "WIDTH");
      if (l.road_width)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has its road"};
      const float width = positive(w[1], "the width");
      if (width > kMaxRoadWidth)
        throw LayoutFault{"the width must be at most " + metres(kMaxRoadWidth) + ", got " +
                          std::string(w[1])};
      l.road_width = width;
    } else if (key == "ground") {
      expect_args(w, 2, "SEED RELIEF");
      if (ground_line_[l.level - 1])
        throw LayoutFault{"level " + std::to_string(l.level) + " already has its ground at line " +
                          std::to_string(ground_line_[l.level - 1])};
      const int seed = whole_number(w[1]);
      // Refused before the cast below, which would turn -1 into 4294967295 without a word.
      if (seed < 0) throw LayoutFault{"the seed must be 0 or more, got " + std::string(w[1])};
      l.ground.seed = static_cast<std::uint32_t>(seed);
      l.ground.relief = bounded(w[2], 0, kMaxRelief, "the relief");
      // Noted only once both values have passed, so after a faulty `ground` line a corrected one
      // further down is still accepted. `sky` works the same way.
      ground_line_[l.level - 1] = line;
    } else if (key == "pond") {
      expect_args(w, 3, "X Z RADIUS");
      if (l.ponds.size() >= kMaxPonds)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has " +
                          std::to_string(kMaxPonds) + " ponds, the most a level may have"};
      l.ponds.push_back({coordinate(w[1]), coordinate(w[2]),
                         bounded(w[3], kMinPondRadius, kMaxPondRadius, "the radius")});
    } else if (key == "surface") {
      trolley_only();
      expect_args(w, 3, "KIND FROM TO");
      if (l.stretches.size() >= kMaxStretches)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has " +
                          std::to_string(kMaxStretches) + " surfaces, the most a level may have"};
      RoadStretch stretch;
      stretch.kind = pick(w[1], kPavings, "surface");
      stretch.from = bounded(w[2], 0, kMaxRouteLength, "the start");
      stretch.to = bounded(w[3], 0, kMaxRouteLength, "the end");
      // Equal ends are refused too, so a stored stretch always has some length. The route's real
      // length is not used here, as `route` lines may still follow.
      if (stretch.to <= stretch.from)
        throw LayoutFault{"the end must lie beyond the start, got " + std::string(w[2]) + " to " +
                          std::string(w[3])};
      l.stretches.push_back(stretch);
    } else if (key == "sky") {
      expect_args(w, 2, "HOUR WEATHER");
      if (sky_line_[l.level - 1])
        throw LayoutFault{"level " + std::to_string(l.level) + " already has its sky at line " +
                          std::to_string(sky_line_[l.level - 1])};
      l.hour = pick(w[1], kHours, "hour");
      l.weather = pick(w[2], kWeathers, "weather");
      sky_line_[l.level - 1] = line;
    } else if (key == "hill") {
      expect_args(w, 4, "X Z RADIUS HEIGHT");
      if (l.ground.hills.size() >= kMaxHills)
        throw LayoutFault{"level " + std::to_string(l.level) + " already has " +
                          std::to_string(kMaxHills) + " hills, the most a level may have"};
      Hill h{coordinate(w[1]), coordinate(w[2]),
             bounded(w[3], kMinHillRadius, kMaxHillRadius, "the radius"),
             bounded(w[4], -kMaxHillHeight, kMaxHillHeight, "the height")};
      l.ground.hills.push_back(h);
    } else if (key == "par") {
      std::vector<float> times = par_times(w, field_level);
      if (!l.par_seconds.empty())
        throw LayoutFault{"level " + std::to_string(l.level) + " already has its par times"};
      l.par_seconds = std::move(times);
    } else if (key == "fence") {
      // The size includes the word `fence`, so whole pairs make it odd: two points are 4 values
      // and a size of 5. An even size means an X without its Z.
      if (w.size() < 5 || w.size() % 2 == 0)
        throw LayoutFault{"fence takes X Z pairs of at least 2 points, got " +
                          std::to_string(w.size() - 1) + " values"};
      std::vector<GroundPoint> run;
      for (std::size_t i = 1; i < w.size(); i += 2)
        run.push_back({coordinate(w[i]), coordinate(w[i + 1])});
      l.fences.push_back(std::move(run));
    } else {
      // Reached by `block`, `shed` and `hay`, the words of `kWords` with no branch above. A word
      // added to `kWords` without its own branch would land here and be read as a plain block. The
      // sizes 6 and 7 count the word itself; without an angle the block gets 0.
      if (w.size() != 6 && w.size() != 7)
        throw LayoutFault{std::string(w[0]) +
                          " takes 5 or 6 values (X Z WIDTH DEPTH HEIGHT [ANGLE]), got " +
                          std::to_string(w.size() - 1)};
      const float height = positive(w[5], "the height");
      if (height > kMaxHeight)
        throw LayoutFault{"the height must be at most " + metres(kMaxHeight) + ", got " +
                          std::string(w[5])};
      const BlockKind kind = key == "shed"  ? BlockKind::shed
                             : key == "hay" ? BlockKind::hay
                                            : BlockKind::block;
      l.blocks.push_back(
          {ground_box(w, "the block"), height, kind, w.size() == 7 ? number(w[6]) : 0.0f});
    }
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
        throw LayoutFault{"a par time must be at most " + metres(kMaxParSeconds) +
                          " seconds, got " + std::string(w[i])};
      // `w[0]` is the word `par`, so `i` is also the trolley's number. Times of 90, 90 and 80 fail
      // at `i` 3, naming trolley 3 against trolley 2; equal times pass.
      if (!times.empty() && t < times.back())
        throw LayoutFault{"trolley " + std::to_string(i) + "'s par time " + std::string(w[i]) +
                          " is shorter than trolley " + std::to_string(i - 1) +
                          "'s; a heavier trolley gets at least as long"};
      times.push_back(t);
    }
    return times;
  }

  static FieldGrid field(const std::vector<std::string_view>& w, int level) {
    expect_args(w, 6, "TAG X Z COLS ROWS STEP");
    const CropKind* kind = find_crop_kind(w[1]);
    if (!kind)
      throw LayoutFault{"unknown patch kind " + quoted(w[1]) + "; expected " + kinds_list()};
    // The dereference counts on `level` being a field level, which `field_only` has established
    // before this is called.
    const std::string_view wanted = *field_tag_of_level(level);
    if (kind->tag != wanted)
      throw LayoutFault{"level " + std::to_string(level) + " counts " + std::string(wanted) +
                        " patches; a field of " + std::string(kind->tag) +
                        " does not belong there"};
    FieldGrid g;
    g.tag = std::string(kind->tag);
    g.x = coordinate(w[2]);
    g.z = coordinate(w[3]);
    g.cols = whole_number(w[4]);
    g.rows = whole_number(w[5]);
    g.step = positive(w[6], "the step");
    if (g.cols < 1 || g.rows < 1)
      throw LayoutFault{"a field needs at least 1 column and 1 row, got " + std::string(w[4]) +
                        " x " + std::string(w[5])};
    // Multiplied as `long long`, since two large whole numbers could overflow an `int` before the
    // limit is compared.
    if (static_cast<long long>(g.cols) * g.rows > kMaxPatchesPerLevel)
      throw LayoutFault{"a field has at most " + std::to_string(kMaxPatchesPerLevel) +
                        " patches, got " + std::string(w[4]) + " x " + std::string(w[5])};
    // X and Z are the first patch, not the middle, and n columns have n - 1 gaps: from x 10, 5
    // columns at step 2 end at 18. That far patch must be on the farm as well.
    within_farm(g.x, g.x + static_cast<double>(g.cols - 1) * g.step, "the field");
    within_farm(g.z, g.z + static_cast<double>(g.rows - 1) * g.step, "the field");
    return g;
  }

  // Looks for what a level lacks, adding errors instead of throwing so that all its gaps are
  // listed together. They carry the number of its `level` line. A line refused earlier left
  // nothing behind, so a faulty `finish` line, say, also brings "has no finish zone".
  void check_level(int level) {
    const int line = level_line_[level - 1];
    // Zero means no good `level` line was seen. Only that is reported, as the checks below would
    // all fail on an empty layout.
    if (!line) {
      out_.errors.push_back(file_ + ": level " + std::to_string(level) + " is missing");
      return;
    }
    const LevelLayout& l = out_.levels[level - 1];
    const std::string name = "level " + std::to_string(level);
    if (l.par_seconds.empty()) error(line, name + " has no par time");
    if (state::is_field_level(level)) {
      if (!l.plow) error(line, name + " has no plow zone");
      // Needs the tag of every field level to be found in the crop table, as the result is
      // dereferenced untested.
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
    for (const auto& [at, fault] : scenery_faults(l)) error(at, fault);
  }

  std::string file_;
  LayoutFile out_;
  // Line numbers by level, level 1 at index 0. Lines are counted from 1, so 0 is free to mean "not
  // seen yet" here and in the two arrays below.
  std::array<int, state::kLevelCount> level_line_{};
  std::array<int, state::kLevelCount> ground_line_{};
  std::array<int, state::kLevelCount> sky_line_{};
  // Points into `out_.levels`, so that container must not be resized or moved while lines are
  // still being read.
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
    // Every line is counted, blank and overlong ones included, so the numbers in errors match an
    // editor's. Stopping here still leads to `finish`, so levels laid out beyond the limit are
    // also reported as missing.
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
    // Returns before any parsing, so a file that cannot be opened gives this one error and not a
    // "missing" for every level.
    LayoutFile out;
    out.errors.push_back(file.string() + ": cannot open the level layout: " + std::strerror(errno));
    return out;
  }
  return parse_level_layouts(in, file.string());
}

std::filesystem::path content_dir() {
  // An empty variable counts as unset; otherwise the path would become relative to the working
  // directory. The fallback is fixed when the program is built.
  if (const char* dir = std::getenv("FURROW_CONTENT_DIR"); dir && *dir) return dir;
  return FURROW_SOURCE_CONTENT_DIR;
}

std::filesystem::path level_layout_file() {
  return content_dir() / "levels.txt";
}

}  // namespace furrow::scenes
