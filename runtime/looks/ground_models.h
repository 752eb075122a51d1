#pragma once
// The drawn land: a level's height field as meshes, square by square the same triangles that
// are driven on (platform/ground.h), and the far grass round it out to the horizon.

#include "platform/ground.h"
#include "runtime/looks/mesh_builder.h"

namespace furrow::looks {

/// Samples `side` squares a side make one piece of the drawn land, culled on its own.
inline constexpr int kGroundPieceSquares = 16;

/// The land's squares from column i0 and row j0, up to `kGroundPieceSquares` each way, in
/// world coordinates; grass, a little darker and drier where it is steep. Where the land is flat
/// enough, in fewer squares that still hold every sample within a centimetre. With a `stride`
/// above 1, the piece as seen from afar: every stride-th sample at most, and a skirt hanging
/// from its edges that hides the seam where it meets a finer neighbour.
MeshData ground_piece(const HeightField& field, int i0, int j0, int stride = 1);
/// The far grass from the grid's edge out to `reach` metres, at the edge's height (0).
MeshData ground_surround(const HeightField& frame, float reach);

}  // namespace furrow::looks
