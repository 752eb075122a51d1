#pragma once
// One game, assembled the same way however it runs: in a window, in a browser's page, or headless
// under a scenario. The session owns, made in this order and gone in reverse:
//   1. the runtime (scenes, clocks, the store, the main-thread queue);
//   2. the simulated ad network and consent service, which post to the runtime's main thread;
//   3. the input hub, the frame's one PlayerInput;
//   4. the physics world, stepped from the hub;
//   5. the audio system, which keeps the sources' sound in step (heard through a mixer, if any);
//   6. the UI session: layout, fingers, the on-screen driving controls, and over it all the
//      simulators' test ads and consent form, which the session hands to it.
// It registers the frame's steps once, at construction:
//   physics  gather the hub's sources, then step the world from that one input;
//   present  the audio system's update, then the on-screen wheel's spring (by the frame's real
//            time), before any step a front end adds.
// The UI's driving controls are the hub's first source, in every run. A front end adds only its
// sinks (renderer, speakers, the page) and its sources (keys, pads, a scenario's lines), after
// the session is made; whatever it adds that refers to the session must go before it.

#include <memory>

#include "runtime/adsim/ad_network.h"
#include "runtime/adsim/test_ads_view.h"
#include "runtime/audio/audio_system.h"
#include "runtime/consentsim/consent_form_view.h"
#include "runtime/consentsim/consent_service.h"
#include "runtime/core/runtime.h"
#include "runtime/input/input_hub.h"
#include "runtime/physics/physics_world.h"
#include "runtime/ui/ui_session.h"

namespace furrow::runtime {

struct SessionConfig {
  RuntimeOptions runtime;
  adsim::Config ads;
  consentsim::ConsentConfig consent;
  /// The speakers' mixer, which must outlive the session; null plays silently with the same
  /// rules (headless runs).
  audio::Mixer* mixer = nullptr;
};

class GameSession {
 public:
  explicit GameSession(SessionConfig config);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Runtime& runtime() { return *runtime_; }
  adsim::AdNetwork& ads() { return *network_; }
  consentsim::ConsentService& consent() { return *consent_; }
  InputHub& input() { return input_; }
  PhysicsWorld& physics() { return *physics_; }
  audio::AudioSystem& audio() { return *audio_; }
  ui::UiSession& ui() { return *ui_; }

  /// Makes the ad network and consent service anew with another set-up, before the game boots:
  /// how a scenario's set-up block configures them.
  void restart_services(const adsim::Config& ads, const consentsim::ConsentConfig& consent);

 private:
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<adsim::AdNetwork> network_;
  std::unique_ptr<consentsim::ConsentService> consent_;
  InputHub input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<audio::AudioSystem> audio_;
  /// What the simulators draw over the game, whichever network and service are current.
  adsim::TestAdsView ads_view_;
  consentsim::ConsentFormView consent_view_;
  std::unique_ptr<ui::UiSession> ui_;
};

}  // namespace furrow::runtime
