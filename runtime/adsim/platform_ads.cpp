// The bodies of platform/ads.h on the simulated network. Without a current network every request
// is still answered once, with an error, so that the game never waits for ever.

#include "platform/ads.h"

#include "runtime/adsim/ad_network.h"
#include "runtime/adsim/network_state.h"

namespace furrow {

using adsim::Delivery;
using adsim::Format;
using adsim::Posted;

namespace {

// The one error for every answer given without a network: failed loads, failed shows and the
// initialisation status all carry it.
const AdError kNoNetwork{0, "There is no ad network."};

// Runs `fn` on the current books under their lock and posts what it collected after the lock is
// released. `fn` must not lock the same mutex again, since std::mutex is not recursive. Without a
// network nothing runs and nothing is posted, so a caller that owes the game an answer checks for
// that case first.
template <class F>
void with_state(F&& fn) {
  // This shared pointer keeps the books, and the mutex inside them, alive until the call ends,
  // even if the network goes away meanwhile.
  auto state = Delivery::state();
  if (!state) return;
  Posted out;
  {
    std::lock_guard lock(state->mutex);
    fn(*state, out);
  }
  adsim::post_all(out);
}

// Lets the network handle every full-screen format through `FullScreenAd` alone: the concrete type
// lives only in `make` and in the wrapped completion.
template <class Ad>
void request(Format format, std::string_view ad_unit_id, AdLoadCompletion<Ad> on_loaded,
             adsim::MakeAd make) {
  adsim::ResolveAd resolve = [on_loaded = std::move(on_loaded)](
                                 std::shared_ptr<FullScreenAd> ad,
                                 const std::optional<AdError>& error) {
    // The cast is unchecked, so `make` must build exactly an `Ad`. A null pointer from a failed
    // load stays null.
    on_loaded(std::static_pointer_cast<Ad>(std::move(ad)), error);
  };
  auto state = Delivery::state();
  if (!state) {
    // Posted rather than called here, so the completion does not run inside the game's own load
    // call.
    post_to_main_thread([resolve = std::move(resolve)] { resolve(nullptr, kNoNetwork); });
    return;
  }
  Posted out;
  {
    std::lock_guard lock(state->mutex);
    state->request_ad(format, std::string(ad_unit_id), std::move(make), std::move(resolve), out);
  }
  adsim::post_all(out);
}

}  // namespace

namespace mobile_ads {
void initialize(std::function<void(const InitializationStatus&)> on_complete) {
  // Starts as a failure and is overwritten only when a network exists, so `on_complete` gets a
  // status either way.
  InitializationStatus status{false, kNoNetwork.message};
  if (auto state = Delivery::state()) {
    std::lock_guard lock(state->mutex);
    status = state->initialize();
  }
  post_to_main_thread([on_complete = std::move(on_complete), status] { on_complete(status); });
}
}  // namespace mobile_ads

// -- banner views ----------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::create(std::string_view ad_unit_id, AdSize size,
                                               AdPosition position) {
  // Id 0 marks a view without books, as the network's `next_id` starts at 1. The shared pointer
  // must exist before `add_view`, which takes a weak reference to it.
  std::shared_ptr<BannerView> view(new BannerView(0));
  if (auto state = Delivery::state()) {
    std::lock_guard lock(state->mutex);
    view->id_ = state->add_view(std::string(ad_unit_id), size, position, view);
  }
  return view;
}

BannerView::~BannerView() = default;

void BannerView::load(const AdRequest& request) {
  if (!Delivery::state()) {
    // The weak pointer lets the game drop the view before the callback runs, in which case no
    // handler is called. Once locked, `v` keeps the view alive while its handlers run.
    post_to_main_thread([w = weak_from_this()] {
      if (auto v = w.lock()) v->fire_load_failed(kNoNetwork);
    });
    return;
  }
  // Capturing by reference is enough because `with_state` runs the lambda before it returns.
  with_state([&](adsim::AdNetwork::State& s, Posted& out) { s.view_load(id_, request, out); });
}

void BannerView::show() {
  with_state([&](adsim::AdNetwork::State& s, Posted&) { s.view_show(id_); });
}

void BannerView::hide() {
  with_state([&](adsim::AdNetwork::State& s, Posted&) { s.view_hide(id_); });
}

void BannerView::destroy() {
  with_state([&](adsim::AdNetwork::State& s, Posted&) { s.view_destroy(id_); });
}

// Handlers add up and run in the order they were added; an event that has already fired is not
// replayed for a late one.
void BannerView::on_loaded(std::function<void()> handler) {
  loaded_handlers_.push_back(std::move(handler));
}

void BannerView::on_load_failed(std::function<void(const AdError&)> handler) {
  failed_handlers_.push_back(std::move(handler));
}

// Handlers run from a copy: a handler may subscribe more, or drop the last owner of the view
// (the event's caller holds it until the call returns).
void BannerView::fire_loaded() {
  // With two handlers of which the first adds a third, this event calls two and the next one calls
  // three.
  auto handlers = loaded_handlers_;
  for (auto& h : handlers) h();
}

