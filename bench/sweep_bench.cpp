// The sweep workload: one vehicle sweeping a field of static trigger boxes, the cost that must
// not grow with the number of boxes. N boxes of 1.8 x 0.5 x 1.8 m stand on the ground in a grid
// of 50 columns (x = 1, 3, ..., 99) and N / 50 rows (z = 1, 3, ...). A 1000 kg four-wheeled
// vehicle with a 3 x 2 x 5 m body clearing the ground by 0.25 m (wheel radius 0.5 m, rest
// length 0.3 m) holds 5 m/s on a P-controller and follows a serpentine of straight lanes along
// x from -6 to 106 at z = 4, 16, 28, ... joined by half circles of 6 m radius, steered by pure
// pursuit with a 6 m look-ahead. Each box counts its first touch and switches its collider off.
// 3,600 frames of 1/60 s through the whole runtime frame (physics, triggers, scripts).
//
//   sweep_bench              the Google Benchmark runs for N = 0, 2000 and 8500
//   sweep_bench N            one run for N, its figures printed (time it as a whole process)
//
// Goal: CPU per frame at N = 8500 within 20 % of N = 0, and at most 0.04 ms.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/physics/drive_model.h"
#include "runtime/physics/physics_world.h"

namespace furrow {
namespace {

constexpr int kFrames = 3600;
constexpr float kSpeed = 5;       // m/s
constexpr float kLookAhead = 6;   // m
constexpr float kTurnRadius = 6;  // m
constexpr float kLaneStart = -6, kLaneEnd = 106;
constexpr float kWheelBase = 3.6f;  // m, between the axles at z = ±1.8

int g_touched = 0;

/// On the vehicle: counts each box's first touch and switches that box's collider off, so it
/// takes no more. (One script on the vehicle rather than one on each box, so that the frame's
/// cost is the physics', not that of thousands of scripts' empty updates.)
class Sweeper : public Script {
 public:
  static const ScriptInfo& info() {
    static const ScriptInfo table = ScriptInfoBuilder<Sweeper>("Sweeper").build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }
  void on_trigger_enter(Collider& box) override {
    ++g_touched;
    box.set_enabled(false);
  }
};

runtime::DriveTuning sweeper_tuning() {
  runtime::DriveTuning t;
  t.mass_kg = 1000;
  t.suspension_rest_m = 0.3f;
  t.wheels = {{{{kWheelBase / 2, 1.2f, 0.5f, 0.3f}, {-kWheelBase / 2, 1.2f, 0.5f, 0.3f}}}, 2};
  // Light and low, it takes the 6 m half circles at its 5 m/s.
  t.steer_lateral_m_per_s2 = 4.0f;
  return t;
}

void build_field(int n) {
  GameObject& vehicle = create_object("vehicle");
  vehicle.add_component<Rigidbody>().set_mass(1000);
  auto& body = vehicle.add_component<BoxCollider>();
  body.set_size({3, 2, 5});
  body.set_center({0, 0.25f + 1, 0});  // its bottom 0.25 m above the ground
  vehicle.add_component<VehicleController>().set_engine_running(true);
  vehicle.add_component<Sweeper>();
  // Facing +x at the start of the first lane.
  vehicle.transform().set_local_position({kLaneStart, 0, 4});
  vehicle.transform().set_local_rotation(Quat::angle_axis(90, {0, 1, 0}));
  GameObject& field = create_object("field");
  for (int i = 0; i < n; ++i) {
    GameObject& box = field.create_child("box_" + std::to_string(i));
    box.transform().set_local_position({1 + 2.0f * (i % 50), 0.25f, 1 + 2.0f * (i / 50)});
    auto& collider = box.add_component<BoxCollider>();
    collider.set_trigger(true);
    collider.set_size({1.8f, 0.5f, 1.8f});
  }
}

struct Point {
  float x, z;
};

/// The serpentine as a polyline: lanes along x joined by half circles, enough for the run.
std::vector<Point> serpentine() {
  std::vector<Point> path;
  for (int lane = 0; lane < 8; ++lane) {
    const float z = 4 + 12.0f * lane;
    const bool east = lane % 2 == 0;
    path.push_back({east ? kLaneStart : kLaneEnd, z});
    path.push_back({east ? kLaneEnd : kLaneStart, z});
    const float cx = east ? kLaneEnd : kLaneStart;
    for (int k = 1; k < 24; ++k) {
      const float a = kPi * static_cast<float>(k) / 24;
      path.push_back({cx + (east ? 1 : -1) * kTurnRadius * std::sin(a),
                      z + kTurnRadius - kTurnRadius * std::cos(a)});
    }
  }
  return path;
}

/// Pure pursuit and a P-controller on speed, from where the vehicle stands.
struct Pilot {
  std::vector<Point> path = serpentine();
  /// The segment the vehicle is on: from path[at] to path[at + 1].
  std::size_t at = 0;

