#pragma once
// The things on the way that are farm and village rather than road: farm gates across the road
// that open as the tractor comes, machines parked beside it, a village street, orchards, and the
// barn yard round the finish. Each is a kind of line of the level layout (its head describes
// them); scenery_places.h says where each piece of them stands.

#include <optional>
#include <vector>

namespace furrow::scenes {

/// A farm gate across a trolley level's road, `along` metres along its route.
struct FarmGate {
  float along = 0;
  /// The layout's line that set it, for a fault found once the route is known.
  int line = 0;
};

enum class Machine { tractor, combine, trailer };

/// A machine parked at (x, z), its nose turned `angle` degrees from +z towards +x.
struct ParkedMachine {
  Machine kind = Machine::tractor;
  float x = 0, z = 0, angle = 0;
};

/// Which side of the road, as seen driving its route.
enum class RoadSide { both, left, right };

/// Houses and garden walls along the road from `from` to `to` metres along its route.
struct VillageStreet {
  float from = 0, to = 0;
  RoadSide side = RoadSide::both;
  int line = 0;
};

/// Fruit trees in `cols` x `rows`, the first at (x, z), `step` metres apart, the rows running
/// `angle` degrees from +z towards +x.
struct Orchard {
  float x = 0, z = 0;
  int cols = 0, rows = 0;
  float step = 0, angle = 0;
};

/// A barn where the road ends beyond the finish, silos on `side` of it and concrete on the
/// road up to the finish, the place to park, and before the barn.
struct BarnYard {
  RoadSide side = RoadSide::left;
  int line = 0;
};

struct Scenery {
  std::vector<FarmGate> gates;
  std::vector<ParkedMachine> machines;
  std::vector<VillageStreet> streets;
  std::vector<Orchard> orchards;
  std::optional<BarnYard> yard;
};

}  // namespace furrow::scenes
