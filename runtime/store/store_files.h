#pragma once
// File handling around the preference store's SQLite files: moving a damaged file aside together
// with its side files, and copying a file so that the copy is on disk before it takes a name.

#include <filesystem>
#include <optional>
#include <system_error>

namespace furrow::runtime::store_files {

/// True when files can be created in `dir` (exists, is a directory, not read-only).
bool is_writable_directory(const std::filesystem::path& dir);

/// Renames `file` and its SQLite side files (-wal, -shm, -journal) to a name carrying the current
/// date and time, e.g. prefs.damaged-20250101-120000.sqlite3 and ...sqlite3-wal, so the set can be
/// opened again for inspection. Returns the new name of `file`.
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& file,
                                               std::error_code& error);

/// Copies `from` over `to` through a scratch file: `to` is either left as it was or replaced by a
/// complete copy that has reached the disk.
bool copy_durably(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error);

/// Renames `from` to `to` and syncs the directory, so the new name survives a power cut.
bool rename_durably(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::error_code& error);

/// Flushes a closed file's content to the disk.
bool sync_file(const std::filesystem::path& file, std::error_code& error);

}  // namespace furrow::runtime::store_files
