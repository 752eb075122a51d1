// The debug and error logs, kept for tests and the runner and echoed when asked.

#include "runtime/core/runtime.h"

#include <cstdio>

namespace furrow::runtime {

void Runtime::log_debug(std::string_view line) {
  debug_log_.emplace_back(line);
  if (options_.echo_logs && options_.echo_debug)
    std::fprintf(stderr, "[debug] %.*s\n", static_cast<int>(line.size()), line.data());
}

void Runtime::log_error(std::string_view line) {
  error_log_.emplace_back(line);
  if (options_.echo_logs)
    std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace furrow::runtime
