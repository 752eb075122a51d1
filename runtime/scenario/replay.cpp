#include "runtime/scenario/replay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace furrow::scenario {

namespace {

constexpr std::string_view kMagic = "furrow replay 1";

/// The lines that only look, wait or drive: the hub's recorded input stands for the driving.
bool replayed(const std::string& keyword) {
  static constexpr std::string_view kLeftOut[] = {"frames",    "wait",      "until", "expect",
                                                  "print",     "say",       "drive", "walk",
                                                  "autopilot", "screenshot"};
  return std::find(std::begin(kLeftOut), std::end(kLeftOut), keyword) == std::end(kLeftOut);
}

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string hex64(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

std::string hex_float(float v) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}

bool same(const runtime::PlayerInput& a, const runtime::PlayerInput& b) {
  const auto bits = [](float v) {
    std::uint32_t u;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    return u;
  };
  return bits(a.throttle) == bits(b.throttle) && bits(a.steer) == bits(b.steer) &&
         bits(a.brake) == bits(b.brake) && bits(a.walk_x) == bits(b.walk_x) &&
         bits(a.walk_z) == bits(b.walk_z) && a.run == b.run &&
         a.walk_to_target == b.walk_to_target && bits(a.target_x) == bits(b.target_x) &&
         bits(a.target_z) == bits(b.target_z);
}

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

}  // namespace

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
  for (const Input& i : inputs) {
    const runtime::PlayerInput& p = i.input;
    out << "input " << i.frame << ' ' << hex_float(p.throttle) << ' ' << hex_float(p.steer) << ' '
        << hex_float(p.brake) << ' ' << hex_float(p.walk_x) << ' ' << hex_float(p.walk_z) << ' '
        << (p.run ? 1 : 0) << ' ' << (p.walk_to_target ? 1 : 0) << ' ' << hex_float(p.target_x)
        << ' ' << hex_float(p.target_z) << '\n';
  }
  out << "end " << end_frame << ' ' << hex64(end_hash) << '\n';
  std::string text = out.str();
  text += "check " + hex64(fnv1a(text)) + '\n';
  return text;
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
      r.lines.push_back({-1, rest});
    } else if (head == "at") {
      const std::size_t gap = rest.find(' ');
      long frame = 0;
      if (gap == std::string::npos || !parse_long(rest.substr(0, gap), frame))
        return bad("expected at FRAME LINE");
      if (!r.lines.empty() && frame < r.lines.back().frame) return bad("lines out of order");
      r.lines.push_back({frame, rest.substr(gap + 1)});
    } else if (head == "input") {
      std::istringstream words(rest);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      Input i{};
      runtime::PlayerInput& p = i.input;
      if (w.size() != 10 || !parse_long(w[0], i.frame) || !parse_float(w[1], p.throttle) ||
          !parse_float(w[2], p.steer) || !parse_float(w[3], p.brake) ||
          !parse_float(w[4], p.walk_x) || !parse_float(w[5], p.walk_z) ||
          (w[6] != "0" && w[6] != "1") || (w[7] != "0" && w[7] != "1") ||
          !parse_float(w[8], p.target_x) || !parse_float(w[9], p.target_z))
        return bad("expected input FRAME and nine values");
      p.run = w[6] == "1";
      p.walk_to_target = w[7] == "1";
      if (!r.inputs.empty() && i.frame <= r.inputs.back().frame) return bad("inputs out of order");
      r.inputs.push_back(i);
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
  if (!ended || r.build.empty() || r.screen_width == 0) {
    why = "the file is damaged: it has no build, screen or end";
    return std::nullopt;
  }
  return r;
}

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

ReplayRecorder::ReplayRecorder(runtime::GameSession& session, Runner& runner, std::string build,
                               int width, int height)
    : session_(session) {
  replay_.build = std::move(build);
  replay_.screen_width = width;
  replay_.screen_height = height;
  runner.watch_lines([this](const Command& c, bool before_boot) {
    if (!replayed(c.keyword)) return;
    replay_.lines.push_back({before_boot ? -1 : session_.runtime().frame_count(), c.text});
  });
  session.input().watch([this](const runtime::PlayerInput& in) {
    if (!replay_.inputs.empty() && same(replay_.inputs.back().input, in)) return;
    replay_.inputs.push_back({session_.runtime().frame_count(), in});
  });
}

Replay ReplayRecorder::finish() const {
  Replay r = replay_;
  r.end_frame = session_.runtime().frame_count();
  r.end_hash = session_.physics().state_hash();
  return r;
}

void play_back(runtime::GameSession& session, const Replay& replay) {
  session.input().play_back([&rt = session.runtime(), inputs = replay.inputs, next = std::size_t{0},
                             now = runtime::PlayerInput{}]() mutable {
    while (next < inputs.size() && inputs[next].frame <= rt.frame_count())
      now = inputs[next++].input;
    return now;
  });
}

bool write_file_atomically(const std::filesystem::path& path, const std::string& text,
                           std::string& why) {
  const std::filesystem::path scratch = path.string() + ".partial";
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      why = "cannot write " + scratch.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(scratch, path, ec);
  if (ec) {
    why = "cannot put the replay at " + path.string() + ": " + ec.message();
    std::filesystem::remove(scratch, ec);
    return false;
  }
  return true;
}

}  // namespace furrow::scenario
