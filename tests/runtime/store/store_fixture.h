#pragma once
// A fresh store folder per test, with the store's file names, ways to damage a file, and a child
// process to run a store in that can be killed or confined without harming the test itself.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/store/preference_store.h"

namespace furrow::runtime {

namespace fs = std::filesystem;

class PreferenceStoreTest : public testing::Test {
  // Public, so that tables of cases can name what they do to the folder.
 public:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The name holds what a URI or SQL would read as syntax, as a player's folder may.
    dir_ = scratch_root() /
           ("furrow-store ?#%41'-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A RAM folder where there is one: these tests stop processes, not the machine, so a sync has
  // nothing to show, and on a real disk each costs milliseconds that the kill loops repeat often.
  static fs::path scratch_root() {
    std::error_code error;
    const fs::path ram = "/dev/shm";
    if (fs::is_directory(ram, error) && ::access(ram.c_str(), W_OK) == 0) return ram;
    return testing::TempDir();
  }

  std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(dir_, sink()); }
  // The store tells its news on the thread that uses it, never on its writer's.
  PreferenceStore::ErrorSink sink() {
    return [this](std::string_view message) {
      EXPECT_EQ(std::this_thread::get_id(), test_thread_) << message;
      errors_.emplace_back(message);
    };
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

  // The files kept aside under `prefix`, without their side files.
  std::vector<fs::path> kept_aside(const std::string& prefix) const {
    std::vector<fs::path> found = files_starting_with(prefix);
    std::erase_if(found, [](const fs::path& f) { return f.extension() != ".sqlite3"; });
    return found;
  }

  static void overwrite_header(const fs::path& file) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string garbage(100, '#');
    out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }

  // Damage that SQLite's quick check does not see and every write meets. The header's write
  // version above 2 marks the file read-only.
  static void mark_read_only_in_header(const fs::path& file) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(18);
    out.put('\x03');
  }
  // The first entry of the key index gets a column type that does not exist, which only the
  // search of an insert reads.
  static void spoil_key_index(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                       "sqlite_schema WHERE type = 'index' AND tbl_name = 'prefs'",
                       -1, &query, nullptr);
    // A file without the index (an empty one) is left as it is.
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    const std::streamoff page =
        found ? (sqlite3_column_int64(query, 0) - 1) * sqlite3_column_int64(query, 1) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    if (!found) return;
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    // A leaf page: its 8-byte header, then the offsets of its cells; a cell starts with its size
    // and its record's header size, then the key's type.
    out.seekg(page + 8);
    const int high = out.get();
    const std::streamoff cell = high << 8 | out.get();
    out.seekp(page + cell + 2);
    out.put('\xff');
  }

  static void flip_bit(const fs::path& file, std::streamoff byte, int bit) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekg(byte);
    const char was = static_cast<char>(io.get());
    io.seekp(byte);
    io.put(static_cast<char>(was ^ (1 << bit)));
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

  // Runs `child` in a forked process and returns what it wrote into the text it was handed,
  // "killed" when it was stopped by a signal instead.
  static std::string run_in_child_reporting(const std::function<void(std::string&)>& child) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe";
    const int status = run_in_child([&] {
      ::close(pipe_ends[0]);
      std::string report;
      child(report);
      const bool sent = ::write(pipe_ends[1], report.data(), report.size()) ==
                        static_cast<ssize_t>(report.size());
      return sent ? 0 : 1;
    });
    ::close(pipe_ends[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, n);
    ::close(pipe_ends[0]);
    return WIFSIGNALED(status) ? "killed" : report;
  }

  // A run that writes `key` = `value` and is killed once it is saved: its log (-wal, -shm) stays
  // beside the store file, holding the write.
  void write_and_kill(const char* key, int value) {
    const int status = run_in_child([&] {
      const auto store = PreferenceStore::open(dir_, {});
      store->set_int(key, value);
      store->flush();
      ::raise(SIGKILL);
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  // SQLite's full integrity check of a closed store file, read where it lies.
  static std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* check = nullptr;
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
      result = sqlite3_step(check) == SQLITE_ROW
                   ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                   : sqlite3_errmsg(db);
      sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
  }

  fs::path dir_;
  std::vector<std::string> errors_;
  std::thread::id test_thread_ = std::this_thread::get_id();
};

}  // namespace furrow::runtime
