#pragma once
// The five interstitial slots as one table: slot k loads with entry k of admobInterstitialIds,
// its load runs (k + 1) × 0.5 s after tryToLoadAllInterstitials, and its operations carry its
// number in their names.

#include <array>
#include <string_view>

namespace furrow::interstitial_slots {

struct SlotDef {
  /// The load operation, also the name of its delayed calls.
  std::string_view load_op;
  std::string_view show_op;
  /// Game time from tryToLoadAllInterstitials to the slot's load.
  float delay_seconds;
};

inline constexpr std::array<SlotDef, 5> kSlots = {{
    {"loadAdMobInterstital0", "showAdmobInter0", 0.5f},
    {"loadAdMobInterstital1", "showAdmobInter1", 1.0f},
    {"loadAdMobInterstital2", "showAdmobInter2", 1.5f},
    {"loadAdMobInterstital3", "showAdmobInter3", 2.0f},
    {"loadAdMobInterstital4", "showAdmobInter4", 2.5f},
}};

}  // namespace furrow::interstitial_slots
