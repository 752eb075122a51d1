// A store writer killed at random moments, again and again: during its open (and the repair an
// earlier damage calls for), during its writes, or not at all. After every kill, the next start
// must show every value that was reported saved, the values of one moment of the run (the writes
// in their order: "levels" follows "coins"), and a store that passes SQLite's
// integrity check; after a damage, every value the good copy held. Some damages are single bits
// flipped at random in the store file or its good copy: SQLite cannot tell a flipped bit of a value
// from a true one, so until the next write is reported the next start need only be sound.

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

using Clock = std::chrono::steady_clock;
class StoreKillLoop : public PreferenceStoreTest {
 protected:
  void TearDown() override {
    fs::remove_all(next_start());
    PreferenceStoreTest::TearDown();
  }
  // Where each next start is played, on a copy of the store folder.
  fs::path next_start() const { return dir_.string() + "-next-start"; }
};

constexpr int kCycles = 300;
constexpr int kWritesPerRun = 40;
// One cycle in this many damages the store file before the run starts.
constexpr int kDamageOneIn = 4;

// One of the run's keys as a file holds it, or -1 when it cannot be read.
int value_in(const fs::path& file, const char* key = "coins") {
  sqlite3* db = nullptr;
  int coins = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    if (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
      coins = sqlite3_column_int(select, 0);
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return coins;
}

class Writer {
 public:
  // Starts a run that opens the store in `dir` and writes "coins" = first, first + 1, ...
  // (`writes` values), each followed by "levels" = the same value. A few at a time are set
  // without waiting; then the last of them goes down the pipe once the store was flushed without
  // an error.
  Writer(const fs::path& dir, int first, int writes = kWritesPerRun) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ends[0]);
      bool failed = false;
      auto store = PreferenceStore::open(dir, [&](std::string_view) { failed = true; });
      std::minstd_rand batch(static_cast<unsigned>(first));
      for (int coins = first; coins < first + writes; ++coins) {
        failed = false;
        store->set_int("coins", coins);
        store->set_int("levels", coins);
        if (batch() % 3 != 0 && coins + 1 < first + writes) continue;
        store->flush();
        if (failed || ::write(ends[1], &coins, sizeof coins) != sizeof coins) ::_exit(1);
      }
      store.reset();
      ::_exit(0);
    }
    ::close(ends[1]);
    read_end_ = ends[0];
  }
  // Kills the run (if it is still going) and returns the last value it reported, or 0.
  int kill_and_collect(bool& finished) {
    ::kill(pid_, SIGKILL);
    return collect(finished);
  }
  // Waits for the run to end and returns the last value it reported, or 0.
  int collect(bool& finished) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    int last = 0;
    for (int value; ::read(read_end_, &value, sizeof value) == sizeof value;) last = value;
    ::close(read_end_);
    return last;
  }

 private:
  pid_t pid_ = -1;
  int read_end_ = -1;
};

TEST_F(StoreKillLoop, NoReportedWriteIsLostAndTheStoreStaysSound) {
  const fs::path check = next_start();
  std::mt19937 random(20250101);
  const auto started = Clock::now();

  // How long a whole run takes here, and a run that only repairs a damaged store: kills are
  // spread over the one or the other.
  const auto timed_run = [&](int writes) {
    bool finished = false;
    const auto start = Clock::now();
    Writer(dir_, 1, writes).collect(finished);
    EXPECT_TRUE(finished);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  };
  fs::create_directories(dir_);
  std::uniform_int_distribution<std::int64_t> whole_run(0, timed_run(kWritesPerRun));
  fs::resize_file(store_file(), 0);
  std::uniform_int_distribution<std::int64_t> repair_run(0, timed_run(0));
  bool finished = false;

  int next_value = kWritesPerRun + 1;
  int must_show = kWritesPerRun;  // the least "coins" the next start may show
  bool damage_pending = false;    // damaged since the last run that finished opening
  int killed_before_a_write = 0;
  int runs_finished = 0;
  int killed_mid_restore = 0;
  int damages = 0;
  int flips = 0;
  bool value_unknown = false;  // a flipped bit may have changed the value itself
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const bool damage = random() % kDamageOneIn == 0;
    if (damage) {
      ++damages;
      must_show = std::max(0, value_in(good_copy()));
      damage_pending = true;
      switch (random() % 7) {
        case 0:
          if (fs::exists(store_file())) fs::resize_file(store_file(), 0);
          break;
        case 1:
          fs::remove(store_file());
          break;
        case 2:
          if (fs::exists(store_file())) overwrite_header(store_file());
          break;
        case 3:
          if (fs::exists(store_file())) mark_read_only_in_header(store_file());
          break;
        case 4:
          if (fs::exists(store_file())) spoil_key_index(store_file());
          break;
        default:
          const fs::path file = random() % 2 ? store_file() : good_copy();
          if (!fs::exists(file) || fs::file_size(file) == 0) break;
          const auto size = static_cast<std::uint64_t>(fs::file_size(file));
          flip_bit(file, static_cast<std::streamoff>(random() % size),
                   static_cast<int>(random() % 8));
          value_unknown = true;
          ++flips;
      }
    }

    Writer writer(dir_, next_value);
    std::this_thread::sleep_for(
        std::chrono::microseconds(damage ? repair_run(random) : whole_run(random)));
    const int last = writer.kill_and_collect(finished);
    next_value += kWritesPerRun;
    if (last == 0 && !finished) ++killed_before_a_write;
    if (finished) ++runs_finished;
    if (fs::exists(dir_ / "prefs.sqlite3.restore")) ++killed_mid_restore;
    if (last != 0) {
      must_show = last;
      damage_pending = false;
      value_unknown = false;
    }

    // The next start, played on a copy so that this loop's own runs meet what the kills left.
    // A copy killed midway leaves its scratch file write-only (the library gives it its mode
    // only at the end); the store overwrites such a file and never reads it, but the copy here
    // must read it to carry it over, and without root it could not.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::permissions(entry.path(), fs::perms::owner_read, fs::perm_options::add);
    }
    fs::remove_all(check);
    fs::copy(dir_, check);
    if (!damage_pending) {
      ASSERT_EQ(integrity(check / "prefs.sqlite3"), "ok");
    }
    const auto next_start = PreferenceStore::open(check, {});
    const int shown = next_start->get_int("coins");
    if (!value_unknown) {
      ASSERT_GE(shown, must_show);
      ASSERT_LT(shown, next_value);
      // "levels" follows "coins" by one write; a run's first "coins" may follow whatever the
      // start gave (a restored good copy is older than the last run).
      const int levels = next_start->get_int("levels");
      const bool runs_first = (shown - 1) % kWritesPerRun == 0;
      ASSERT_TRUE(levels == shown || levels == shown - 1 || (runs_first && levels < shown))
          << "coins " << shown << ", levels " << levels;
    }
    ASSERT_EQ(integrity(check / "prefs.sqlite3"), "ok");
  }
  const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf(
      "%d cycles in %.2f s: %d damaged first (%d by a flipped bit), %d killed before their first "
      "write (%d in the middle of a restore), %d not killed\n",
      kCycles, seconds, damages, flips, killed_before_a_write, killed_mid_restore, runs_finished);
}

}  // namespace
}  // namespace furrow::runtime
