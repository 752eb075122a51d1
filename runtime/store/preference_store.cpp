#include "runtime/store/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "runtime/store/store_files.h"

// The good copy. Every open that finds the store sound (it passed the quick check) copies it to
// prefs.good.sqlite3 with the online backup API, and so does a clean shutdown after a run that
// changed something. Writes themselves do not refresh it: a write already waits for one sync on
// the main thread, and a copy costs several more (copy, file, rename), a visible hitch each time
// coins change. The price is that a run which ends in a kill and then damages the store loses that
// run's changes, never anything older.

namespace furrow::runtime {
namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "prefs.sqlite3";
constexpr const char* kGoodCopyFile = "prefs.good.sqlite3";
constexpr const char* kGoodCopyScratch = "prefs.good.sqlite3.tmp";
// Another copy of the game holding the file briefly (a second window) is waited for, not an error.
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using Values = std::map<std::string, int, std::less<>>;

enum class Verdict { kUsable, kDamaged, kUnusable };

// A store file opened and checked, with its values read; or why it could not be.
struct OpenedFile {
  Db db;
  Statement upsert;
  Values values;
  Verdict verdict = Verdict::kUsable;
  std::string reason;
};

// Errors of the place rather than of the file: moving the file aside would not help.
Verdict classify(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
      return Verdict::kUnusable;
    default:
      return Verdict::kDamaged;
  }
}

int prepare(sqlite3* db, const char* sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

int quick_check(sqlite3* db, std::string& reason) {
  Statement check;
  int rc = prepare(db, "PRAGMA quick_check", check);
  if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    reason = sqlite3_errmsg(db);
    return rc;
  }
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (first != nullptr && std::string_view(first) == "ok") return SQLITE_OK;
  reason = std::string("quick check failed: ") + (first != nullptr ? first : "no result");
  return SQLITE_CORRUPT;
}

// An edited file may hold any integer, or text; the game only ever sees 32-bit values.
int to_int(sqlite3_int64 stored) {
  return static_cast<int>(std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

int load_values(sqlite3* db, Values& values) {
  Statement select;
  int rc = prepare(db, "SELECT key, value FROM prefs", select);
  while (rc == SQLITE_OK && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    if (key == nullptr) continue;
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0));
    values.insert_or_assign(std::string(key, length),
                            to_int(sqlite3_column_int64(select.get(), 1)));
    rc = SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenedFile open_file(const fs::path& file) {
  OpenedFile opened;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  opened.db.reset(raw);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) {
      opened.verdict = Verdict::kUnusable;
      opened.reason = "the file is read-only";
      return opened;
    }
    rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                      nullptr);
  }
  if (rc == SQLITE_OK && (rc = quick_check(raw, opened.reason)) != SQLITE_OK) {
    opened.verdict = classify(rc);
    return opened;
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(raw,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                      "value INTEGER NOT NULL)",
                      nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = prepare(raw,
                 "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                 opened.upsert);
  }
  if (rc == SQLITE_OK) rc = load_values(raw, opened.values);
  if (rc != SQLITE_OK) {
    opened.verdict = classify(rc);
    opened.reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  }
  return opened;
}

// Reads a store file without writing anything to it: the good copy before it is trusted, or what
// is left in a location that cannot be written.
bool read_values(const fs::path& file, Values& values, std::string& reason) {
  std::error_code ignored;
  if (!fs::exists(file, ignored)) {
    reason = "no such file";
    return false;
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const Db db(raw);
  if (rc == SQLITE_OK && (rc = quick_check(raw, reason)) != SQLITE_OK) return false;
  if (rc == SQLITE_OK) rc = load_values(raw, values);
  if (rc != SQLITE_OK) reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  return rc == SQLITE_OK;
}

// Written without a journal into a scratch file and renamed into place only when complete, so the
// good copy is always whole; the journal mode is set back so the copy opens on its own.
bool write_copy(sqlite3* source, const fs::path& target, std::string& reason) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const Db copy(raw);
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
    if (backup == nullptr) {
      rc = sqlite3_errcode(raw);
    } else {
      const int step = sqlite3_backup_step(backup, -1);
      const int finish = sqlite3_backup_finish(backup);
      rc = step == SQLITE_DONE ? finish : step;
    }
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  return rc == SQLITE_OK;
}

std::string quoted(const fs::path& path) {
  std::string text = "\"";
  text += path.string();
  text += '"';
  return text;
}

}  // namespace

struct PreferenceStore::Impl {
  explicit Impl(ErrorSink sink) : errors(std::move(sink)) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void report(const std::string& message) const {
    if (errors) errors(message);
  }
  void adopt(OpenedFile&& opened) {
    db = std::move(opened.db);
    upsert = std::move(opened.upsert);
    values = std::move(opened.values);
  }
  static std::unique_ptr<Impl> open(const fs::path& dir, ErrorSink errors);
  bool save_unsaved(std::string& reason);
  void refresh_good_copy();

  ErrorSink errors;
  fs::path dir;
  Values values;
  // Keys whose latest value has not reached the file; each write tries them all again.
  std::set<std::string, std::less<>> unsaved;
  bool changed_this_run = false;
  Db db;  // null while the store lives in memory only
  Statement upsert;
};

