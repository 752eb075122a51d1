#pragma once
// The sounds of knocks, made for the sound library (sound_library.h names them): what the
// tractor and its trolley sound like when they run into the level's solids, one per surface,
// and the drawbar's clank. Each is one short blow; the physics step plays it louder the harder
// the knock.

#include "runtime/audio/clip.h"

namespace furrow::runtime::audio {

/// A fence rail or a trunk struck: a hollow knock with the crack of splintering wood.
Clip knock_wood();
/// A shed's sheet metal struck: an inharmonic clang that rings on.
Clip knock_metal();
/// Into a hay stack: a muffled thump in a rustle of straw.
Clip knock_hay();
/// Into a plain block or a wall: a dull thud.
Clip knock_thud();
/// The drawbar's pin snapping taut in its eye: a short, bright clank.
Clip hitch_clank();

}  // namespace furrow::runtime::audio
