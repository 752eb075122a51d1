// The ad manager's creation, the low-end gate and start-up: consent is gathered by UmpManager,
// which then calls InitializeAdmob; the network's completion moves the game on to the next scene
// and schedules the first interstitial and rewarded loads.

#include "ads/AdsManager.h"

namespace furrow {

void load_next_scene() {
  scenes::load_async(scenes::active_index() + 1);
}

AdsManager::~AdsManager() {
  // A manager that goes (a duplicate, or the end of the run) must not stay registered.
  if (instance == this) {
    instance = nullptr;
    ads_manager::set_handler(nullptr);
  }
}

void AdsManager::awake() {
  if (instance && instance != this) {
    destroy(game_object());
    return;
  }
  instance = this;
  ads_manager::set_handler(this);
  minRamSize = 2048;
  deviceRam = static_cast<float>(application::system_memory_mb());
  game_object().dont_destroy_on_load();
}

bool AdsManager::gate_closed() const {
  return StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize);
}

AdRequest AdsManager::CreateAdRequest() const {
  return AdRequest{};
}

void AdsManager::InitializeAdmob() {
  if (gate_closed()) {
    load_next_scene();
    return;
  }
  checkForAdIds();
  // Any status leads on the same way: a failed start still lets later loads try their luck.
  mobile_ads::initialize(guarded([this](const InitializationStatus&) { OnInitializationComp(); }));
}

void AdsManager::checkForAdIds() {
  for (auto& id : admobInterstitialIds)
    if (!id) id = std::string();
}

void AdsManager::OnInitializationComp() {
  load_next_scene();
  invoke("LoadVideoAD", 5.0f, [this] { LoadVideoAD(); });
  tryToLoadAllInterstitials();
}

}  // namespace furrow
