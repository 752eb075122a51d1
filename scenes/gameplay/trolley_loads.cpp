#include "scenes/gameplay/trolley_loads.h"

#include <array>
#include <string>

#include "platform/cargo.h"
#include "platform/components.h"
#include "platform/look_kit.h"
#include "scenes/look_parts.h"

namespace furrow::scenes {

namespace {

struct Layer {
  int across = 0, along = 0;
};

/// A board that holds the load, standing on the bed: centre x and z, width, length and height.
struct Board {
  float x, z, width, length, height;
};

struct LoadPlan {
  CargoKind kind;
  /// One piece: width, height, length (metres), and its mass.
  Vec3 size;
  float mass_kg;
  /// On the bed, then on top of those.
  Layer lower, upper;
  /// What holds them there, as the trolley's model shows it: drop sides, the tub's rim, the
  /// wagon's racks, the trailer's stakes and headboard.
  std::array<Board, 4> boards;
};

// Room left between neighbouring pieces, metres.
constexpr float kGap = 0.04f;

// By trolley: 6 sacks (300 kg), 8 crates (480 kg), 12 bales on top of the wagon's stack
// (1200 kg), the tanker's water (its own mass), 11 logs (1650 kg): light enough that every
// trolley still climbs the levels' hills with its load.
constexpr LoadPlan kLoads[] = {
    {CargoKind::sack,
     {0.55f, 0.35f, 0.85f},
     50,
     {2, 3},
     {},
     {{{-1.16f, 0, 0.08f, 4.0f, 0.45f},
       {1.16f, 0, 0.08f, 4.0f, 0.45f},
       {0, -1.96f, 2.4f, 0.08f, 0.45f},
       {0, 1.96f, 2.4f, 0.08f, 0.45f}}}},
    {CargoKind::crate,
     {0.85f, 0.6f, 0.85f},
     60,
     {2, 4},
     {},
     {{{-1.26f, 0, 0.08f, 4.8f, 0.6f},
       {1.26f, 0, 0.08f, 4.8f, 0.6f},
       {0, -2.36f, 2.6f, 0.08f, 0.6f},
       {0, 2.36f, 2.6f, 0.08f, 0.6f}}}},
    {CargoKind::bale,
     {1.18f, 0.68f, 1.12f},
     100,
     {2, 4},
     {2, 2},
     {{{0, -3.1f, 2.6f, 0.12f, 0.4f}, {0, 3.1f, 2.6f, 0.12f, 0.4f}}}},
    {CargoKind::water, {}, 0, {}, {}, {}},
    {CargoKind::log,
     {0.42f, 0.42f, 6.6f},
     150,
     {6, 1},
     {5, 1},
     {{{-1.45f, 0, 0.1f, 7.0f, 1.1f},
       {1.45f, 0, 0.1f, 7.0f, 1.1f},
       {0, 3.45f, 3.0f, 0.1f, 1.35f}}}},
};

// The tanker's hatch on its barrel's top, where water slops out, and its splash.
constexpr Vec3 kHatch{0, 3.1f, 1.0f};

void fill_tank(GameObject& trolley) {
  GameObject& hatch = trolley.create_child("load_water");
  hatch.transform().set_local_position(kHatch);
  hatch.add_component<Cargo>().set_kind(CargoKind::water);
  auto& splash = hatch.add_component<ParticleEmitter>();
  splash.rate_per_second = 0;
  splash.lifetime_seconds = 0.9f;
  splash.colour = {0.55f, 0.7f, 0.85f};
  splash.colour_alt = {0.85f, 0.92f, 1.0f};
  splash.start_size_m = 0.25f;
  splash.end_size_m = 0.5f;
  splash.velocity = {0, 2.5f, 0};
  splash.spread = 1.8f;
  splash.gravity = 9.8f;
  splash.opacity = 0.8f;
}

}  // namespace

void load_trolley(GameObject& trolley, int number) {
  if (number < 1 || number > 5) return;
  if (kLoads[number - 1].kind == CargoKind::water) {
    fill_tank(trolley);
    return;
  }
  const LoadPlan& plan = kLoads[number - 1];
  const auto* bed = trolley.get_component<BoxCollider>();
  if (!bed) return;
  const float top = bed->center().y + bed->size().y / 2;
  const Vec3 s = plan.size;
  const MeshId mesh = looks::cargo_mesh(plan.kind, s.x, s.z, s.y);
  int sides = 0;
  for (const Board& b : plan.boards) {
    if (b.height <= 0) continue;
    GameObject& board = trolley.create_child("side_" + std::to_string(sides++));
    board.transform().set_local_position({b.x, top, bed->center().z + b.z});
    auto& box = board.add_component<BoxCollider>();
    box.set_size({b.width, b.height, b.length});
    box.set_center({0, b.height / 2, 0});
  }
  int n = 0;
  float y = top;
  for (const Layer& layer : {plan.lower, plan.upper}) {
    for (int i = 0; i < layer.across; ++i)
      for (int j = 0; j < layer.along; ++j) {
        const float x = (i - (layer.across - 1) / 2.0f) * (s.x + kGap);
        const float z = bed->center().z + (j - (layer.along - 1) / 2.0f) * (s.z + kGap);
        GameObject& piece = trolley.create_child("load_" + std::to_string(n++));
        piece.transform().set_local_position({x, y, z});
        piece.add_component<Cargo>().set_kind(plan.kind);
        auto& box = piece.add_component<BoxCollider>();
        box.set_size(s);
        box.set_center({0, s.y / 2, 0});
        piece.add_component<Rigidbody>().set_mass(plan.mass_kg);
        show(piece, mesh);
      }
    y += s.y;
  }
}

}  // namespace furrow::scenes
