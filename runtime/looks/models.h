#pragma once
// The farm's models, built in code with MeshBuilder. Every model stands on y = 0 and faces +z
// (x to its right), in metres; a wheel is centred on its axle, which runs along x, so that it
// rolls by turning about x; an arm hangs from its hinge at the origin.

#include "platform/cargo.h"
#include "platform/look_kit.h"
#include "runtime/looks/mesh_builder.h"

namespace furrow::looks {

MeshData tractor_body();
/// The cab's windows, drawn see-through over the body.
MeshData tractor_glass();
/// Tyre, tread and rim; `radius` and `width` in metres.
MeshData wheel(float radius, float width, Colour rim);
/// The wheel from afar, and its shadow: tyre and rim, without the lugs.
MeshData distant_wheel(float radius, float width, Colour rim);
/// The two lamps' glowing lenses, at the headlight object's origin.
MeshData headlamp_glow();
/// The harvester header on its arm, hinged at the origin, reaching forward along +z.
MeshData harvester_header();
/// The plough folded up for the road, and set down to work.
MeshData plough_folded();
MeshData plough_working();
/// The hitch's drawbar between tractor and trolley.
MeshData drawbar();
/// Trolley 1 to 5: each its own shape, size and colour; its wheels separate, where its spec says.
MeshData trolley(int number);

/// The driver: torso and head, and one limb hanging from its hinge at the origin.
MeshData driver_torso();
MeshData driver_limb(float length, float thickness, Colour colour);
MeshData crate();

MeshData farmhouse();
MeshData shed(float width, float depth, float height);
MeshData fence(float width, float depth, float height);
MeshData hay_stack(float width, float depth, float height);
/// A pond's still water, a flat disc of `radius` at y = 0.
MeshData pond_water(float radius);
/// A clump of reeds filling a box of that size standing on its origin.
MeshData reeds(float width, float depth, float height);
/// Planks across a bridge on beams along it, the top at y = 0.
MeshData bridge_deck(float width, float length);
/// A stone bridge over a stream, its road's top at y = 0, `width` across and `length` along:
/// its arch springs `drop` below the top and spans `span` of it (crossing_models.cpp).
MeshData stone_arch(float width, float length, float drop, float span);
/// A stone parapet with its coping, standing on its origin, `length` along z.
MeshData stone_parapet(float width, float length, float height);
/// A cattle grid's steel bars across the road over their dark pit, between kerbs, at y = 0.
MeshData cattle_grid(float width, float depth);
/// Water along `line`, reaching as far to each side as each point says, lying flat across.
MeshData water_strip(const std::vector<WaterPoint>& line);
/// One piece of a trolley's load, filling a box of that size standing on its origin.
MeshData cargo(CargoKind kind, float width, float depth, float height);
MeshData tree(int variant);
MeshData windmill();
MeshData farm_gate();
MeshData arrow_sign();

/// A gate over the road with an arrow pointing ahead (+z).
MeshData arrow_gate(float width);
MeshData checkpoint_gate(float width);
/// A chequered pad of width x depth with a flag at each corner.
MeshData finish_zone(float width, float depth);
/// A striped pad with a sign: where the implement is handed over.
MeshData plough_zone(float width, float depth);

/// Crop patches on a 2 m square centred on the origin, soil underneath (textured).
MeshData patch(PatchLook look);
/// Tree `variant` as it reads from afar: the same shape in a third of the faces.
MeshData distant_tree(int variant);
/// What stands for patch `look` a little way off: standing crops as one row of their stand,
/// low looks (soil, furrows, stubble) as nothing, since the field's square shows them.
MeshData distant_patch(PatchLook look);
/// A cotton bush further off still: a leafy point with a boll on its top.
MeshData far_cotton_bush();
/// What the patch reads as from afar, a tint over the soil texture.
Colour far_colour(PatchLook look);

/// The tractor's marker on the minimap: a flat arrow pointing ahead.
MeshData map_arrow();
/// The minimap's marks, flat and about 8 m across: the finish's chequered flag, the work zone's
/// striped square, the next gate's ring.
MeshData map_finish();
MeshData map_work_zone();
MeshData map_gate();

}  // namespace furrow::looks
