/*
 * Picks the folder for saved data from the environment, or makes a new directory whose owner
 * object removes it when destroyed.
 */
#include "app/data_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace furrow::app {

std::optional<std::filesystem::path> default_data_dir(std::string& error) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "furrow";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "furrow";
  error = "neither XDG_DATA_HOME (as an absolute path) nor HOME is set; give --data-dir DIR";
  return std::nullopt;
}

std::optional<TempDataDir> TempDataDir::create(std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary directory: " + ec.message();
    return std::nullopt;
  }
  // mkdtemp replaces the six X's in place, so afterwards the pattern holds the real name.
  std::string pattern = (base / "furrow-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot create a data directory under " + base.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return TempDataDir(pattern);
}

TempDataDir::~TempDataDir() {
  // A moved-from object has an empty path, so only the last holder removes the directory. The
  // error code keeps a failed removal from throwing out of the destructor.
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace furrow::app
