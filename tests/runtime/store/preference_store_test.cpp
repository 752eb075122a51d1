/*
 * Checks what a PreferenceStore gives its caller: integers read back by key, values that outlast a
 * reopen or a kill, and stored progress that still shows when a file is damaged, the folder is
 * read-only or the disk is full. A typical test saves through one store, closes it or kills its
 * process, changes the files, then opens another store on the same folder and compares. Messages
 * from stores opened with sink() gather in errors_, so its size tells whether a problem was
 * reported once or not at all. Limits that would cripple the test process are set in a forked
 * child, which answers by exit status or through a pipe.
 */
#include "runtime/store/preference_store.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "tests/runtime/store/store_fixture.h"

namespace furrow::runtime {
namespace {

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
    // A second write to a key replaces the first: 1500, then 500, must read 500 and not 2000.
    store->set_int("coins", 500);
    EXPECT_EQ(store->get_int("coins"), 500);
    EXPECT_EQ(store->get_int("levels"), 21);
    EXPECT_EQ(store->get_int("bus2"), -3);
    EXPECT_EQ(store->get_int("Control"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->get_int("bus3"), 0);
  }
  EXPECT_TRUE(errors_.empty());
}

// Every SQLite connection this process holds open, so that a test can ask the store's own
// connection how it writes.
std::set<sqlite3*> g_open_connections;

// SQLite hands a close trace the connection as its third argument; erasing it keeps the set free
// of dangling pointers.
int forget_closed(unsigned, void*, void* db, void*) {
  g_open_connections.erase(static_cast<sqlite3*>(db));
  return 0;
}

// Runs inside the opening of each connection while registered as an auto extension, and adds the
// close trace that later takes the connection out again.
int note_connection(sqlite3* db, char**, const sqlite3_api_routines*) {
  g_open_connections.insert(db);
  sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, &forget_closed, nullptr);
  return SQLITE_OK;
}

std::string pragma(sqlite3* db, const char* name) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &statement, nullptr);
  std::string value = sqlite3_step(statement) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                          : sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return value;
}

// A write that returned is on the disk: the log is synced at every commit (synchronous=FULL, 2),
// not only at checkpoints as NORMAL would.
TEST_F(PreferenceStoreTest, StoreWritesThroughAWalLogSyncedAtEveryCommit) {
  // sqlite3_auto_extension takes a plain void function pointer but calls it with the three
  // arguments note_connection declares, hence the cast.
  const auto entry = reinterpret_cast<void (*)()>(&note_connection);
  sqlite3_auto_extension(entry);
  auto store = open();
  // Cancelled as soon as the store is open, so connections opened by later tests are not recorded.
  // The one already noted keeps its close trace.
  sqlite3_cancel_auto_extension(entry);
  // Connections that open() used and closed again have left the set, so the one that remains is
  // the store's own.
  ASSERT_EQ(g_open_connections.size(), 1u);
  sqlite3* db = *g_open_connections.begin();
  EXPECT_EQ(fs::path(sqlite3_db_filename(db, "main")), fs::absolute(store_file()));
  EXPECT_EQ(pragma(db, "journal_mode"), "wal");
  EXPECT_EQ(pragma(db, "synchronous"), "2");
}

