#include "runtime/store/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <string>

namespace furrow::runtime::store_files {
namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& file, const char* suffix) {
  return fs::path(file.native() + suffix);
}

bool sync_path(const fs::path& path, int flags, std::error_code& error) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) error.assign(errno, std::generic_category());
  ::close(fd);
  return ok;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

// prefs.sqlite3 -> prefs.damaged-<time>.sqlite3; a second damage within the same second gets -2.
fs::path free_aside_name(const fs::path& file) {
  const std::string base = file.stem().string() + ".damaged-" + timestamp();
  const std::string extension = file.extension().string();
  fs::path candidate = file.parent_path() / (base + extension);
  std::error_code ignored;
  for (int n = 2;
       fs::exists(candidate, ignored) || fs::exists(with_suffix(candidate, "-wal"), ignored); ++n) {
    candidate = file.parent_path() / (base + "-" + std::to_string(n) + extension);
  }
  return candidate;
}

}  // namespace

bool is_writable_directory(const fs::path& dir) {
  std::error_code ignored;
  return fs::is_directory(dir, ignored) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::optional<fs::path> set_aside(const fs::path& file, std::error_code& error) {
  const fs::path aside = free_aside_name(file);
  // Side files go first: should we be stopped half-way, the main file is left without a stale WAL
  // rather than a stale WAL without its main file, which SQLite would replay into a new store.
  for (const char* suffix : kSideSuffixes) {
    const fs::path side = with_suffix(file, suffix);
    if (!fs::exists(side, error)) continue;
    fs::rename(side, with_suffix(aside, suffix), error);
    if (error) return std::nullopt;
  }
  if (!rename_durably(file, aside, error)) return std::nullopt;
  return aside;
}

bool copy_durably(const fs::path& from, const fs::path& to, std::error_code& error) {
  const fs::path scratch = with_suffix(to, ".tmp");
  fs::copy_file(from, scratch, fs::copy_options::overwrite_existing, error);
  if (error || !sync_file(scratch, error)) return false;
  return rename_durably(scratch, to, error);
}

bool rename_durably(const fs::path& from, const fs::path& to, std::error_code& error) {
  fs::rename(from, to, error);
  if (error) return false;
  const fs::path dir = to.has_parent_path() ? to.parent_path() : fs::path(".");
  return sync_path(dir, O_RDONLY | O_DIRECTORY, error);
}

bool sync_file(const fs::path& file, std::error_code& error) {
  return sync_path(file, O_RDONLY, error);
}

}  // namespace furrow::runtime::store_files
