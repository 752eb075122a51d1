/*
 * Tells builds apart by looking at the running executable through /proc: one function hashes its
 * whole content, the other reads only its path, size and change time. Both fall back to the bare
 * version when the executable cannot be opened or examined.
 */
#include "app/build_id.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace furrow::app {

std::string build_id() {
  std::ifstream exe("/proc/self/exe", std::ios::binary);
  if (!exe) return FURROW_VERSION;
  std::uint64_t h = 1469598103934665603ull;
  char buffer[1 << 16];
  // The last read comes up short and fails but still leaves bytes in the buffer; without the
  // gcount test the hash would miss them.
  while (exe.read(buffer, sizeof buffer) || exe.gcount() > 0) {
    for (std::streamsize i = 0; i < exe.gcount(); ++i)
      h = (h ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return std::string(FURROW_VERSION) + "-" + text;
}

std::string build_stamp() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return FURROW_VERSION;
  const auto size = std::filesystem::file_size(exe, ec);
  if (ec) return FURROW_VERSION;
  const auto changed = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
  if (ec) return FURROW_VERSION;
  return std::string(FURROW_VERSION) + " " + exe.string() + " " + std::to_string(size) + " " +
         std::to_string(static_cast<long long>(changed));
}

}  // namespace furrow::app
