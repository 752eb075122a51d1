/*
 * Drives the simulated ad network through the game's ad classes and checks what the game hears, on
 * which thread and in which frame. Most tests follow one path: the game loads an ad, the test
 * gives the network a command such as deliver or close, and the callbacks run in the runtime's
 * next step_frame. In manual mode a load waits for such a command, while in auto mode the network
 * answers by itself as frames pass. The tests build the runtime before the network, and the last
 * one leaves the network out.
 */
#include "runtime/adsim/ad_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "runtime/adsim/network_state.h"
#include "runtime/core/runtime.h"

namespace furrow {
namespace {

using adsim::AdNetwork;
using adsim::BannerState;
using adsim::Config;
using adsim::Format;

// With manual set, a load stays pending until the test delivers or fails it, so each test picks
// the moment of the answer.
Config manual() {
  Config c;
  c.manual = true;
  return c;
}

// What the game heard from one interstitial load, and on which thread and frame.
struct Heard {
  // Holding the pointer keeps the loaded ad alive after the callback returns, so a test can still
  // question it.
  std::shared_ptr<InterstitialAd> ad;
  std::optional<AdError> error;
  int calls = 0;
  // Stays at -1 until a callback runs, so an answer that never came can't pass for one in an early
  // frame.
  long frame = -1;
  std::thread::id thread;
};

// The callback keeps a reference to h, so h must outlive the load's answer. It counts calls
// instead of setting a flag, so that a second answer to the same load would show.
AdLoadCompletion<InterstitialAd> listen(Heard& h) {
  return [&h](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
    h.ad = std::move(ad);
    h.error = error;
    ++h.calls;
    h.frame = time::frame_count();
    h.thread = std::this_thread::get_id();
  };
}

TEST(AdNetworkThreads, AnAdDeliveredFromAnotherThreadReachesTheGameOnTheMainThreadNextFrame) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  Heard heard;
  InterstitialAd::load("unit-1", AdRequest{}, listen(heard));
  // This is frame 1, with the load still pending. The delivery falls between the frames, so the
  // answer is due in frame 2, which heard.frame checks below.
  rt.step_frame();
  EXPECT_EQ(heard.calls, 0) << "manual mode completes nothing by itself";

  bool delivered = false;
  std::thread sdk([&] { delivered = net.deliver(Format::interstitial); });
  // Joining first makes it sound to read delivered and heard here, as the other thread has ended.
  sdk.join();
  ASSERT_TRUE(delivered);
  EXPECT_EQ(heard.calls, 0) << "nothing runs on the delivering thread";

  rt.step_frame();
  ASSERT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.thread, std::this_thread::get_id());
  EXPECT_EQ(heard.frame, 2);
  ASSERT_TRUE(heard.ad);
  EXPECT_FALSE(heard.error);
  EXPECT_EQ(heard.ad->ad_unit_id(), "unit-1");
  EXPECT_TRUE(heard.ad->can_show());
}

// The call count tells the two callbacks apart: the load adds 1 and the reward adds 10. It reads 1
// once the load is heard and 11 after the reward, and a reward paid twice would make it 21.
TEST(AdNetworkThreads, EventsOfTheAdOnScreenFromAnotherThreadRunOnTheMainThread) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  Heard heard;
  RewardedAd::load("video", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, auto&) {
    heard.calls++;
    ASSERT_TRUE(ad);
    // The handlers are set before show, so they are in place for whatever the network reports once
    // the ad is up.
    ad->on_impression([&] { heard.thread = std::this_thread::get_id(); });
    ad->on_closed([&] { heard.frame = time::frame_count(); });
    ad->show([&](const Reward&) { heard.calls += 10; });
  });
  net.deliver(Format::rewarded);
  rt.step_frame();
  ASSERT_EQ(net.on_screen()->format, Format::rewarded);

  std::thread sdk([&] {
    net.impression();
    net.reward();
    net.close();
  });
  sdk.join();
  // All three events have been raised by now, yet the count is still 1: the reward waits for the
  // frame below.
  EXPECT_EQ(heard.calls, 1);
  rt.step_frame();
  EXPECT_EQ(heard.calls, 11);
  EXPECT_EQ(heard.thread, std::this_thread::get_id());
  // Frame 1 ran the load callback and showed the ad, so the close raised after it is heard in
  // frame 2.
  EXPECT_EQ(heard.frame, 2);
  EXPECT_FALSE(net.on_screen());
}

