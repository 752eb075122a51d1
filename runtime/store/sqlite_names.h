#pragma once
// Names under which SQLite can open a store file in any folder the system accepts. SQLite's unix
// layer refuses a full name longer than 512 bytes where the system takes 4096, and it follows
// links, so a short link to a long folder does not help either. A file whose name is too long is
// opened as /proc/self/fd/N/<file name>, N a descriptor of its folder kept open for the life of
// the process, through a copy of the unix layer that takes such a name as it stands. The working
// directory is never changed: other threads rely on it.

#include <filesystem>
#include <string>

namespace furrow::runtime::store_db {

struct SqliteName {
  std::string name;
  const char* vfs = nullptr;  // the default layer when null
};

/// The name and layer to give sqlite3_open_v2 for `file`.
SqliteName sqlite_name(const std::filesystem::path& file);

}  // namespace furrow::runtime::store_db
