/*
 * Makes a uniquely named directory and deletes it, contents included, when the owning object dies;
 * failure to create it is reported as text.
 */
#include "app/data_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace furrow::app {

std::optional<TempDataDir> TempDataDir::create(std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary directory: " + ec.message();
    return std::nullopt;
  }
  std::string pattern = (base / "furrow-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real name.
  if (!mkdtemp(pattern.data())) {
    error = "cannot create a data directory under " + base.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return TempDataDir(pattern);
}

TempDataDir::~TempDataDir() {
  // Empty after a move.
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace furrow::app
