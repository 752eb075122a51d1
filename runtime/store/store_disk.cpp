#include "runtime/store/store_disk.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/store/store_db.h"
#include "runtime/store/store_files.h"

// The good copy. Every open that finds the store sound (it passed the whole check and holds every
// key of the good copy) copies it to prefs.good.sqlite3 with the online backup API, and so does a
// clean shutdown after a run that changed something; each copy is checked whole first, so a file
// with a damaged index never replaces the one clean copy. Writes themselves do not refresh it: a
// copy costs several syncs more than a write (copy, file, rename) for every change of coins. The
// price is that a run which ends in a kill and then damages the store loses that run's changes,
// never anything older.
//
// The game never removes a key, so a store file that lacks a key its good copy holds has lost
// progress: it is damaged, however sound SQLite finds it, and the good copy is never refreshed
// from it. A missing or empty store file beside a good copy is the extreme of that, never a fresh
// install.
//
// Damage met by a write (SQLite finds the file malformed, or a file the game may write refuses
// it) is mended there and then: the good copy is restored and the run's values written to it
// again, or, with no good copy, a new file is built from the run's values. A store that reads but
// refuses writes at open, with no good copy, is rebuilt the same way from what it still reads.
// The damaged file is kept aside either way.

namespace furrow::runtime {
namespace fs = std::filesystem;
using store_db::OpenedFile;
using store_db::Values;
using store_db::Verdict;

namespace {

constexpr const char* kStoreFile = "prefs.sqlite3";
constexpr const char* kGoodCopyFile = "prefs.good.sqlite3";
constexpr const char* kForThisRun = "; preferences are kept for this run only.";

// Why progress is not being kept, as the player is told it.
constexpr const char* kFolderUnwritable = "the save folder cannot be written";
constexpr const char* kInUse = "another copy of the game is running";
constexpr const char* kCannotOpen = "the save file cannot be opened";
constexpr const char* kDamaged = "the save file is damaged and cannot be mended";
constexpr const char* kDiskFull = "the disk is full";
constexpr const char* kSaveFailed = "a save failed";

// A full disk is told as such, whatever step met it.
std::string cause_of(const std::string& reason, const char* otherwise) {
  return reason.find(kDiskFull) != std::string::npos ||
                 reason.find(std::generic_category().message(ENOSPC)) != std::string::npos
             ? kDiskFull
             : otherwise;
}

std::string quoted(const fs::path& path) {
  std::string text = "\"";
  text += path.string();
  text += '"';
  return text;
}

std::string kept_as(const fs::path& aside) {
  return aside.empty() ? std::string() : "; it was kept as " + quoted(aside.filename());
}

}  // namespace

fs::path StoreDisk::store_file() const {
  return dir / kStoreFile;
}

fs::path StoreDisk::good_copy() const {
  return dir / kGoodCopyFile;
}

void StoreDisk::note_cause(const std::string& cause) {
  if (std::find(causes.begin(), causes.end(), cause) != causes.end()) return;
  causes.push_back(cause);
  news.causes.push_back(cause);
}

void StoreDisk::keep_for_the_run(const std::string& what, const std::string& cause) {
  report(what + kForThisRun);
  note_cause(cause);
  upsert.reset();
  db.reset();
}

void StoreDisk::close() {
  if (!db) return;
  std::string reason;
  if (!unsaved.empty() && !save(reason)) {
    report(std::to_string(unsaved.size()) + " preference change(s) could not be saved (" + reason +
           ") and are lost.");
    return;
  }
  if (changed_this_run && db) refresh_good_copy();
}

int StoreDisk::save_unsaved(std::string& reason) {
  sqlite3* raw = db.get();
  int rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto key = unsaved.begin(); rc == SQLITE_OK && key != unsaved.end(); ++key) {
    sqlite3_stmt* statement = upsert.get();
    sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, values.find(*key)->second);
    rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    reason = store_db::describe(raw, rc);
    if (sqlite3_get_autocommit(raw) == 0) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  unsaved.clear();
  return SQLITE_OK;
}

bool StoreDisk::save(std::string& reason) {
  const int rc = save_unsaved(reason);
  if (rc == SQLITE_OK) return true;
  if (store_db::classify(db.get(), rc, store_file()) != Verdict::kDamaged) return false;
  mend_during_run("Preference store " + quoted(store_file()) + " was damaged (" + reason + ")");
  return db && unsaved.empty();
}

