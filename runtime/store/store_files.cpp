#include "runtime/store/store_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace furrow::runtime::store_files {
namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& file, const char* suffix) {
  return fs::path(file.native() + suffix);
}

void step(const StepHook& before_step, std::string_view name) {
  if (before_step) before_step(name);
}

SyncOperation& sync_operation() {
  static SyncOperation operation;
  return operation;
}

bool sync_path(const fs::path& path, int flags, std::error_code& error) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return false;
  }
  const SyncOperation& sync = sync_operation();
  const int failure = sync ? sync(fd, path) : (::fsync(fd) == 0 ? 0 : errno);
  if (failure != 0) error.assign(failure, std::generic_category());
  ::close(fd);
  return failure == 0;
}

bool sync_directory_of(const fs::path& file, std::error_code& error) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return sync_path(dir, O_RDONLY | O_DIRECTORY, error);
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

std::string aside_prefix(const fs::path& file) {
  return file.stem().string() + ".damaged-";
}

// prefs.sqlite3 -> prefs.damaged-<time>.sqlite3; a second damage within the same second gets -2.
fs::path free_aside_name(const fs::path& file) {
  const std::string base = aside_prefix(file) + timestamp();
  const std::string extension = file.extension().string();
  fs::path candidate = file.parent_path() / (base + extension);
  std::error_code ignored;
  for (int n = 2;
       fs::exists(candidate, ignored) || fs::exists(with_suffix(candidate, "-wal"), ignored); ++n) {
    candidate = file.parent_path() / (base + "-" + std::to_string(n) + extension);
  }
  return candidate;
}

// The name under which an earlier, stopped restore already kept `file`, if it did.
std::optional<fs::path> kept_under(const fs::path& file) {
  std::error_code error;
  const std::string prefix = aside_prefix(file);
  const std::string extension = file.extension().string();
  for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code unreadable;
    if (name.starts_with(prefix) && name.ends_with(extension) &&
        fs::equivalent(it->path(), file, unreadable)) {
      return it->path();
    }
  }
  return std::nullopt;
}

bool move_side_files(const fs::path& file, const fs::path& aside, const StepHook& before_step,
                     std::error_code& error) {
  for (const char* suffix : kSideSuffixes) {
    const fs::path side = with_suffix(file, suffix);
    if (!fs::exists(side, error)) continue;
    step(before_step, "move side file aside");
    fs::rename(side, with_suffix(aside, suffix), error);
    if (error) return false;
  }
  return true;
}

// A kept-aside name's place in time: its date and time, then the number a second damage within the
// same second got (none is 1).
std::tuple<std::string, int> age_of(const std::string& name, std::size_t prefix_length) {
  const std::string stamp = name.substr(prefix_length, 15);
  const std::size_t after = prefix_length + stamp.size();
  const int n = name.size() > after && name[after] == '-' ? std::atoi(name.c_str() + after + 1) : 1;
  return {stamp, n};
}

// Removes all but the newest kDamagedKept damaged sets of `file`, each with its side files.
void prune_kept_aside(const fs::path& file, const StepHook& before_step) {
  std::error_code error;
  const std::string prefix = aside_prefix(file);
  const std::string extension = file.extension().string();
  std::vector<std::pair<std::tuple<std::string, int>, fs::path>> kept;
  for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(extension)) {
      kept.emplace_back(age_of(name, prefix.size()), it->path());
    }
  }
  if (kept.size() <= kDamagedKept) return;
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i + kDamagedKept < kept.size(); ++i) {
    step(before_step, "remove an old damaged copy");
    for (const char* suffix : kSideSuffixes) fs::remove(with_suffix(kept[i].second, suffix), error);
    fs::remove(kept[i].second, error);
  }
}

