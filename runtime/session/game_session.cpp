#include "runtime/session/game_session.h"

namespace furrow::runtime {

GameSession::GameSession(SessionConfig config)
    : runtime_(std::make_unique<Runtime>(std::move(config.runtime))),
      network_(std::make_unique<adsim::AdNetwork>(config.ads)),
      consent_(std::make_unique<consentsim::ConsentService>(config.consent)),
      physics_(std::make_unique<PhysicsWorld>(*runtime_)),
      audio_(std::make_unique<audio::AudioSystem>(*runtime_, config.mixer)),
      ui_(std::make_unique<ui::UiSession>(*runtime_)) {
  ui_->add_overlay(ads_view_);
  ui_->add_overlay(consent_view_);
  input_.add_source([ui = ui_.get()] { return ui->touches().drive(); });
  ui_->on_press([audio = audio_.get()] { audio->play_once("click", 0.5f); });
  runtime_->add_frame_step(Runtime::FrameStep::physics,
                           [this] { physics_->step(input_.gather()); });
  runtime_->add_frame_step(Runtime::FrameStep::present, [this] {
    audio_->update();
    ui_->tick(runtime_->last_real_dt());
  });
}

// The members go in reverse of their making: the UI, audio and physics let go of the scenes
// before the runtime that holds them.
GameSession::~GameSession() = default;

void GameSession::restart_services(const adsim::Config& ads,
                                   const consentsim::ConsentConfig& consent) {
  // The old ones go first, so that the new ones are the current services.
  consent_.reset();
  network_.reset();
  network_ = std::make_unique<adsim::AdNetwork>(ads);
  consent_ = std::make_unique<consentsim::ConsentService>(consent);
}

}  // namespace furrow::runtime