  /// The point `ahead` metres along the path from the vehicle's foot point on segment `at`.
  Point look_ahead(const runtime::GroundPose& pose, float ahead) {
    for (;;) {
      const Point a = path[at], b = path[at + 1];
      const float dx = b.x - a.x, dz = b.z - a.z;
      const float len = std::hypot(dx, dz);
      const float t = ((pose.x - a.x) * dx + (pose.z - a.z) * dz) / (len * len);
      if (t >= 1 && at + 2 < path.size()) {
        ++at;
        continue;
      }
      float along = std::clamp(t, 0.0f, 1.0f) * len + ahead;
      for (std::size_t i = at; i + 1 < path.size(); ++i) {
        const Point p = path[i], q = path[i + 1];
        const float seg = std::hypot(q.x - p.x, q.z - p.z);
        if (along <= seg || i + 2 == path.size())
          return {p.x + (q.x - p.x) * along / seg, p.z + (q.z - p.z) * along / seg};
        along -= seg;
      }
      return path.back();
    }
  }

  runtime::PlayerInput drive(const runtime::GroundPose& pose, float speed_kmh) {
    const Point goal = look_ahead(pose, kLookAhead);
    const float heading = pose.heading * kPi / 180;
    // The goal's bearing from the nose, positive to the right.
    const float alpha = std::atan2(goal.x - pose.x, goal.z - pose.z) - heading;
    const float bearing = std::atan2(std::sin(alpha), std::cos(alpha));
    const float wheel = std::atan(2 * kWheelBase * std::sin(bearing) / kLookAhead);
    // The steering lock at this speed, as the drive train has it.
    const float lock = runtime::steering_lock_deg(speed_kmh, sweeper_tuning()) * kPi / 180;
    runtime::PlayerInput in;
    in.steer = std::clamp(wheel / lock, -1.0f, 1.0f);
    const float error = kSpeed - speed_kmh / 3.6f;
    in.throttle = std::clamp(0.5f * error, 0.0f, 1.0f);
    in.brake = std::clamp(-0.5f * error, 0.0f, 1.0f);
    return in;
  }
};

struct Figures {
  double cpu_ms_per_frame = 0;
  double build_ms = 0;
  int touched = 0;
  double peak_rss_mb = 0;
  runtime::GroundPose end;
};

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Figures sweep(int n) {
  Figures f;
  g_touched = 0;
  const double build_start = cpu_seconds();
  runtime::Runtime rt;
  rt.register_script(Sweeper::info());
  rt.register_scene({0, "field", [n] { build_field(n); }});
  rt.load_scene_now(0);
  runtime::PhysicsWorld world(rt, sweeper_tuning());
  Pilot pilot;
  runtime::PlayerInput input;
  rt.add_frame_step(runtime::Runtime::FrameStep::physics, [&] { world.step(input); });
  rt.step_frame();  // files the boxes
  f.build_ms = (cpu_seconds() - build_start) * 1e3;

  const double start = cpu_seconds();
  for (int frame = 0; frame < kFrames; ++frame) {
    input = pilot.drive(*world.tractor_pose(), *world.tractor_speed());
    rt.step_frame();
  }
  f.cpu_ms_per_frame = (cpu_seconds() - start) * 1e3 / kFrames;
  f.touched = g_touched;
  f.end = *world.tractor_pose();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  f.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  return f;
}

void BM_Sweep(benchmark::State& state) {
  Figures f;
  for (auto _ : state) f = sweep(static_cast<int>(state.range(0)));
  state.counters["cpu_ms_per_frame"] = f.cpu_ms_per_frame;
  state.counters["build_ms"] = f.build_ms;
  state.counters["touched"] = f.touched;
  state.counters["peak_rss_mb"] = f.peak_rss_mb;
}
BENCHMARK(BM_Sweep)->Arg(0)->Arg(2000)->Arg(8500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow

int main(int argc, char** argv) {
  if (argc == 2 && argv[1][0] != '-') {
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || n < 0 || n > 1'000'000) {
      std::fprintf(stderr, "usage: sweep_bench [N]   (N boxes, 0 to 1000000)\n");
      return 2;
    }
    const furrow::Figures f = furrow::sweep(static_cast<int>(n));
    std::printf(
        "N = %ld: %.4f ms CPU per frame, build %.1f ms, %d touched, peak RSS %.1f MB, "
        "ends at x %.1f z %.1f\n",
        n, f.cpu_ms_per_frame, f.build_ms, f.touched, f.peak_rss_mb, f.end.x, f.end.z);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
