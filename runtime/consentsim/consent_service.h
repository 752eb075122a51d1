#pragma once
// The simulated consent service behind platform/consent.h. One service is current at a time (the
// last one made). Each request completes on the frame after it was asked for, through
// post_to_main_thread, with the result configured here; the service records what the game asked.
//
// Consent lives in the service's memory only, apart from the game's stored progress: once the
// form has been answered it is no longer required for the rest of the run.

#include <memory>
#include <mutex>
#include <optional>

#include "platform/consent.h"

namespace furrow::consentsim {

struct ConsentConfig {
  /// Whether the user still has to answer the consent form.
  bool form_required = false;
  /// The result of the consent-information update.
  bool update_succeeds = true;
  /// The result of the form step (loading the form and showing it if required).
  bool form_succeeds = true;
  /// The answer to whether ads may be requested.
  bool can_request_ads = true;
  /// A required form waits for a person's answer (answer_form) instead of completing on the
  /// next frame: how the window shows it as a dialog.
  bool ask_person = false;
};

class ConsentService {
 public:
  explicit ConsentService(ConsentConfig config = {});
  ~ConsentService();
  ConsentService(const ConsentService&) = delete;
  ConsentService& operator=(const ConsentService&) = delete;

  /// The service the game talks to, or null.
  static ConsentService* current();

  // -- what the game asked (any thread) ---------------------------------------------------------
  int update_requests() const;
  /// The parameters of the last update request.
  std::optional<consent::RequestParameters> last_parameters() const;
  int form_requests() const;
  /// The form was put in front of the user.
  bool form_shown() const;
  /// A form waits for the person's answer now (ask_person).
  bool form_waiting() const;
  /// The person's answer to the waiting form; false when none waits. Declining still lets the
  /// game request ads, as the consent SDK allows (they are then not personalised).
  bool answer_form(bool consented);
  /// The last answer given, if any.
  std::optional<bool> consented() const;

  // -- the game's side (main thread) -------------------------------------------------------------
  void update(const consent::RequestParameters& parameters, consent::Completion on_updated);
  void load_and_show_form_if_required(consent::Completion on_dismissed);
  bool can_request_ads() const;

 private:
  mutable std::mutex mutex_;
  ConsentConfig config_;
  int update_requests_ = 0;
  std::optional<consent::RequestParameters> last_parameters_;
  int form_requests_ = 0;
  bool form_shown_ = false;
  consent::Completion waiting_;
  std::optional<bool> consented_;
  ConsentService* previous_;
};

}  // namespace furrow::consentsim