PreferenceStore::Impl::~Impl() {
  if (!db) return;
  std::string reason;
  if (!unsaved.empty() && !save_unsaved(reason)) {
    report(std::to_string(unsaved.size()) + " preference change(s) could not be saved (" + reason +
           ") and are lost.");
    return;
  }
  if (changed_this_run && quick_check(db.get(), reason) == SQLITE_OK) refresh_good_copy();
}

bool PreferenceStore::Impl::save_unsaved(std::string& reason) {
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
    reason = sqlite3_errmsg(raw);
    if (sqlite3_get_autocommit(raw) == 0) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  unsaved.clear();
  return true;
}

void PreferenceStore::Impl::refresh_good_copy() {
  const fs::path scratch = dir / kGoodCopyScratch;
  std::error_code error;
  // A leftover of an interrupted refresh: written without a journal, so it is the whole of it.
  fs::remove(scratch, error);
  std::string reason;
  if (write_copy(db.get(), scratch, reason) && store_files::sync_file(scratch, error) &&
      store_files::rename_durably(scratch, dir / kGoodCopyFile, error)) {
    return;
  }
  if (error) reason = error.message();
  fs::remove(scratch, error);
  report("Could not refresh the good copy of the preference store in " + quoted(dir) + " (" +
         reason + "); the previous copy is kept.");
}

auto PreferenceStore::Impl::open(const fs::path& dir, ErrorSink errors) -> std::unique_ptr<Impl> {
  auto impl = std::make_unique<Impl>(std::move(errors));
  impl->dir = dir;
  const fs::path file = dir / kStoreFile;
  const std::string for_this_run = "; preferences are kept for this run only.";
  std::string reason;

  std::error_code error;
  fs::create_directories(dir, error);
  if (error || !store_files::is_writable_directory(dir)) {
    impl->report("Preference store location " + quoted(dir) + " cannot be written (" +
                 (error ? error.message() : std::string("read-only")) + ")" + for_this_run);
    read_values(file, impl->values, reason);
    return impl;
  }

  OpenedFile opened = open_file(file);
  if (opened.verdict == Verdict::kUsable) {
    impl->adopt(std::move(opened));
    impl->refresh_good_copy();
    return impl;
  }
  if (opened.verdict == Verdict::kUnusable) {
    impl->report("Preference store " + quoted(file) + " cannot be used (" + opened.reason + ")" +
                 for_this_run);
    read_values(file, impl->values, reason);
    return impl;
  }

  std::string what = "Preference store " + quoted(file) + " was damaged (" + opened.reason + ")";
  opened = OpenedFile{};  // closed before its files are moved
  const auto aside = store_files::set_aside(file, error);
  if (!aside) {
    impl->report(what + " and could not be moved aside (" + error.message() + ")" + for_this_run);
    return impl;
  }
  what += "; it was kept as " + quoted(aside->filename());

  const fs::path good = dir / kGoodCopyFile;
  Values good_values;
  const bool good_usable = read_values(good, good_values, reason);
  if (good_usable && !store_files::copy_durably(good, file, error)) {
    impl->report(what + " and its last good copy could not be restored (" + error.message() + ")" +
                 for_this_run);
    impl->values = std::move(good_values);
    return impl;
  }
  std::string fresh = " and no good copy was found, so preferences start empty.";
  if (!good_usable && fs::exists(good, error)) {
    const auto good_aside = store_files::set_aside(good, error);
    fresh = "; its good copy was damaged too (" + reason + ")" +
            (good_aside ? ", kept as " + quoted(good_aside->filename()) : std::string()) +
            ", so preferences start empty.";
  }

  opened = open_file(file);
  if (opened.verdict != Verdict::kUsable) {
    impl->report(what + "; the store cannot be opened again (" + opened.reason + ")" +
                 for_this_run);
    impl->values = std::move(good_values);
    return impl;
  }
  impl->adopt(std::move(opened));
  if (good_usable) {
    impl->report(what + " and the last good copy was restored.");
  } else {
    impl->report(what + fresh);
    impl->refresh_good_copy();
  }
  return impl;
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& dir, ErrorSink errors) {
  try {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(Impl::open(dir, errors)));
  } catch (const std::exception& failure) {
    if (errors) {
      errors(std::string("Preference store could not be opened (") + failure.what() +
             "); preferences are kept for this run only.");
    }
    return in_memory(std::move(errors));
  }
}

std::unique_ptr<PreferenceStore> PreferenceStore::in_memory(ErrorSink errors) {
  return std::unique_ptr<PreferenceStore>(
      new PreferenceStore(std::make_unique<Impl>(std::move(errors))));
}

int PreferenceStore::get_int(std::string_view key) const {
  const auto found = impl_->values.find(key);
  return found != impl_->values.end() ? found->second : 0;
}

void PreferenceStore::set_int(std::string_view key, int value) {
  Impl& impl = *impl_;
  impl.values.insert_or_assign(std::string(key), value);
  if (!impl.db) return;
  impl.unsaved.emplace(key);
  impl.changed_this_run = true;
  std::string reason;
  if (!impl.save_unsaved(reason)) {
    impl.report("Could not save preference \"" + std::string(key) + "\" (" + reason +
                "); it is kept for this run and saved again with the next change.");
  }
}

bool PreferenceStore::is_persistent() const {
  return impl_->db != nullptr;
}

}  // namespace furrow::runtime
