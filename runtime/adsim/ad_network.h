#pragma once
// The simulated ad network behind platform/ads.h: what the desktop build shows and what tests
// drive. One network is current at a time (the last one made); the game's calls go to it.
//
// Modes:
//   auto    every load completes after a latency drawn from the seed, filled or not as
//           configured per format; a full-screen ad records its impression as soon as it is
//           shown and closes by itself after `show_seconds` (a rewarded one pays its reward
//           first). The same seed and the same calls give the same results, frame for frame.
//   manual  nothing completes and no ad event happens until the control surface says so.
// In both modes initialisation completes on the frame after it was asked for.
//
// Everything the network tells the game goes through post_to_main_thread, so the game sees it
// at the start of the next frame whichever thread caused it. The control surface and the
// queries may be used from any thread; the game's own calls come from the main thread.
//
// The network records what the game asked (requests with ad unit ids and extras, shows,
// destroys) and keeps the state a window draws: each banner's place, size and visibility and
// the full-screen ad on screen. Of the ads and views themselves it keeps only those the game can
// still reach, so trips between menu and level do not make it grow.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads.h"

namespace furrow::adsim {

enum class Format { banner, interstitial, rewarded, rewarded_interstitial, app_open };
inline constexpr std::size_t kFormatCount = 5;
/// Far more load requests of one format than a test or scenario makes, yet a bound on the
/// network's record of their ad unit ids in a long run.
inline constexpr std::size_t kUnitIdsKept = 4096;

/// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
std::string_view format_name(Format format);
std::optional<Format> parse_format(std::string_view name);

struct Config {
  bool manual = false;
  std::uint64_t seed = 1;
  /// Auto mode: whether loads of each format fill, indexed by Format.
  std::array<bool, kFormatCount> fill{true, true, true, true, true};
  /// The status that initialisation reports.
  bool init_succeeds = true;
  /// Auto mode: load latency, drawn evenly from this range of real time.
  double min_latency_seconds = 0.2;
  double max_latency_seconds = 1.2;
  /// Auto mode: how long a full-screen ad stays up, in real time.
  double show_seconds = 3.0;
  /// The screen banners are laid out on, in device-independent pixels (portrait).
  int screen_width_dp = 360;
  int screen_height_dp = 640;
};

enum class BannerState { created, loading, loaded, failed, destroyed };

/// One banner view as a window would draw it.
struct BannerSnapshot {
  std::uint64_t id = 0;
  std::string ad_unit_id;
  AdSize size;
  AdPosition position = AdPosition::top;
  BannerState state = BannerState::created;
  /// hide() was the last of show()/hide().
  bool hidden = false;
  /// The extras of its last ad request.
  std::map<std::string, std::string> extras;
  /// The size it takes on screen.
  int width_dp = 0;
  int height_dp = 0;

  bool visible() const { return state == BannerState::loaded && !hidden; }
};

/// The full-screen ad on screen.
struct OnScreenAd {
  Format format = Format::interstitial;
  std::string ad_unit_id;
  bool rewarded = false;
  bool impression_recorded = false;
  /// When it came on screen, in the game's real time: its countdown runs from here.
  std::int64_t shown_ns = 0;
};

class AdNetwork {
 public:
  explicit AdNetwork(Config config = {});
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// The network the game talks to, or null. Main thread: the network stays while the main
  /// thread, which makes and ends it, uses it. Other threads reach the books through
  /// current_state(), which keeps them alive for as long as they are held.
  static AdNetwork* current();

  // -- control surface (any thread; each answers false when there was nothing to act on) ----
  /// Completes the oldest pending load of `format` (with that ad unit id, if given) with an ad.
  bool deliver(Format format, const std::optional<std::string>& ad_unit_id = std::nullopt);
  /// Completes every pending load of `format` with an ad; returns how many.
  int deliver_all(Format format);
  /// Completes the oldest pending load with an error.
  bool fail(Format format, const std::optional<std::string>& ad_unit_id = std::nullopt);
  /// The newest delivered ad of `format` that is not destroyed answers not ready from now on.
  bool make_not_ready(Format format, const std::optional<std::string>& ad_unit_id = std::nullopt);
  /// Events of the full-screen ad on screen. close and show_fail take it off the screen;
  /// reward works once, for a rewarded format.
  bool impression();
  bool reward();
  bool close();
  bool show_fail();
  /// The banner view `view_id` reports a loaded ad, or a failed load. False for a view that
  /// is destroyed or unknown.
  bool banner_loaded(std::uint64_t view_id);
  bool banner_failed(std::uint64_t view_id);

  // -- what the game asked, and what is on screen ---------------------------------------------
  /// Initialisation was asked for this many times.
  int init_requests() const;
  /// Initialisation was asked for and reported success.
  bool initialized() const;
  int requests(Format format) const;
  int pending(Format format) const;
  /// The ad unit ids of every load request of `format`, in order (of a very long run, the
  /// newest kUnitIdsKept).
  std::vector<std::string> units(Format format) const;
  int shown(Format format) const;
  int destroyed(Format format) const;
  std::optional<OnScreenAd> on_screen() const;
  /// Every live banner view and the newest few destroyed ones, oldest first.
  std::vector<BannerSnapshot> banners() const;
  /// How many ads and banner views the network keeps books on: those the game still holds and
  /// a few destroyed views, however long the run.
  std::size_t records() const;

  /// The network's books, shared with the callbacks it has posted (runtime/adsim/network_state.h).
  struct State;

 private:
  friend struct Delivery;
  /// The current network's books, or null when there is none; any thread. Taken under the lock
  /// that guards which network is current, so a network ending on another thread cannot be
  /// read after it went.
  static std::shared_ptr<State> current_state();

  std::shared_ptr<State> state_;
  AdNetwork* previous_;
};

}  // namespace furrow::adsim
