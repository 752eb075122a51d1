/*
 * Holds the constant tables that drive the banner operations and turns a slot's size kind into the
 * network's size. Showing a banner indexes kSlots by Slot and passes the row's size and position
 * to a new view, while hiding scans the same rows for a matching position. The reflection table
 * takes its operation names from both tables, so an edit here also changes what scenes can call.
 */
#include "ads/banner_slots.h"

namespace furrow::banner_slots {

using P = AdPosition;
using S = Size;

// Rows must stay in the order of the Slot enum, since a Slot value is used directly as the index:
// SmartTop is 25, the last row. A swapped pair would still compile but put banners in the wrong
// place. A new slot needs a row, an enum entry and a higher kCount; with too few rows the array is
// filled up with empty ones.
const std::array<SlotDef, kCount> kSlots = {{
    {"bannerViewTop", "showAdMobBannerTop", S::standard, P::top},
    {"bannerViewTopLeft", "showAdMobBannerTopLeft", S::standard, P::top_left},
    {"bannerViewTopRight", "showAdMobBannerTopRight", S::standard, P::top_right},
    {"bannerViewCenter", "showAdMobBannerCenter", S::standard, P::center},
    {"bannerViewBottom", "showAdMobBannerBottom", S::standard, P::bottom},
    {"bannerViewBottomLeft", "showAdMobBannerBottomLeft", S::standard, P::bottom_left},
    {"bannerViewBottomRight", "showAdMobBannerBottomRight", S::standard, P::bottom_right},
    {"bannerViewRectangleTop", "showAdMobRectangleBannerTop", S::rectangle, P::top},
    {"bannerViewRectangleTopLeft", "showAdMobRectangleBannerTopLeft", S::rectangle, P::top_left},
    {"bannerViewRectangleTopRight", "showAdMobRectangleBannerTopRight", S::rectangle, P::top_right},
    {"bannerViewRectangleCenter", "showAdMobRectangleBannerCenter", S::rectangle, P::center},
    {"bannerViewRectangleBottom", "showAdMobRectangleBannerBottom", S::rectangle, P::bottom},
    {"bannerViewRectangleBottomLeft", "showAdMobRectangleBannerBottomLeft", S::rectangle,
     P::bottom_left},
    {"bannerViewRectangleBottomRight", "showAdMobRectangleBannerBottomRight", S::rectangle,
     P::bottom_right},
    {"bannerViewFullAdaptiveTop", "showAdmobAdpativeBannerTop", S::full_adaptive, P::top},
    {"bannerViewFullAdaptiveBottom", "showAdmobAdpativeBannerBottom", S::full_adaptive, P::bottom},
    {"bannerViewFullAdaptiveCentre", "showAdmobAdpativeBannerCenter", S::full_adaptive, P::center},
    {"bannerViewCustomWidthAdaptiveTop", "showAdmobAdpativeBannerTopCustomWidth",
     S::custom_width_adaptive, P::top},
    {"bannerViewCustomWidthAdaptiveTopLeft", "showAdmobAdpativeBannerTopLeftCustomWidth",
     S::custom_width_adaptive, P::top_left},
    {"bannerViewCustomWidthAdaptiveTopRight", "showAdmobAdpativeBannerTopRightCustomWidth",
     S::custom_width_adaptive, P::top_right},
    {"bannerViewCustomWidthAdaptiveCentre", "", S::custom_width_adaptive, P::center},
    {"bannerViewCustomWidthAdaptiveBottom", "showAdmobAdpativeBannerBottomCustomWidth",
     S::custom_width_adaptive, P::bottom},
    {"bannerViewCustomWidthAdaptiveBottomLeft", "showAdmobAdpativeBannerBottomLeftCustomWidth",
     S::custom_width_adaptive, P::bottom_left},
    {"bannerViewCustomWidthAdaptiveBottomRight", "showAdmobAdpativeBannerBottomRightCustomWidth",
     S::custom_width_adaptive, P::bottom_right},
    {"bannerViewSmartBottom", "showAdmobSmartBannerBottom", S::smart, P::bottom},
    {"bannerViewSmartTop", "showAdmobSmartBannerTop", S::smart, P::top},
}};

// Each position used in kSlots appears here once, so running the seven groups reaches all 26
// slots. A position left out would keep its banners on screen after hideAllAdmobBanners and lose
// its named hide operation.
const std::array<HideGroup, 7> kHideAllOrder = {{
    {"hideAdmobTopBanner", P::top},
    {"hideAdmobBottomBanner", P::bottom},
    {"hideAdmobBottomLeftBanner", P::bottom_left},
    {"hideAdmobBottomRightBanner", P::bottom_right},
    {"hideAdmobCenterBanner", P::center},
    {"hideAdmobTopLeftBanner", P::top_left},
    {"hideAdmobTopRightBanner", P::top_right},
}};

// Worked out on each call because the adaptive sizes depend on the orientation at that moment.
// show_banner calls it only when it makes a view; a loaded view is shown again without asking.
AdSize ad_size(Size size) {
  switch (size) {
    case Size::standard:
      return AdSize::banner();
    case Size::rectangle:
      return AdSize::medium_rectangle();
    case Size::full_adaptive:
      return AdSize::anchored_adaptive_current_orientation(AdSize::full_width);
    case Size::custom_width_adaptive:
      return AdSize::anchored_adaptive_current_orientation(kCustomAdaptiveWidth);
    case Size::smart:
      return AdSize::smart_banner();
  }
  // Reached only by a value outside the five enumerators; it gives such a value the standard
  // banner size instead of running off the end of the function.
  return AdSize::banner();
}

}  // namespace furrow::banner_slots
