#pragma once
// The game's looks in one place: every model and material the scene builders give to their
// renderers, made by the runtime's generators on first use and kept for the run. Models that
// depend on a size (a shed, a fence) are made once per size.

#include <array>
#include "platform/cargo.h"

#include <functional>
#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/ground.h"
#include "platform/looks.h"

namespace furrow::looks {

/// The looks of a field patch: soil before and after ploughing, each crop standing and cut.
enum class PatchLook {
  soil,
  furrows,
  cotton,
  rice,
  green_wheat,
  wheat,
  grice,
  stubble,
  green_stubble,
  cotton_stalks,
};

/// The top of the tractor's exhaust pipe, in the tractor's frame: its smoke rises from there. The
/// pipe runs up beside the cab's right front pillar, out of the driver's line of sight.
inline constexpr Vec3 kExhaustTop{0.84f, 3.35f, 0.16f};

/// The box the driver carries, and where it rides in his frame: on his right shoulder against
/// his head, where a view from behind him sees it beside his head rather than hidden by his back.
inline constexpr Vec3 kCrateSize{0.55f, 0.42f, 0.55f};
inline constexpr Vec3 kCarriedCrateAt{0.4f, 1.68f, -0.02f};

/// In the cab, in the tractor's frame: the driver's eye over the seat, the hubs of the speed
/// dial's needle and of the steering wheel, which leans back towards the driver by
/// kSteeringLeanDegrees. The needle and the wheel turn about their own z axis (cab_interior,
/// dial_needle, steering_wheel).
inline constexpr Vec3 kCabEye{0, 2.75f, -1.1f};
inline constexpr Vec3 kDialHub{-0.36f, 2.25f, -0.32f};
inline constexpr Vec3 kSteeringHub{0, 2.42f, -0.5f};
inline constexpr float kSteeringLeanDegrees = 40;

struct LookKit {
  // Materials.
  MaterialId paint;  // vertex colours as they are
  MaterialId glass;
  MaterialId lamp;
  MaterialId grass;
  MaterialId road;
  MaterialId wet_road;             // the road in the rain: darker, and glinting
  MaterialId mud, gravel, tarmac;  // a road's stretches
  MaterialId field;                // patches: soil texture on the ground, crops swaying above it
  MaterialId planks;
  MaterialId straw;
  MaterialId marker;         // gates and zones: a little light of their own so they read from afar
  MaterialId water;          // streams: seen through a little, glinting
  MaterialId shallow_water;  // fords: the bed's stones showing through, glinting

  // Models.
  MeshId tractor_body, tractor_glass, cab_interior, dial_needle, steering_wheel, rear_wheel,
      front_wheel, headlamp_glow;
  MeshId harvester_header, plough_folded, plough_working, drawbar;
  std::array<MeshId, 5> trolleys;
  std::array<MeshId, 5> trolley_wheels;
  MeshId driver_torso, driver_arm, driver_leg, crate;
  MeshId farmhouse, windmill, farm_gate, arrow_sign, cotton_bushes, wheat_stook, rice_pond;
  std::array<MeshId, 4> trees;
  MeshId ground, map_arrow, map_finish, map_work_zone, map_gate;
  /// Patch looks by PatchLook, and the colour each reads as from afar.
  std::array<MeshId, 10> patches;
  std::array<Colour, 10> far_colours;

  MeshId patch(PatchLook look) const { return patches[static_cast<int>(look)]; }
  Colour far_colour(PatchLook look) const { return far_colours[static_cast<int>(look)]; }
};

/// The kit, made on the first call.
const LookKit& look_kit();

/// Sized models, made once per distinct size.
MeshId shed_mesh(float width, float depth, float height);
MeshId fence_mesh(float width, float depth, float height);
MeshId hay_stack_mesh(float width, float depth, float height);
MeshId cargo_mesh(CargoKind kind, float width, float depth, float height);
MeshId arrow_gate_mesh(float width);
MeshId checkpoint_gate_mesh(float width);
MeshId finish_zone_mesh(float width, float depth);
MeshId plough_zone_mesh(float width, float depth);

/// A pond's water, and a clump of reeds at its edge.
MeshId pond_mesh(float radius);
MeshId reeds_mesh(float width, float depth, float height);
/// A bridge's deck of planks on its beams, `width` across and `length` along, its top at y = 0.
MeshId deck_mesh(float width, float length);
/// A stone bridge's arch and road under its top at y = 0, `drop` deep to the channel's bed (the
/// arch springs from the channel's banks, 1.5 m short of the deck's ends), its parapet, and a
/// cattle grid across a road `width` wide.
MeshId stone_arch_mesh(float width, float length, float drop);
MeshId stone_parapet_mesh(float width, float length, float height);
MeshId cattle_grid_mesh(float width, float depth);
/// A point of a stream's water: its surface on the stream's middle line, and how far the water
/// reaches to the left and the right of the line's way there.
struct WaterPoint {
  Vec3 at;
  float left = 0, right = 0;
};
/// A stream's water along the line `line` gives, made when first drawn.
MeshId water_mesh(std::function<std::vector<WaterPoint>()> line);

/// The drawn land of `land`, in world coordinates: its grid in pieces (the same triangles that
/// are driven on), then the far grass round it to the horizon; made once per land, each piece
/// when first drawn.
std::vector<MeshId> ground_meshes(const std::shared_ptr<const LazyHeightField>& land);

}  // namespace furrow::looks
