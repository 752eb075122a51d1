/*
 * Keeps three scene buttons for the ad overlay and carries their clicks to the simulated services.
 * A layout calls begin, then show for each button it needs, then end; show creates the objects
 * when their handles no longer resolve, and end deactivates what was not shown. A click runs a
 * named op on one of two scripts, which looks up the service again at that moment.
 */
#include "runtime/ui/overlay_buttons.h"

#include "platform/components.h"
#include "platform/engine.h"
#include "runtime/adsim/ad_network.h"
#include "runtime/consentsim/consent_service.h"
#include "runtime/core/scene_graph.h"

namespace furrow::ui {

namespace {

// The simulated ad network's part of the overlay.
class AdsimOverlay : public Script {
 public:
  static const ScriptInfo& info() {
    // The op names here must match the strings that make() binds to the buttons.
    static const ScriptInfo table =
        ScriptInfoBuilder<AdsimOverlay>("adsim").op("close", &AdsimOverlay::close).build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }

  // A rewarded video's Close shows once its reward is earned, and collects it.
  void close() {
    adsim::AdNetwork* net = adsim::AdNetwork::current();
    if (!net) return;
    // Asked again at the click, since the ad may have gone since the layout that showed the
    // button.
    const auto ad = net->on_screen();
    if (!ad) return;
    // The reward comes first, while the ad is still the one on screen.
    if (ad->rewarded) net->reward();
    net->close();
  }
};

// The simulated consent service's part: the form's two choices.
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
    consentsim::ConsentService* consent = consentsim::ConsentService::current();
    // A click that comes when no form is waiting is dropped.
    if (consent && consent->form_waiting()) consent->answer_form(consented);
  }
};

}  // namespace

Button* OverlayButtons::find(OverlayButton which) const {
  return graph_.resolve(buttons_[static_cast<std::size_t>(which)]);
}

void OverlayButtons::make() {
  // With no scene up or being built, nothing is created and the handles stay unresolved, so a
  // later show tries again.
  if (!graph_.active() && !graph_.building()) return;
  GameObject& root = graph_.create("simulated_services_overlay", nullptr);
  root.dont_destroy_on_load();
  auto& ads = root.add_component<AdsimOverlay>();
  auto& consent = root.add_component<ConsentsimOverlay>();
  // Each object starts inactive, before it gets its button, so making all three for the sake of
  // one does not expose the other two.
  const auto add = [&](OverlayButton which, const char* name, Script& target, const char* op) {
    GameObject& object = graph_.create(name, &root);
    object.set_active(false);
    Button& button = object.add_component<Button>();
    button.bind(Button::Event::click, target, op);
    buttons_[static_cast<std::size_t>(which)] = graph_.handle_of(button);
  };
  add(OverlayButton::close, "adsim_close", ads, "close");
  add(OverlayButton::consent, "consentsim_consent", consent, "consent");
  add(OverlayButton::decline, "consentsim_decline", consent, "decline");
}

Button* OverlayButtons::show(OverlayButton which) {
  // Made again when gone: a test may have started the scene graph afresh.
  if (!find(which)) make();
  // Looked up again because make() may have created nothing.
  Button* button = find(which);
  if (!button) return nullptr;
  shown_[static_cast<std::size_t>(which)] = true;
  button->game_object().set_active(true);
  return button;
}

// A button shown in two layouts running stays active between them, because begin clears only the
// flags and leaves the objects alone.
void OverlayButtons::end() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (shown_[i]) continue;
    if (Button* button = graph_.resolve(buttons_[i])) button->game_object().set_active(false);
  }
}

}  // namespace furrow::ui
