#pragma once
// Pictures the game generates (the ground's textures, the UI's sprite atlas) kept in a folder
// between runs, so that a start reads them back instead of drawing them again. A kept picture
// names the build that made it and what it was made from; it is read only by that build for
// those inputs, and only whole: a file that is cut short, altered, of another build or not one
// of ours is passed over and the picture generated afresh, then kept anew. Nothing here is
// precious: a folder that cannot be written only means the pictures are drawn each start.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow::looks {

class PictureCache {
 public:
  /// Keeps nothing: every picture is generated.
  PictureCache() = default;
  /// Keeps pictures in `folder` (made when first needed) for the build named `build`.
  PictureCache(std::filesystem::path folder, std::string build);

  /// The picture kept as `name` (lower-case letters, digits and dashes) for `inputs`, if it is
  /// there whole, of this build and those inputs, and `bytes` long.
  std::optional<std::vector<std::uint8_t>> load(std::string_view name, std::string_view inputs,
                                                std::size_t bytes) const;
  /// Keeps `pixels` as `name` for `inputs`: written aside and renamed into place, so that no
  /// reader ever meets half a file. False where the folder refuses it.
  bool store(std::string_view name, std::string_view inputs,
             const std::vector<std::uint8_t>& pixels) const;
  /// The kept picture, or the one `make` generates (of `bytes` bytes), kept for the next start.
  std::vector<std::uint8_t> get(std::string_view name, std::string_view inputs, std::size_t bytes,
                                const std::function<std::vector<std::uint8_t>()>& make) const;

  /// The file a picture is kept in; empty when nothing is kept.
  std::filesystem::path file(std::string_view name) const;

 private:
  std::filesystem::path folder_;
  std::string build_;
};

}  // namespace furrow::looks
