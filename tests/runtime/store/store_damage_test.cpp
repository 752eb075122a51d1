// Damage that SQLite's quick look and a trial write miss, and damage first met by a write during
// play: neither may reach the good copy or lose a value the run saved.

#include <sqlite3.h>

#include <fstream>

#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

using StoreDamage = PreferenceStoreTest;

// One start of the game that finishes level 1: the reward's two writes.
void finish_level_one(PreferenceStore& store) {
  store.set_int("coins", store.get_int("coins") + 1000);
  if (store.get_int("levels") < 2) store.set_int("levels", 2);
}

// In a store that holds coins alone, byte 12282 is the row number in the key index's entry for
// "coins": flipped, the index names a row that does not exist. The file passes a quick check and
// a trial write of another key, and every save of coins fails.
TEST_F(StoreDamage, FlippedBitInTheKeyIndexIsRepairedAndNeverReachesTheGoodCopy) {
  open()->set_int("coins", 5000);
  flip_bit(store_file(), 12282, 0);
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    auto store = open();
    EXPECT_TRUE(store->is_persistent());
    finish_level_one(*store);
    EXPECT_EQ(store->get_int("coins"), 5000 + start * 1000);
    store.reset();
    EXPECT_EQ(integrity(good_copy()), "ok");
  }
  EXPECT_EQ(open()->get_int("coins"), 8000);
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_[0].find("last good copy was restored"), std::string::npos) << errors_[0];
  EXPECT_EQ(errors_.size(), 1u) << errors_.back();
}

// The table's own "coins" key garbled and no good copy: what the file still gives is rebuilt
// into a new store, which keeps every later save.
TEST_F(StoreDamage, GarbledKeyWithoutAGoodCopyIsRebuiltAndKeepsLaterSaves) {
  {
    auto store = open();
    store->set_int("coins", 5000);
    store->set_int("levels", 3);
  }
  fs::remove(good_copy());
  // The table's page holds the rows' text: "coins" becomes "boins".
  std::string bytes;
  {
    std::ifstream in(store_file(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto at = bytes.find("coins", 4096);
  ASSERT_LT(at, 8192u) << "the table's page";
  flip_bit(store_file(), static_cast<std::streamoff>(at), 0);

  {
    auto store = open();
    EXPECT_TRUE(store->is_persistent());
    EXPECT_EQ(store->get_int("levels"), 3);
    store->set_int("coins", 1000);
  }
  auto store = open();
  EXPECT_EQ(store->get_int("coins"), 1000);
  EXPECT_EQ(store->get_int("levels"), 3);
  EXPECT_EQ(integrity(store_file()), "ok");
  EXPECT_EQ(integrity(good_copy()), "ok");
  EXPECT_EQ(kept_aside("prefs.damaged-").size(), 1u);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("rebuilt"), std::string::npos) << errors_[0];
}

// Damage done to the file while the game plays, first met by the next save: the store is mended
// at once, from the good copy or, without one, from the run's own values, and the run's values
// are all on disk again.
TEST_F(StoreDamage, DamageMetByASaveIsMendedAndTheRunsValuesSavedAgain) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path&);
    bool good_copy;
  };
  const std::vector<Case> cases = {
      {"key index, good copy", &spoil_key_index, true},
      {"key index, no good copy", &spoil_key_index, false},
      {"header marks it read-only, good copy", &mark_read_only_in_header, true},
      {"header marks it read-only, no good copy", &mark_read_only_in_header, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    errors_.clear();
    {
      auto store = open();
      store->set_int("coins", 3000);
      store->set_int("bus2", 1);
    }
    if (!c.good_copy) fs::remove(good_copy());
    {
      auto store = open();
      store->set_int("levels", 4);  // saved before the damage, after the good copy was made
      store->flush();
      // Another program's write, all of it then moved into the file itself: the game's connection
      // reads the file again at its next save, and finds the damage done below.
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open(store_file().c_str(), &other), SQLITE_OK);
      sqlite3_exec(other, "PRAGMA user_version = 1; PRAGMA wal_checkpoint(TRUNCATE)", nullptr,
                   nullptr, nullptr);
      sqlite3_close(other);
      c.damage(store_file());
      // The key index's first entry is "bus2"'s: its save reads it.
      store->set_int("bus2", 2);
      store->flush();
      EXPECT_TRUE(store->is_persistent());
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
      store->set_int("coins", 3500);
      store->set_int("bus3", 1);
      store->flush();
      EXPECT_EQ(errors_.size(), 1u) << errors_.back();
    }
    auto store = open();
    EXPECT_EQ(store->get_int("coins"), 3500);
    EXPECT_EQ(store->get_int("bus2"), 2);
    EXPECT_EQ(store->get_int("bus3"), 1);
    EXPECT_EQ(store->get_int("levels"), 4);
    EXPECT_EQ(integrity(store_file()), "ok");
    EXPECT_EQ(kept_aside("prefs.damaged-").size(), 1u);
    EXPECT_EQ(errors_.size(), 1u) << errors_.back();
  }
}

// Each damage keeps the file aside for inspection, but only the newest few: a store damaged on
// every start must not fill the disk.
TEST_F(StoreDamage, OnlyTheNewestDamagedCopiesAreKept) {
  open()->set_int("coins", 3000);
  for (int damage = 0; damage < 6; ++damage) {
    overwrite_header(store_file());
    EXPECT_EQ(open()->get_int("coins"), 3000);
  }
  EXPECT_EQ(kept_aside("prefs.damaged-").size(), 3u);
  for (int damage = 0; damage < 5; ++damage) {
    overwrite_header(good_copy());
    open();
  }
  EXPECT_EQ(kept_aside("prefs.good.damaged-").size(), 3u);
  EXPECT_EQ(open()->get_int("coins"), 3000);
}

}  // namespace
}  // namespace furrow::runtime
