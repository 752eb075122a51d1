#pragma once
// Where each kind of crop lives in the level scene's scripts: the harvest counter and progress
// bar that forcrops keeps for it, the bar's object that gameplay shows on the kind's level with
// the other objects that level shows, in order. One row per kind, in the order of kCropKinds.

#include <array>
#include <cstdint>
#include <string_view>

#include "level/forcrops.h"
#include "level/gameplay.h"
#include "state/crop_kinds.h"

namespace furrow {

struct CropSlot {
  std::string_view tag;
  std::int32_t forcrops::*counter;
  Slider* forcrops::*slider;
  /// The progress bar's object, named as the field that holds it.
  GameObject* gameplay::*bar;
  std::string_view bar_name;
  /// What the kind's level shows when it is laid out, in this order; null stands for the
  /// level's root.
  int shown_count;
  std::array<GameObject * gameplay::*, 4> shown;
};

inline constexpr std::array<CropSlot, kCropKinds.size()> kCropSlots = {{
    {"dirt",
     &forcrops::dirt_count,
     &forcrops::dirt_s,
     &gameplay::slider_dirt,
     "slider_dirt",
     4,
     {&gameplay::girag, &gameplay::slider_dirt, &gameplay::kara1, nullptr}},
    {"green",
     &forcrops::greenwhetes_count,
     &forcrops::greenwhetes_s,
     &gameplay::slider_greenwheets,
     "slider_greenwheets",
     3,
     {&gameplay::slider_greenwheets, &gameplay::kara1, nullptr}},
    {"cutton",
     &forcrops::cutton_count,
     &forcrops::cutton_s,
     &gameplay::slider_cutton,
     "slider_cutton",
     3,
     {&gameplay::slider_cutton, nullptr, &gameplay::kara1}},
    {"rice",
     &forcrops::rice_count,
     &forcrops::rice_s,
     &gameplay::slider_rice,
     "slider_rice",
     3,
     {&gameplay::slider_rice, &gameplay::kara1, nullptr}},
    {"whetes",
     &forcrops::whetes_count,
     &forcrops::whetes_s,
     &gameplay::slider_wheets,
     "slider_wheets",
     3,
     {&gameplay::slider_wheets, &gameplay::kara1, nullptr}},
    {"grice",
     &forcrops::grice_count,
     &forcrops::grice_s,
     &gameplay::slider_griceg,
     "slider_griceg",
     3,
     {&gameplay::slider_griceg, &gameplay::kara1, nullptr}},
}};

constexpr bool slots_follow_kinds() {
  for (std::size_t i = 0; i < kCropKinds.size(); ++i)
    if (kCropSlots[i].tag != kCropKinds[i].tag) return false;
  return true;
}
static_assert(slots_follow_kinds(), "one slot per crop kind, in the order of kCropKinds");

/// The slot of one of kCropKinds.
constexpr const CropSlot& crop_slot(const CropKind& kind) {
  return kCropSlots[static_cast<std::size_t>(&kind - kCropKinds.data())];
}

}  // namespace furrow
