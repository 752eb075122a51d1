// A place the game cannot use (files it may not read, no descriptors left, a folder held by
// another copy of the game) is never taken for damage: nothing is moved aside, and the progress
// is all there once the place is usable again. A folder with a long name is simply used.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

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
  // UndefinedBehaviorSanitizer checks the type of an object it first meets through a pipe of its
  // own, which it could not open then: it meets the system's error category here.
  const std::error_code met(EMFILE, std::generic_category());
  static_cast<void>(met.message());
  static_cast<void>(met == std::errc::operation_would_block);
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

// A disk of `bytes` over `dir`, in a mount namespace of this process alone (a user namespace of its
// own when it is no superuser); false where the system allows none.
bool mount_small_disk(const fs::path& dir, std::size_t bytes) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return false;
  }
  ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
  const std::string size = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// Takes every free byte of the disk under `dir`.
void fill_disk(const fs::path& dir) {
  std::FILE* filler = std::fopen((dir / "filler").c_str(), "wb");
  const std::string block(4096, 'x');
  while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  if (filler) std::fclose(filler);
}

// A disk with no room left, met at the open or by a save, is told as such, not as an I/O error.
TEST_F(StorePlace, FullDiskIsToldAsSuch) {
  fs::create_directories(dir_);
  for (const bool at_open : {true, false}) {
    SCOPED_TRACE(at_open ? "full at the open" : "full at a save");
    const std::string told = run_in_child_reporting([&](std::string& out) {
      if (!mount_small_disk(dir_, 256 * 1024)) {
        out = "no disk of its own";
        return;
      }
      PreferenceStore::open(dir_, {})->set_int("coins", 3000);
      if (at_open) fill_disk(dir_);
      std::vector<std::string> errors;
      auto store = PreferenceStore::open(dir_, [&](std::string_view m) { errors.emplace_back(m); });
      if (!at_open) fill_disk(dir_);
      store->set_int("coins", 3100);
      store->flush();
      out = "coins " + std::to_string(store->get_int("coins"));
      for (const auto& e : errors) out += "\n" + e;
      for (const auto& cause : store->unsaved_causes()) out += "\ncause: " + cause;
    });
    if (told == "no disk of its own")
      GTEST_SKIP() << "the system gives no process a disk of its own";
    EXPECT_EQ(told.substr(0, told.find('\n')), "coins 3100") << told;
    EXPECT_NE(told.find("(the disk is full)"), std::string::npos) << told;
    EXPECT_EQ(told.find("disk I/O error"), std::string::npos) << told;
    EXPECT_NE(told.find("cause: the disk is full"), std::string::npos) << told;
  }
}

TEST_F(StorePlace, PlaceTheGameCannotUseIsNotTakenForDamage) {
  using Modes = std::vector<std::pair<const char*, fs::perms>>;
  struct Case {
    const char* name;
    Modes modes;                    // files given these modes for the run
    std::function<void()> confine;  // what the run is denied, in the child
    const char* shows;              // the first line the run tells
    const char* said;               // in what it reports
    bool killed_after_a_write = false;
  };
  const auto nothing = [] {};
  const auto none = fs::perms::none;
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const std::vector<Case> cases = {
      {"store file unreadable",
       {{"prefs.sqlite3", none}},
       nothing,
       "coins 3000, not saved",
       "cannot be used"},
      {"store file and good copy unreadable",
       {{"prefs.sqlite3", none}, {"prefs.good.sqlite3", none}},
       nothing,
       "coins 0, not saved",
       "cannot be used"},
      {"store file read-only",
       {{"prefs.sqlite3", read_only}},
       nothing,
       "coins 3000, not saved",
       "read-only"},
      {"its log read-only",
       {{"prefs.sqlite3-wal", read_only}},
       nothing,
       "coins 4000, not saved",
       "cannot be used",
       true},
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
    if (c.killed_after_a_write) write_and_kill("coins", 4000);
    for (const auto& [name, mode] : c.modes) fs::permissions(dir_ / name, mode);
    const std::string told = as_plain_user(dir_, [&](std::string& out) {
      c.confine();
      out = open_and_tell(dir_);
    });
    // Every file: SQLite gives a log it makes the modes of its store file.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(told.substr(0, told.find('\n')), c.shows) << told;
    EXPECT_NE(told.find(c.said), std::string::npos) << told;
    EXPECT_NE(told.find("cause: the save file cannot be opened"), std::string::npos) << told;
    EXPECT_EQ(told.find("damaged"), std::string::npos) << told;
    EXPECT_TRUE(kept_aside("prefs.damaged-").empty());
    EXPECT_TRUE(kept_aside("prefs.good.damaged-").empty());
    errors_.clear();
    EXPECT_EQ(open()->get_int("coins"), c.killed_after_a_write ? 4000 : 3000);
    EXPECT_TRUE(errors_.empty()) << errors_[0];
  }
}

// A disk mounted read-only is the place's fault too.
TEST_F(StorePlace, ReadOnlyDiskIsNotTakenForDamage) {
  fs::create_directories(dir_);
  const std::string told = run_in_child_reporting([&](std::string& out) {
    if (!mount_small_disk(dir_, 256 * 1024)) {
      out = "no disk of its own";
      return;
    }
    PreferenceStore::open(dir_, {})->set_int("coins", 3000);
    ::mount("tmpfs", dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    out = open_and_tell(dir_);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      out += "\nfile: " + entry.path().filename().string();
    }
  });
  if (told == "no disk of its own") GTEST_SKIP() << "the system gives no process a disk of its own";
  EXPECT_EQ(told.substr(0, told.find('\n')), "coins 3000, not saved") << told;
  EXPECT_NE(told.find("cause: the save folder cannot be written"), std::string::npos) << told;
  EXPECT_EQ(told.find("damaged"), std::string::npos) << told;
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
  first->flush();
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
