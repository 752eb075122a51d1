#pragma once
// The autopilot's way over a field: straight lanes along z, one implement's sweep apart, joined
// by turns on the headlands beyond the field's ends.
//
// A tractor cannot turn into the lane beside the one it just drove when the sweep is narrower
// than its turning circle, so the lanes are not taken in their order: after each lane the next
// is the nearest one not yet driven that lies at least a turning circle away, joined by two
// quarter turns and a straight along the headland. Only when no such lane is left does it take
// a nearer one, with a bulb turn (out away from it first, then round). The first lane is the
// one nearest the start, so a tractor coming through the field's gate drives straight into it.

#include <vector>

#include "runtime/scenario/autopilot.h"

namespace furrow::scenario {

/// The ground the patches cover, metres.
struct FieldArea {
  float min_x = 0, max_x = 0, min_z = 0, max_z = 0;
};

struct LaneTuning {
  /// Width the implement sweeps, metres; also the distance between lanes.
  float sweep_width = 6.0f;
  /// Radius the turns are laid with, metres: a little wider than the tractor's tightest.
  float turn_radius = 8.0f;
  /// Straight run past each end of the field, metres: room to line up before it, and past it
  /// for a trailing implement (the plough) to clear the last patches.
  float lead = 8.0f;
  /// Spacing of the points laid along a turn, metres.
  float turn_step = 1.0f;
};

/// The path from `from`, moving along +z when `up` (else -z), over every lane of `area` and
/// ending at the far end of the last lane.
std::vector<PathPoint> plan_lanes(const FieldArea& area, PathPoint from, bool up,
                                  const LaneTuning& tuning = {});

/// How far the turns between lanes at least a turning circle apart reach past the lanes' ends,
/// metres: with the lead, the headland a field needs inside its fence (a bulb turn, taken only
/// when no such lane is left, reaches further).
float headland_reach(const LaneTuning& tuning);

}  // namespace furrow::scenario