void StoreDisk::mend_during_run(const std::string& what) {
  // The connection goes first: the file it holds is about to be kept aside.
  upsert.reset();
  db.reset();
  Values in_good;
  std::string reason;
  const Verdict good = store_db::read_values(good_copy(), in_good, reason);
  if (good == Verdict::kUsable) {
    repair(what, true);
  } else if (good == Verdict::kUnusable) {
    keep_for_the_run(what + ", and its last good copy cannot be opened (" + reason + ")", kDamaged);
  } else if (rebuild(what, values)) {
    // Every value of the run is in the new file already.
    unsaved.clear();
  }
}

void StoreDisk::refresh_good_copy() {
  const std::string where = " of the preference store in " + quoted(dir);
  std::string reason;
  if (store_db::integrity_check(db.get(), reason) != SQLITE_OK) {
    report("The good copy" + where + " is not refreshed: the store fails its check (" + reason +
           ").");
    return;
  }
  Values in_store;
  if (store_db::load_values(db.get(), in_store) != SQLITE_OK) {
    report("Could not refresh the good copy" + where + " (" + sqlite3_errmsg(db.get()) +
           "); the previous copy is kept.");
    return;
  }
  std::error_code error;
  const fs::path good = good_copy();
  Values in_good;
  const Verdict good_read =
      fs::exists(good, error) ? store_db::read_values(good, in_good, reason) : Verdict::kUsable;
  if (good_read == Verdict::kUnusable) {
    // Not ours to replace: it may hold progress that this store lacks.
    report("The good copy" + where + " cannot be opened (" + reason + "); it is not refreshed.");
    return;
  }
  if (good_read == Verdict::kDamaged) {
    const auto aside = store_files::set_aside(good, before_file_step, error);
    if (!aside) {
      report("The good copy" + where + " is damaged (" + reason +
             ") and could not be moved aside (" + error.message() + "); it is not refreshed.");
      return;
    }
    report("The good copy" + where + " was damaged (" + reason + ")" + kept_as(*aside) +
           ", and a new one is made.");
  }
  if (const auto lost = store_db::missing_keys(in_good, in_store); lost > 0) {
    report("The good copy" + where + " is not refreshed: the store lacks " + std::to_string(lost) +
           " key(s) that the copy holds.");
    return;
  }
  const fs::path scratch = store_files::scratch_for(good);
  // A leftover of an interrupted refresh: written without a journal, so it has no side files.
  fs::remove(scratch, error);
  if (store_db::write_copy(db.get(), scratch, reason) && store_files::sync_file(scratch, error) &&
      store_files::rename_durably(scratch, good, before_file_step, error)) {
    return;
  }
  if (error) reason = error.message();
  fs::remove(scratch, error);
  report("Could not refresh the good copy" + where + " (" + reason +
         "); the previous copy is kept.");
}

void StoreDisk::read_stored() {
  std::string reason;
  Values in_store;
  Values in_good;
  bool log_unread = false;
  const bool store_read =
      store_db::read_values(store_file(), in_store, reason, &log_unread) == Verdict::kUsable;
  const std::string log_failure = reason;
  const bool good_read = store_db::read_values(good_copy(), in_good, reason) == Verdict::kUsable;
  if (store_read && (!good_read || store_db::missing_keys(in_good, in_store) == 0)) {
    values = std::move(in_store);
    if (log_unread) {
      report("The latest changes of preference store " + quoted(store_file()) +
             " cannot be read (" + log_failure + "); the progress saved before them is shown.");
    }
  } else if (good_read) {
    values = std::move(in_good);
  }
}

bool StoreDisk::finish_interrupted_restore() {
  const fs::path file = store_file();
  std::error_code error;
  if (!fs::exists(store_files::pending_restore(file), error)) return true;
  const std::string what = "Preference store " + quoted(file) +
                           " was being restored from its last good copy when the game stopped";
  const auto aside = store_files::finish_restore(file, before_file_step, error);
  if (!aside) {
    keep_for_the_run(what + ", and the restore cannot be finished (" + error.message() + ")",
                     cause_of(error.message(), kDamaged));
    return false;
  }
  report(what + "; the restore was finished" + kept_as(*aside) + ".");
  return true;
}

