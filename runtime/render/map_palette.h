#pragma once
// The minimap's light under the level's hour: the map is a plan of the farm, not a view of the
// sky, so it keeps its own flat light, but dims and cools with the sky towards dusk and night,
// never so far that the road, the fields and the marks stop reading against the grass.

#include "platform/looks.h"

namespace furrow::render {

/// What the map's picture is lit with, as a share of its noon light per channel: white under the
/// farm's noon sky, dimmer and bluer the darker `sky`'s light on the land.
Colour map_light_colour(const Atmosphere& sky);

}  // namespace furrow::render
