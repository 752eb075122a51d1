/*
 * Builds a level's goal line and tip, both branching on whether crop_kind_of_level finds a crop;
 * null means a trolley haul.
 */
#include "scenes/ui/level_words.h"

#include <array>

#include "state/crop_kinds.h"

namespace furrow::scenes {

// Tags must match exactly, odd spellings included; any other tag gets the paddy wording.
std::string goal_words(std::string_view tag) {
  if (tag == "dirt") return "Plough the field";
  if (tag == "cutton") return "Harvest the cotton";
  if (tag == "rice") return "Harvest the rice";
  if (tag == "whetes") return "Harvest the wheat";
  if (tag == "green") return "Cut the green wheat";
  return "Harvest the paddy";
}

std::string level_goal(int level) {
  const CropKind* kind = crop_kind_of_level(level);
  if (!kind) return "Haul the trolley to the finish";
  // A "rice" kind with limit 40 gives "Harvest the rice: 40 patches".
  return goal_words(kind->tag) + ": " + std::to_string(kind->limit) + " patches";
}

std::string level_tip(int level) {
  constexpr std::array<std::string_view, 4> kHauling = {
      "Tip: the arrow at the top points to the next gate",
      "Tip: take the bends slowly, a loaded trolley swings wide",
      "Tip: brake early; the brake pedal held backs you up",
      "Tip: stuck? Back up a little, then steer round",
  };
  constexpr std::array<std::string_view, 3> kWorking = {
      "Tip: lower the implement in the striped zone",
      "Tip: drive in straight lanes side by side, so no patch is missed",
      "Tip: the bar at the top fills as the field is worked",
  };
  // Generic because the two arrays differ in length and so in type.
  const auto pick = [level](const auto& tips) {
    // Clamping negatives to 0 stops the unsigned cast wrapping; hauling level 6 takes 6 % 4 = 2,
    // the braking tip.
    return std::string(tips[static_cast<std::size_t>(level < 0 ? 0 : level) % tips.size()]);
  };
  return crop_kind_of_level(level) ? pick(kWorking) : pick(kHauling);
}

}  // namespace furrow::scenes