std::string StoreDisk::open_or_find_damage(bool& usable) {
  usable = true;
  const fs::path file = store_file();
  std::error_code error;
  const bool present = fs::exists(file, error);
  if (!present || fs::file_size(file, error) == 0) {
    if (fs::exists(good_copy(), error) || store_files::has_side_files(file)) {
      return present ? "the file is empty" : "the file is missing";
    }
  }
  OpenedFile opened = store_db::open_file(file);
  if (opened.verdict == Verdict::kUnusable) {
    keep_for_the_run("Preference store " + quoted(file) + " cannot be used (" + opened.reason + ")",
                     cause_of(opened.reason, kCannotOpen));
    usable = false;
    return {};
  }
  if (opened.verdict == Verdict::kDamaged) return opened.reason;
  Values in_good;
  std::string reason;
  if (store_db::read_values(good_copy(), in_good, reason) == Verdict::kUsable) {
    if (const auto lost = store_db::missing_keys(in_good, opened.values); lost > 0) {
      return "it lacks " + std::to_string(lost) + " key(s) that its last good copy holds";
    }
  }
  adopt(std::move(opened));
  return {};
}

bool StoreDisk::repair(const std::string& what, bool replay) {
  const fs::path file = store_file();
  std::error_code error;
  const auto aside = store_files::restore(good_copy(), file, before_file_step, error);
  if (!aside) {
    keep_for_the_run(
        what + " and its last good copy could not be restored (" + error.message() + ")",
        cause_of(error.message(), kDamaged));
    if (!replay) read_stored();
    return false;
  }
  OpenedFile opened = store_db::open_file(file);
  if (opened.verdict != Verdict::kUsable) {
    keep_for_the_run(
        what + kept_as(*aside) + "; the restored store cannot be opened (" + opened.reason + ")",
        cause_of(opened.reason, kDamaged));
    if (!replay) read_stored();
    return false;
  }
  if (!replay) {
    adopt(std::move(opened));
    report(what + kept_as(*aside) + " and the last good copy was restored.");
    return true;
  }
  for (const auto& [key, value] : values) {
    const auto found = opened.values.find(key);
    if (found == opened.values.end() || found->second != value) unsaved.insert(key);
  }
  db = std::move(opened.db);
  upsert = std::move(opened.upsert);
  std::string reason;
  if (save_unsaved(reason) != SQLITE_OK) {
    keep_for_the_run(
        what + kept_as(*aside) +
            "; the last good copy was restored, and this run's progress cannot be saved "
            "to it (" +
            reason + ")",
        cause_of(reason, kSaveFailed));
    return false;
  }
  report(what + kept_as(*aside) +
         "; the last good copy was restored and this run's progress saved to it again.");
  return true;
}

bool StoreDisk::rebuild(const std::string& what, const Values& from) {
  const fs::path file = store_file();
  const fs::path pending = store_files::pending_restore(file);
  const fs::path scratch = store_files::scratch_for(pending);
  std::error_code error;
  std::string reason;
  // Built complete under a scratch name, then handed to the restore's last steps: a run stopped
  // at any point leaves either the damaged store or the new one, which the next open finishes.
  fs::remove(scratch, error);
  const bool built = store_db::write_values(from, scratch, reason) &&
                     store_files::sync_file(scratch, error) &&
                     store_files::rename_durably(scratch, pending, before_file_step, error);
  if (!built) {
    if (error) reason = error.message();
    fs::remove(scratch, error);
    values = from;
    keep_for_the_run(what + " and could not be rebuilt (" + reason + ")",
                     cause_of(reason, kDamaged));
    return false;
  }
  const auto aside = store_files::finish_restore(file, before_file_step, error);
  if (!aside) {
    values = from;
    keep_for_the_run(what + " and could not be rebuilt (" + error.message() + ")",
                     cause_of(error.message(), kDamaged));
    return false;
  }
  OpenedFile opened = store_db::open_file(file);
  if (opened.verdict != Verdict::kUsable) {
    values = from;
    keep_for_the_run(what + " and could not be rebuilt (" + opened.reason + ")",
                     cause_of(opened.reason, kDamaged));
    return false;
  }
  db = std::move(opened.db);
  upsert = std::move(opened.upsert);
  values = from;
  report(what + kept_as(*aside) + "; it was rebuilt from the " + std::to_string(from.size()) +
         " value(s) it still gave, and no good copy was there to restore.");
  refresh_good_copy();
  return true;
}

