/*
 * Simulates an ad network in memory: it records requests, completes them as filled or failed, and
 * tracks banner views, full-screen ads and the one ad on screen. AdNetwork's methods lock the
 * shared State, change its books and collect the callbacks in a Posted list, which they hand on
 * once the lock is released. In manual mode, loads and screen events wait for calls such as
 * deliver, fail and close. Otherwise arm gives each load a due time and an outcome, and tick
 * completes what has fallen due, then arms itself again while work remains. A State can outlive
 * its network, because it is held by shared pointers.
 */
#include "runtime/adsim/ad_network.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/sequence.h"
#include "runtime/adsim/network_state.h"

namespace furrow::adsim {

namespace {

// Test and SDK threads ask for the network while the main thread makes and ends it: the one
// current network is read and changed only under this lock, so that a network found current
// cannot go before what its finder takes from it.
std::mutex g_current_mutex;
// The newest network is the current one; each remembers the one before it in previous_, which
// becomes current again when the newest ends.
AdNetwork* g_current = nullptr;

// Indexed by the Format value, so the order here must be that of the enumerators.
constexpr std::array<std::string_view, kFormatCount> kFormatNames = {
    "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};

// Destroyed banner views whose books are kept: the newest ones, for whoever looks back at them.
constexpr std::size_t kDestroyedViewsKept = 8;

const AdError kNoFill{3, "No fill."};
const AdError kShowFailed{1, "The ad cannot be shown now."};
const AdError kShowFailedByTest{2, "The ad failed to show."};

/// The size a banner takes on a portrait screen, as the network lays it out.
std::pair<int, int> drawn_size(AdSize size, const Config& c) {
  switch (size.kind) {
    case AdSize::Kind::standard:
    case AdSize::Kind::medium_rectangle:
      return {size.width, size.height};
    case AdSize::Kind::smart:
      // A screen 400 dp high or less gives a 32 dp banner, 401 to 720 gives 50, and anything
      // taller gives 90.
      return {c.screen_width_dp, c.screen_height_dp <= 400   ? 32
                                 : c.screen_height_dp <= 720 ? 50
                                                             : 90};
    case AdSize::Kind::anchored_adaptive: {
      // A banner asked for at full width, or wider than the screen, takes the screen's width.
      const int width = size.width == AdSize::full_width || size.width > c.screen_width_dp
                            ? c.screen_width_dp
                            : size.width;
      // Keeps the 320 by 50 shape within 50 dp and 15% of the screen's height, then within 90. On
      // a 360 by 640 screen, full width gives 56; on 800 by 1280 it gives 125, cut to 90. The
      // inner max matters on low screens: 15% of 300 is 45, and clamp needs an upper bound no
      // lower than its lower one.
      const int height =
          std::clamp(width * 50 / 320, 50, std::max(50, c.screen_height_dp * 15 / 100));
      return {width, std::min(height, 90)};
    }
  }
  return {size.width, size.height};
}

// Real time, so that latencies and closing times run on while the game's time scale is 0.
std::int64_t now_ns() {
  return detail::clock_now_ns(Clock::real);
}

}  // namespace

std::string_view format_name(Format format) {
  return kFormatNames[static_cast<std::size_t>(format)];
}

// Matches the whole name exactly, case included; an unknown name gives nullopt.
std::optional<Format> parse_format(std::string_view name) {
  for (std::size_t i = 0; i < kFormatCount; ++i)
    if (kFormatNames[i] == name) return static_cast<Format>(i);
  return std::nullopt;
}

// -- the books ------------------------------------------------------------------------------

AdNetwork::State::View* AdNetwork::State::view(std::uint64_t id) {
  // Use the pointer before anything is removed from the books: forget_the_dead erases view
  // records.
  for (View& v : views)
    if (v.snapshot.id == id) return &v;
  return nullptr;
}
const AdNetwork::State::View* AdNetwork::State::view(std::uint64_t id) const {
  // The lookup itself writes nothing, so the const overload can borrow it.
  return const_cast<State*>(this)->view(id);
}
AdNetwork::State::Ad* AdNetwork::State::ad(std::uint64_t id) {
  for (Ad& a : ads)
    if (a.id == id) return &a;
  return nullptr;
}
const AdNetwork::State::Ad* AdNetwork::State::ad(std::uint64_t id) const {
  return const_cast<State*>(this)->ad(id);
}

// Each distinct name is stored once and the history keeps its index: asking for a, b, a in fresh
// books records 0, 1, 0. Names are only appended here, since removing one would shift the indices
// already recorded. Past kUnitIdsKept entries a format's oldest is dropped.
void AdNetwork::State::note_unit(Format format, const std::string& unit) {
  auto name = std::find(unit_names.begin(), unit_names.end(), unit);
  if (name == unit_names.end()) name = unit_names.insert(unit_names.end(), unit);
  std::deque<std::uint32_t>& order = units[static_cast<std::size_t>(format)];
  order.push_back(static_cast<std::uint32_t>(name - unit_names.begin()));
  if (order.size() > kUnitIdsKept) order.pop_front();
}

void AdNetwork::State::forget_the_dead() {
  // An ad's record also goes when its last owner lets go of it without destroying it.
  std::erase_if(ads, [](const Ad& a) { return a.destroyed || a.target.expired(); });
  std::size_t destroyed_views =
      static_cast<std::size_t>(std::count_if(views.begin(), views.end(), [](const View& v) {
        return v.snapshot.state == BannerState::destroyed;
      }));
  // Walks from the oldest record, dropping destroyed views until eight are left: with ten
  // destroyed, the first two made go. Views not destroyed stay. The count is captured by
  // reference, so it stays right even if the algorithm copies the predicate.
  std::erase_if(views, [&](const View& v) {
    if (v.snapshot.state != BannerState::destroyed || destroyed_views <= kDestroyedViewsKept) {
      return false;
    }
    --destroyed_views;
    return true;
  });
}

std::uint64_t AdNetwork::State::add_view(std::string unit, AdSize size, AdPosition position,
                                         std::weak_ptr<BannerView> target) {
  View v;
  // Views, loads and ads draw their ids from one counter, so an id never names two of them.
  v.snapshot.id = next_id++;
  v.snapshot.ad_unit_id = std::move(unit);
  v.snapshot.size = size;
  v.snapshot.position = position;
  std::tie(v.snapshot.width_dp, v.snapshot.height_dp) = drawn_size(size, config);
  v.target = std::move(target);
  views.push_back(std::move(v));
  return views.back().snapshot.id;
}

void AdNetwork::State::view_load(std::uint64_t view_id, const AdRequest& request, Posted& out) {
  View* v = view(view_id);
  // An unknown or destroyed view is ignored: nothing is counted and no callback follows.
  if (!v || v->snapshot.state == BannerState::destroyed) return;
  // A view has one load at a time; asking again starts over.
  std::erase_if(loads, [&](const Load& l) { return l.view_id == view_id; });
  // Counts every call, including one that replaces a load still pending; the replaced load reports
  // nothing.
  count(requests, Format::banner)++;
  note_unit(Format::banner, v->snapshot.ad_unit_id);
  v->snapshot.extras = request.extras;
  v->snapshot.state = BannerState::loading;
  Load load;
  load.id = next_id++;
  load.format = Format::banner;
  load.unit = v->snapshot.ad_unit_id;
  load.view_id = view_id;
  loads.push_back(std::move(load));
  arm(out);
}

void AdNetwork::State::view_show(std::uint64_t view_id) {
  View* v = view(view_id);
  if (!v || v->snapshot.state == BannerState::destroyed) return;
  v->snapshot.hidden = false;
  // Counts calls rather than changes: showing a view that is already visible, or not yet loaded,
  // adds one too.
  count(shown, Format::banner)++;
}

void AdNetwork::State::view_hide(std::uint64_t view_id) {
  View* v = view(view_id);
  if (!v || v->snapshot.state == BannerState::destroyed) return;
  v->snapshot.hidden = true;
}

void AdNetwork::State::view_destroy(std::uint64_t view_id) {
  View* v = view(view_id);
  if (!v || v->snapshot.state == BannerState::destroyed) return;
  v->snapshot.state = BannerState::destroyed;
  count(destroyed, Format::banner)++;
  // Without its load, the view cannot be completed later and brought back from the destroyed
  // state.
  std::erase_if(loads, [&](const Load& l) { return l.view_id == view_id; });
  forget_the_dead();
}

// Unlike a view's, these loads do not replace each other: two requests for one unit give two ads.
// `make` builds the ad when the load fills; `resolve` later receives either that ad or an error.
void AdNetwork::State::request_ad(Format format, std::string unit, MakeAd make, ResolveAd resolve,
                                  Posted& out) {
  count(requests, format)++;
  note_unit(format, unit);
  Load load;
  load.id = next_id++;
  load.format = format;
  load.unit = std::move(unit);
  load.make = std::move(make);
  load.resolve = std::move(resolve);
  loads.push_back(std::move(load));
  arm(out);
}

bool AdNetwork::State::ad_can_show(std::uint64_t ad_id) const {
  const Ad* a = ad(ad_id);
  // Showing uses an ad up: nothing here clears `shown`, so it cannot be shown again after it
  // closes.
  return a && !a->not_ready && !a->shown && !a->destroyed;
}

void AdNetwork::State::ad_destroy(std::uint64_t ad_id) {
  Ad* a = ad(ad_id);
  if (!a || a->destroyed) return;
  a->destroyed = true;
  count(destroyed, a->format)++;
  // Removes the record but leaves the screen alone: an ad destroyed while showing stays up, held
  // by the screen, until it is closed or fails.
  forget_the_dead();
}

void AdNetwork::State::ad_show(std::uint64_t ad_id, std::shared_ptr<FullScreenAd> target,
                               bool rewarded, Posted& out) {
  Ad* a = ad(ad_id);
  // One ad at a time: a second show is refused while another is up, as is an ad that is unknown,
  // not ready or already shown.
  if (!a || !ad_can_show(ad_id) || screen) {
    // Held weakly, so the queued refusal does not keep the ad alive; if the ad is gone by then,
    // the message is dropped.
    out.push_back([w = std::weak_ptr<FullScreenAd>(target)] {
      if (auto t = w.lock()) Delivery::show_failed(*t, kShowFailed);
    });
    return;
  }
  a->shown = true;
  count(shown, a->format)++;
  Screen s;
  s.ad_id = ad_id;
  s.info = {a->format, a->unit, rewarded, false, now_ns()};
  s.hold = std::move(target);
  // In auto mode the impression comes at once and the ad closes itself after show_seconds; in
  // manual mode both wait for impression() and close().
  if (!config.manual) {
    s.info.impression_recorded = true;
    out.push_back([hold = s.hold] { Delivery::impression(*hold); });
    s.close_due_ns = now_ns() + static_cast<std::int64_t>(std::llround(config.show_seconds * 1e9));
  }
  screen = std::move(s);
  // Needed even with no load pending: the pump also has to run for the ad's closing time.
  arm(out);
}

InitializationStatus AdNetwork::State::initialize() {
  ++init_requests;
  // Once started, the network stays initialized, even if a later attempt is set to fail; the
  // returned status tells of this attempt alone.
  initialized = initialized || config.init_succeeds;
  if (config.init_succeeds) return {true, "Ready."};
  return {false, "The ad network could not be started."};
}

AdNetwork::State::Load* AdNetwork::State::oldest_pending(Format format,
                                                         const std::optional<std::string>& unit) {
  // Loads are appended, so the first match is the oldest. Without a unit, any load of the format
  // matches.
  for (Load& l : loads)
    if (l.format == format && (!unit || l.unit == *unit)) return &l;
  return nullptr;
}

void AdNetwork::State::complete(std::uint64_t load_id, bool filled, Posted& out) {
  auto it =
      std::find_if(loads.begin(), loads.end(), [&](const Load& l) { return l.id == load_id; });
  if (it == loads.end()) return;
  // Taken out of the list before anything is reported, so a load completes once; a second call
  // with its id finds nothing.
  Load load = std::move(*it);
  loads.erase(it);
  if (load.format == Format::banner) {
    View* v = view(load.view_id);
    if (v) report_view(*v, filled, out);
    return;
  }
  if (!filled) {
    out.push_back([resolve = std::move(load.resolve)] { resolve(nullptr, kNoFill); });
    return;
  }
  forget_the_dead();
  Ad a;
  a.id = next_id++;
  a.format = load.format;
  a.unit = load.unit;
  // `make` runs while the books are locked, so it must not call back into the network; `resolve`
  // is queued instead.
  std::shared_ptr<FullScreenAd> made = load.make(a.id, load.unit);
  a.target = made;
  ads.push_back(std::move(a));
  // The queued callback owns the new ad until it is delivered. If the receiver does not keep it,
  // its record expires and goes at the next sweep.
  out.push_back(
      [resolve = std::move(load.resolve), made = std::move(made)] { resolve(made, std::nullopt); });
}

void AdNetwork::State::report_view(View& v, bool loaded, Posted& out) {
  // The snapshot changes at once, while the view hears of it later through the queue, if it still
  // exists.
  v.snapshot.state = loaded ? BannerState::loaded : BannerState::failed;
  if (loaded)
    out.push_back([w = v.target] {
      if (auto t = w.lock()) Delivery::loaded(*t);
    });
  else
    out.push_back([w = v.target] {
      if (auto t = w.lock()) Delivery::load_failed(*t, kNoFill);
    });
}

bool AdNetwork::State::screen_event(bool close, bool failed, Posted& out) {
  if (!screen) return false;
  if (!close && !failed) {
    // The ad stays up, and each further impression is posted again.
    screen->info.impression_recorded = true;
    out.push_back([hold = screen->hold] { Delivery::impression(*hold); });
    return true;
  }
  // The callback takes over the hold, keeping the ad alive until it hears the outcome. The screen
  // is already free by then, so another ad can be shown from that callback.
  std::shared_ptr<FullScreenAd> hold = std::move(screen->hold);
  screen.reset();
  if (failed)
    out.push_back([hold] { Delivery::show_failed(*hold, kShowFailedByTest); });
  else
    out.push_back([hold] { Delivery::closed(*hold); });
  return true;
}

bool AdNetwork::State::pay_reward(Posted& out) {
  // A reward is paid at most once per showing, only for a rewarded ad and only while it is on
  // screen.
  if (!screen || !screen->info.rewarded || screen->paid) return false;
  screen->paid = true;
  out.push_back([hold = screen->hold] { Delivery::reward(*hold, {"coins", 1}); });
  return true;
}

void AdNetwork::State::tick(Posted& out) {
  // Cleared first, or the arm at the end would take the pump as still queued and no further tick
  // would come.
  pump_armed = false;
  const std::int64_t now = now_ns();
  // Due loads complete in the order they fell due, ties in the order they were asked for.
  std::vector<const Load*> due;
  for (const Load& l : loads)
    if (l.due_ns && *l.due_ns <= now) due.push_back(&l);
  std::stable_sort(due.begin(), due.end(),
                   [](const Load* a, const Load* b) { return *a->due_ns < *b->due_ns; });
  // Ids are copied out first because complete erases from `loads`, which may leave the pointers in
  // `due` dangling.
  std::vector<std::pair<std::uint64_t, bool>> order;
  for (const Load* l : due) order.emplace_back(l->id, l->fills);
  for (auto [id, fills] : order) complete(id, fills, out);
  if (screen && screen->close_due_ns && *screen->close_due_ns <= now) {
    // The reward must come before the close, which empties the screen and leaves nothing to pay.
    pay_reward(out);
    screen_event(true, false, out);
  }
  arm(out);
}

void AdNetwork::State::arm(Posted& out) {
  if (config.manual) return;
  // Auto mode gives every new load its latency and fill here, in the order they were asked for,
  // so that the same seed gives the same run.
  for (Load& l : loads)
    if (!l.due_ns) {
      // Takes the top 53 bits of a 64-bit draw, as many as a double holds exactly, giving 0 up to
      // but not including 1. With latencies from 0.2 to 1.0 s, u = 0.5 gives 0.6 s.
      const double u = static_cast<double>(rng() >> 11) * 0x1.0p-53;
      const double seconds = config.min_latency_seconds +
                             u * (config.max_latency_seconds - config.min_latency_seconds);
      l.due_ns = now_ns() + static_cast<std::int64_t>(std::llround(seconds * 1e9));
      l.fills = config.fill[static_cast<std::size_t>(l.format)];
    }
  const bool timed = !loads.empty() || (screen && screen->close_due_ns);
  // One queued pump serves all loads and the screen, so a second is not posted while one waits.
  if (!timed || pump_armed) return;
  pump_armed = true;
  // The pump holds the books weakly, so a queued tick does not keep them alive after their last
  // owner has gone.
  out.push_back([w = weak_from_this()] {
    auto s = w.lock();
    if (!s) return;
    Posted next;
    {
      std::lock_guard lock(s->mutex);
      s->tick(next);
    }
    post_all(next);
  });
}

// -- the network ----------------------------------------------------------------------------

AdNetwork::AdNetwork(Config config) : state_(std::make_shared<State>(config)) {
  std::lock_guard lock(g_current_mutex);
  previous_ = g_current;
  g_current = this;
}

AdNetwork::~AdNetwork() {
  std::lock_guard lock(g_current_mutex);
  // A network that is not the current one leaves the current one in place when it ends.
  if (g_current == this) g_current = previous_;
}

AdNetwork* AdNetwork::current() {
  std::lock_guard lock(g_current_mutex);
  // The pointer is good only while that network lives; use current_state() for books that must
  // outlast it.
  return g_current;
}

std::shared_ptr<AdNetwork::State> AdNetwork::current_state() {
  // The books are shared under the lock: the network may go the moment it is let go of, and
  // they stay for whoever holds them.
  std::lock_guard lock(g_current_mutex);
  return g_current ? g_current->state_ : nullptr;
}

namespace {
// Plain `auto` returns a copy, so no reference into the books leaves the lock.
template <class F>
auto locked(const std::shared_ptr<AdNetwork::State>& s, F&& fn) {
  std::lock_guard lock(s->mutex);
  return fn(*s);
}
}  // namespace

// Fills the oldest matching load now, even one whose due time has not come; false when none is
// pending.
bool AdNetwork::deliver(Format format, const std::optional<std::string>& ad_unit_id) {
  Posted out;
  const bool done = locked(state_, [&](State& s) {
    State::Load* l = s.oldest_pending(format, ad_unit_id);
    if (!l) return false;
    s.complete(l->id, true, out);
    return true;
  });
  post_all(out);
  return done;
}

// Ends because each successful deliver removes one load; returns how many were filled.
int AdNetwork::deliver_all(Format format) {
  int n = 0;
  while (deliver(format)) ++n;
  return n;
}

bool AdNetwork::fail(Format format, const std::optional<std::string>& ad_unit_id) {
  Posted out;
  const bool done = locked(state_, [&](State& s) {
    State::Load* l = s.oldest_pending(format, ad_unit_id);
    if (!l) return false;
    s.complete(l->id, false, out);
    return true;
  });
  post_all(out);
  return done;
}

bool AdNetwork::make_not_ready(Format format, const std::optional<std::string>& ad_unit_id) {
  return locked(state_, [&](State& s) {
    // Searches from the newest ad, so of two loaded for one unit the later is marked. An ad
    // already shown can be picked too.
    for (auto it = s.ads.rbegin(); it != s.ads.rend(); ++it)
      if (it->format == format && !it->destroyed && (!ad_unit_id || it->unit == *ad_unit_id)) {
        it->not_ready = true;
        return true;
      }
    return false;
  });
}

bool AdNetwork::impression() {
  Posted out;
  const bool done = locked(state_, [&](State& s) { return s.screen_event(false, false, out); });
  post_all(out);
  return done;
}

bool AdNetwork::reward() {
  Posted out;
  const bool done = locked(state_, [&](State& s) { return s.pay_reward(out); });
  post_all(out);
  return done;
}

// Pays nothing by itself: for a rewarded ad, call reward() first, since after the close there is
// no ad to pay for.
bool AdNetwork::close() {
  Posted out;
  const bool done = locked(state_, [&](State& s) { return s.screen_event(true, false, out); });
  post_all(out);
  return done;
}

bool AdNetwork::show_fail() {
  Posted out;
  const bool done = locked(state_, [&](State& s) { return s.screen_event(false, true, out); });
  post_all(out);
  return done;
}

namespace {
bool report_banner(const std::shared_ptr<AdNetwork::State>& state, std::uint64_t view_id,
                   bool loaded) {
  Posted out;
  const bool done = locked(state, [&](AdNetwork::State& s) {
    AdNetwork::State::View* v = s.view(view_id);
    if (!v || v->snapshot.state == BannerState::destroyed) return false;
    for (const AdNetwork::State::Load& l : s.loads)
      if (l.view_id == view_id) {
        // complete erases `l` from the list being walked, so the loop must be left at once.
        s.complete(l.id, loaded, out);
        return true;
      }
    // A view that has loaded before may report again, as a refreshing banner does.
    s.report_view(*v, loaded, out);
    return true;
  });
  post_all(out);
  return done;
}
}  // namespace

bool AdNetwork::banner_loaded(std::uint64_t view_id) {
  return report_banner(state_, view_id, true);
}

bool AdNetwork::banner_failed(std::uint64_t view_id) {
  return report_banner(state_, view_id, false);
}

int AdNetwork::init_requests() const {
  return locked(state_, [](State& s) { return s.init_requests; });
}

bool AdNetwork::initialized() const {
  return locked(state_, [](State& s) { return s.initialized; });
}

int AdNetwork::requests(Format format) const {
  return locked(state_, [&](State& s) { return s.count(s.requests, format); });
}

int AdNetwork::pending(Format format) const {
  return locked(state_, [&](State& s) {
    return static_cast<int>(std::count_if(
        s.loads.begin(), s.loads.end(), [&](const State::Load& l) { return l.format == format; }));
  });
}

// Oldest request first, with repeats, and no more than the kUnitIdsKept latest.
std::vector<std::string> AdNetwork::units(Format format) const {
  return locked(state_, [&](State& s) {
    std::vector<std::string> out;
    for (const std::uint32_t name : s.units[static_cast<std::size_t>(format)]) {
      out.push_back(s.unit_names[name]);
    }
    return out;
  });
}

// For banners this counts calls to show; for the other formats, shows that were accepted.
int AdNetwork::shown(Format format) const {
  return locked(state_, [&](State& s) { return s.count(s.shown, format); });
}

int AdNetwork::destroyed(Format format) const {
  return locked(state_, [&](State& s) { return s.count(s.destroyed, format); });
}

std::optional<OnScreenAd> AdNetwork::on_screen() const {
  return locked(state_, [](State& s) -> std::optional<OnScreenAd> {
    if (!s.screen) return std::nullopt;
    return s.screen->info;
  });
}

std::size_t AdNetwork::records() const {
  // Pending loads are not counted, but the destroyed views still kept are.
  return locked(state_, [](State& s) { return s.ads.size() + s.views.size(); });
}

std::vector<BannerSnapshot> AdNetwork::banners() const {
  return locked(state_, [](State& s) {
    std::vector<BannerSnapshot> out;
    // Includes the destroyed views still kept, so check each snapshot's state.
    for (const State::View& v : s.views) out.push_back(v.snapshot);
    return out;
  });
}

}  // namespace furrow::adsim
