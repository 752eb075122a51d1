#pragma once
// Where the sky can show. The sky is drawn after the world and fills only what nothing covers,
// but a software driver still pays for every covered pixel it tests. Below a certain row the land
// alone covers the whole screen: every sight line there dips below the land's lowest point
// before it leaves the land or reaches the far plane, so it must have met the ground on the way.

#include "platform/ground.h"
#include "runtime/render/camera.h"

namespace furrow::render {

/// The first row of a target `height` rows high, counted from its bottom as GL counts them,
/// at or above which sky can show through the view whose inverse view-projection is
/// `inverse_view_proj`, its eye at `eye` and its far plane `far_plane` ahead, over `land` whose
/// lowest sample is `lowest`. `height` when no row can show sky; 0, the whole target, when the
/// bound cannot be trusted: the eye off the land or too close above it, or the view rolled.
int sky_floor_row(const Mat4& inverse_view_proj, Vec3 eye, float far_plane, int height,
                  const HeightField& land, float lowest);

}  // namespace furrow::render
