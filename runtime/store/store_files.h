#pragma once
// File handling around the preference store's SQLite files: keeping a damaged file aside together
// with its side files, copying a file so that the copy is on disk before it takes a name, and
// putting a good copy in place of a damaged store so that the store's name is never missing.
//
// SQLite's -wal and -shm files are never deleted here: they are moved aside with their file.
// Every function that changes a file calls `before_step` first, with a short name of the step,
// so that a test can stop the process at any of them.

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace furrow::runtime::store_files {

using StepHook = std::function<void(std::string_view step)>;

/// True when files can be created in `dir` (exists, is a directory, not read-only).
bool is_writable_directory(const std::filesystem::path& dir);

/// An exclusive hold on a store's folder, for as long as it lives: a second copy of the game on
/// the same folder would race this one's scratch files and restores.
class FolderLock {
 public:
  /// Nothing, with `error` set, when the folder cannot be held; EWOULDBLOCK when another holds it.
  static std::optional<FolderLock> take(const std::filesystem::path& dir, std::error_code& error);
  FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderLock& operator=(FolderLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  FolderLock(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

/// True when `file` has any of SQLite's side files (-wal, -shm, -journal) beside it.
bool has_side_files(const std::filesystem::path& file);

/// How many damaged sets of one file are kept aside; older ones are removed.
constexpr std::size_t kDamagedKept = 3;

/// Renames `file` and its side files to a name carrying the current date and time, e.g.
/// prefs.damaged-20250101-120000.sqlite3 and ...sqlite3-wal, so the set can be opened again for
/// inspection; only the newest kDamagedKept sets of `file` stay. Returns the new name of `file`.
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& file,
                                               const StepHook& before_step, std::error_code& error);

/// The scratch file copy_durably writes before it renames it to `to`: `to` with ".tmp" added.
std::filesystem::path scratch_for(const std::filesystem::path& to);

/// Copies `from` over `to` through a scratch file: `to` is either left as it was or replaced by a
/// complete copy that has reached the disk.
bool copy_durably(const std::filesystem::path& from, const std::filesystem::path& to,
                  const StepHook& before_step, std::error_code& error);

/// Renames `from` to `to` and syncs the directory, so the new name survives a power cut.
bool rename_durably(const std::filesystem::path& from, const std::filesystem::path& to,
                    const StepHook& before_step, std::error_code& error);

/// Flushes a closed file's content to the disk.
bool sync_file(const std::filesystem::path& file, std::error_code& error);

/// How an open file or folder `fd`, named `path`, is flushed to the disk: 0 when it was, else the
/// errno of the failure.
using SyncOperation = std::function<int(int fd, const std::filesystem::path& path)>;

/// Puts `sync` in place of fsync for every file and folder sync made here, and returns the one it
/// replaces (empty for fsync); an empty `sync` puts fsync back. Changed only while no store is
/// open: tests watch through it what a repair leaves for the disk, and make the disk refuse.
SyncOperation replace_sync(SyncOperation sync);

/// Where a restore keeps its complete copy until it takes the store's name:
/// prefs.sqlite3.restore. Its presence means a restore was stopped part-way.
std::filesystem::path pending_restore(const std::filesystem::path& file);

/// Replaces the damaged store `file` by a copy of `good`: the copy is made and synced under
/// pending_restore(file), the damaged file is kept aside under a second name (a hard link, so
/// `file` itself stays), its side files are moved next to it, and the copy is renamed over
/// `file`. At no moment is there neither `file` nor `good`. Returns the name the damaged file was
/// kept under, an empty path when there was none, nothing on failure.
std::optional<std::filesystem::path> restore(const std::filesystem::path& good,
                                             const std::filesystem::path& file,
                                             const StepHook& before_step, std::error_code& error);

/// Completes a restore that was stopped after its copy was made; runs again safely when stopped
/// itself.
std::optional<std::filesystem::path> finish_restore(const std::filesystem::path& file,
                                                    const StepHook& before_step,
                                                    std::error_code& error);

}  // namespace furrow::runtime::store_files
