#include "scenes/gameplay/level_layout.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "state/crop_kinds.h"
#include "state/level_kinds.h"

namespace furrow::scenes {

namespace {

// A designer's typo in a grid size must not take the whole machine's memory.
constexpr int kMaxPatchesPerField = 20000;
constexpr std::size_t kMaxErrors = 50;

struct Fault {
  std::string text;
};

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

int whole_number(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size())
    throw Fault{quoted(word) + " is not a whole number"};
  return value;
}

float positive(std::string_view word, const char* what) {
  const float value = number(word);
  if (value <= 0) throw Fault{std::string(what) + " must be above 0, got " + std::string(word)};
  return value;
}

void expect_args(const std::vector<std::string_view>& w, std::size_t count, const char* usage) {
  if (w.size() - 1 != count)
    throw Fault{std::string(w[0]) + " takes " + std::to_string(count) + " values (" + usage +
                "), got " + std::to_string(w.size() - 1)};
}

GroundPoint point(const std::vector<std::string_view>& w) {
  expect_args(w, 2, "X Z");
  return {number(w[1]), number(w[2])};
}

GroundBox box(const std::vector<std::string_view>& w) {
  expect_args(w, 4, "X Z WIDTH DEPTH");
  return {number(w[1]), number(w[2]), positive(w[3], "the width"), positive(w[4], "the depth")};
}

std::string kinds_list() {
  std::string out;
  for (std::size_t i = 0; i < kCropKinds.size(); ++i) {
    if (i) out += i + 1 == kCropKinds.size() ? " or " : ", ";
    out += kCropKinds[i].tag;
  }
  return out;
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

  LayoutFile finish() {
    for (int level = 1; level <= 20; ++level) check_level(level);
    if (out_.errors.size() > kMaxErrors) {
      const std::size_t more = out_.errors.size() - kMaxErrors;
      out_.errors.resize(kMaxErrors);
      out_.errors.push_back(file_ + ": and " + std::to_string(more) + " more faults");
    }
    return std::move(out_);
  }

 private:
  void error(int line, const std::string& text) {
    out_.errors.push_back(file_ + ":" + std::to_string(line) + ": " + text);
  }

  void word(const std::vector<std::string_view>& w, int line) {
    const std::string_view key = w[0];
    if (key == "level") {
      // Until this line proves good, what follows belongs to no level and is skipped.
      current_ = nullptr;
      skipping_ = true;
      expect_args(w, 1, "N");
      const int level = whole_number(w[1]);
      if (level < 1 || level > 20)
        throw Fault{"level " + std::string(w[1]) + " is not a level; levels are 1 to 20"};
      if (level_line_[level - 1])
        throw Fault{"level " + std::to_string(level) + " is already laid out at line " +
                    std::to_string(level_line_[level - 1])};
      level_line_[level - 1] = line;
      current_ = &out_.levels[level - 1];
      current_->level = level;
      return;
    }
    const bool known = key == "route" || key == "arrow" || key == "checkpoint" || key == "finish" ||
                       key == "plow" || key == "field" || key == "block";
    if (!known)
      throw Fault{"unknown word " + quoted(key) +
                  "; expected level, route, arrow, checkpoint, finish, plow, field or block"};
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
      l.fields.push_back(field(w, l.level));
    } else {
      expect_args(w, 5, "X Z WIDTH DEPTH HEIGHT");
      l.blocks.push_back(
          {{number(w[1]), number(w[2]), positive(w[3], "the width"), positive(w[4], "the depth")},
           positive(w[5], "the height")});
    }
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
    g.x = number(w[2]);
    g.z = number(w[3]);
    g.cols = whole_number(w[4]);
    g.rows = whole_number(w[5]);
    g.step = positive(w[6], "the step");
    if (g.cols < 1 || g.rows < 1)
      throw Fault{"a field needs at least 1 column and 1 row, got " + std::string(w[4]) + " x " +
                  std::string(w[5])};
    if (static_cast<long long>(g.cols) * g.rows > kMaxPatchesPerField)
      throw Fault{"a field has at most " + std::to_string(kMaxPatchesPerField) + " patches, got " +
                  std::string(w[4]) + " x " + std::string(w[5])};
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
  std::array<int, 20> level_line_{};
  LevelLayout* current_ = nullptr;
  bool skipping_ = false;
};

}  // namespace

LayoutFile parse_level_layouts(std::istream& in, const std::string& file_name) {
  Reader reader(file_name);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Some editors start the file with a byte-order mark.
    if (number == 0 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    reader.line(text, ++number);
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
