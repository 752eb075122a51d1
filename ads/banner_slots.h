#pragma once
// The ad manager's 26 banner slots as one table: each slot is a fixed pairing of an ad size and a
// screen position, with the name of its view field (its flags add Loaded and Showing) and of the
// show operation that fills it. A slot's position is also its hide group.
//
// The table is in the order in which the app-open ad hides and restores banners; each hide group
// visits its slots in this order too.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/ads.h"

namespace furrow::banner_slots {

enum class Size { standard, rectangle, full_adaptive, custom_width_adaptive, smart };

enum Slot : std::size_t {
  Top,
  TopLeft,
  TopRight,
  Center,
  Bottom,
  BottomLeft,
  BottomRight,
  RectangleTop,
  RectangleTopLeft,
  RectangleTopRight,
  RectangleCenter,
  RectangleBottom,
  RectangleBottomLeft,
  RectangleBottomRight,
  FullAdaptiveTop,
  FullAdaptiveBottom,
  FullAdaptiveCentre,
  CustomWidthAdaptiveTop,
  CustomWidthAdaptiveTopLeft,
  CustomWidthAdaptiveTopRight,
  CustomWidthAdaptiveCentre,
  CustomWidthAdaptiveBottom,
  CustomWidthAdaptiveBottomLeft,
  CustomWidthAdaptiveBottomRight,
  SmartBottom,
  SmartTop,
};
inline constexpr std::size_t kCount = 26;

struct SlotDef {
  std::string_view view;
  /// Empty for the one slot that no operation fills.
  std::string_view show_op;
  Size size;
  AdPosition position;
};

extern const std::array<SlotDef, kCount> kSlots;

/// The width of the custom-width anchored adaptive banners.
inline constexpr int kCustomAdaptiveWidth = 500;

/// The network's size for a slot size.
AdSize ad_size(Size size);

struct HideGroup {
  std::string_view op;
  AdPosition position;
};
/// The seven hide operations, in the order hideAllAdmobBanners runs them.
extern const std::array<HideGroup, 7> kHideAllOrder;

}  // namespace furrow::banner_slots
