#include "level/path.h"

namespace furrow {

namespace {
// The ribbon floats above the ground, whatever the height of the route's points.
constexpr float kLineHeight = 4.0f;
constexpr float kLineWidth = 16.0f;
}  // namespace

const ScriptInfo& path::info() {
  static const ScriptInfo table = ScriptInfoBuilder<path>("path")
                                      .field("linerender", &path::linerender)
                                      .field("TrackPath", &path::TrackPath)
                                      .build();
  return table;
}

void path::start() {
  linerender = game_object().get_component<LineRenderer>();
  TrackPath = &game_object();
  const int n = static_cast<int>(TrackPath->child_count());
  // A route without points draws nothing.
  linerender->set_position_count(n == 0 ? 0 : n + 1);
  for (int i = 0; i < n; ++i) {
    const Vec3 p = TrackPath->child(i).transform().position();
    linerender->set_position(i, {p.x, kLineHeight, p.z});
  }
  // The last point is doubled, so the ribbon ends square at the final point.
  if (n > 0) linerender->set_position(n, linerender->position(n - 1));
  linerender->set_start_width(kLineWidth);
  linerender->set_end_width(kLineWidth);
}

}  // namespace furrow
