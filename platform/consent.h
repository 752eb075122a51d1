#pragma once
// What the game needs of the consent service: bring the user's consent information up to date,
// show the consent form where the user still has to answer it, and ask whether ads may be
// requested.
//
// Every completion runs exactly once, on the main thread, on a later frame, with an error or
// none; the service sets no time limit of its own.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace furrow::consent {

/// Lets a test device act as if it were in a given region.
struct DebugSettings {
  enum class Geography { disabled, eea, not_eea };
  Geography geography = Geography::disabled;
  std::vector<std::string> test_device_ids;
};

struct RequestParameters {
  bool tag_for_under_age_of_consent = false;
  std::optional<DebugSettings> debug_settings;
};

using Completion = std::function<void(const std::optional<AdError>& error)>;

/// Asks the service for the user's current consent information.
void update(const RequestParameters& parameters, Completion on_updated);

/// Loads the consent form and shows it if the service finds it required; completes when the
/// form is dismissed, at once when none is required.
void load_and_show_form_if_required(Completion on_dismissed);

/// Whether ads may be requested with the consent gathered so far.
bool can_request_ads();

}  // namespace furrow::consent
