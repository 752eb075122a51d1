/*
 * Records a session as the scenario lines it ran and the inputs it was given, keeps that as
 * checked text, and plays it back. ReplayRecorder gathers lines and input changes through
 * watchers, and finish stamps the copy with the end frame and the physics hash. to_text and parse
 * are mirror images: inputs and poses are stored as changes from the record before, so both sides
 * must start from the same zero state and walk the records in the same order. A parsed replay is
 * driven by two halves together, to_scenario for the lines and play_back for the inputs.
 */
#include "runtime/scenario/replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

namespace furrow::scenario {

namespace {

// The number is part of the compared line, so changing it makes parse and build_of turn away every
// file written with the old one.
constexpr std::string_view kMagic = "furrow replay 1";

/// The lines that only look, wait or drive: the hub's recorded input stands for the driving.
bool replayed(const std::string& keyword) {
  // The recorder and parse both ask this list: a word added here is left out of new recordings and
  // also makes parse refuse a file that holds it.
  static constexpr std::string_view kLeftOut[] = {"frames",    "wait",      "until", "expect",
                                                  "print",     "say",       "drive", "walk",
                                                  "autopilot", "screenshot"};
  return std::find(std::begin(kLeftOut), std::end(kLeftOut), keyword) == std::end(kLeftOut);
}

// A line of blanks gives an empty word. When no blank follows the word, find_first_of returns
// npos, and npos less `start` still exceeds what is left, so substr takes the rest of the line.
std::string first_word(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return line.substr(start, line.find_first_of(" \t\r", start) - start);
}

// Bytes are read unsigned, so that one above 127 does not spread its sign over the upper half of
// the hash. The start value and the order of the steps belong to the file format: with either
// changed, parse finds existing files damaged.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Leading zeros are kept because parse accepts an end hash of exactly 16 digits and compares the
// check as text.
std::string hex64(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

// A hexadecimal float loses nothing, so strtof reads back the very same value. A rounded decimal
// could make the simulation drift from the recorded run.
std::string hex_float(float v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}

// Comparing these instead of the floats tells -0 from 0 and finds a NaN equal to itself, so an
// unchanged value is not taken for a change.
std::uint32_t bits(float v) {
  std::uint32_t u;
  static_assert(sizeof u == sizeof v);
  std::memcpy(&u, &v, sizeof u);
  return u;
}

/// The input's parts as an input record names them; a record lists those that changed. The
/// walk's heading (`h`) is the one part kept beside the hub's input.
struct Field {
  std::string_view name;
  // At most one of the two pointers is set. Code must test `flag` first, since value_of takes a
  // part without a `number` to be the walk's heading.
  float runtime::PlayerInput::*number;
  bool runtime::PlayerInput::*flag;
};
// The names are the words of the file. A part missing from this table starts no new record when it
// changes and is not written by to_text.
constexpr Field kFields[] = {
    {"t", &runtime::PlayerInput::throttle, nullptr},
    {"s", &runtime::PlayerInput::steer, nullptr},
    {"b", &runtime::PlayerInput::brake, nullptr},
    {"wx", &runtime::PlayerInput::walk_x, nullptr},
    {"wz", &runtime::PlayerInput::walk_z, nullptr},
    {"run", nullptr, &runtime::PlayerInput::run},
    {"to", nullptr, &runtime::PlayerInput::walk_to_target},
    {"tx", &runtime::PlayerInput::target_x, nullptr},
    {"tz", &runtime::PlayerInput::target_z, nullptr},
    {"h", nullptr, nullptr},
};

float& value_of(const Field& f, Replay::Input& i) {
  return f.number ? i.input.*f.number : i.walk_heading;
}
float value_of(const Field& f, const Replay::Input& i) {
  return f.number ? i.input.*f.number : i.walk_heading;
}

/// Bit for bit: a zero's sign counts.
bool same(const Field& f, const Replay::Input& a, const Replay::Input& b) {
  return f.flag ? a.input.*f.flag == b.input.*f.flag : bits(value_of(f, a)) == bits(value_of(f, b));
}

// The frame is not compared, which is what lets the recorder skip a frame whose input repeats the
// last one.
bool same(const Replay::Input& a, const Replay::Input& b) {
  for (const Field& f : kFields)
    if (!same(f, a, b)) return false;
  return true;
}

// The copy gives strtol the closing zero that a string_view need not have. Negative numbers are
// refused, so an `at` record cannot pass for a set-up line, whose frame is -1.
bool parse_long(std::string_view word, long& out) {
  if (word.empty()) return false;
  const std::string text(word);
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && out >= 0;
}

bool parse_float(const std::string& word, float& out) {
  char* end = nullptr;
  out = std::strtof(word.c_str(), &end);
  return !word.empty() && *end == '\0';
}

/// A ghost's pose as whole numbers: each body's millimetres and ten-thousandths, the trolley's
/// zero without one. A pose record holds the change from the record before.
using PoseWords = std::array<long, 14>;
/// Within 8 km a pose's millimetres read back from a float to the same whole number.
constexpr double kPoseWordLimit = 8e6;

// A body at x = 1.25 m gives 1250, and a rotation part of 0.5 gives 5000. The clamp keeps each
// word within the range that read_pose accepts.
PoseWords words_of(const GhostPose& p) {
  const auto whole = [](float v, float scale) {
    return std::lround(std::clamp(static_cast<double>(v) * scale, -kPoseWordLimit, kPoseWordLimit));
  };
  const auto body = [&whole](long* w, Vec3 at, Quat turn) {
    const float parts[7] = {at.x, at.y, at.z, turn.w, turn.x, turn.y, turn.z};
    for (int i = 0; i < 7; ++i) w[i] = whole(parts[i], i < 3 ? 1000.0f : 1e4f);
  };
  PoseWords w{};
  body(w.data(), p.tractor_at, p.tractor_turn);
  // Without a trolley the last seven words stay zero here and in read_pose alike, so when a
  // trolley appears again both sides count its change from zero.
  if (p.trolley) body(w.data() + 7, p.trolley_at, p.trolley_turn);
  return w;
}

/// A pose record's words after `pose` (one body or two), each added to the record before;
/// false when they are not a pose.
bool read_pose(const std::string& rest, PoseWords& before, GhostPose& p) {
  std::istringstream words(rest);
  PoseWords w{};
  int n = 0;
  for (std::string word; words >> word;) {
    if (n == 14) return false;
    char* end = nullptr;
    // The change is bounded before it is added, so that a value strtol has cut off at the limits
    // of long cannot overflow the sum.
    const long change = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || word.empty() || std::labs(change) > 4'000'000'000L) return false;
    w[static_cast<std::size_t>(n)] = before[static_cast<std::size_t>(n)] + change;
    ++n;
  }
  if (n != 7 && n != 14) return false;
  for (const long word : w)
    if (std::labs(word) > static_cast<long>(kPoseWordLimit)) return false;
  // The running words move on only when the whole record has been read and lies in range, as the
  // next record counts from them.
  before = w;
  // The rotation as kept, a hair off unit length: whoever turns a body by it normalises it.
  const auto body = [&w](std::size_t at, Vec3& where, Quat& turn) {
    where = {w[at] / 1000.0f, w[at + 1] / 1000.0f, w[at + 2] / 1000.0f};
    turn = {w[at + 3] / 1e4f, w[at + 4] / 1e4f, w[at + 5] / 1e4f, w[at + 6] / 1e4f};
    const float length =
        std::sqrt(turn.w * turn.w + turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    // Rounding to ten-thousandths barely moves the length from 1, so these wide limits turn away
    // only words that were no rotation, such as four zeros.
    return length > 0.5f && length < 1.5f;
  };
  p.trolley = n == 14;
  return body(0, p.tractor_at, p.tractor_turn) &&
         (!p.trolley || body(7, p.trolley_at, p.trolley_turn));
}

}  // namespace

// The records are written in a fixed order, with `end` last before the check, because parse
// refuses any record after it.
std::string Replay::to_text() const {
  std::ostringstream out;
  out << kMagic << '\n' << "build " << build << '\n';
  out << "screen " << screen_width << ' ' << screen_height << '\n';
  for (const Line& l : lines) {
    if (l.frame < 0)
      out << "setup " << l.text << '\n';
    else
      out << "at " << l.frame << ' ' << l.text << '\n';
  }
  Input before{};
  for (const Input& i : inputs) {
    out << "input ";
    // The first record gives its frame in full, the others the gap: inputs at frames 10 and 25 are
    // written as `input 10` and `input +15`.
    if (&i == &inputs.front())
      out << i.frame;
    else
      out << '+' << i.frame - before.frame;
    for (const Field& f : kFields) {
      if (same(f, i, before)) continue;
      out << ' ' << f.name << '=';
      if (f.flag) {
        out << (i.input.*f.flag ? 1 : 0);
        continue;
      }
      // A wheel trimmed a little keeps the sign, the exponent and the top of its bits: the
      // change of bits is the shorter word then.
      const std::string whole = hex_float(value_of(f, i));
      // From 0.5 to 0.75 the bits go from 3f000000 to 3f400000. The change `^400000` takes seven
      // characters against eight for `0x1.8p-1`, so it is written; on a tie the whole number is.
      char changed[16];
      std::snprintf(changed, sizeof changed, "^%x",
                    static_cast<unsigned>(bits(value_of(f, i)) ^ bits(value_of(f, before))));
      out << (std::strlen(changed) < whole.size() ? std::string(changed) : whole);
    }
    out << '\n';
    before = i;
  }
  // A run without a time writes no record, since parse takes only a time above zero.
  if (run_seconds > 0) {
    char text[40];
    std::snprintf(text, sizeof text, "run %.3f\n", run_seconds);
    out << text;
  }
  PoseWords last_pose{};
  for (const GhostPose& p : poses) {
    // The differences are taken between rounded words, not between floats, so rounding errors do
    // not add up along the run. A tractor at x = 1.25 m and then 1.5 m writes 1250 and then 250.
    const PoseWords w = words_of(p);
    out << "pose";
    for (std::size_t i = 0; i < (p.trolley ? 14u : 7u); ++i) out << ' ' << w[i] - last_pose[i];
    out << '\n';
    last_pose = w;
  }
  out << "end " << end_frame << ' ' << hex64(end_hash) << '\n';
  std::string text = out.str();
  // The hash covers every byte before this line, including the newline that ends the `end` record;
  // parse hashes the same stretch.
  text += "check " + hex64(fnv1a(text)) + '\n';
  return text;
}

// Looks at the first two lines only and checks nothing else, so a file that parse would refuse for
// its build can still say which build made it.
std::string Replay::build_of(const std::string& text) {
  const std::string head = std::string(kMagic) + "\nbuild ";
  if (!text.starts_with(head)) return "";
  const std::size_t end = text.find('\n', head.size());
  return end == std::string::npos ? "" : text.substr(head.size(), end - head.size());
}

std::optional<Replay> Replay::parse(const std::string& text, const std::string& this_build,
                                    std::string& why) {
  if (!text.starts_with(std::string(kMagic) + '\n')) {
    why = "not a Furrow replay";
    return std::nullopt;
  }
  // Another build may simulate otherwise: its replays are refused before anything else.
  const std::size_t build_at = kMagic.size() + 1;
  const std::size_t build_end = text.find('\n', build_at);
  // With no newline after the build line the length is 0, so the cut-off file falls into the
  // refusal just below.
  const std::string build_line =
      text.substr(build_at, build_end == std::string::npos ? 0 : build_end - build_at);
  if (!build_line.starts_with("build ")) {
    why = "the file is damaged: it names no build";
    return std::nullopt;
  }
  if (build_line.substr(6) != this_build) {
    why = "it was recorded by another build of the game (" + build_line.substr(6) + "; this is " +
          this_build + ")";
    return std::nullopt;
  }
  // The last `check ` must start a line. The 7 stands for those six characters and the final
  // newline: a check at byte 100 of a 123-byte text leaves 16 digits. The newline is tested first,
  // which also keeps that subtraction from going below zero.
  const std::size_t check_at = text.rfind("check ");
  if (check_at == std::string::npos || !text.ends_with('\n') ||
      (check_at > 0 && text[check_at - 1] != '\n') ||
      text.substr(check_at + 6, text.size() - check_at - 7) !=
          hex64(fnv1a(std::string_view(text).substr(0, check_at)))) {
    why = "the file is damaged (cut short or altered)";
    return std::nullopt;
  }
  Replay r;
  bool ended = false;
  // Starts at zero like last_pose in to_text, so the first pose record reads as absolute words.
  PoseWords pose_before{};
  std::istringstream in(text.substr(0, check_at));
  std::string line;
  int number = 0;
  const auto bad = [&](const std::string& what) {
    why = "the file is damaged: line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (number == 1) continue;
    const std::size_t space = line.find(' ');
    const std::string head = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (ended) return bad("a record after the end");
    if (head == "build") {
      // Only the first names the build that was checked above.
      if (!r.build.empty()) return bad("a second build record");
      r.build = rest;
    } else if (head == "screen") {
      std::istringstream words(rest);
      long w = 0, h = 0;
      std::string a, b, extra;
      words >> a >> b;
      if (!parse_long(a, w) || !parse_long(b, h) || (words >> extra) || w == 0 || h == 0 ||
          w > 100000 || h > 100000)
        return bad("expected screen W H");
      r.screen_width = static_cast<int>(w);
      r.screen_height = static_cast<int>(h);
    } else if (head == "setup") {
      if (!replayed(first_word(rest)))
        return bad("a replay holds no " + first_word(rest) + " line");
      r.lines.push_back({-1, rest});
    } else if (head == "at") {
      const std::size_t gap = rest.find(' ');
      long frame = 0;
      if (gap == std::string::npos || !parse_long(rest.substr(0, gap), frame))
        return bad("expected at FRAME LINE");
      // Several lines may share a frame, so only a step backwards is refused. They keep their
      // order in the file.
      if (!r.lines.empty() && frame < r.lines.back().frame) return bad("lines out of order");
      // Only lines a recording keeps: one that writes a file (a screenshot) is never run.
      const std::string text = rest.substr(gap + 1);
      if (!replayed(first_word(text)))
        return bad("a replay holds no " + first_word(text) + " line");
      r.lines.push_back({frame, text});
    } else if (head == "input") {
      // Each record names the parts that changed since the one before.
      std::istringstream words(rest);
      std::string frame;
      words >> frame;
      // Copying the record before carries over each part this one does not name. The first record
      // starts from the default input, as `before` does in to_text.
      Input i = r.inputs.empty() ? Input{} : r.inputs.back();
      i.frame = -1;
      if (frame.starts_with('+')) {
        // Frames after the record before.
        long after = 0;
        // The gap must be at least 1, which keeps the frames rising, and the last test is made
        // before the sum so that the sum cannot overflow.
        if (r.inputs.empty() || !parse_long(frame.substr(1), after) || after < 1 ||
            after > 1'000'000'000L ||
            r.inputs.back().frame > std::numeric_limits<long>::max() - after)
          return bad("expected input +FRAMES after an input record");
        i.frame = r.inputs.back().frame + after;
      } else if (!parse_long(frame, i.frame)) {
        return bad("expected input FRAME NAME=VALUE...");
      }
      for (std::string word; words >> word;) {
        const std::size_t eq = word.find('=');
        const std::string name = word.substr(0, eq), value = word.substr(eq + 1);
        const Field* f = nullptr;
        for (const Field& field : kFields)
          if (eq != std::string::npos && field.name == name) f = &field;
        if (!f) return bad("unknown input part " + word);
        if (!f->flag && value.starts_with('^')) {
          // The bits that changed since the record before.
          char* stop = nullptr;
          // One to eight digits after the `^` always fit in 32 bits. The sign is tested apart
          // because strtoul would accept one. Applied to 0.5, `^400000` gives back 0.75.
          const unsigned long change = std::strtoul(value.c_str() + 1, &stop, 16);
          if (value.size() < 2 || value.size() > 9 || *stop != '\0' || value[1] == '-' ||
              value[1] == '+')
            return bad("bad change " + word);
          const std::uint32_t now = bits(value_of(*f, i)) ^ static_cast<std::uint32_t>(change);
          std::memcpy(&value_of(*f, i), &now, sizeof now);
        } else if (!f->flag) {
          if (!parse_float(value, value_of(*f, i))) return bad("bad number " + word);
        } else {
          if (value != "0" && value != "1") return bad("expected 0 or 1 in " + word);
          i.input.*f->flag = value == "1";
        }
      }
      if (!r.inputs.empty() && i.frame <= r.inputs.back().frame) return bad("inputs out of order");
      r.inputs.push_back(i);
    } else if (head == "run") {
      float seconds = 0;
      // The range is written as a negated test so that a NaN, which strtof can read, fails it too.
      if (!parse_float(rest, seconds) || !(seconds > 0 && seconds < 1e6f))
        return bad("expected run SECONDS");
      r.run_seconds = seconds;
    } else if (head == "pose") {
      GhostPose p;
      if (!read_pose(rest, pose_before, p)) return bad("expected pose with one or two bodies");
      r.poses.push_back(p);
    } else if (head == "end") {
      std::istringstream words(rest);
      std::string frame, hash, extra;
      words >> frame >> hash;
      char* stop = nullptr;
      r.end_hash = std::strtoull(hash.c_str(), &stop, 16);
      if (!parse_long(frame, r.end_frame) || hash.size() != 16 || *stop != '\0' || (words >> extra))
        return bad("expected end FRAME HASH");
      ended = true;
    } else {
      return bad("unknown record " + head);
    }
  }
  // A screen width of 0 can only mean that no screen record came, since that record refuses zero.
  if (!ended || r.build.empty() || r.screen_width == 0) {
    why = "the file is damaged: it has no build, screen or end";
    return std::nullopt;
  }
  return r;
}

// Lines become waits and commands: with lines at frames 10, 10 and 25 and the end at 40, it writes
// `frames 10`, two lines, `frames 15`, one line and `frames 15`. The hash is asked for at the end
// frame, the moment at which finish took end_hash.
std::string Replay::to_scenario() const {
  std::string text = "# Played back from a replay.\n";
  for (const Line& l : lines)
    if (l.frame < 0) text += l.text + '\n';
  // The set-up block ends here, as the recorded run's did at its first frame.
  text += "frames 0\n";
  long at = 0;
  for (const Line& l : lines) {
    if (l.frame < 0) continue;
    if (l.frame > at) text += "frames " + std::to_string(l.frame - at) + '\n';
    at = std::max(at, l.frame);
    text += l.text + '\n';
  }
  if (end_frame > at) text += "frames " + std::to_string(end_frame - at) + '\n';
  text += "print physics hash\n";
  return text;
}

ReplayRecorder::ReplayRecorder(runtime::GameSession& session, std::string build, int width,
                               int height)
    : session_(session) {
  replay_.build = std::move(build);
  replay_.screen_width = width;
  replay_.screen_height = height;
  // The progress the run starts from, so that its replay plays over the same. A key that is not
  // one word was never written by the game, which cannot read it either.
  for (const auto& [key, value] : session.runtime().prefs().entries()) {
    const bool one_word = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
    if (one_word) note("set pref " + key + ' ' + std::to_string(value), true);
  }
  // The watcher holds `this`, so the recorder must stay alive and in place for as long as the
  // session may call it. Only changes are stored, each with the frame at which it began.
  session.input().watch([this](const runtime::PlayerInput& in) {
    const Replay::Input now{session_.runtime().frame_count(), in,
                            session_.physics().walk_heading()};
    if (!replay_.inputs.empty() && same(replay_.inputs.back(), now)) return;
    replay_.inputs.push_back(now);
  });
}

void ReplayRecorder::watch(Runner& runner) {
  runner.watch_lines([this](const Command& c, bool before_boot) {
    if (replayed(c.keyword)) note(c.text, before_boot);
  });
}

void ReplayRecorder::note(const std::string& line, bool before_boot) {
  replay_.lines.push_back({before_boot ? -1 : session_.runtime().frame_count(), line});
}

namespace {

/// The fraction of `size` that a finger line turns back into `pixel` exactly, as near as a float
/// allows: the nearest float to the quotient, or one a step or two from it.
float fraction_of(float pixel, int size) {
  // The quotient is tried first, then its neighbours on both sides, since rounding in the division
  // can make the product miss. For pixel 270 of 1080 the guess 0.25 fits at once. A pixel outside
  // the screen is held to its edge.
  const float whole = static_cast<float>(size);
  const float guess = std::clamp(pixel / whole, 0.0f, 1.0f);
  float down = guess, up = guess;
  for (int step = 0; step < 4; ++step) {
    if (down * whole == pixel) return down;
    if (up * whole == pixel) return up;
    down = std::nextafter(down, 0.0f);
    up = std::nextafter(up, 1.0f);
  }
  return guess;
}

}  // namespace

void ReplayRecorder::note_finger(int slot, char phase, float x, float y) {
  std::string line = slot == 2 ? "finger2 " : "finger ";
  if (phase == 'u') {
    note(line + "up");
    return;
  }
  // Nine significant digits are enough to read any float back unchanged, which keeps the exact
  // fraction found by fraction_of.
  char where[64];
  std::snprintf(where, sizeof where, " %.9g %.9g",
                static_cast<double>(fraction_of(x, replay_.screen_width)),
                static_cast<double>(fraction_of(y, replay_.screen_height)));
  note(line + (phase == 'd' ? "down" : "move") + where);
}

// Works on a copy, so recording can go on afterwards. The frame and the hash must be read at the
// same moment, or playback would compare different states.
Replay ReplayRecorder::finish() const {
  Replay r = replay_;
  r.end_frame = session_.runtime().frame_count();
  r.end_hash = session_.physics().state_hash();
  return r;
}

// Cuts out the run from frame `mark` on and renumbers it from 0. Of the recorded set-up lines only
// four kinds stay; the others, among them the starting prefs, give way to `setup`, which must
// describe the state at the mark. The mark may not lie beyond the current frame, or the end frame
// would turn negative.
Replay ReplayRecorder::finish_from(long mark, const std::vector<std::string>& setup) const {
  Replay r = finish();
  r.lines.clear();
  r.inputs.clear();
  for (const Replay::Line& l : replay_.lines) {
    const std::string word = first_word(l.text);
    if (l.frame < 0 &&
        (word == "consent" || word == "ads" || word == "device" || word == "setting"))
      r.lines.push_back(l);
  }
  for (const std::string& line : setup) r.lines.push_back({-1, line});
  for (const Replay::Line& l : replay_.lines)
    if (l.frame >= mark) r.lines.push_back({l.frame - mark, l.text});
  // The input held at the mark, then each change after it.
  for (const Replay::Input& i : replay_.inputs) {
    Replay::Input moved = i;
    moved.frame = std::max(0L, i.frame - mark);
    // Inputs from before the mark all land on frame 0, and the last one wins. With a mark of 100,
    // inputs at 40, 90 and 130 become the one from 90 at frame 0 and the one from 130 at frame 30.
    // A single record per frame is what parse needs.
    if (moved.frame == 0 && !r.inputs.empty())
      r.inputs.back() = moved;
    else
      r.inputs.push_back(moved);
  }
  r.end_frame -= mark;
  return r;
}

// The inputs are copied into the callback, so `replay` need not outlive this call. Each call moves
// on to the latest record not after the current frame and holds it until the next; before the
// first record the input is the default one. The heading goes to the physics directly because
// PlayerInput does not carry it.
void play_back(runtime::GameSession& session, const Replay& replay) {
  session.input().play_back([&rt = session.runtime(), &physics = session.physics(),
                             inputs = replay.inputs, next = std::size_t{0},
                             now = Replay::Input{}]() mutable {
    while (next < inputs.size() && inputs[next].frame <= rt.frame_count()) now = inputs[next++];
    physics.set_walk_heading(now.walk_heading);
    return now.input;
  });
}

bool write_file_atomically(const std::filesystem::path& path, const std::string& text,
                           std::string& why) {
  // Written whole to a scratch file, synced, renamed over the old one and the folder synced:
  // a crash at any moment leaves the old file or the new one, never half of either.
  const std::filesystem::path scratch = path.string() + ".partial";
  const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot write " + scratch.string() + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text or be interrupted by a signal, so it goes on from
    // `done`. Any other failure leaves `done` short, which the test below catches.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == text.size() && ::fsync(fd) == 0;
  // Kept before close and remove, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  std::error_code ec;
  if (!written) {
    why = "cannot write " + scratch.string() + ": " + std::strerror(error);
    std::filesystem::remove(scratch, ec);
    return false;
  }
  std::filesystem::rename(scratch, path, ec);
  if (ec) {
    // The message is built first, because the remove that follows reuses `ec`.
    why = "cannot put the replay at " + path.string() + ": " + ec.message();
    std::filesystem::remove(scratch, ec);
    return false;
  }
  // A bare file name has an empty parent path, so the current folder is opened instead. The new
  // file is already in place here, so the result does not depend on this sync.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace furrow::scenario