TEST(AdNetworkThreads, AnotherThreadSeesEachNetworkWholeWhileTheyComeAndGo) {
  // A test or SDK thread asks for the current network while the main thread makes and ends
  // them: it sees one of them or none, never a torn pointer.
  AdNetwork outer(manual());
  std::atomic<bool> stop = false;
  std::atomic<int> seen = 0;
  // The thread only compares the pointer with null and never follows it, since the network behind
  // it may end at any moment.
  std::thread sdk([&] {
    while (!stop) seen += AdNetwork::current() != nullptr;
  });
  // Each pass makes a network and ends it at once. The loop runs at least 2000 times and then on
  // until the thread has seen a network, so a thread that starts late still gets its overlap.
  for (int i = 0; i < 2000 || seen == 0; ++i) AdNetwork inner(manual());
  stop = true;
  sdk.join();
  // With each inner network gone, the outer one is current again: networks nest, and ending one
  // brings back the one before it.
  EXPECT_EQ(AdNetwork::current(), &outer);
}

TEST(AdNetworkThreads, BooksTakenOnAnotherThreadOutliveTheirNetwork) {
  // The books of the current network, taken by an SDK thread while the main thread ends that
  // network, stay whole for as long as the thread holds them (ThreadSanitizer in scripts/test
  // sees a network read as it is freed).
  std::atomic<bool> stop = false;
  std::atomic<long> read = 0;
  std::thread sdk([&] {
    while (!stop) {
      // The books are held in a local for the whole read, which keeps them alive if the main
      // thread ends the network meanwhile. Their mutex guards the fields, and the null check
      // covers the gaps between two networks.
      if (const auto books = adsim::Delivery::state()) {
        std::lock_guard lock(books->mutex);
        read += static_cast<long>(books->config.seed);
      }
    }
  });
  for (int i = 0; i < 100000 || read == 0; ++i) {
    Config c = manual();
    // With seed 1 each read adds one to the total, so a total above zero proves that the thread
    // really got hold of some books.
    c.seed = 1;
    AdNetwork network(c);
  }
  stop = true;
  sdk.join();
  EXPECT_GT(read, 0);
}

TEST(AdNetworkModes, AutoModeIsTheSameFrameForFrameForOneSeedAndFillsAsConfigured) {
  // Each run has its own runtime and network, so frame numbers start afresh and two runs can be
  // compared directly. Rewarded ads are set to go unfilled, which leaves four filled loads and one
  // unfilled.
  auto run = [](std::uint64_t seed) {
    runtime::Runtime rt;
    Config c;
    c.seed = seed;
    c.fill[static_cast<std::size_t>(Format::rewarded)] = false;
    AdNetwork net(c);
    std::vector<long> frames;
    std::vector<bool> filled;
    for (int i = 0; i < 4; ++i)
      InterstitialAd::load("i", AdRequest{}, [&](auto ad, auto&) {
        frames.push_back(time::frame_count());
        filled.push_back(ad != nullptr);
      });
    RewardedAd::load("r", AdRequest{}, [&](auto ad, auto&) {
      frames.push_back(time::frame_count());
      filled.push_back(ad != nullptr);
    });
    for (int f = 0; f < 120; ++f) rt.step_frame();
    // Confirms that 120 frames were enough for the interstitial loads, so the lists being compared
    // are not cut short.
    EXPECT_EQ(net.pending(Format::interstitial), 0);
    return std::pair(frames, filled);
  };
  const auto first = run(7);
  EXPECT_EQ(first, run(7));
  // Only the frames are compared here, because the fill results follow from the configuration and
  // not from the seed.
  EXPECT_NE(first.first, run(8).first) << "another seed gives other latencies";
  EXPECT_EQ(std::count(first.second.begin(), first.second.end(), false), 1)
      << "only the rewarded load goes unfilled";
}

TEST(AdNetworkModes, AutoModeShowsAFullScreenAdThenClosesItAndPaysARewardedOneFirst) {
  runtime::Runtime rt;
  Config c;
  // One second on screen is about 60 frames. The impression comes in the first frame after show,
  // and the 61 frames after that carry the ad past its end.
  c.show_seconds = 1.0;
  AdNetwork net(c);
  std::vector<std::string> events;
  std::shared_ptr<RewardedAd> held;
  RewardedAd::load("r", AdRequest{}, [&](auto ad, auto&) { held = ad; });
  while (!held) rt.step_frame();
  held->on_impression([&] { events.push_back("impression"); });
  held->on_closed([&] { events.push_back("closed"); });
  held->show([&](const Reward&) { events.push_back("reward"); });
  EXPECT_FALSE(held->can_show()) << "an ad is shown once";
  rt.step_frame();
  EXPECT_EQ(events, std::vector<std::string>{"impression"});
  for (int f = 0; f < 61; ++f) rt.step_frame();
  EXPECT_EQ(events, (std::vector<std::string>{"impression", "reward", "closed"}));
  EXPECT_FALSE(net.on_screen());
  EXPECT_EQ(net.shown(Format::rewarded), 1);
}

