/*
 * Reads the memory size, checks web addresses and opens them, with one launcher for a web page and
 * one for a desktop. The launcher does not check its argument, so is_web_address has to be asked
 * before launch_opener is called.
 */
#include "runtime/core/system.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <string>
#include <thread>

extern char** environ;

namespace furrow::runtime {

int physical_memory_mb() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying, as the byte count overflows a 32-bit long: 2,097,152 pages of 4096
  // bytes give 8192.
  return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
}

bool is_web_address(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
  // Unsigned, so that bytes above 0x7f do not turn negative and fail the test below 0x20.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

#ifdef __EMSCRIPTEN__
// A page cannot start programs; it opens the address in a new tab of the browser.
EM_JS(void, open_in_new_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

bool launch_opener(std::string_view url) {
  open_in_new_tab(std::string(url).c_str());
  return true;
}
#else
bool launch_opener(std::string_view url) {
  std::string program = "xdg-open";
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}
#endif

}  // namespace furrow::runtime
