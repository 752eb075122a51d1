#pragma once
// The simulated network's books. Every member is guarded by `mutex`; the methods expect it held
// and never call the game: what the game should hear is appended to `out` as callbacks, which the
// caller posts to the main thread once it has let go of the lock.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services.h"
#include "runtime/adsim/ad_network.h"

namespace furrow::adsim {

using Posted = std::vector<std::function<void()>>;

/// Hands the collected callbacks to the main thread, in order.
inline void post_all(Posted& out) {
  for (auto& fn : out) post_to_main_thread(std::move(fn));
  out.clear();
}

/// The door between the network and the game's objects: the current network's books, and the
/// events it fires on views and ads (main thread only).
struct Delivery {
  static std::shared_ptr<AdNetwork::State> state() { return AdNetwork::current_state(); }
  static void loaded(BannerView& v) { v.fire_loaded(); }
  static void load_failed(BannerView& v, const AdError& e) { v.fire_load_failed(e); }
  static void impression(FullScreenAd& a) { a.fire_impression(); }
  static void closed(FullScreenAd& a) { a.fire_closed(); }
  static void show_failed(FullScreenAd& a, const AdError& e) { a.fire_show_failed(e); }
  static void reward(FullScreenAd& a, const Reward& r) { a.fire_reward(r); }
  static std::uint64_t id(const BannerView& v) { return v.id_; }
  static std::uint64_t id(const FullScreenAd& a) { return a.id_; }
};

/// Makes the game's object for a delivered full-screen ad with the given id.
using MakeAd = std::function<std::shared_ptr<FullScreenAd>(std::uint64_t id, std::string unit)>;
/// Hands the outcome of a full-screen load to the game's completion (on the main thread).
using ResolveAd =
    std::function<void(std::shared_ptr<FullScreenAd> ad, const std::optional<AdError>& error)>;

struct AdNetwork::State : std::enable_shared_from_this<AdNetwork::State> {
  explicit State(Config c) : config(c), rng(c.seed) {}

  struct Load {
    std::uint64_t id = 0;
    Format format = Format::banner;
    std::string unit;
    /// The view being loaded, for banners.
    std::uint64_t view_id = 0;
    MakeAd make;
    ResolveAd resolve;
    /// Auto mode: when it completes (real time) and whether it fills.
    std::optional<std::int64_t> due_ns;
    bool fills = true;
  };
  struct Ad {
    std::uint64_t id = 0;
    Format format = Format::interstitial;
    std::string unit;
    bool not_ready = false;
    bool shown = false;
    bool destroyed = false;
    /// The game's object for it: once that is gone, nothing can ask about the ad again.
    std::weak_ptr<FullScreenAd> target;
  };
  struct Screen {
    std::uint64_t ad_id = 0;
    OnScreenAd info;
    bool paid = false;
    /// Keeps the ad's handlers reachable until it leaves the screen.
    std::shared_ptr<FullScreenAd> hold;
    std::optional<std::int64_t> close_due_ns;
  };
  struct View {
    BannerSnapshot snapshot;
    std::weak_ptr<BannerView> target;
  };

  // -- the game's calls (main thread) --------------------------------------------------------
  std::uint64_t add_view(std::string unit, AdSize size, AdPosition position,
                         std::weak_ptr<BannerView> target);
  void view_load(std::uint64_t view_id, const AdRequest& request, Posted& out);
  void view_show(std::uint64_t view_id);
  void view_hide(std::uint64_t view_id);
  void view_destroy(std::uint64_t view_id);
  void request_ad(Format format, std::string unit, MakeAd make, ResolveAd resolve, Posted& out);
  bool ad_can_show(std::uint64_t ad_id) const;
  void ad_destroy(std::uint64_t ad_id);
  void ad_show(std::uint64_t ad_id, std::shared_ptr<FullScreenAd> ad, bool rewarded, Posted& out);
  InitializationStatus initialize();

  // -- completing and events -----------------------------------------------------------------
  /// The oldest pending load of `format` (with `unit`, if given), or null.
  Load* oldest_pending(Format format, const std::optional<std::string>& unit);
  /// Completes `load` with an ad or an error and removes it from the pending list.
  void complete(std::uint64_t load_id, bool filled, Posted& out);
  void report_view(View& view, bool loaded, Posted& out);
  bool screen_event(bool close, bool failed, Posted& out);
  bool pay_reward(Posted& out);
  /// Auto mode: completes what is due and re-arms itself while anything is still timed.
  void tick(Posted& out);
  void arm(Posted& out);

  /// Notes a load request's ad unit id in `units`.
  void note_unit(Format format, const std::string& unit);
  /// Drops the books of ads that are destroyed or that the game has let go of, and of destroyed
  /// views beyond the newest few, so that a long run keeps a bounded set.
  void forget_the_dead();

  View* view(std::uint64_t id);
  const View* view(std::uint64_t id) const;
  Ad* ad(std::uint64_t id);
  const Ad* ad(std::uint64_t id) const;
  int& count(std::array<int, kFormatCount>& counts, Format f) {
    return counts[static_cast<std::size_t>(f)];
  }

  mutable std::mutex mutex;
  Config config;
  std::mt19937_64 rng;
  std::uint64_t next_id = 1;
  int init_requests = 0;
  bool initialized = false;
  std::array<int, kFormatCount> requests{};
  std::array<int, kFormatCount> shown{};
  std::array<int, kFormatCount> destroyed{};
  /// The ad unit ids of the load requests, newest last, as places in `unit_names` (each distinct
  /// id is kept once): a long run adds four bytes a request, up to kUnitIdsKept a format.
  std::array<std::deque<std::uint32_t>, kFormatCount> units;
  std::vector<std::string> unit_names;
  /// Pending loads, oldest first.
  std::vector<Load> loads;
  /// Ads the game may still ask about.
  std::vector<Ad> ads;
  /// Live views, and destroyed ones for a while (a window or a test may still look at them).
  std::vector<View> views;
  std::optional<Screen> screen;
  bool pump_armed = false;
};

}  // namespace furrow::adsim
