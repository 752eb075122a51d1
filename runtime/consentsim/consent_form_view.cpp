/*
 * Draws the consent question as a dialog while the current service waits for an answer, and
 * carries the player's choice back to it. Drawing and answering share no state of their own:
 * add_to asks the service afresh each time it is called, and a pressed button reaches the same
 * service through the overlay script's published operations. Once the answer is in, the next call
 * adds nothing and the dialog is gone.
 */
#include "runtime/consentsim/consent_form_view.h"

#include "platform/engine.h"
#include "runtime/consentsim/consent_service.h"

namespace furrow::consentsim {

namespace {

using ui::Colour;
using ui::overlay_style;
using ui::TextEffect;
using ui::UiStyle;

// Built on the first call and kept, so later draws reuse the one style; the other looks do the
// same.
const UiStyle& dim_look() {
  static const UiStyle l = overlay_style({0, 0, 0, 0.6f}, 30, {1, 1, 1, 1}, TextEffect::none, 2);
  return l;
}
const UiStyle& dialog_look() {
  static const UiStyle l =
      overlay_style({0.97f, 0.96f, 0.92f, 1}, 40, {0.12f, 0.14f, 0.12f, 1}, TextEffect::none, 30);
  return l;
}
const UiStyle& body_look() {
  static const UiStyle l =
      overlay_style({0, 0, 0, 0}, 26, {0.25f, 0.27f, 0.25f, 1}, TextEffect::none);
  return l;
}
// The face colour goes into the plate's tint, so both choices share one plate and differ only in
// colour.
UiStyle choice(Colour face) {
  UiStyle l = overlay_style({1, 1, 1, 1}, 32, {1, 1, 1, 1}, TextEffect::shadow, 26);
  l.plate = "button";
  l.plate_tint = face;
  return l;
}
const UiStyle& accept_look() {
  static const UiStyle l = choice({0.3f, 0.66f, 0.22f, 1});
  return l;
}
const UiStyle& decline_look() {
  static const UiStyle l = choice({0.45f, 0.48f, 0.5f, 1});
  return l;
}

// The buttons, in the order they are made.
enum : std::size_t { kConsent, kDecline };

// The service's part of the overlay as the buttons see it: the form's two choices.
class ConsentsimOverlay : public Script {
 public:
  static const ScriptInfo& info() {
    static const ScriptInfo table = ScriptInfoBuilder<ConsentsimOverlay>("consentsim")
                                        .op("consent", &ConsentsimOverlay::consent)
                                        .op("decline", &ConsentsimOverlay::decline)
                                        .build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }

  void consent() { answer(true); }
  void decline() { answer(false); }

 private:
  static void answer(bool consented) {
    ConsentService* consent = ConsentService::current();
    // Looked up at the press, not when the buttons were made: the service may have gone or its
    // form been answered since.
    if (consent && consent->form_waiting()) consent->answer_form(consented);
  }
};

}  // namespace

void ConsentFormView::add_to(ui::OverlayLayer layer, ui::OverlayCanvas& canvas) {
  if (layer != ui::OverlayLayer::dialogs) return;
  ConsentService* consent = ConsentService::current();
  if (!consent || !consent->form_waiting()) return;
  const ui::Screen& screen = canvas.screen();
  const float s = screen.scale(), W = static_cast<float>(screen.width),
              H = static_cast<float>(screen.height);
  canvas.add({0, 0, W, H}, dim_look(), "panel", "", nullptr, true);
  // Layout units times the screen's scale, centred: at scale 1 on a 1920 by 1080 screen the box
  // starts at x 520, y 320.
  const float w = 880 * s, h = 440 * s, x = (W - w) / 2, y = (H - h) / 2;
  canvas.add({x, y, w, h}, dialog_look(), "panel", "", nullptr, true);
  canvas.add({x, y + 30 * s, w, 60 * s}, dialog_look(), "", "Your privacy", nullptr, false);
  const char* lines[] = {"This game is free thanks to ads. With your consent,",
                         "our partners may use data from this device to choose them.",
                         "Without it you still see ads, only not chosen for you."};
  float ly = y + 110 * s;
  for (const char* line : lines) {
    canvas.add({x, ly, w, 40 * s}, body_look(), "", line, nullptr, false);
    ly += 40 * s;
  }
  // Measured up from the box's bottom edge: at scale 1 the buttons start 320 below its top, clear
  // of the text, which ends at 110 + 3 * 40 = 230. Each stands 16 off the centre line, leaving 32
  // between them.
  const float bw = 280 * s, bh = 84 * s, by = y + h - bh - 36 * s;
  canvas.add({W / 2 - bw - 16 * s, by, bw, bh}, decline_look(), "", "Decline",
             canvas.button(kDecline), true);
  canvas.add({W / 2 + 16 * s, by, bw, bh}, accept_look(), "", "Consent", canvas.button(kConsent),
             true);
}

// The order here must match the enum above, whose values pick the buttons in add_to; swapped,
// Decline would give consent.
void ConsentFormView::make_buttons(ui::OverlayButtonMaker& make) {
  auto& form = make.root().add_component<ConsentsimOverlay>();
  make.add("consentsim_consent", form, "consent");
  make.add("consentsim_decline", form, "decline");
}

}  // namespace furrow::consentsim
