// The application's own settings and requests: volume, links opened, memory size.

#include "runtime/core/runtime.h"

#include "runtime/core/system.h"

namespace furrow::runtime {

float Runtime::master_volume() const {
  return master_volume_;
}

void Runtime::set_master_volume(float volume) {
  // Clamps to 0..1: -0.5 is stored as 0 and 1.7 as 1.
  master_volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void Runtime::open_url(std::string_view url) {
  if (!is_web_address(url)) {
    log_error("refused to open \"" + std::string(url) + "\": not an http(s) address");
    return;
  }
  // Recorded before the launch, so it is kept even when launching is switched off or fails; a
  // refused address leaves the earlier value.
  opened_url_ = url;
  if (options_.launch_urls && !launch_opener(url)) log_error("could not start the web browser");
}

int Runtime::system_memory_mb() const {
  // A configured size wins over the machine's own, even if it is 0.
  return options_.system_memory_mb ? *options_.system_memory_mb : physical_memory_mb();
}

}  // namespace furrow::runtime
