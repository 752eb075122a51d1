/*
 * Answers consent requests from configured results, with the free functions at the end forwarding
 * to whichever service is current. A request is counted and its outcome chosen under the mutex,
 * and its completion is posted once the mutex is released. A form that waits for a person instead
 * parks its completion until answer_form posts it. Services nest: each remembers the one it
 * displaced and puts it back if it is still current when destroyed.
 */
#include "runtime/consentsim/consent_service.h"

#include "platform/services.h"

namespace furrow::consentsim {

namespace {
ConsentService* g_current = nullptr;
const AdError kNoService{0, "There is no consent service."};
const AdError kUpdateFailed{1, "Consent information could not be updated."};
const AdError kFormFailed{2, "The consent form could not be shown."};
}  // namespace

ConsentService::ConsentService(ConsentConfig config) : config_(config), previous_(g_current) {
  g_current = this;
}

ConsentService::~ConsentService() {
  if (g_current == this) g_current = previous_;
}

ConsentService* ConsentService::current() {
  return g_current;
}

int ConsentService::update_requests() const {
  std::lock_guard lock(mutex_);
  return update_requests_;
}

std::optional<consent::RequestParameters> ConsentService::last_parameters() const {
  std::lock_guard lock(mutex_);
  return last_parameters_;
}

int ConsentService::form_requests() const {
  std::lock_guard lock(mutex_);
  return form_requests_;
}

bool ConsentService::form_shown() const {
  std::lock_guard lock(mutex_);
  return form_shown_;
}

void ConsentService::update(const consent::RequestParameters& parameters,
                            consent::Completion on_updated) {
  // Filled under the lock and captured by value, so the posted callback reads no service state; it
  // stays empty on success.
  std::optional<AdError> error;
  {
    std::lock_guard lock(mutex_);
    ++update_requests_;
    last_parameters_ = parameters;
    if (!config_.update_succeeds) error = kUpdateFailed;
  }
  post_to_main_thread([on_updated = std::move(on_updated), error] { on_updated(error); });
}

void ConsentService::load_and_show_form_if_required(consent::Completion on_dismissed) {
  std::optional<AdError> error;
  {
    std::lock_guard lock(mutex_);
    ++form_requests_;
    // A failing form step fails whether or not a form was due, as loading the form can.
    if (!config_.form_succeeds) {
      error = kFormFailed;
    } else if (config_.form_required) {
      form_shown_ = true;
      // Cleared as soon as the form is shown, so a later call completes at once without an error,
      // even while the first form still waits. This also means a parked completion is not
      // overwritten.
      config_.form_required = false;
      if (config_.ask_person) {
        waiting_ = std::move(on_dismissed);
        return;
      }
    }
  }
  post_to_main_thread([on_dismissed = std::move(on_dismissed), error] { on_dismissed(error); });
}

bool ConsentService::form_waiting() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(waiting_);
}

bool ConsentService::answer_form(bool consented) {
  consent::Completion done;
  {
    std::lock_guard lock(mutex_);
    if (!waiting_) return false;
    done = std::move(waiting_);
    // Moving from a function object need not empty it, and form_waiting and a second answer both
    // test it, so it is cleared explicitly.
    waiting_ = nullptr;
    consented_ = consented;
  }
  post_to_main_thread([done = std::move(done)] { done(std::nullopt); });
  return true;
}

std::optional<bool> ConsentService::consented() const {
  std::lock_guard lock(mutex_);
  return consented_;
}

// Comes from the configuration alone: neither the person's answer nor a failed update changes it.
bool ConsentService::can_request_ads() const {
  std::lock_guard lock(mutex_);
  return config_.can_request_ads;
}

}  // namespace furrow::consentsim

// The bodies of platform/consent.h: the current service, or an error when there is none.
namespace furrow::consent {

using consentsim::ConsentService;

void update(const RequestParameters& parameters, Completion on_updated) {
  // With no service the error is posted too, so callers get their answer by the same route either
  // way.
  if (ConsentService* service = ConsentService::current())
    service->update(parameters, std::move(on_updated));
  else
    post_to_main_thread(
        [on_updated = std::move(on_updated)] { on_updated(consentsim::kNoService); });
}

void load_and_show_form_if_required(Completion on_dismissed) {
  if (ConsentService* service = ConsentService::current())
    service->load_and_show_form_if_required(std::move(on_dismissed));
  else
    post_to_main_thread(
        [on_dismissed = std::move(on_dismissed)] { on_dismissed(consentsim::kNoService); });
}

bool can_request_ads() {
  ConsentService* service = ConsentService::current();
  return service && service->can_request_ads();
}

}  // namespace furrow::consent
