// A damaged store beside its good copy: a missing, empty or shrunken store file is repaired from
// the good copy, never taken for a fresh install, and a repair stopped at any step loses nothing.

#include <sqlite3.h>

#include <csignal>

#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

using StoreRepair = PreferenceStoreTest;

struct Damage {
  const char* name;
  std::function<void(StoreRepair&)> apply;
};

// Each damage comes after a run that stored coins 3000 and bus2 1 and closed cleanly, so the good
// copy holds both.
std::vector<Damage> damages() {
  return {
      {"empty file", [](StoreRepair& t) { fs::resize_file(t.store_file(), 0); }},
      {"missing file", [](StoreRepair& t) { fs::remove(t.store_file()); }},
      {"missing file, log left",
       [](StoreRepair& t) {
         t.write_and_kill("coins", 4000);
         fs::remove(t.store_file());
       }},
      {"garbage header, log left",
       [](StoreRepair& t) {
         t.write_and_kill("coins", 4000);
         StoreRepair::overwrite_header(t.store_file());
       }},
      {"a key gone",
       [](StoreRepair& t) {
         sqlite3* db = nullptr;
         sqlite3_open(t.store_file().c_str(), &db);
         sqlite3_exec(db, "DELETE FROM prefs WHERE key = 'bus2'", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"header marks it read-only",
       [](StoreRepair& t) { StoreRepair::mark_read_only_in_header(t.store_file()); }},
      {"key index that only a write trips over",
       [](StoreRepair& t) { StoreRepair::spoil_key_index(t.store_file()); }},
  };
}

class StoreRepairTest : public StoreRepair {
 protected:
  void store_progress_then(const Damage& damage) {
    fs::remove_all(dir_);
    errors_.clear();
    {
      auto store = open();
      store->set_int("coins", 3000);
      store->set_int("bus2", 1);
    }
    damage.apply(*this);
  }
  void expect_progress_back() {
    auto store = open();
    EXPECT_TRUE(store->is_persistent());
    EXPECT_EQ(store->get_int("coins"), 3000);
    EXPECT_EQ(store->get_int("bus2"), 1);
  }
};

TEST_F(StoreRepairTest, DamagedStoreBesideAGoodCopyIsRestoredNeverStartedFresh) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    store_progress_then(damage);
    expect_progress_back();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("last good copy was restored"), std::string::npos) << errors_[0];
    // The good copy was not refreshed from the damaged file: the next open finds all of it too.
    errors_.clear();
    expect_progress_back();
    EXPECT_TRUE(errors_.empty()) << errors_[0];
    EXPECT_EQ(integrity(store_file()), "ok");
  }
}

// A store that reads but refuses every write, with nothing better to restore: it is rebuilt into
// a new file from what it reads, which becomes the good copy, and the old one is kept aside.
TEST_F(StoreRepairTest, StoreThatRefusesWritesWithoutAGoodCopyIsRebuiltFromWhatItReads) {
  for (const Damage& damage : damages()) {
    if (damage.name != std::string_view("header marks it read-only") &&
        damage.name != std::string_view("key index that only a write trips over")) {
      continue;
    }
    SCOPED_TRACE(damage.name);
    store_progress_then(damage);
    fs::remove(good_copy());
    {
      auto store = open();
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find("rebuilt"), std::string::npos) << errors_[0];
      EXPECT_TRUE(store->is_persistent());
      EXPECT_EQ(store->get_int("coins"), 3000);
      EXPECT_EQ(store->get_int("bus2"), 1);
      store->set_int("coins", 3100);
      store->flush();
      EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    }
    EXPECT_EQ(kept_aside("prefs.damaged-").size(), 1u);
    EXPECT_EQ(integrity(good_copy()), "ok");
    errors_.clear();
    auto store = open();
    EXPECT_EQ(store->get_int("coins"), 3100);
    EXPECT_TRUE(errors_.empty()) << errors_[0];
  }
}

// A key lost while the game runs (another program edits the file) shows at shutdown: the good
// copy keeps what it holds, and the next start restores it.
TEST_F(StoreRepairTest, GoodCopyIsNotRefreshedFromAStoreThatLostAKeyDuringTheRun) {
  store_progress_then({"nothing", [](StoreRepair&) {}});
  {
    auto store = open();
    sqlite3* db = nullptr;
    sqlite3_open(store_file().c_str(), &db);
    sqlite3_exec(db, "DELETE FROM prefs WHERE key = 'bus2'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    store->set_int("coins", 3500);
  }
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("not refreshed"), std::string::npos) << errors_[0];
  errors_.clear();
  auto store = open();
  EXPECT_EQ(store->get_int("bus2"), 1);
  EXPECT_EQ(store->get_int("coins"), 3000) << "the good copy's, from before the loss";
}

// Both ways of mending: a restore from the good copy, and a rebuild of a store that reads but
// refuses writes when there is no good copy.
TEST_F(StoreRepairTest, RepairStoppedAtAnyStepIsFinishedOrRedoneByTheNextOpen) {
  for (const bool good_copy_kept : {true, false}) {
    for (const Damage& damage : damages()) {
      const std::string_view name = damage.name;
      if (!good_copy_kept && name != "header marks it read-only" &&
          name != "key index that only a write trips over") {
        continue;
      }
      SCOPED_TRACE(std::string(name) + (good_copy_kept ? "" : ", no good copy"));
      int steps = 0;
      for (int stop_at = 1;; ++stop_at) {
        SCOPED_TRACE("stopped before file step " + std::to_string(stop_at));
        store_progress_then(damage);
        if (!good_copy_kept) fs::remove(good_copy());
        const int status = run_in_child([&] {
          int step = 0;
          PreferenceStore::open(dir_, {}, [&](std::string_view) {
            if (++step == stop_at) ::raise(SIGKILL);
          });
          return 0;
        });
        expect_progress_back();
        EXPECT_EQ(integrity(store_file()), "ok");
        if (WIFEXITED(status)) break;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        steps = stop_at;
      }
      EXPECT_GE(steps, 4) << "the repair copies, syncs, keeps the damaged file aside and renames";
    }
  }
}

}  // namespace
}  // namespace furrow::runtime
