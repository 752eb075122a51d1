#include "runtime/scenario/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/vehicle.h"
#include "runtime/scenario/parser.h"
#include "runtime/scenario/subjects.h"
#include "runtime/scenario/values.h"

namespace furrow::scenario {

namespace {

/// The speed override is process-wide; a run must not hand it on to the next one.
struct SpeedOverrideReset {
  ~SpeedOverrideReset() { VehicleController::set_speed_override(std::nullopt); }
};

bool boot(runtime::Runtime& rt, const Scenario& scenario, std::string& why) {
  if (!rt.load_scene_now(0)) {
    why = "there is no bootstrap scene (build index 0) to boot";
    return false;
  }
  if (!scenario.start_scene) return true;
  rt.load_scene_now(std::string_view(*scenario.start_scene));
  return true;
}

/// A scenario is a page or two of commands; anything past this is not one (/dev/zero, a
/// video given by mistake) and is refused before it takes the machine's memory.
constexpr std::size_t kMaxScenarioBytes = 1 << 20;

/// The whole file, or false with the reason: a read that fails part-way is a failed read, never
/// a shorter scenario.
bool read_scenario_file(const std::filesystem::path& file, std::string& content, std::string& why) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  char buffer[16384];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    content.append(buffer, got);
    if (content.size() > kMaxScenarioBytes) break;
  }
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) {
    why = std::strerror(error);
    return false;
  }
  if (content.size() > kMaxScenarioBytes) {
    why = "it is larger than " + std::to_string(kMaxScenarioBytes >> 20) +
          " MiB; a scenario is a text file of commands";
    return false;
  }
  return true;
}

}  // namespace

Runner::Runner(runtime::Runtime& rt, std::ostream& out, std::ostream& err)
    : rt_(rt), out_(out), err_(err) {}

void Runner::add_extension(Extension extension) {
  for (const CommandDef& def : extension.commands) {
    bool taken = is_builtin_command(def.keyword);
    for (const CommandDef& other : commands_) taken = taken || other.keyword == def.keyword;
    if (taken) throw std::invalid_argument("scenario command '" + def.keyword + "' is taken");
  }
  for (const SubjectDef& def : extension.subjects) {
    bool taken = is_builtin_subject(def.keyword);
    for (const SubjectDef& other : subjects_) taken = taken || other.keyword == def.keyword;
    if (taken) throw std::invalid_argument("scenario subject '" + def.keyword + "' is taken");
  }
  for (CommandDef& def : extension.commands) commands_.push_back(std::move(def));
  for (SubjectDef& def : extension.subjects) subjects_.push_back(std::move(def));
  if (extension.before_boot) before_boot_.push_back(std::move(extension.before_boot));
}

int Runner::run(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    err_ << file.string() << ": cannot read the scenario: it is a directory\n";
    return 2;
  }
  std::string content, why;
  if (!read_scenario_file(file, content, why)) {
    err_ << file.string() << ": cannot read the scenario: " << why << '\n';
    return 2;
  }
  // Editors on some systems start the file with a byte-order mark; it is not part of a word.
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
  return run_text(file.string(), content);
}

void Runner::report(std::string_view name, int line, std::string_view message) {
  out_.flush();
  err_ << name << ':';
  if (line > 0) err_ << line << ':';
  err_ << ' ' << message << std::endl;
}

int Runner::check_text(std::string_view name, std::string_view text) {
  RunState state{rt_, out_, err_};
  std::optional<ParseError> error;
  parse_scenario(name, text, state, commands_, subjects_, error);
  if (!error) return 0;
  report(name, error->line, error->message);
  return 2;
}

int Runner::run_text(std::string_view name, std::string_view text) {
  SpeedOverrideReset reset_speed;
  RunState state{rt_, out_, err_};
  std::optional<ParseError> error;
  Scenario scenario = parse_scenario(name, text, state, commands_, subjects_, error);
  const auto report = [&](int line, std::string_view message) {
    this->report(name, line, message);
  };
  if (error) {
    report(error->line, error->message);
    return 2;
  }
  const auto tally = [&](int status) {
    out_ << state.passed << " passed, " << state.failed << " failed" << std::endl;
    return status;
  };

  int line = 0;
  try {
    for (const Command& c : scenario.before_boot) {
      line = c.line;
      if (line_watcher_) line_watcher_(c, true);
      c.run();
    }
    line = scenario.start_line;
    for (const auto& hook : before_boot_) hook();
    std::string why;
    if (line_watcher_ && scenario.start_scene) {
      Command start;
      start.line = scenario.start_line;
      start.text = "start " + *scenario.start_scene;
      start.keyword = "start";
      line_watcher_(start, true);
    }
    if (!boot(rt_, scenario, why)) {
      report(line, why);
      return tally(1);
    }
    bool quit_noted = false;
    for (const Command& c : scenario.timeline) {
      line = c.line;
      if (line_watcher_) line_watcher_(c, false);
      c.run();
      // The checks after a quit still run against the final state, so that none is skipped.
      if (state.quit && !quit_noted) {
        err_ << name << ':' << line << ": note: the game quit; no further frames run" << std::endl;
        quit_noted = true;
      }
    }
  } catch (const Failure& f) {
    report(line, f.what());
    return tally(1);
  } catch (const std::exception& e) {
    // A fault in the game itself: name the line that was running rather than abort the run.
    report(line, std::string("the game failed: ") + e.what());
    return tally(1);
  }
  return tally(state.failed ? 1 : 0);
}

}  // namespace furrow::scenario
