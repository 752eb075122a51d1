#pragma once
// The layout of the twenty levels' content, as a level designer writes it in
// content/levels.txt: routes, arrows, checkpoints and finish zones of the trolley levels, the
// "Plow" zone and the patch grids of the field levels, and obstacles anywhere. See that file's
// head for the format.
//
// Reading checks everything before anything is built: an unknown word, a bad number, a level
// written twice or left out, a trolley level without a finish, a field too small to be completed
// are all reported as FILE:LINE: FAULT, and a layout with any fault is not built at all.

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "scenes/gameplay/level_scenery.h"
#include "state/level_kinds.h"

namespace furrow::scenes {

/// A place on the ground; the level scene is flat, so y is 0 unless said otherwise.
struct GroundPoint {
  float x = 0, z = 0;
};

/// A box standing on the ground: centre, width along x, depth along z.
struct GroundBox {
  float x = 0, z = 0, width = 0, depth = 0;
};

/// COLS x ROWS patches of one tag, the first centred at (x, z), STEP metres apart; the column
/// runs along x, the row along z.
struct FieldGrid {
  std::string tag;
  float x = 0, z = 0;
  int cols = 0, rows = 0;
  float step = 0;
  int patch_count() const { return cols * rows; }
};

/// What an obstacle is, for how it looks; all of them are solid.
enum class BlockKind { block, fence, shed, hay };

struct Block {
  GroundBox base;
  float height = 0;
  BlockKind kind = BlockKind::block;
  /// Degrees about the vertical, positive turning +z towards +x: a fence run's direction.
  float angle = 0;
};

/// A rise (or, with a negative height, a hollow) of the land: `height` metres at its centre,
/// easing out to nothing at `radius`.
struct Hill {
  float x = 0, z = 0, radius = 0, height = 0;
};

/// The lie of a level's land: rolling ground of up to `relief` metres either way, the same for
/// the same `seed`, with its hills on top; roads and fields are graded into it (level_ground.h).
struct GroundSpec {
  std::uint32_t seed = 0;
  float relief = 0;
  std::vector<Hill> hills;
};

/// How a road crosses a stream: over a wooden bridge as wide as the road, a stone arch with
/// parapets, a wooden bridge of one lane that the road narrows to, or through a ford, where the
/// road dips into shallow water.
enum class CrossingKind { wooden_bridge, stone_bridge, narrow_bridge, ford };

/// A stream in its channel, `width` metres of water, along its line; where it meets a road, the
/// road crosses it as `crossing` says.
struct Stream {
  float width = 0;
  std::vector<GroundPoint> line;
  CrossingKind crossing = CrossingKind::wooden_bridge;
};

/// A stretch of a road with its own surface, from `from` to `to` metres along the route.
enum class Paving { mud, gravel, tarmac };
struct RoadStretch {
  Paving kind = Paving::gravel;
  float from = 0, to = 0;
};

/// A pond of deep water, reeds round its edge, that no tractor drives into.
struct Pond {
  float x = 0, z = 0, radius = 0;
};

/// The hour a level is played at, and its weather.
enum class Hour { dawn, noon, afternoon, dusk, night };
enum class Weather { clear, overcast, fog, rain };

struct LevelLayout {
  int level = 0;
  GroundSpec ground;
  Hour hour = Hour::noon;
  Weather weather = Weather::clear;
  std::vector<Stream> streams;
  std::vector<RoadStretch> stretches;
  std::vector<Pond> ponds;
  /// Cattle grids across the road, metres along its route.
  std::vector<float> cattle_grids;
  std::vector<GroundPoint> route;
  std::vector<GroundPoint> arrows;
  std::vector<GroundPoint> checkpoints;
  std::optional<GroundBox> finish;
  std::optional<GroundBox> plow;
  std::vector<FieldGrid> fields;
  /// Obstacles as written: blocks, sheds and hay stacks.
  std::vector<Block> blocks;
  /// Fence runs, each through its points.
  std::vector<std::vector<GroundPoint>> fences;
  /// A trolley level's road: fenced on both sides of the route, this wide, from its first point
  /// to past the finish zone, where it is closed.
  std::optional<float> road_width;
  /// Seconds a play may take and still earn the par star: one per trolley, trolley 1 first, on a
  /// trolley level (never shorter for a heavier one); one on a field level.
  std::vector<float> par_seconds;
  /// Gates, parked machines, village streets, orchards and the barn yard.
  Scenery scenery;
};

struct LayoutFile {
  /// Level N's layout at index N - 1; all twenty are present when `errors` is empty.
  std::array<LevelLayout, state::kLevelCount> levels;
  /// "FILE:LINE: FAULT", or "FILE: FAULT" for the file as a whole, in file order.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

/// Reads a layout; `file_name` names it in the errors.
LayoutFile parse_level_layouts(std::istream& in, const std::string& file_name);
/// Reads the layout file; a file that cannot be opened is one error.
LayoutFile read_level_layouts(const std::filesystem::path& file);

/// The folder of the game's data: $FURROW_CONTENT_DIR when set, else the source tree's content/.
std::filesystem::path content_dir();
/// content_dir() / "levels.txt".
std::filesystem::path level_layout_file();

}  // namespace furrow::scenes