// The network must hold on to the ad on screen and its handlers by itself: the game destroys the
// ad and drops its last pointer before the close comes.
TEST(AdNetworkLifetime, AnAdOnScreenKeepsItsEventsWhenTheGameDestroysAndDropsIt) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  bool closed = false;
  std::shared_ptr<InterstitialAd> held;
  InterstitialAd::load("i", AdRequest{}, [&](auto ad, auto&) { held = ad; });
  net.deliver(Format::interstitial);
  rt.step_frame();
  held->on_closed([&] { closed = true; });
  held->show();
  held->destroy();
  held.reset();
  ASSERT_TRUE(net.on_screen());
  // The destroy is counted at once, although the ad is still on screen.
  EXPECT_EQ(net.destroyed(Format::interstitial), 1);
  net.close();
  rt.step_frame();
  EXPECT_TRUE(closed);
}

TEST(AdNetworkLifetime, AnEventForAViewTheGameHasDroppedIsDiscarded) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  int loaded = 0;
  auto view = BannerView::create("b", AdSize::banner(), AdPosition::top_left);
  view->on_loaded([&] { ++loaded; });
  view->load(AdRequest{});
  const std::uint64_t id = net.banners().at(0).id;
  // The network accepts the event while the view exists. The view is dropped before the frame that
  // would have run the handler, so loaded stays 0.
  ASSERT_TRUE(net.banner_loaded(id));
  view.reset();
  rt.step_frame();
  EXPECT_EQ(loaded, 0);
}

// Each trip between menu and level replaces the game's ads and banners; the network's books on
// them stay the same size however many trips there are, while its records keep counting.
TEST(AdNetworkLifetime, ManyTripsKeepTheBooksOnAdsAndViewsBounded) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<AppOpenAd> app_open;
  std::shared_ptr<BannerView> banner;
  constexpr int kTrips = 100;
  for (int trip = 0; trip < kTrips; ++trip) {
    // Destroyed before the next load, as the ad manager does.
    if (interstitial) interstitial->destroy();
    InterstitialAd::load("i", AdRequest{}, [&](auto ad, auto&) { interstitial = ad; });
    // Shown, closed and dropped without a destroy, as the app-open ad is.
    AppOpenAd::load("o", AdRequest{}, [&](auto ad, auto&) { app_open = ad; });
    if (banner) banner->destroy();
    banner = BannerView::create("b", AdSize::banner(), AdPosition::top_left);
    banner->load(AdRequest{});
    net.deliver(Format::interstitial);
    net.deliver(Format::app_open);
    net.deliver(Format::banner);
    // One frame hands over all three deliveries. It must come before show, because app_open is
    // only set by its load callback.
    rt.step_frame();
    app_open->show();
    net.close();
    // Lets the close reach the ad before the game drops its pointer.
    rt.step_frame();
    app_open.reset();
  }
  // The game holds two ads and a banner at the end; the trips made three hundred.
  EXPECT_LE(net.records(), 16u) << "the held ones and a few destroyed views";
  EXPECT_EQ(net.requests(Format::interstitial), kTrips);
  // The first trip has no earlier banner to destroy, so 100 trips make 99 destroys.
  EXPECT_EQ(net.destroyed(Format::banner), kTrips - 1);
  EXPECT_EQ(net.shown(Format::app_open), kTrips);
  EXPECT_TRUE(net.banners().back().visible()) << "the newest banner is still drawn";
  EXPECT_TRUE(interstitial->can_show());
}

TEST(AdNetworkLifetime, TheRecordOfAdUnitIdsKeepsTheNewestOfAVeryLongRun) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  // Ten more requests than the record holds, so requests 0 to 9 fall out and request 10, an even
  // one, becomes the oldest.
  const int requests = static_cast<int>(adsim::kUnitIdsKept) + 10;
  for (int i = 0; i < requests; ++i) {
    InterstitialAd::load(i % 2 == 0 ? "even" : "odd", AdRequest{}, [](auto, auto&) {});
  }
  const std::vector<std::string> units = net.units(Format::interstitial);
  ASSERT_EQ(units.size(), adsim::kUnitIdsKept);
  EXPECT_EQ(units.front(), "even") << "request 10 is the oldest kept";
  EXPECT_EQ(units.back(), "odd");
  // The total counts every request, including those whose ids have been dropped.
  EXPECT_EQ(net.requests(Format::interstitial), requests);
}

