#pragma once
// Which build of the game this is, as a replay names it: another build may simulate otherwise.

#include <string>

namespace furrow::app {

/// The version and a hash of the running executable's bytes (where the system shows them; the
/// version alone where it does not).
std::string build_id();

}  // namespace furrow::app
