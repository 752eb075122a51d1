// A place the game cannot use (files it may not read, no descriptors left, a folder held by
// another copy of the game) is never taken for damage: nothing is moved aside, and the progress
// is all there once the place is usable again. A folder with a long name is simply used.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

using StorePlace = PreferenceStoreTest;

constexpr uid_t kNobody = 65534;

// Runs `child` as a plain user, on whom modes bind: as itself when it is one, else as nobody,
// who is then given the folder.
std::string as_plain_user(const fs::path& dir, const std::function<void(std::string&)>& child) {
  if (::geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot give the folder";
    }
    if (::chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot give the folder";
  }
  return PreferenceStoreTest::run_in_child_reporting([&](std::string& out) {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      out = "cannot become nobody";
      return;
    }
    child(out);
  });
}

// How the store opened in a child: what it shows, whether it saves, what it said.
std::string open_and_tell(const fs::path& dir) {
  std::vector<std::string> errors;
  auto store = PreferenceStore::open(dir, [&](std::string_view m) { errors.emplace_back(m); });
  std::string told = "coins " + std::to_string(store->get_int("coins")) +
                     (store->is_persistent() ? ", saved" : ", not saved");
  for (const auto& e : errors) told += "\n" + e;
  for (const auto& cause : store->unsaved_causes()) told += "\ncause: " + cause;
  return told;
}

// Exactly `spare` descriptors left: every free one below the limit is taken but those.
void leave_descriptors(int spare) {
  int highest = 0;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    highest = std::max(highest, std::stoi(fd.path().filename().string()));
  }
  const rlimit limit{static_cast<rlim_t>(highest + 1), static_cast<rlim_t>(highest + 1)};
  ::setrlimit(RLIMIT_NOFILE, &limit);
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
  for (int i = 0; i < spare && !taken.empty(); ++i) {
    ::close(taken.back());
    taken.pop_back();
  }
}

TEST_F(StorePlace, PlaceTheGameCannotUseIsNotTakenForDamage) {
  struct Case {
    const char* name;
    std::vector<const char*> unreadable;  // files made unreadable for the run
    std::function<void()> confine;        // what the run is denied, in the child
    const char* shows;                    // the first line the run tells
    const char* said;                     // in what it reports
  };
  const auto nothing = [] {};
  const std::vector<Case> cases = {
      {"store file unreadable",
       {"prefs.sqlite3"},
       nothing,
       "coins 3000, not saved",
       "cannot be used"},
      {"store file and good copy unreadable",
       {"prefs.sqlite3", "prefs.good.sqlite3"},
       nothing,
       "coins 0, not saved",
       "cannot be used"},
      {"no descriptors left for SQLite",
       {},
       [] { leave_descriptors(1); },
       "coins 0, not saved",
       "Too many open files"},
      {"no descriptors left at all",
       {},
       [] { leave_descriptors(0); },
       "coins 0, not saved",
       "Too many open files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    open()->set_int("coins", 3000);
    for (const char* name : c.unreadable) fs::permissions(dir_ / name, fs::perms::none);
    const std::string told = as_plain_user(dir_, [&](std::string& out) {
      c.confine();
      out = open_and_tell(dir_);
    });
    for (const char* name : c.unreadable) {
      fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(told.substr(0, told.find('\n')), c.shows) << told;
    EXPECT_NE(told.find(c.said), std::string::npos) << told;
    EXPECT_NE(told.find("cause: the save file cannot be opened"), std::string::npos) << told;
    EXPECT_EQ(told.find("damaged"), std::string::npos) << told;
    EXPECT_TRUE(kept_aside("prefs.damaged-").empty());
    EXPECT_TRUE(kept_aside("prefs.good.damaged-").empty());
    errors_.clear();
    EXPECT_EQ(open()->get_int("coins"), 3000);
    EXPECT_TRUE(errors_.empty()) << errors_[0];
  }
}

// A damaged store whose good copy cannot be read: the good copy may hold the only progress, so
// nothing is moved or written; the run plays on what the store still gives.
TEST_F(StorePlace, DamagedStoreBesideAGoodCopyItCannotReadTouchesNothing) {
  {
    auto store = open();
    store->set_int("coins", 3000);
  }
  spoil_key_index(store_file());
  fs::permissions(good_copy(), fs::perms::none);
  const std::string told =
      as_plain_user(dir_, [&](std::string& out) { out = open_and_tell(dir_); });
  fs::permissions(good_copy(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(told.substr(0, told.find('\n')), "coins 3000, not saved") << told;
  EXPECT_NE(told.find("good copy cannot be opened"), std::string::npos) << told;
  EXPECT_TRUE(kept_aside("prefs.damaged-").empty());
  EXPECT_TRUE(kept_aside("prefs.good.damaged-").empty());
  // Readable again, the good copy mends the store.
  EXPECT_EQ(open()->get_int("coins"), 3000);
  EXPECT_EQ(integrity(store_file()), "ok");
}

// Folders with names up to the system's limit work as any other, the good copy included: a store
// file gone is restored from it.
TEST_F(StorePlace, FolderWithALongNameKeepsProgressAndItsGoodCopy) {
  for (const std::size_t length : {480u, 490u, 495u, 520u, 600u, 3000u}) {
    SCOPED_TRACE("folder name of " + std::to_string(length) + " characters");
    fs::remove_all(dir_);
    errors_.clear();
    fs::path folder = dir_;
    while (folder.native().size() < length) {
      const std::size_t left = length - folder.native().size() - 1;
      folder /= std::string(std::max<std::size_t>(1, std::min<std::size_t>(left, 200)), 'f');
    }
    ASSERT_EQ(folder.native().size(), length);
    {
      auto store = PreferenceStore::open(folder, sink());
      EXPECT_TRUE(store->is_persistent());
      store->set_int("coins", 3000);
    }
    EXPECT_TRUE(fs::exists(folder / "prefs.good.sqlite3"));
    EXPECT_EQ(PreferenceStore::open(folder, sink())->get_int("coins"), 3000);
    EXPECT_TRUE(errors_.empty()) << errors_[0];
    fs::remove(folder / "prefs.sqlite3");
    auto store = PreferenceStore::open(folder, sink());
    EXPECT_EQ(store->get_int("coins"), 3000);
    EXPECT_TRUE(store->is_persistent());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("last good copy was restored"), std::string::npos) << errors_[0];
  }
}

// A second copy of the game on the same folder plays on what is stored without saving, and says
// so; the first keeps saving.
TEST_F(StorePlace, SecondCopyOfTheGameOnOneFolderPlaysWithoutSaving) {
  auto first = open();
  first->set_int("coins", 3000);
  auto second = open();
  EXPECT_FALSE(second->is_persistent());
  EXPECT_EQ(second->get_int("coins"), 3000);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("another copy of the game"), std::string::npos) << errors_[0];
  EXPECT_EQ(second->unsaved_causes(),
            std::vector<std::string>{"another copy of the game is running"});
  EXPECT_TRUE(first->unsaved_causes().empty());
  second->set_int("coins", 9999);
  first->set_int("coins", 3200);
  second.reset();
  first.reset();
  auto after = open();
  EXPECT_TRUE(after->is_persistent());
  EXPECT_EQ(after->get_int("coins"), 3200);
}

}  // namespace
}  // namespace furrow::runtime
