#pragma once
// Which build of the game this is, as a replay names it: another build may simulate otherwise.

#include <string>

namespace furrow::app {

/// The version and a hash of the running executable's bytes (where the system shows them; the
/// version alone where it does not).
std::string build_id();

/// The version with the running executable's size and time of change: cheap enough to read at
/// every start, and changed by every new build, so that what one build keeps another never reads.
std::string build_stamp();

}  // namespace furrow::app
