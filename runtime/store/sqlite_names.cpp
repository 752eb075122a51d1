#include "runtime/store/sqlite_names.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

namespace furrow::runtime::store_db {
namespace fs = std::filesystem;

namespace {

// Room left within SQLite's 512 bytes for the names it makes from a store's ("-journal", "-wal").
constexpr std::size_t kLongestDirectName = 480;

// A full name as given: the folder's descriptor link must not be followed back to its long name.
int keep_full_name(sqlite3_vfs*, const char* name, int size, char* out) {
  const std::size_t length = std::strlen(name);
  if (name[0] != '/' || length >= static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

const char* folder_descriptor_vfs() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs copy = *sqlite3_vfs_find(nullptr);
    copy.zName = "furrow-folder-descriptor";
    copy.pNext = nullptr;
    copy.xFullPathname = &keep_full_name;
    return copy;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? vfs.zName : nullptr;
}

// A descriptor of `folder`, opened once; a folder removed and made again under its name gets a
// new one, and the old one stays open, as a connection to a file of the removed folder may use it.
int folder_descriptor(const fs::path& folder) {
  static std::mutex mutex;
  static std::map<std::string, int> kept;
  struct stat now {};
  if (::stat(folder.c_str(), &now) != 0) return -1;
  std::lock_guard lock(mutex);
  int& fd = kept.try_emplace(folder.native(), -1).first->second;
  struct stat then {};
  if (fd >= 0 && ::fstat(fd, &then) == 0 && then.st_dev == now.st_dev &&
      then.st_ino == now.st_ino) {
    return fd;
  }
  fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

}  // namespace

SqliteName sqlite_name(const fs::path& file) {
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  if (error || absolute.native().size() <= kLongestDirectName) return {file.string()};
  const int fd = folder_descriptor(absolute.parent_path());
  const char* vfs = folder_descriptor_vfs();
  if (fd < 0 || vfs == nullptr) return {file.string()};
  return {"/proc/self/fd/" + std::to_string(fd) + "/" + absolute.filename().string(), vfs};
}

}  // namespace furrow::runtime::store_db
