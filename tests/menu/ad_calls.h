#pragma once
// Records what the menu asks of the ad manager, with the frame it asked on, in place of the
// real ad manager.

#include <string>
#include <vector>

namespace furrow::testing {

struct AdCall {
  std::string name;
  long frame;
  friend bool operator==(const AdCall&, const AdCall&) = default;
};

std::vector<AdCall>& ad_calls();
/// The names alone, in order.
std::vector<std::string> ad_call_names();

}  // namespace furrow::testing
