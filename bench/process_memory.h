#pragma once
// The benchmark process's memory, for counters beside the timings.

#include <fstream>
#include <string>

namespace furrow::bench {

/// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM"), or -1 where there is none.
inline double status_mb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1;
}

}  // namespace furrow::bench
