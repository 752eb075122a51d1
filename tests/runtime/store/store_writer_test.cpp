// The store's writer thread: the game's thread never waits for the disk and reads what it set at
// once, hears of saves on its own thread, and a store closed at once has saved everything set.

#include <sqlite3.h>

#include <thread>

#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

using StoreWriter = PreferenceStoreTest;

int coins_committed(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &select, nullptr);
  const int coins = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
  sqlite3_finalize(select);
  return coins;
}

// Another program holding the file's write lock holds up the writer, not the game: set_int
// returns while nothing can reach the file, and the save lands once the lock is let go.
TEST_F(StoreWriter, GameThreadDoesNotWaitForTheDisk) {
  open()->set_int("coins", 1000);
  auto store = open();
  int saves = 0;
  store->on_saved([&] {
    EXPECT_EQ(std::this_thread::get_id(), test_thread_);
    ++saves;
  });
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store_file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->set_int("coins", 2000);
  store->set_int("levels", 5);
  EXPECT_EQ(store->get_int("coins"), 2000);
  EXPECT_EQ(store->get_int("levels"), 5);
  store->tell_news();
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(coins_committed(other), 1000) << "the file's one writer is the other program";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->flush();
  EXPECT_GE(saves, 1);
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  store.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->get_int("coins"), 2000);
  EXPECT_EQ(reopened->get_int("levels"), 5);
}

TEST_F(StoreWriter, StoreClosedAtOnceHasSavedEverythingSet) {
  constexpr int kKeys = 25;
  constexpr int kWrites = 600;
  {
    auto store = open();
    for (int i = 0; i < kWrites; ++i) store->set_int("key" + std::to_string(i % kKeys), i);
  }
  auto store = open();
  for (int k = 0; k < kKeys; ++k) {
    EXPECT_EQ(store->get_int("key" + std::to_string(k)), kWrites - kKeys + k);
  }
  EXPECT_TRUE(errors_.empty()) << errors_[0];
}

}  // namespace
}  // namespace furrow::runtime
