// The levels' records: which play earns which stars, what a kept record keeps, and that records
// live in the store under their own keys, across a restart and beside an older store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "runtime/core/runtime.h"
#include "state/progress_keys.h"
#include "state/records.h"

namespace furrow::testing {
namespace {

namespace fs = std::filesystem;

TEST(RecordsTest, StarsForAPlay) {
  struct Case {
    const char* what;
    state::LevelRun run;
    int stars;
  };
  // {seconds, hard knocks, load on board}, par, hauls a trolley
  const Case cases[] = {
      {"fast and clean", {{50, 0, 1.0f}, 60, true}, 3},
      {"exactly on par", {{60, 0, 1.0f}, 60, true}, 3},
      {"a moment over par", {{60.02, 0, 1.0f}, 60, true}, 2},
      {"fast with a knock", {{50, 1, 1.0f}, 60, true}, 2},
      {"fast with 90% delivered", {{50, 0, 0.9f}, 60, true}, 3},
      {"fast with 89% delivered", {{50, 0, 0.89f}, 60, true}, 2},
      {"slow, knocked and spilled", {{90, 4, 0.2f}, 60, true}, 1},
      {"a field has no load to lose", {{50, 0, 0.0f}, 60, false}, 3},
      {"a field with a knock", {{50, 2, 1.0f}, 60, false}, 2},
      {"no par known", {{5, 0, 1.0f}, 0, true}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(state::stars_for(c.run), c.stars) << c.what;
}

class RecordStoreTest : public ::testing::Test {
 protected:
  RecordStoreTest()
      : dir_(fs::temp_directory_path() /
             ("furrow-records-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    open();
  }
  ~RecordStoreTest() override {
    rt_.reset();
    fs::remove_all(dir_);
  }
  /// Closes the store and opens it again, as a new run of the game does.
  void open() {
    rt_.reset();
    runtime::RuntimeOptions options;
    options.data_dir = dir_;
    rt_ = std::make_unique<runtime::Runtime>(options);
  }
  int get(std::string_view key) { return rt_->prefs().get_int(key); }
  void set(std::string_view key, int v) { rt_->prefs().set_int(key, v); }

  fs::path dir_;
  std::unique_ptr<runtime::Runtime> rt_;
};

TEST_F(RecordStoreTest, KeepsTheMostStarsAndTheShortestTimeAcrossARestart) {
  struct Step {
    double seconds;
    int stars;
    bool new_best;
    double best;
    int stars_kept;
  };
  const Step steps[] = {
      // The first finish sets a best without beating one.
      {72.5, 1, false, 72.5, 1},
      {80.0, 3, false, 72.5, 3},
      {64.25, 2, true, 64.25, 3},
      {64.25, 1, false, 64.25, 3},
      // Kept to the millisecond: a tie is no record, a millisecond less is.
      {64.2496, 1, false, 64.25, 3},
      {64.2494, 1, true, 64.249, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.seconds);
    const state::RecordUpdate u = state::keep_run(7, s.seconds, s.stars);
    EXPECT_EQ(u.new_best, s.new_best);
    EXPECT_DOUBLE_EQ(u.best_seconds, s.best);
    EXPECT_EQ(u.stars, s.stars_kept);
    open();
    EXPECT_EQ(state::kept_stars(7), s.stars_kept);
    EXPECT_DOUBLE_EQ(state::best_seconds(7), s.best);
  }
  EXPECT_EQ(get("level7_stars"), 3);
  EXPECT_EQ(get("level7_best_ms"), 64249);
  state::keep_run(1, 30, 2);
  EXPECT_EQ(state::total_stars(), 5);
  // Levels beyond the twenty keep nothing.
  state::keep_run(21, 10, 3);
  EXPECT_EQ(get("level21_stars"), 0);
  EXPECT_EQ(state::kept_stars(21), 0);
}

TEST_F(RecordStoreTest, AnOlderStoreOpensWithNoStarsAndKeepsItsKeys) {
  // A store from before records: only the game's own keys.
  const std::pair<std::string_view, int> old[] = {
      {keys::coins, 4200}, {keys::levels, 9}, {keys::bus2, 1}, {keys::bus4, 2}, {keys::control, 1}};
  for (const auto& [key, value] : old) set(key, value);
  open();
  for (int level = 1; level <= 20; ++level) {
    EXPECT_EQ(state::kept_stars(level), 0) << level;
    EXPECT_EQ(state::best_seconds(level), 0) << level;
  }
  EXPECT_EQ(state::total_stars(), 0);
  state::keep_run(3, 55.5, 3);
  open();
  EXPECT_EQ(state::kept_stars(3), 3);
  for (const auto& [key, value] : old) EXPECT_EQ(get(key), value) << key;
  EXPECT_EQ(get(keys::bus3), 0);
  EXPECT_EQ(get(keys::bus5), 0);
}

TEST_F(RecordStoreTest, StoredValuesThatAreNoRecordReadAsNone) {
  set("level2_stars", 7);
  set("level3_stars", -1);
  set("level4_best_ms", -500);
  EXPECT_EQ(state::kept_stars(2), 0);
  EXPECT_EQ(state::kept_stars(3), 0);
  EXPECT_EQ(state::best_seconds(4), 0);
  // A bad best is replaced by the next finish, which sets a best without beating one.
  const state::RecordUpdate u = state::keep_run(4, 40, 2);
  EXPECT_FALSE(u.new_best);
  EXPECT_EQ(get("level4_best_ms"), 40000);
  EXPECT_EQ(get("level2_stars"), 7);
  state::keep_run(2, 40, 2);
  EXPECT_EQ(get("level2_stars"), 2);
}

}  // namespace
}  // namespace furrow::testing
