#include "app/build_id.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace furrow::app {

std::string build_id() {
  std::ifstream exe("/proc/self/exe", std::ios::binary);
  if (!exe) return FURROW_VERSION;
  std::uint64_t h = 1469598103934665603ull;
  char buffer[1 << 16];
  while (exe.read(buffer, sizeof buffer) || exe.gcount() > 0) {
    for (std::streamsize i = 0; i < exe.gcount(); ++i)
      h = (h ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return std::string(FURROW_VERSION) + "-" + text;
}

}  // namespace furrow::app
