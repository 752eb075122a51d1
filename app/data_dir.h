#pragma once
// Where the game keeps its data: a player's folder by the XDG rule, and the temporary data
// directory of a scenario run without --data-dir, a new empty directory, so that no saved
// progress leaks into the run, removed when the run ends.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace furrow::app {

/// Where a player's progress is kept between runs: $XDG_DATA_HOME/furrow, else
/// $HOME/.local/share/furrow. An XDG_DATA_HOME that is not an absolute path is ignored, as the
/// XDG rule says: it would name a different folder from each working directory. Nothing, with the
/// reason in `error`, when neither names a place.
std::optional<std::filesystem::path> default_data_dir(std::string& error);

class TempDataDir {
 public:
  /// Creates the directory under the system's temporary directory; nothing on failure, with the
  /// reason in `error`.
  static std::optional<TempDataDir> create(std::string& error);

  TempDataDir(TempDataDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempDataDir& operator=(TempDataDir&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }
  TempDataDir(const TempDataDir&) = delete;
  ~TempDataDir();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TempDataDir(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace furrow::app
