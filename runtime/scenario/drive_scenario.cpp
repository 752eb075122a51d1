/*
 * Turns the scenario's driving lines into stored actions and its physics subjects into stored
 * readers. Words are checked when a line is parsed, so a bad one is a SyntaxError before the first
 * frame, while a scene without the asked object is a Failure at the moment of reading. Actions
 * write into the input held by one shared ScenarioDriver, and the hub fetches that input through
 * ask(), where a pilot may rewrite it first. Readers take their values from the same driver's
 * physics world at each call.
 */
#include "runtime/scenario/drive_scenario.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/scenario/values.h"

namespace furrow::scenario {

namespace {

using runtime::GroundPose;
using runtime::PlayerInput;

// Both bounds are allowed: with -1 to 1, the word "1" passes and "1.5" throws. The test for a
// missing value comes first because the comparisons dereference it.
float number(const std::string& word, std::string_view what, float lo, float hi) {
  const auto v = parse_float(word);
  if (!v || *v < lo || *v > hi)
    throw SyntaxError(std::string(what) + ": expected a number from " + format_number(lo) + " to " +
                      format_number(hi) + ", got " + in_quotes(word));
  return *v;
}

float any_number(const std::string& word, std::string_view what) {
  const auto v = parse_float(word);
  if (!v) throw SyntaxError(std::string(what) + ": expected a number, got " + in_quotes(word));
  return *v;
}

Action drive_command(const Words& args, const std::shared_ptr<ScenarioDriver>& s) {
  constexpr std::string_view usage = "drive throttle T steer S [brake B] or drive stop";
  if (args.size() == 1 && args[0] == "stop") {
    return [s] {
      // The pilot goes before the zeros are written, or the next ask() would let it overwrite
      // them. The walking fields are left as they were.
      s->set_pilot({});
      PlayerInput& in = s->input();
      in.throttle = in.steer = in.brake = 0;
    };
  }
  // The count is tested before any word is indexed. In `throttle 0.5 steer -1` the four words put
  // the numbers at 1 and 3; `brake 1` makes six, with its number at 5.
  if ((args.size() != 4 && args.size() != 6) || args[0] != "throttle" || args[2] != "steer" ||
      (args.size() == 6 && args[4] != "brake"))
    throw SyntaxError("expected " + std::string(usage));
  const float throttle = number(args[1], "drive throttle", -1, 1);
  const float steer = number(args[3], "drive steer", -1, 1);
  // A line without `brake` sets it to 0, so it also releases a brake held by an earlier line.
  const float brake = args.size() == 6 ? number(args[5], "drive brake", 0, 1) : 0.0f;
  return [s, throttle, steer, brake] {
    s->set_pilot({});
    PlayerInput& in = s->input();
    in.throttle = throttle;
    in.steer = steer;
    in.brake = brake;
  };
}

Action walk_command(const Words& args, const std::shared_ptr<ScenarioDriver>& s) {
  if (args.size() == 1 && args[0] == "stop") {
    return [s] {
      s->set_pilot({});
      PlayerInput& in = s->input();
      in.walk_to_target = false;
      // A pilot can write any field and its values stay in the input, so the direct walking fields
      // are cleared along with the target flag. The old target stays but is no longer asked for.
      in.walk_x = in.walk_z = 0;
      in.run = false;
    };
  }
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "run"))
    throw SyntaxError("expected walk X Z [run] or walk stop");
  const float x = any_number(args[0], "walk X");
  const float z = any_number(args[1], "walk Z");
  // The check above lets a third word through only when it is `run`, so the count alone decides.
  const bool run = args.size() == 3;
  return [s, x, z, run] {
    s->set_pilot({});
    PlayerInput& in = s->input();
    in.walk_to_target = true;
    in.target_x = x;
    in.target_z = z;
    in.run = run;
  };
}

std::string ground_text(const GroundPose& p) {
  return format_number(p.x) + " " + format_number(p.z);
}

// Called inside the readers and not while parsing, since the scene does not exist yet when lines
// are parsed.
GroundPose need(const std::optional<GroundPose>& pose, std::string_view who) {
  if (!pose) throw Failure("there is no " + std::string(who) + " in the scene");
  return *pose;
}