void BannerView::fire_load_failed(const AdError& error) {
  auto handlers = failed_handlers_;
  for (auto& h : handlers) h(error);
}

// -- full-screen ads -------------------------------------------------------------------------

FullScreenAd::~FullScreenAd() = default;

// Locks by hand because it returns a value and has no callbacks to post. The answer holds only for
// the moment of the lock.
bool FullScreenAd::can_show() const {
  auto state = Delivery::state();
  if (!state) return false;
  std::lock_guard lock(state->mutex);
  return state->ad_can_show(id_);
}

void FullScreenAd::destroy() {
  with_state([&](adsim::AdNetwork::State& s, Posted&) { s.ad_destroy(id_); });
}

void FullScreenAd::on_impression(std::function<void()> handler) {
  impression_handlers_.push_back(std::move(handler));
}

void FullScreenAd::on_closed(std::function<void()> handler) {
  closed_handlers_.push_back(std::move(handler));
}

void FullScreenAd::on_show_failed(std::function<void(const AdError&)> handler) {
  show_failed_handlers_.push_back(std::move(handler));
}

// An empty `on_earned` means a show without a reward, and it also clears the handler of an earlier
// show.
void FullScreenAd::show_with(std::function<void(const Reward&)> on_earned) {
  // Read before the move below, which leaves `on_earned` in an unspecified state.
  const bool rewarded = static_cast<bool>(on_earned);
  on_earned_ = std::move(on_earned);
  if (!Delivery::state()) {
    post_to_main_thread([w = weak_from_this()] {
      if (auto a = w.lock()) a->fire_show_failed(kNoNetwork);
    });
    return;
  }
  with_state([&](adsim::AdNetwork::State& s, Posted& out) {
    // The network gets shared ownership here, so the ad can stay on screen with its handlers after
    // the game drops its own pointer. The ad must already be owned by a shared pointer, or
    // `shared_from_this` throws.
    s.ad_show(id_, shared_from_this(), rewarded, out);
  });
}

void FullScreenAd::fire_impression() {
  auto handlers = impression_handlers_;
  for (auto& h : handlers) h();
}

void FullScreenAd::fire_closed() {
  auto handlers = closed_handlers_;
  for (auto& h : handlers) h();
}

void FullScreenAd::fire_show_failed(const AdError& error) {
  auto handlers = show_failed_handlers_;
  for (auto& h : handlers) h(error);
}

void FullScreenAd::fire_reward(const Reward& reward) {
  // The copy keeps the callable alive if the handler calls `show_with` and so replaces
  // `on_earned_`. The test skips an empty function, whose call would throw.
  if (auto earned = on_earned_) earned(reward);
}

// The request is left unnamed because only the ad unit id is passed on; its extras do not reach
// the network for full-screen formats.
void InterstitialAd::load(std::string_view ad_unit_id, const AdRequest&,
                          AdLoadCompletion<InterstitialAd> on_loaded) {
  request<InterstitialAd>(
      Format::interstitial, ad_unit_id, std::move(on_loaded),
      [](std::uint64_t id, std::string unit) {
        // The lambda is inside a member function, so it can use a constructor that
        // `std::make_shared` could not reach unless it were public.
        return std::shared_ptr<InterstitialAd>(new InterstitialAd(id, std::move(unit)));
      });
}

void RewardedAd::load(std::string_view ad_unit_id, const AdRequest&,
                      AdLoadCompletion<RewardedAd> on_loaded) {
  // The template argument, the format and the type built below must all name the same kind of ad,
  // or the cast in `request` would be wrong.
  request<RewardedAd>(Format::rewarded, ad_unit_id, std::move(on_loaded),
                      [](std::uint64_t id, std::string unit) {
                        return std::shared_ptr<RewardedAd>(new RewardedAd(id, std::move(unit)));
                      });
}

void RewardedInterstitialAd::load(std::string_view ad_unit_id, const AdRequest&,
                                  AdLoadCompletion<RewardedInterstitialAd> on_loaded) {
  request<RewardedInterstitialAd>(Format::rewarded_interstitial, ad_unit_id, std::move(on_loaded),
                                  [](std::uint64_t id, std::string unit) {
                                    return std::shared_ptr<RewardedInterstitialAd>(
                                        new RewardedInterstitialAd(id, std::move(unit)));
                                  });
}

void AppOpenAd::load(std::string_view ad_unit_id, const AdRequest&,
                     AdLoadCompletion<AppOpenAd> on_loaded) {
  // The format also picks the slot in the network's per-format arrays: `app_open` is the fifth
  // enumerator, index 4, so its requests are counted apart from those of interstitials at index 1.
  request<AppOpenAd>(Format::app_open, ad_unit_id, std::move(on_loaded),
                     [](std::uint64_t id, std::string unit) {
                       return std::shared_ptr<AppOpenAd>(new AppOpenAd(id, std::move(unit)));
                     });
}

}  // namespace furrow
