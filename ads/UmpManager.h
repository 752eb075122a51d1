#pragma once
// The consent manager: a quarter of a second after the bootstrap scene starts it gathers the
// user's consent through the consent service, then asks the ad manager to start the ad network.
// Every way out of consent gathering leads on to the next scene, with ads or without.

#include <memory>
#include <optional>

#include "platform/ads.h"
#include "platform/engine.h"

namespace furrow {

class UmpManager : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  void start() override;

  /// Starts consent gathering.
  void FuncStart();
  /// Completion of the consent-information update.
  void OnConsentInfoUpdated(const std::optional<AdError>& error);
  /// Completion of loading (and, if required, showing) the consent form.
  void OnConsentFormDismissed(const std::optional<AdError>& error);

 private:
  /// Expires with the script; the consent service's completions hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace furrow