Reader pose_reader(const Words& args, std::string_view who,
                   std::function<std::optional<GroundPose>()> read, bool with_heading) {
  const std::string what = args.size() == 1 ? args[0] : "";
  // The readers outlive this call, so they capture an owned copy of the name and not the view.
  const std::string name(who);
  if (what == "position") return [read, name] { return ground_text(need(read(), name)); };
  if (what == "x") return [read, name] { return format_number(need(read(), name).x); };
  if (what == "z") return [read, name] { return format_number(need(read(), name).z); };
  if (what == "heading" && with_heading)
    return [read, name] { return format_number(need(read(), name).heading); };
  // An unknown word, or `heading` where it is not offered, ends here. The empty function tests
  // false in the callers, which then throw their own list of accepted forms.
  return {};
}

Reader tractor_subject(const Words& args, const std::shared_ptr<ScenarioDriver>& s) {
  if (args.size() == 1 && args[0] == "speed") {
    return [s] {
      const auto speed = s->world().tractor_speed();
      if (!speed) throw Failure("there is no tractor in the scene");
      return format_number(*speed);
    };
  }
  if (Reader r = pose_reader(
          args, "tractor", [s] { return s->world().tractor_pose(); }, true))
    return r;
  throw SyntaxError(
      "expected tractor speed, tractor position, tractor heading, tractor x or "
      "tractor z");
}

Reader driver_subject(const Words& args, const std::shared_ptr<ScenarioDriver>& s) {
  if (Reader r = pose_reader(
          args, "driver", [s] { return s->world().driver_pose(); }, false))
    return r;
  throw SyntaxError("expected driver position, driver x or driver z");
}

}  // namespace

runtime::PlayerInput ScenarioDriver::ask() {
  // The pilot gets the stored input by reference, so it sees last frame's values and its changes
  // carry over; the hub receives a copy.
  if (pilot_) pilot_(input_);
  return input_;
}

std::shared_ptr<ScenarioDriver> register_driving(Runner& runner, runtime::InputHub& hub,
                                                 runtime::PhysicsWorld& world) {
  auto s = std::make_shared<ScenarioDriver>(world);
  // The runner's commands own the driver; once they are gone the scenario asks nothing.
  hub.add_source([weak = std::weak_ptr<ScenarioDriver>(s)] {
    // The locked pointer keeps the driver alive until ask() returns.
    auto driver = weak.lock();
    return driver ? driver->ask() : runtime::PlayerInput{};
  });

  Extension driving;
  driving.commands.push_back(
      {"drive", Placement::anywhere, [s](const Words& args) { return drive_command(args, s); }});
  driving.commands.push_back(
      {"walk", Placement::anywhere, [s](const Words& args) { return walk_command(args, s); }});
  driving.subjects.push_back(
      {"tractor", [s](const Words& args) { return tractor_subject(args, s); }});
  driving.subjects.push_back(
      {"driver", [s](const Words& args) { return driver_subject(args, s); }});
  driving.subjects.push_back({"trolley", [s](const Words& args) {
                                if (args.size() != 1 || args[0] != "angle")
                                  throw SyntaxError("expected trolley angle");
                                return Reader(
                                    [s] { return format_number(s->world().trolley_angle()); });
                              }});
  driving.subjects.push_back({"contacts", [s](const Words& args) {
                                if (args.size() != 1 || args[0] != "hard")
                                  throw SyntaxError("expected contacts hard");
                                return Reader([s] {
                                  const auto knocks = s->world().hard_knocks();
                                  // No tractor is a failure and not a count of 0, so `contacts
                                  // hard == 0` cannot pass on an empty scene.
                                  if (!knocks) throw Failure("there is no tractor in the scene");
                                  return std::to_string(*knocks);
                                });
                              }});
  driving.subjects.push_back({"load", [s](const Words& args) {
                                if (args.size() != 1 || args[0] != "delivered")
                                  throw SyntaxError("expected load delivered");
                                return Reader([s] {
                                  const auto share = s->world().load_on_board();
                                  if (!share) throw Failure("there is no tractor in the scene");
                                  // The share becomes a percentage: 0.75 reads as 75.
                                  return format_number(*share * 100);
                                });
                              }});
  driving.subjects.push_back({"physics", [s](const Words& args) {
                                if (args.size() != 1 || args[0] != "hash")
                                  throw SyntaxError("expected physics hash");
                                return Reader([s] {
                                  // Sixteen hex digits and the terminating zero. Padding keeps the
                                  // width fixed, so a hash of 255 reads 00000000000000ff.
                                  char text[17];
                                  std::snprintf(
                                      text, sizeof text, "%016llx",
                                      static_cast<unsigned long long>(s->world().state_hash()));
                                  return std::string(text);
                                });
                              }});
  runner.add_extension(std::move(driving));
  return s;
}

}  // namespace furrow::scenario
