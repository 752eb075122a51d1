#pragma once
// The six kinds of field patch and the one field level that counts each: how many patches finish
// that level, and which renderer a patch's change switches. Everything else about field levels
// (which levels they are, their progress bars, what their layout must hold) follows from this
// table. The level's content is built to match: a renderer that the change switches on starts
// off, and one switched off starts on.

#include <array>
#include <optional>
#include <string_view>

namespace furrow {

enum class PatchRenderer { mesh, sprite };

/// What happens to a patch's entry once its counter is already above the limit.
enum class BeyondLimit {
  /// The completion fires again at every entry.
  completes_again,
  /// Nothing.
  ignored,
};

struct CropKind {
  /// The field level that counts this kind.
  int level;
  std::string_view tag;
  /// How many patches finish the level.
  int limit;
  /// Whether the patch counts only with the harvester arm lowered. Dirt counts either way; the
  /// arm only decides whether its collider goes off, so a raised arm ploughs the same patch again.
  bool needs_arm;
  PatchRenderer renderer;
  /// true: the renderer is switched on by the harvest; false: switched off.
  bool switch_on;
  BeyondLimit beyond;
};

inline constexpr std::array<CropKind, 6> kCropKinds = {{
    {2, "dirt", 1600, false, PatchRenderer::mesh, true, BeyondLimit::completes_again},
    {9, "green", 2050, true, PatchRenderer::sprite, true, BeyondLimit::completes_again},
    {5, "cutton", 1322, true, PatchRenderer::sprite, false, BeyondLimit::completes_again},
    {18, "rice", 1570, true, PatchRenderer::sprite, false, BeyondLimit::completes_again},
    {14, "whetes", 1000, true, PatchRenderer::sprite, false, BeyondLimit::ignored},
    {7, "grice", 935, true, PatchRenderer::sprite, true, BeyondLimit::ignored},
}};

/// The kind with that tag, or null.
constexpr const CropKind* find_crop_kind(std::string_view tag) {
  for (const CropKind& kind : kCropKinds)
    if (kind.tag == tag) return &kind;
  return nullptr;
}

/// The kind that field level `level` counts, or null for other levels.
constexpr const CropKind* crop_kind_of_level(int level) {
  for (const CropKind& kind : kCropKinds)
    if (kind.level == level) return &kind;
  return nullptr;
}

/// The tag of the patches that field level `level` counts, or nothing for other levels.
constexpr std::optional<std::string_view> field_tag_of_level(int level) {
  if (const CropKind* kind = crop_kind_of_level(level)) return kind->tag;
  return std::nullopt;
}

}  // namespace furrow
