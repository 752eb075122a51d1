#pragma once
// What the game needs of the ad network: start-up, banner views and the four full-screen formats
// (interstitial, rewarded video, rewarded interstitial, app-open).
//
// Delivery: every completion, event and reward callback runs on the main thread, at the start of
// a frame, also when the network produces it on another thread. A call made on the main thread
// never runs a handler before it returns.
//
// Lifetime: views and ads are handed out as shared pointers and the game owns them. The network
// keeps no strong reference to a view, nor to an ad that is not on screen, so an event for an
// object the game has dropped is discarded. An ad on screen stays on screen (and keeps sending
// its events) until it closes or fails to show, even when the game destroys or drops it
// meanwhile, as a full-screen ad does on a phone.
//
// destroy() frees the network's side of a view or ad; further calls on it do nothing, and an
// event already on its way may still arrive.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

namespace adsim {
struct Delivery;
}

/// What went wrong with a load, a show or the consent flow.
struct AdError {
  int code = 0;
  std::string message;
};

/// The outcome of starting the ad network; start-up goes on either way.
struct InitializationStatus {
  bool succeeded = true;
  std::string description;
};

/// What a rewarded ad grants; the game does not read it.
struct Reward {
  std::string type;
  double amount = 0;
};

/// One ad request. `extras` are passed to the network as they are ("collapsible" = "top").
struct AdRequest {
  std::map<std::string, std::string> extras;
};

/// A banner size as the network names it by role. Anchored adaptive sizes keep the width they
/// were made from (full_width for the whole screen); the network picks their height.
struct AdSize {
  enum class Kind { standard, medium_rectangle, smart, anchored_adaptive };
  /// The anchored adaptive width that means the whole screen width.
  static constexpr int full_width = -1;

  Kind kind = Kind::standard;
  /// Device-independent pixels; full_width or 0 (smart) where the screen decides.
  int width = 320;
  /// 0 where the network decides.
  int height = 50;

  static AdSize banner() { return {Kind::standard, 320, 50}; }
  static AdSize medium_rectangle() { return {Kind::medium_rectangle, 300, 250}; }
  static AdSize smart_banner() { return {Kind::smart, 0, 0}; }
  /// The anchored adaptive size for the current screen orientation from `width` (or full_width).
  static AdSize anchored_adaptive_current_orientation(int width) {
    return {Kind::anchored_adaptive, width, 0};
  }

  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

namespace mobile_ads {
/// Starts the ad network; `on_complete` runs exactly once, on a later frame.
void initialize(std::function<void(const InitializationStatus&)> on_complete);
}  // namespace mobile_ads

/// A banner at a fixed place on the screen. A loaded view is visible until hidden.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  /// A new, empty view; nothing is requested until load().
  static std::shared_ptr<BannerView> create(std::string_view ad_unit_id, AdSize size,
                                            AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  /// Requests an ad; the loaded or the load-failed event follows once.
  void load(const AdRequest& request);
  void show();
  void hide();
  void destroy();

  /// Subscribes a handler; handlers run in the order they were added.
  void on_loaded(std::function<void()> handler);
  void on_load_failed(std::function<void(const AdError&)> handler);

 private:
  friend struct adsim::Delivery;
  explicit BannerView(std::uint64_t id) : id_(id) {}
  void fire_loaded();
  void fire_load_failed(const AdError& error);

  std::uint64_t id_;
  std::vector<std::function<void()>> loaded_handlers_;
  std::vector<std::function<void(const AdError&)>> failed_handlers_;
};

/// What the four full-screen formats share: the ready check, destroy and the events.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  ~FullScreenAd();

  /// Whether show() would put the ad on screen now: loaded, not shown yet, not destroyed, and
  /// still judged ready by the network.
  bool can_show() const;
  void destroy();
  const std::string& ad_unit_id() const { return ad_unit_id_; }

  void on_impression(std::function<void()> handler);
  void on_closed(std::function<void()> handler);
  void on_show_failed(std::function<void(const AdError&)> handler);

 protected:
  FullScreenAd(std::uint64_t id, std::string ad_unit_id)
      : id_(id), ad_unit_id_(std::move(ad_unit_id)) {}
  void show_with(std::function<void(const Reward&)> on_earned);

 private:
  friend struct adsim::Delivery;
  void fire_impression();
  void fire_closed();
  void fire_show_failed(const AdError& error);
  void fire_reward(const Reward& reward);

  std::uint64_t id_;
  std::string ad_unit_id_;
  std::vector<std::function<void()>> impression_handlers_;
  std::vector<std::function<void()>> closed_handlers_;
  std::vector<std::function<void(const AdError&)>> show_failed_handlers_;
  std::function<void(const Reward&)> on_earned_;
};

/// Receives the loaded ad, or null and the error; runs exactly once, on a later frame.
template <class Ad>
using AdLoadCompletion =
    std::function<void(std::shared_ptr<Ad> ad, const std::optional<AdError>& error)>;

class InterstitialAd : public FullScreenAd {
 public:
  static void load(std::string_view ad_unit_id, const AdRequest& request,
                   AdLoadCompletion<InterstitialAd> on_loaded);
  void show() { show_with({}); }

 private:
  InterstitialAd(std::uint64_t id, std::string ad_unit_id)
      : FullScreenAd(id, std::move(ad_unit_id)) {}
};

class RewardedAd : public FullScreenAd {
 public:
  static void load(std::string_view ad_unit_id, const AdRequest& request,
                   AdLoadCompletion<RewardedAd> on_loaded);
  /// `on_earned` runs when the player has watched enough to earn the reward.
  void show(std::function<void(const Reward&)> on_earned) { show_with(std::move(on_earned)); }

 private:
  RewardedAd(std::uint64_t id, std::string ad_unit_id) : FullScreenAd(id, std::move(ad_unit_id)) {}
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  static void load(std::string_view ad_unit_id, const AdRequest& request,
                   AdLoadCompletion<RewardedInterstitialAd> on_loaded);
  void show(std::function<void(const Reward&)> on_earned) { show_with(std::move(on_earned)); }

 private:
  RewardedInterstitialAd(std::uint64_t id, std::string ad_unit_id)
      : FullScreenAd(id, std::move(ad_unit_id)) {}
};

class AppOpenAd : public FullScreenAd {
 public:
  static void load(std::string_view ad_unit_id, const AdRequest& request,
                   AdLoadCompletion<AppOpenAd> on_loaded);
  void show() { show_with({}); }

 private:
  AppOpenAd(std::uint64_t id, std::string ad_unit_id) : FullScreenAd(id, std::move(ad_unit_id)) {}
};

}  // namespace furrow
