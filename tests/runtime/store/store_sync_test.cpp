// What a repair leaves for the disk. A power cut keeps only what was synced: a file's content
// once the file was synced, a name once its folder was. So the file the store goes on to use
// (the restored or rebuilt store, a refreshed good copy) must be synced before it takes its
// name, and the folder after every name change, before the open returns and the game relies on
// it. The file layer's sync is replaced here by one that records each sync and then makes it.

#include <sys/stat.h>

#include <cerrno>

#include "runtime/store/store_files.h"
#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

// One thing the store did to its folder, in order: a file step (its hook's phrase) or a sync.
struct Event {
  enum Kind { kStep, kFileSync, kFolderSync } kind;
  std::string step;  // the phrase, for a step
  ino_t inode = 0;   // what was synced, for a file sync
};

class StoreSync : public PreferenceStoreTest {
 protected:
  void SetUp() override {
    PreferenceStoreTest::SetUp();
    store_files::replace_sync([this](int fd, const fs::path&) {
      struct stat about {};
      ::fstat(fd, &about);
      const bool folder = S_ISDIR(about.st_mode);
      events_.push_back({folder ? Event::kFolderSync : Event::kFileSync, {}, about.st_ino});
      if (!folder && refuse_file_syncs_) return EIO;
      return ::fsync(fd) == 0 ? 0 : errno;
    });
  }
  void TearDown() override {
    store_files::replace_sync({});
    PreferenceStoreTest::TearDown();
  }
  // Opens the store with every sync and file step recorded.
  std::unique_ptr<PreferenceStore> open_recorded() {
    events_.clear();
    return PreferenceStore::open(dir_, sink(), [this](std::string_view step) {
      events_.push_back({Event::kStep, std::string(step)});
    });
  }
  bool file_synced(const fs::path& file) const {
    struct stat about {};
    if (::stat(file.c_str(), &about) != 0) return false;
    return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
      return e.kind == Event::kFileSync && e.inode == about.st_ino;
    });
  }
  // The first name change (a rename, a link, a file moved aside) that no folder sync followed
  // before the next rename or the end of the open, or "" when there is none.
  std::string name_change_left_unsynced() const {
    std::string pending;
    for (const Event& e : events_) {
      if (e.kind == Event::kFolderSync) pending.clear();
      if (e.kind != Event::kStep) continue;
      if (!pending.empty() && e.step == "rename") return pending + ", before the next rename";
      if (pending.empty() && (e.step == "rename" || e.step == "link damaged file aside" ||
                              e.step == "move side file aside")) {
        pending = e.step;
      }
    }
    return pending.empty() ? "" : pending + ", before the store was used";
  }
  void store_progress() {
    auto store = open();
    store->set_int("coins", 3000);
    store->set_int("bus2", 1);
  }

  std::vector<Event> events_;
  bool refuse_file_syncs_ = false;
};

TEST_F(StoreSync, RepairSyncsTheFileAndItsFolderBeforeTheStoreIsUsed) {
  struct Case {
    const char* name;
    std::function<void(StoreSync&)> before_open;
    bool store_file_made;  // restored or rebuilt: a new file takes the store's name
    bool good_copy_made;
  };
  const std::vector<Case> cases = {
      {"restored from the good copy", [](StoreSync& t) { overwrite_header(t.store_file()); }, true,
       false},
      {"rebuilt from what it reads, no good copy",
       [](StoreSync& t) {
         mark_read_only_in_header(t.store_file());
         fs::remove(t.good_copy());
       },
       true, true},
      {"sound, its good copy refreshed", [](StoreSync&) {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    store_progress();
    c.before_open(*this);
    auto store = open_recorded();
    ASSERT_TRUE(store->is_persistent());
    EXPECT_EQ(store->get_int("coins"), 3000);
    if (c.store_file_made) {
      EXPECT_TRUE(file_synced(store_file()));
    }
    if (c.good_copy_made) {
      EXPECT_TRUE(file_synced(good_copy()));
    }
    EXPECT_EQ(name_change_left_unsynced(), "");
  }
}

// A disk that refuses to sync the copy: the restore stops before the copy takes the store's
// name, the run plays unsaved and says so, and the next start restores the progress.
TEST_F(StoreSync, CopyTheDiskWillNotSyncIsNeverUsed) {
  store_progress();
  overwrite_header(store_file());
  refuse_file_syncs_ = true;
  {
    auto store = open_recorded();
    EXPECT_FALSE(store->is_persistent());
    EXPECT_EQ(store->get_int("coins"), 3000);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("could not be restored"), std::string::npos) << errors_[0];
    EXPECT_EQ(store->unsaved_causes(),
              std::vector<std::string>{"the save file is damaged and cannot be mended"});
  }
  EXPECT_EQ(first_bytes(store_file(), 4), "####");
  refuse_file_syncs_ = false;
  auto store = open();
  EXPECT_TRUE(store->is_persistent());
  EXPECT_EQ(store->get_int("coins"), 3000);
}

}  // namespace
}  // namespace furrow::runtime
