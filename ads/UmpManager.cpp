/*
 * Gathers consent as a chain of callbacks: start schedules FuncStart, the update's completion asks
 * for the form, and the form's completion decides whether the ad network starts. Each path ends in
 * either load_next_scene or InitializeAdmob, which moves the game on itself.
 */
#include "ads/UmpManager.h"

#include <string>

#include "ads/AdsManager.h"
#include "platform/consent.h"

namespace furrow {

namespace {

std::string describe(const AdError& error) {
  return error.message + " (code " + std::to_string(error.code) + ")";
}

}  // namespace

const ScriptInfo& UmpManager::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<UmpManager>("UmpManager").op("FuncStart", &UmpManager::FuncStart).build();
  return table;
}

void UmpManager::start() {
  invoke("FuncStart", 0.25f, [this] { FuncStart(); });
}

void UmpManager::FuncStart() {
  consent::RequestParameters parameters;
  parameters.tag_for_under_age_of_consent = false;
  // The answer can come after this script has gone, so the callback tests the weak life_ before it
  // touches the captured this.
  consent::update(parameters,
                  [this, life = std::weak_ptr<int>(life_)](const std::optional<AdError>& error) {
                    if (!life.expired()) OnConsentInfoUpdated(error);
                  });
}

void UmpManager::OnConsentInfoUpdated(const std::optional<AdError>& error) {
  if (error) {
    load_next_scene();
    debug::log_error("Consent information update failed: " + describe(*error));
    return;
  }
  consent::load_and_show_form_if_required(
      [this, life = std::weak_ptr<int>(life_)](const std::optional<AdError>& form_error) {
        if (!life.expired()) OnConsentFormDismissed(form_error);
      });
}

void UmpManager::OnConsentFormDismissed(const std::optional<AdError>& error) {
  if (error) {
    debug::log_error("Consent form failed: " + describe(*error));
    load_next_scene();
    return;
  }
  // Returns without loading a scene, because InitializeAdmob does that, at once when the gate is
  // closed or after the network has started; falling through would request the scene twice.
  if (consent::can_request_ads() && AdsManager::instance) {
    AdsManager::instance->InitializeAdmob();
    return;
  }
  // Without consent for ads, or without an ad manager, the game goes on without the ad network
  // rather than staying in the bootstrap scene.
  load_next_scene();
}

}  // namespace furrow
