// Banner placements: each slot requests its banner once and then shows and hides the same view;
// a new view (and a new request, with the next ad unit id in turn) is made only for a slot that
// has not loaded, or whose last load failed.

#include "ads/AdsManager.h"

namespace furrow {

using banner_slots::kSlots;

void AdsManager::show_banner(banner_slots::Slot slot) {
  if (gate_closed()) return;
  BannerSlot& s = banners_[slot];
  const banner_slots::SlotDef& def = kSlots[slot];
  if (!s.loaded) {
    // The new view's own events set the flags.
    s.view = showAdmobBanner(s.view, banner_slots::ad_size(def.size), def.position);
  } else if (s.view) {
    s.view->show();
    s.showing = true;
  }
}

void AdsManager::hide_banners(AdPosition group) {
  for (std::size_t i = 0; i < banner_slots::kCount; ++i) {
    if (kSlots[i].position != group) continue;
    if (banners_[i].view) banners_[i].view->hide();
    banners_[i].showing = false;
  }
}

void AdsManager::hideAllAdmobBanners() {
  for (const banner_slots::HideGroup& group : banner_slots::kHideAllOrder)
    hide_banners(group.position);
}

std::shared_ptr<BannerView> AdsManager::showAdmobBanner(std::shared_ptr<BannerView> view,
                                                        AdSize size, AdPosition position) {
  return create_banner(std::move(view), size, position, false);
}

std::shared_ptr<BannerView> AdsManager::ShowAdmobBannerCollapsible(std::shared_ptr<BannerView> view,
                                                                   AdSize size,
                                                                   AdPosition position) {
  return create_banner(std::move(view), size, position, true);
}

std::shared_ptr<BannerView> AdsManager::create_banner(std::shared_ptr<BannerView> view, AdSize size,
                                                      AdPosition position, bool collapsible) {
  if (gate_closed()) return nullptr;
  if (view) view->destroy();

  // Every creation outside test-ad mode moves the shared index on, also past an empty entry.
  std::string ad_unit_id;
  if (!ShowTestAds) {
    const auto count = static_cast<std::int32_t>(admobBannerIds.size());
    if (bannerInc >= 0 && bannerInc < count) {
      const auto& entry = admobBannerIds[static_cast<std::size_t>(bannerInc)];
      if (entry && !entry->empty()) ad_unit_id = *entry;
    }
    ++bannerInc;
    if (bannerInc >= count) bannerInc = 0;
  }

  auto fresh = BannerView::create(ad_unit_id, size, position);
  AdRequest request = CreateAdRequest();
  if (collapsible) {
    if (position == AdPosition::top) request.extras["collapsible"] = "top";
    if (position == AdPosition::bottom) request.extras["collapsible"] = "bottom";
  }
  fresh->load(request);
  ListenToAdEvents(fresh);
  return fresh;
}

void AdsManager::ListenToAdEvents(const std::shared_ptr<BannerView>& view) {
  // Bound to this very view: an event for a view that its slot no longer holds changes nothing.
  std::weak_ptr<BannerView> weak = view;
  view->on_loaded(guarded([this, weak] {
    if (auto v = weak.lock()) changeBannerBools(v.get(), true);
  }));
  view->on_load_failed(guarded([this, weak](const AdError&) {
    if (auto v = weak.lock()) changeBannerBools(v.get(), false);
  }));
}

void AdsManager::changeBannerBools(const BannerView* view, bool state) {
  for (BannerSlot& s : banners_)
    if (s.view.get() == view) {
      s.showing = state;
      s.loaded = state;
      return;
    }
}

}  // namespace furrow
