#pragma once
// What the runtime asks of the operating system.

#include <string_view>

namespace furrow::runtime {

/// The machine's physical memory in megabytes.
int physical_memory_mb();
/// An address that a browser may be handed: http:// or https:// and no control characters.
bool is_web_address(std::string_view url);
/// Starts the desktop's opener (xdg-open) with the address as its only argument, never through
/// a shell; the child is reaped in the background. False when it could not be started.
bool launch_opener(std::string_view url);

}  // namespace furrow::runtime
