#pragma once
// What the game's scripts need of the engine: objects, components, scripts and their timed
// sequences, reflection tables, and the engine-wide services.

#include "platform/components.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/script.h"
#include "platform/sequence.h"
#include "platform/services.h"