void StoreDisk::start_empty(const std::string& what) {
  const fs::path file = store_file();
  const fs::path good = good_copy();
  std::error_code error;
  std::string kept;
  if (fs::exists(file, error) || store_files::has_side_files(file)) {
    const auto aside = store_files::set_aside(file, before_file_step, error);
    if (!aside) {
      keep_for_the_run(what + " and could not be moved aside (" + error.message() + ")",
                       cause_of(error.message(), kDamaged));
      return;
    }
    kept = kept_as(*aside);
  }
  std::string how = " and no good copy was found, so preferences start empty.";
  std::string reason;
  Values unused;
  if (fs::exists(good, error) && store_db::read_values(good, unused, reason) == Verdict::kDamaged) {
    const auto good_aside = store_files::set_aside(good, before_file_step, error);
    how = "; its good copy was damaged too (" + reason + ")" +
          (good_aside ? ", kept as " + quoted(good_aside->filename()) : std::string()) +
          ", so preferences start empty.";
  }
  OpenedFile opened = store_db::open_file(file);
  if (opened.verdict != Verdict::kUsable) {
    keep_for_the_run(what + kept + "; the store cannot be opened again (" + opened.reason + ")",
                     cause_of(opened.reason, kDamaged));
    return;
  }
  adopt(std::move(opened));
  report(what + kept + how);
  refresh_good_copy();
}

std::unique_ptr<StoreDisk> StoreDisk::open_in(const fs::path& dir, FileStepHook hook) {
  auto disk = std::make_unique<StoreDisk>(std::move(hook));
  disk->dir = dir;
  std::error_code error;
  fs::create_directories(dir, error);
  if (error || !store_files::is_writable_directory(dir)) {
    const std::string why = error ? error.message() : std::string("read-only");
    disk->keep_for_the_run(
        "Preference store location " + quoted(dir) + " cannot be written (" + why + ")",
        cause_of(why, kFolderUnwritable));
    disk->read_stored();
    return disk;
  }
  disk->lock = store_files::FolderLock::take(dir, error);
  if (!disk->lock) {
    const bool in_use = error == std::errc::operation_would_block;
    disk->keep_for_the_run("Preference store location " + quoted(dir) +
                               (in_use ? " is in use by another copy of the game"
                                       : " cannot be held (" + error.message() + ")"),
                           in_use ? kInUse : cause_of(error.message(), kCannotOpen));
    disk->read_stored();
    return disk;
  }
  if (!disk->finish_interrupted_restore()) {
    disk->read_stored();
    return disk;
  }
  // Leftovers of a copy stopped part-way: ours alone, never a file SQLite writes beside a store.
  fs::remove(store_files::scratch_for(store_files::pending_restore(disk->store_file())), error);

  bool usable = true;
  const std::string damage = disk->open_or_find_damage(usable);
  if (!usable) {
    disk->read_stored();
    return disk;
  }
  if (damage.empty()) {
    disk->refresh_good_copy();
    return disk;
  }
  const std::string what =
      "Preference store " + quoted(disk->store_file()) + " was damaged (" + damage + ")";
  std::string reason;
  Values good_values;
  Values salvaged;
  const Verdict good = store_db::read_values(disk->good_copy(), good_values, reason);
  if (good == Verdict::kUsable) {
    disk->repair(what, false);
  } else if (good == Verdict::kUnusable) {
    // A good copy that cannot be opened may hold the only progress: nothing is moved or written
    // until the player can let the game read it again.
    disk->keep_for_the_run(what + ", and its last good copy cannot be opened (" + reason + ")",
                           kDamaged);
    store_db::salvage_values(disk->store_file(), disk->values, reason);
  } else if (store_db::salvage_values(disk->store_file(), salvaged, reason) == Verdict::kUsable) {
    disk->rebuild(what, salvaged);
  } else {
    disk->start_empty(what);
  }
  return disk;
}

std::unique_ptr<StoreDisk> StoreDisk::open(const fs::path& dir, FileStepHook hook) {
  try {
    return open_in(dir, std::move(hook));
  } catch (const std::exception& failure) {
    auto disk = std::make_unique<StoreDisk>(FileStepHook{});
    disk->keep_for_the_run(
        std::string("Preference store could not be opened (") + failure.what() + ")", kCannotOpen);
    return disk;
  }
}

void StoreDisk::write(const Values& changes) {
  for (const auto& [key, value] : changes) {
    values.insert_or_assign(key, value);
    if (db) unsaved.insert(key);
  }
  if (!db) return;
  changed_this_run = true;
  std::string reason;
  bool saved = false;
  try {
    saved = save(reason);
  } catch (const std::exception& failure) {
    reason = failure.what();
  }
  if (saved) {
    ++news.saves;
    return;
  }
  // A store that could not be mended has said so, and keeps every value for the run.
  if (!db) return;
  std::string keys;
  for (const auto& change : changes) keys += (keys.empty() ? "\"" : ", \"") + change.first + '"';
  report("Could not save preference " + keys + " (" + reason +
         "); it is kept for this run and saved again with the next change.");
  note_cause(cause_of(reason, kSaveFailed));
}

StoreNews StoreDisk::take_news() {
  return std::exchange(news, {});
}

}  // namespace furrow::runtime
