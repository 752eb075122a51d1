#include "runtime/store/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace furrow::runtime {
namespace {
namespace fs = std::filesystem;

class PreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) /
           ("furrow-store-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(dir_, sink()); }
  PreferenceStore::ErrorSink sink() {
    return [this](std::string_view message) { errors_.emplace_back(message); };
  }
  fs::path store_file() const { return dir_ / "prefs.sqlite3"; }
  fs::path good_copy() const { return dir_ / "prefs.good.sqlite3"; }

  std::vector<fs::path> files_starting_with(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
  }

  static void overwrite_header(const fs::path& file) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(100, '#');
    out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }

  static std::string first_bytes(const fs::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
  }

  // Runs `child` in a forked process and returns how that process ended.
  static int run_in_child(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  fs::path dir_;
  std::vector<std::string> errors_;
};

TEST_F(PreferenceStoreTest, ReadsBackWhatWasWrittenAndZeroForMissingKeys) {
  struct Case {
    const char* kind;
    std::function<std::unique_ptr<PreferenceStore>()> make;
    bool persistent;
  };
  const std::vector<Case> cases = {
      {"file", [this] { return open(); }, true},
      {"memory", [this] { return PreferenceStore::in_memory(sink()); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto store = c.make();
    EXPECT_EQ(store->is_persistent(), c.persistent);
    EXPECT_EQ(store->get_int("coins"), 0);
    store->set_int("coins", 1500);
    store->set_int("levels", 21);
    store->set_int("bus2", -3);
    store->set_int("Control", std::numeric_limits<int>::max());
    store->set_int("coins", 500);
    EXPECT_EQ(store->get_int("coins"), 500);
    EXPECT_EQ(store->get_int("levels"), 21);
    EXPECT_EQ(store->get_int("bus2"), -3);
    EXPECT_EQ(store->get_int("Control"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->get_int("bus3"), 0);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, KeepsValuesAcrossReopenAndTreatsKeysAsData) {
  const std::string hostile = "x'); DROP TABLE prefs;--";
  {
    auto store = open();
    store->set_int("coins", 2500);
    store->set_int(hostile, 7);
    store->set_int("it's \"quoted\"", 8);
  }
  auto store = open();
  EXPECT_TRUE(store->is_persistent());
  EXPECT_EQ(store->get_int("coins"), 2500);
  EXPECT_EQ(store->get_int(hostile), 7);
  EXPECT_EQ(store->get_int("it's \"quoted\""), 8);
  EXPECT_EQ(store->get_int("x"), 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, ValueWrittenRightBeforeAKillIsThereAfterwards) {
  open()->set_int("coins", 1000);
  const int status = run_in_child([this] {
    auto store = PreferenceStore::open(dir_, {});
    store->set_int("coins", 4321);
    std::raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(open()->get_int("coins"), 4321);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, DamagedStoreIsKeptAsideAndRestoredFromItsGoodCopy) {
  open()->set_int("coins", 3000);
  overwrite_header(store_file());

  auto store = open();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("last good copy was restored"), std::string::npos) << errors_[0];
  EXPECT_EQ(store->get_int("coins"), 3000);
  EXPECT_TRUE(store->is_persistent());

  const auto aside = files_starting_with("prefs.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(first_bytes(aside[0], 4), "####");

  store->set_int("levels", 4);
  store.reset();
  EXPECT_EQ(open()->get_int("levels"), 4);
}

TEST_F(PreferenceStoreTest, DamagedStoreWithoutUsableGoodCopyStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil_good_copy;
    std::size_t files_kept_aside;
  };
  const std::vector<Case> cases = {
      {"no good copy", [](const fs::path& good) { fs::remove(good); }, 1},
      {"damaged good copy", [](const fs::path& good) { overwrite_header(good); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    errors_.clear();
    open()->set_int("coins", 3000);
    overwrite_header(store_file());
    c.spoil_good_copy(good_copy());

    auto store = open();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("preferences start empty"), std::string::npos) << errors_[0];
    EXPECT_EQ(store->get_int("coins"), 0);
    EXPECT_TRUE(store->is_persistent());
    EXPECT_EQ(files_starting_with("prefs.damaged-").size() +
                  files_starting_with("prefs.good.damaged-").size(),
              c.files_kept_aside);

    store->set_int("coins", 5);
    store.reset();
    EXPECT_EQ(open()->get_int("coins"), 5);
    EXPECT_EQ(errors_.size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, UnwritableLocationKeepsValuesInMemoryForTheRun) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "a-file") << "not a directory";

  auto store = PreferenceStore::open(dir_ / "a-file" / "furrow", sink());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("cannot be written"), std::string::npos) << errors_[0];
  EXPECT_FALSE(store->is_persistent());
  store->set_int("coins", 1000);
  EXPECT_EQ(store->get_int("coins"), 1000);
}

TEST_F(PreferenceStoreTest, FailedWriteIsReportedKeptAndSavedWithTheNextWrite) {
  open()->set_int("coins", 1);
  const int status = run_in_child([this] {
    std::vector<std::string> errors;
    auto store = PreferenceStore::open(dir_, [&](std::string_view m) { errors.emplace_back(m); });
    store->set_int("coins", 2);
    // Let no file grow: the next commit cannot append to the log, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{static_cast<rlim_t>(fs::file_size(store_file().string() + "-wal")),
                      limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);
    store->set_int("coins", 3);
    if (errors.size() != 1 || errors[0].find("\"coins\"") == std::string::npos) return 1;
    if (store->get_int("coins") != 3) return 2;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store->set_int("levels", 6);
    return errors.size() == 1 ? 0 : 3;
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto store = open();
  EXPECT_EQ(store->get_int("coins"), 3);
  EXPECT_EQ(store->get_int("levels"), 6);
}

TEST_F(PreferenceStoreTest, StoredValuesOutsideIntRangeReadClamped) {
  open()->set_int("coins", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store_file().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('coins_big', 1099511627776), "
                         "('coins_small', -1099511627776), ('coins_text', 'lots')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto store = open();
  EXPECT_EQ(store->get_int("coins_big"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->get_int("coins_small"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->get_int("coins_text"), 0);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace furrow::runtime