TEST_F(PreferenceStoreTest, KeepsValuesAcrossReopenAndTreatsKeysAsData) {
  const std::string hostile = "x'); DROP TABLE prefs;--";
  {
    // The inner scope closes this store before the next one opens, so the values below come from
    // the files and not from its memory.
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
  // The hostile key starts with x and a quote; a value here would mean the key had been cut off at
  // the quote.
  EXPECT_EQ(store->get_int("x"), 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, ValueWrittenRightBeforeAKillIsThereAfterwards) {
  // The temporary store is closed at the end of this statement, before the fork: an SQLite
  // connection must not be carried into a child process.
  open()->set_int("coins", 1000);
  const int status = run_in_child([this] {
    auto store = PreferenceStore::open(dir_, {});
    store->set_int("coins", 4321);
    store->flush();
    // SIGKILL cannot be caught, so no destructor gets to save anything: 4321 has to be on disk
    // from flush() alone. Were the signal not to end the child, it would return 0 and the
    // WIFSIGNALED check would fail.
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
  // The file kept aside still begins with the garbage, so it is the damaged file itself and not a
  // copy of the restored one.
  EXPECT_EQ(first_bytes(aside[0], 4), "####");

  store->set_int("levels", 4);
  store.reset();
  EXPECT_EQ(open()->get_int("levels"), 4);
}

TEST_F(PreferenceStoreTest, DamagedStoreWithoutUsableGoodCopyStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil_good_copy;
    // One file when only the store was damaged, two when the good copy was damaged and set aside
    // as well.
    std::size_t files_kept_aside;
  };
  const std::vector<Case> cases = {
      {"no good copy", [](const fs::path& good) { fs::remove(good); }, 1},
      {"damaged good copy", [](const fs::path& good) { overwrite_header(good); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh folder the files kept aside by the first case would be counted in the
    // second.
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
    // Still the one message from the first open: the new store must not be taken for damaged when
    // it is opened again.
    EXPECT_EQ(errors_.size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, UnwritableLocationKeepsValuesInMemoryForTheRun) {
  fs::create_directories(dir_);
  // A plain file in the place of a parent folder makes creating the folder fail even for the
  // superuser, whom permissions would not stop.
  std::ofstream(dir_ / "a-file") << "not a directory";

  auto store = PreferenceStore::open(dir_ / "a-file" / "furrow", sink());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("cannot be written"), std::string::npos) << errors_[0];
  EXPECT_FALSE(store->is_persistent());
  int saved = 0;
  store->on_saved([&] { ++saved; });
  store->set_int("coins", 1000);
  EXPECT_EQ(store->get_int("coins"), 1000);
  EXPECT_EQ(saved, 0) << "nothing reached a file";
}

// A folder the game may not write, or a disk with no room left, still shows the stored progress:
// from the store file, its log, or the good copy, whichever can be read.
TEST_F(PreferenceStoreTest, ReadOnlyFolderOrFullDiskStillShowsTheStoredProgress) {
  // Order matters: the mode is changed while the process still owns the folder, and the group is
  // dropped before the user, since a plain user may not change its group. Exit 9 leaves the pipe
  // empty, so the report check fails.
  const auto read_only_folder = [](const fs::path& dir) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // Permissions do not bind the superuser: the test takes a plain user's part.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(9);
  };
  // Confines the process rather than the folder, so the path is unused. With a size limit of zero,
  // writes to regular files fail; ignoring SIGXFSZ turns the signal that would end the child into
  // a plain write error. The report still gets out, as a pipe has no such limit.
  const auto full_disk = [](const fs::path&) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
  };
  const auto read_only_folder_no_temp = [read_only_folder](const fs::path& dir) {
    read_only_folder(dir);
    ::setenv("TMPDIR", "/nonexistent", 1);
  };
  static constexpr const char* kReadOnly = "the save folder cannot be written";
  static constexpr const char* kFull = "the disk is full";
  struct Case {
    const char* name;
    // Runs in the test process, on a closed store that holds coins = 3000; confine then runs in
    // the child, just before the store is opened there.
    std::function<void(PreferenceStoreTest&)> last_run;
    std::function<void(const fs::path&)> confine;
    int coins;
    const char* cause;  // as the player is told it
    std::size_t errors = 1;
  };
  const auto closed_cleanly = [](PreferenceStoreTest&) {};
  const auto killed_after_a_write = [](PreferenceStoreTest& t) { t.write_and_kill("coins", 4000); };
  // With no bytes left in the store file, the 3000 this case expects has to come from the good
  // copy.
  const auto store_file_emptied = [](PreferenceStoreTest& t) {
    fs::resize_file(t.store_file(), 0);
  };
  const auto good_copy_gone = [](PreferenceStoreTest& t) { fs::remove(t.good_copy()); };
  // A log whose -shm is gone (a folder copied without it): the log still holds the last write.
  const auto log_without_shm = [](PreferenceStoreTest& t) {
    t.write_and_kill("coins", 4000);
    fs::remove(t.store_file().string() + "-shm");
  };
  // 3000 is the value saved before last_run and 4000 the one written just before the kill, so the
  // expected number shows which source was read. For example, a log without its -shm must still
  // give 4000, but without a temporary folder the older 3000 and a second message.
  const std::vector<Case> cases = {
      {"read-only folder, closed cleanly", closed_cleanly, read_only_folder, 3000, kReadOnly},
      {"read-only folder, killed after a write", killed_after_a_write, read_only_folder, 4000,
       kReadOnly},
      {"read-only folder, store file emptied", store_file_emptied, read_only_folder, 3000,
       kReadOnly},
      {"read-only folder, good copy gone", good_copy_gone, read_only_folder, 3000, kReadOnly},
      {"read-only folder, log without its -shm", log_without_shm, read_only_folder, 4000,
       kReadOnly},
      {"read-only folder, log without its -shm, no temporary folder", log_without_shm,
       read_only_folder_no_temp, 3000, kReadOnly, 2},
      {"full disk, closed cleanly", closed_cleanly, full_disk, 3000, kFull},
      {"full disk, killed after a write", killed_after_a_write, full_disk, 4000, kFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    open()->set_int("coins", 3000);
    c.last_run(*this);
    // A dropped user or a lowered hard limit cannot be taken back, so each case is confined in a
    // child of its own.
    const std::string report = run_in_child_reporting([&](std::string& out) {
      c.confine(dir_);
      std::vector<std::string> errors;
      auto store = PreferenceStore::open(dir_, [&](std::string_view m) { errors.emplace_back(m); });
      out = "coins " + std::to_string(store->get_int("coins")) +
            (store->is_persistent() ? ", persistent" : "") + ", " + std::to_string(errors.size()) +
            " error(s)";
      for (const auto& e : errors) out += "\n" + e;
      for (const auto& cause : store->unsaved_causes()) out += "\ncause: " + cause;
    });
    // The mode set in the child stays on the folder after the child ends; without write permission
    // a plain user could not remove it for the next case.
    fs::permissions(dir_, fs::perms::owner_all);
    // For instance "coins 4000, 1 error(s)". The child adds ", persistent" right after the number,
    // so matching this start also proves the store does not call itself persistent.
    const std::string expected =
        "coins " + std::to_string(c.coins) + ", " + std::to_string(c.errors) + " error(s)\n";
    EXPECT_EQ(report.substr(0, expected.size()), expected) << report;
    EXPECT_NE(report.find("kept for this run only"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string("cause: ") + c.cause), std::string::npos) << report;
    // Compares pointers, not text, which works because the cases store kReadOnly or kFull itself.
    if (c.cause == kFull) {
      EXPECT_NE(report.find("(the disk is full)"), std::string::npos) << report;
    }
    if (c.errors > 1) {
      EXPECT_NE(report.find("latest changes"), std::string::npos) << report;
    }
  }
}

TEST_F(PreferenceStoreTest, FailedWriteIsReportedKeptAndSavedWithTheNextWrite) {
  open()->set_int("coins", 1);
  // Test expectations made in the child would be lost with it, so each check has its own exit code
  // and the parent's assertion shows which one failed.
  const int status = run_in_child([this] {
    std::vector<std::string> errors;
    auto store = PreferenceStore::open(dir_, [&](std::string_view m) { errors.emplace_back(m); });
    // Told of each write that reached the file, and of no other.
    int saved = 0;
    store->on_saved([&] { ++saved; });
    store->set_int("coins", 2);
    store->flush();
    if (saved != 1) return 4;
    // Let no file grow: the next commit cannot append to the log, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is the log's present size, so it must be read after the flush above. Only the soft
    // limit drops; keeping the hard one lets the child raise it again below.
    const rlimit full{static_cast<rlim_t>(fs::file_size(store_file().string() + "-wal")),
                      limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);
    store->set_int("coins", 3);
    store->flush();
    if (errors.size() != 1 || errors[0].find("\"coins\"") == std::string::npos) return 1;
    if (store->unsaved_causes() != std::vector<std::string>{"a save failed"}) return 7;
    // The failed value still reads as 3 from the running store, though no save was announced for
    // it.
    if (store->get_int("coins") != 3) return 2;
    if (saved != 1) return 5;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Writing another key must carry the unsaved coins along: saved goes from 1 to 2, and the
    // reopened store shows both 3 and 6.
    store->set_int("levels", 6);
    store->flush();
    if (saved != 2) return 6;
    return errors.size() == 1 ? 0 : 3;
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto store = open();
  EXPECT_EQ(store->get_int("coins"), 3);
  EXPECT_EQ(store->get_int("levels"), 6);
}

TEST_F(PreferenceStoreTest, StoredValuesOutsideIntRangeReadClamped) {
  // Creates the prefs table that the direct insert below relies on.
  open()->set_int("coins", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store_file().c_str(), &db), SQLITE_OK);
  // 1099511627776 is 2 to the power of 40, whose low 32 bits are zero: a plain cast to int would
  // read 0, so the limits expected below prove clamping. Text that is no number reads as 0, and
  // none of these rows counts as damage.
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
