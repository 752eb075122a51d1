/*
 * Checks the simulated consent service through the consent functions a game calls, with one test
 * that has no service at all. The functions find the service without being handed it, so it is
 * made after the Runtime and before the first request. Requests are queued and completed in a
 * stepped frame, except that a form set to ask a person stays open until answer_form() is called.
 */
#include "runtime/consentsim/consent_service.h"

#include <gtest/gtest.h>

#include "runtime/core/runtime.h"

namespace furrow {
namespace {

using consentsim::ConsentConfig;
using consentsim::ConsentService;

struct Outcome {
  int calls = 0;
  long frame = -1;
  std::optional<AdError> error;
};

// Writes through a reference, so o has to outlive the request. Passing one Outcome to several
// requests adds up their calls and keeps only the last result.
consent::Completion record(Outcome& o) {
  return [&o](const std::optional<AdError>& error) {
    ++o.calls;
    o.frame = time::frame_count();
    o.error = error;
  };
}

TEST(ConsentService, EachRequestCompletesOnceOnTheNextFrameWithTheConfiguredResult) {
  struct Case {
    ConsentConfig config;
    bool update_error;
    bool form_error;
    bool form_shown;
  };
  // Read by position in the config: a false second value fails the update but the form is still
  // shown, as in the third row; a false third value fails the form whether the first is true or
  // false, as in the last two.
  const Case cases[] = {
      {{false, true, true, true}, false, false, false},
      {{true, true, true, true}, false, false, true},
      {{true, false, true, true}, true, false, true},
      {{true, true, false, true}, false, true, false},
      {{false, true, false, true}, false, true, false},
  };
  for (const Case& c : cases) {
    // A new runtime for each case restarts the frame count, so the update is expected on frame 1
    // each time.
    runtime::Runtime rt;
    ConsentService service(c.config);
    Outcome update, form;
    consent::update({}, record(update));
    consent::load_and_show_form_if_required(record(form));
    EXPECT_EQ(update.calls, 0);
    rt.step_frame();
    rt.step_frame();
    EXPECT_EQ(update.calls, 1);
    EXPECT_EQ(update.frame, 1);
    EXPECT_EQ(update.error.has_value(), c.update_error);
    EXPECT_EQ(form.calls, 1);
    EXPECT_EQ(form.error.has_value(), c.form_error);
    EXPECT_EQ(service.form_shown(), c.form_shown);
  }
}

TEST(ConsentService, AnAnsweredFormIsNotAskedAgainAndTheRequestIsRecorded) {
  runtime::Runtime rt;
  ConsentService service({true, true, true, false});
  consent::RequestParameters p;
  p.tag_for_under_age_of_consent = true;
  Outcome o;
  consent::update(p, record(o));
  consent::load_and_show_form_if_required(record(o));
  consent::load_and_show_form_if_required(record(o));
  rt.step_frame();
  // Both calls count as requests, though the form was already answered by the second.
  EXPECT_EQ(service.form_requests(), 2);
  EXPECT_TRUE(service.form_shown());
  EXPECT_TRUE(service.last_parameters()->tag_for_under_age_of_consent);
  EXPECT_FALSE(consent::can_request_ads());
}

TEST(ConsentService, WithoutAServiceTheFlowGetsAnErrorAndNoAds) {
  runtime::Runtime rt;
  Outcome o;
  consent::update({}, record(o));
  rt.step_frame();
  EXPECT_EQ(o.calls, 1);
  EXPECT_TRUE(o.error);
  EXPECT_FALSE(consent::can_request_ads());
}

TEST(ConsentService, AFormThatAsksAPersonWaitsForTheAnswerAndTakesOnlyOne) {
  runtime::Runtime rt;
  ConsentConfig config;
  config.form_required = true;
  config.ask_person = true;
  ConsentService service(config);
  Outcome form;
  consent::load_and_show_form_if_required(record(form));
  // Many idle frames show that time alone doesn't complete the form.
  for (int i = 0; i < 30; ++i) rt.step_frame();
  EXPECT_EQ(form.calls, 0);
  EXPECT_TRUE(service.form_waiting());
  EXPECT_TRUE(service.answer_form(false));
  EXPECT_FALSE(service.answer_form(true)) << "the form has gone with the first answer";
  rt.step_frame();
  EXPECT_EQ(form.calls, 1);
  // Declining is an answer, not a failure, so the completion carries no error.
  EXPECT_FALSE(form.error);
  EXPECT_EQ(service.consented(), false);
  EXPECT_TRUE(service.can_request_ads()) << "declining still allows ads that are not personal";
}

}  // namespace
}  // namespace furrow