// Gives the damaged `file` a second name and moves its side files to that name, leaving `file`
// in place; a file system without hard links gets a copy instead.
std::optional<fs::path> keep_aside(const fs::path& file, const StepHook& before_step,
                                   std::error_code& error) {
  std::optional<fs::path> aside;
  if (fs::exists(file, error)) aside = kept_under(file);
  if (!aside) {
    aside = free_aside_name(file);
    if (fs::exists(file, error)) {
      step(before_step, "link damaged file aside");
      fs::create_hard_link(file, *aside, error);
      if (error && !copy_durably(file, *aside, before_step, error)) return std::nullopt;
    }
  }
  if (!move_side_files(file, *aside, before_step, error)) return std::nullopt;
  step(before_step, "sync folder");
  if (!sync_directory_of(file, error)) return std::nullopt;
  if (!fs::exists(*aside, error) && !has_side_files(*aside)) return fs::path();
  prune_kept_aside(file, before_step);
  return aside;
}

}  // namespace

bool is_writable_directory(const fs::path& dir) {
  std::error_code ignored;
  return fs::is_directory(dir, ignored) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::optional<FolderLock> FolderLock::take(const fs::path& dir, std::error_code& error) {
#ifdef __EMSCRIPTEN__
  // A web page's folder lives in that page's memory alone, and the web's C library has no flock.
  static_cast<void>(dir);
  static_cast<void>(error);
  return FolderLock(-1);
#else
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error.assign(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  return FolderLock(fd);
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool has_side_files(const fs::path& file) {
  std::error_code ignored;
  for (const char* suffix : kSideSuffixes) {
    if (fs::exists(with_suffix(file, suffix), ignored)) return true;
  }
  return false;
}

std::optional<fs::path> set_aside(const fs::path& file, const StepHook& before_step,
                                  std::error_code& error) {
  const fs::path aside = free_aside_name(file);
  // Side files go first: should we be stopped half-way, the main file is left without a stale WAL
  // rather than a stale WAL without its main file, which SQLite would replay into a new store.
  if (!move_side_files(file, aside, before_step, error)) return std::nullopt;
  // A store whose main file is missing has only its side files to keep.
  if (fs::exists(file, error) && !rename_durably(file, aside, before_step, error)) {
    return std::nullopt;
  }
  prune_kept_aside(file, before_step);
  return aside;
}

fs::path scratch_for(const fs::path& to) {
  return with_suffix(to, ".tmp");
}

bool copy_durably(const fs::path& from, const fs::path& to, const StepHook& before_step,
                  std::error_code& error) {
  const fs::path scratch = scratch_for(to);
  step(before_step, "copy to scratch file");
  fs::copy_file(from, scratch, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  step(before_step, "sync scratch file");
  if (!sync_file(scratch, error)) return false;
  return rename_durably(scratch, to, before_step, error);
}

bool rename_durably(const fs::path& from, const fs::path& to, const StepHook& before_step,
                    std::error_code& error) {
  step(before_step, "rename");
  fs::rename(from, to, error);
  if (error) return false;
  step(before_step, "sync folder");
  return sync_directory_of(to, error);
}

bool sync_file(const fs::path& file, std::error_code& error) {
  return sync_path(file, O_RDONLY, error);
}

SyncOperation replace_sync(SyncOperation sync) {
  return std::exchange(sync_operation(), std::move(sync));
}

fs::path pending_restore(const fs::path& file) {
  return with_suffix(file, ".restore");
}

std::optional<fs::path> restore(const fs::path& good, const fs::path& file,
                                const StepHook& before_step, std::error_code& error) {
  if (!copy_durably(good, pending_restore(file), before_step, error)) return std::nullopt;
  return finish_restore(file, before_step, error);
}

std::optional<fs::path> finish_restore(const fs::path& file, const StepHook& before_step,
                                       std::error_code& error) {
  // The damaged file's log must be gone from beside the store before the copy takes its name, or
  // SQLite would replay the damaged store's last writes into the restored one.
  auto aside = keep_aside(file, before_step, error);
  if (!aside || !rename_durably(pending_restore(file), file, before_step, error)) {
    return std::nullopt;
  }
  return aside;
}

}  // namespace furrow::runtime::store_files