TEST(AdNetworkBanners, ViewsKeepWhatAWindowDraws) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  auto a = BannerView::create("a", AdSize::banner(), AdPosition::top_left);
  auto b = BannerView::create(
      "b", AdSize::anchored_adaptive_current_orientation(AdSize::full_width), AdPosition::bottom);
  AdRequest collapsible;
  collapsible.extras["collapsible"] = "bottom";
  a->load(AdRequest{});
  b->load(collapsible);
  b->hide();  // hidden while loading: it stays hidden once loaded
  // Each call answers one pending banner load, so two are needed for the two views.
  net.deliver(Format::banner);
  net.deliver(Format::banner);
  rt.step_frame();
  auto views = net.banners();
  ASSERT_EQ(views.size(), 2u);
  EXPECT_TRUE(views[0].visible());
  EXPECT_EQ(views[0].position, AdPosition::top_left);
  EXPECT_EQ(views[0].width_dp, 320);
  EXPECT_EQ(views[0].height_dp, 50);
  EXPECT_EQ(views[1].state, BannerState::loaded);
  EXPECT_FALSE(views[1].visible());
  EXPECT_EQ(views[1].width_dp, 360) << "full width is the screen's width";
  EXPECT_EQ(views[1].extras.at("collapsible"), "bottom");

  b->show();
  a->destroy();
  // banners() gives a snapshot, so it is taken again after the show and the destroy. The destroyed
  // view keeps its place in the list, so index 0 is still a.
  views = net.banners();
  EXPECT_TRUE(views[1].visible());
  EXPECT_EQ(views[0].state, BannerState::destroyed);
  EXPECT_EQ(net.units(Format::banner), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(net.destroyed(Format::banner), 1);
}

TEST(AdNetworkControl, ManualCommandsPickTheOldestLoadByUnitAndTheNewestAdForNotReady) {
  runtime::Runtime rt;
  AdNetwork net(manual());
  std::vector<std::string> order;
  for (const char* unit : {"x", "y", "x"})
    InterstitialAd::load(unit, AdRequest{}, [&order, unit](auto ad, auto& error) {
      // Each answer becomes a short code: the unit, then + for an ad or - for none, then e if an
      // error came. A failed load of x reads "x-e".
      order.push_back(std::string(unit) + (ad ? "+" : "-") + (error ? "e" : ""));
    });
  EXPECT_EQ(net.pending(Format::interstitial), 3);
  EXPECT_TRUE(net.deliver(Format::interstitial, "y"));
  // With no unit named, the oldest pending load is taken, here the first x. That leaves the second
  // x for deliver_all, and the game hears the answers in the order of the commands: y, x, x.
  EXPECT_TRUE(net.fail(Format::interstitial));
  EXPECT_FALSE(net.deliver(Format::interstitial, "y")) << "no pending load of y is left";
  EXPECT_EQ(net.deliver_all(Format::interstitial), 1);
  EXPECT_EQ(net.pending(Format::interstitial), 0);
  rt.step_frame();
  EXPECT_EQ(order, (std::vector<std::string>{"y+", "x-e", "x+"}));
  EXPECT_TRUE(net.make_not_ready(Format::interstitial, "y"));
  // No rewarded ad was ever loaded, so there is none to change.
  EXPECT_FALSE(net.make_not_ready(Format::rewarded));
  EXPECT_FALSE(net.close()) << "nothing is on screen";
}

TEST(AdNetworkAbsent, WithoutANetworkEveryRequestIsAnsweredOnceWithAnError) {
  runtime::Runtime rt;
  Heard heard;
  // Starts true, so only a callback reporting failure can turn it false.
  bool init_ok = true;
  int banner_failed = 0;
  InterstitialAd::load("i", AdRequest{}, listen(heard));
  mobile_ads::initialize([&](const InitializationStatus& s) { init_ok = s.succeeded; });
  auto view = BannerView::create("b", AdSize::banner(), AdPosition::top);
  view->on_load_failed([&](const AdError&) { ++banner_failed; });
  view->load(AdRequest{});
  rt.step_frame();
  // The second frame would bring out a repeated answer, and the counts below must still be 1.
  rt.step_frame();
  EXPECT_EQ(heard.calls, 1);
  EXPECT_TRUE(heard.error);
  EXPECT_FALSE(init_ok);
  EXPECT_EQ(banner_failed, 1);
}

}  // namespace
}  // namespace furrow
