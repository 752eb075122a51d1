#include "runtime/store/store_db.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

#include "runtime/store/sqlite_names.h"

namespace furrow::runtime::store_db {
namespace fs = std::filesystem;

namespace {

// Another copy of the game holding the file briefly (a second window) is waited for, not an error.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// SQLite marks a file read-only on its first read when the file's header says it may not be
// written. A connection opened for writing that fails so has met the file's own damage, not the
// place's.
bool marked_read_only(sqlite3* db, int code) {
  return (code & 0xff) == SQLITE_READONLY && sqlite3_db_readonly(db, "main") == 1;
}

// The system's refusals that come from the place: modes, a read-only disk, a full one, a name
// too long, no descriptors left.
bool place_refused(int system_error) {
  switch (system_error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case ENAMETOOLONG:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
      return true;
    default:
      return false;
  }
}

bool disk_full(sqlite3* db, int code) {
  const int system_error = db != nullptr ? sqlite3_system_errno(db) : 0;
  return (code & 0xff) == SQLITE_FULL ||
         ((code & 0xff) == SQLITE_IOERR &&
          (system_error == ENOSPC || system_error == EDQUOT || system_error == EFBIG));
}

// Whether this process may write `file`, its side files and its folder: where it may, a file
// that refuses writes does so of its own.
bool may_write(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path name(file.native() + suffix);
    if (::access(name.c_str(), F_OK) == 0 && ::access(name.c_str(), W_OK) != 0) return false;
  }
  return true;
}

// A connection to `file`, by the name SQLite can take for it; `query`, when given, makes it a
// URI with that query.
int open_db(const fs::path& file, int flags, Db& db, std::string_view query = {});

int prepare(sqlite3* db, const char* sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

// An edited file may hold any integer, or text; the game only ever sees 32-bit values.
int to_int(sqlite3_int64 stored) {
  return static_cast<int>(std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

// A file: URI for `file` in which no character of the folder's name can act as a query (?), a
// fragment (#) or an escape (%).
std::string uri_of(const std::string& name) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  std::error_code error;
  const fs::path absolute = fs::absolute(name, error);
  for (const char c : error ? name : absolute.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || std::string_view("/-._~").find(c) != std::string::npos) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri;
}

int open_db(const fs::path& file, int flags, Db& db, std::string_view query) {
  const SqliteName name = sqlite_name(file);
  const std::string uri = query.empty() ? name.name : uri_of(name.name) + std::string(query);
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(uri.c_str(), &raw, flags | (query.empty() ? 0 : SQLITE_OPEN_URI), name.vfs);
  db.reset(raw);
  return rc;
}

// A file can pass the check and still refuse every write: an index that only an insert
// trips over, a header that marks the file read-only. Only a write shows it, so the open makes
// one, of a key the game never uses, and undoes it.
int trial_write(sqlite3* db, sqlite3_stmt* upsert, std::string& reason) {
  static constexpr std::string_view kTrialKey = "furrow write check";
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(upsert, 1, kTrialKey.data(), static_cast<int>(kTrialKey.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 0);
    rc = sqlite3_step(upsert);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
  }
  if (rc != SQLITE_OK) reason = std::string("it refuses writes: ") + sqlite3_errmsg(db);
  // A rollback, not a commit: even an empty commit would append to the log.
  if (sqlite3_get_autocommit(db) == 0) {
    const int undone = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = undone;
  }
  return rc;
}

// Reads every value of `file` through a connection opened with `flags` and `query`; `checked`
// wants the file sound first.
Verdict read_through(const fs::path& file, std::string_view query, bool checked, Values& values,
                     std::string& reason) {
  Db db;
  int rc = open_db(file, SQLITE_OPEN_READONLY, db, query);
  if (rc == SQLITE_OK && checked && (rc = integrity_check(db.get(), reason)) != SQLITE_OK) {
    return classify(db.get(), rc, file);
  }
  Values read;
  if (rc == SQLITE_OK) rc = load_values(db.get(), read);
  if (rc != SQLITE_OK) {
    reason = describe(db.get(), rc);
    return classify(db.get(), rc, file);
  }
  values = std::move(read);
  return Verdict::kUsable;
}

fs::path log_of(const fs::path& file) {
  return fs::path(file.native() + "-wal");
}

bool has_log(const fs::path& file) {
  std::error_code ignored;
  const auto size = fs::file_size(log_of(file), ignored);
  return !ignored && size > 0;
}

// A private folder for copies of the store's files, gone with it.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::error_code& error) {
    std::string pattern = (fs::temp_directory_path(error) / "furrow-store-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    } else if (!error) {
      error.assign(errno, std::generic_category());
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// SQLite reads a log only through its -shm, which it builds beside the file when the -shm is
// missing; where it cannot, a copy of the file and its log in a folder of our own can. The copies
// are ours alone, so removing them with their folder touches nothing of the store.
Verdict read_through_copy(const fs::path& file, bool checked, Values& values, std::string& reason) {
  if (!has_log(file)) return Verdict::kDamaged;
  std::error_code error;
  const ScratchFolder scratch(error);
  const fs::path copy = scratch.path() / file.filename();
  if (!error) fs::copy_file(file, copy, error);
  if (!error) fs::copy_file(log_of(file), log_of(copy), error);
  if (error) {
    reason = "its log could not be copied to read it: " + error.message();
    return Verdict::kUnusable;
  }
  return read_through(copy, {}, checked, values, reason);
}

Verdict read_any_way(const fs::path& file, bool checked, Values& values, std::string& reason,
                     bool* log_unread) {
  std::error_code ignored;
  if (!fs::exists(file, ignored)) {
    reason = "no such file";
    return Verdict::kDamaged;
  }
  // The ordinary read-only open of a WAL-mode file needs a -shm file it can create or grow,
  // which a read-only folder or a full disk cannot give. Next, with the -shm only read, SQLite
  // reads the log itself into memory; that needs a -shm left by a killed run, whose log holds the
  // last writes. A log without its -shm is read from a private copy of the pair. A clean close
  // leaves no log and no -shm, and the file alone holds everything.
  if (read_through(file, {}, checked, values, reason) == Verdict::kUsable ||
      read_through(file, "?readonly_shm=1", checked, values, reason) == Verdict::kUsable ||
      read_through_copy(file, checked, values, reason) == Verdict::kUsable) {
    return Verdict::kUsable;
  }
  std::string copy_failure = reason;
  const Verdict as_it_stands = read_through(file, "?immutable=1", checked, values, reason);
  if (as_it_stands != Verdict::kUsable) return as_it_stands;
  if (log_unread != nullptr) *log_unread = has_log(file);
  reason = copy_failure;
  return Verdict::kUsable;
}

}  // namespace

Verdict classify(sqlite3* db, int code, const fs::path& file) {
  if (marked_read_only(db, code)) return may_write(file) ? Verdict::kDamaged : Verdict::kUnusable;
  const int primary = code & 0xff;
  // A plain refusal to write from a file the process may write is the file's own.
  if (code == SQLITE_READONLY && may_write(file)) return Verdict::kDamaged;
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && db != nullptr &&
      place_refused(sqlite3_system_errno(db))) {
    return Verdict::kUnusable;
  }
  switch (primary) {
    case SQLITE_CANTOPEN:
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

std::string describe(sqlite3* db, int code) {
  if (disk_full(db, code)) return "the disk is full";
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int primary = code & 0xff;
  const int system_error = db != nullptr ? sqlite3_system_errno(db) : 0;
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && system_error != 0) {
    text += ": ";
    text += std::generic_category().message(system_error);
  }
  return text;
}

int integrity_check(sqlite3* db, std::string& reason) {
  Statement check;
  int rc = prepare(db, "PRAGMA integrity_check", check);
  if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    reason = describe(db, rc);
    return rc;
  }
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (first != nullptr && std::string_view(first) == "ok") return SQLITE_OK;
  reason = std::string("integrity check failed: ") + (first != nullptr ? first : "no result");
  return SQLITE_CORRUPT;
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
  int rc = open_db(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opened.db);
  sqlite3* raw = opened.db.get();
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
  std::string reason;
  if (rc == SQLITE_OK) rc = integrity_check(raw, reason);
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = prepare(raw,
                 "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                 opened.upsert);
  }
  if (rc == SQLITE_OK) rc = load_values(raw, opened.values);
  if (rc == SQLITE_OK) rc = trial_write(raw, opened.upsert.get(), reason);
  if (rc != SQLITE_OK) {
    opened.verdict = classify(raw, rc, file);
    if (reason.empty()) reason = describe(raw, rc);
    opened.reason = marked_read_only(raw, rc) && opened.verdict == Verdict::kDamaged
                        ? "its header marks it read-only"
                        : reason;
  }
  return opened;
}

Verdict read_values(const fs::path& file, Values& values, std::string& reason, bool* log_unread) {
  return read_any_way(file, true, values, reason, log_unread);
}

Verdict salvage_values(const fs::path& file, Values& values, std::string& reason) {
  return read_any_way(file, false, values, reason, nullptr);
}

bool write_copy(sqlite3* source, const fs::path& target, std::string& reason) {
  Db copy;
  int rc = open_db(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, copy);
  sqlite3* raw = copy.get();
  // Without a journal: the target is a scratch file that takes its name only once complete.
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
  if (rc != SQLITE_OK) reason = describe(raw, rc);
  return rc == SQLITE_OK;
}

bool write_values(const Values& values, const fs::path& target, std::string& reason) {
  Db fresh;
  int rc = open_db(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fresh);
  sqlite3* raw = fresh.get();
  // Without a journal, as write_copy: the file takes its name only once complete.
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(raw, "PRAGMA journal_mode=OFF; BEGIN", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
  Statement insert;
  if (rc == SQLITE_OK) rc = prepare(raw, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", insert);
  for (auto kv = values.begin(); rc == SQLITE_OK && kv != values.end(); ++kv) {
    sqlite3_bind_text(insert.get(), 1, kv->first.data(), static_cast<int>(kv->first.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(insert.get(), 2, kv->second);
    rc = sqlite3_step(insert.get());
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(insert.get());
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) reason = describe(raw, rc);
  return rc == SQLITE_OK;
}

std::size_t missing_keys(const Values& older, const Values& newer) {
  return static_cast<std::size_t>(std::count_if(
      older.begin(), older.end(), [&](const auto& kv) { return !newer.contains(kv.first); }));
}

}  // namespace furrow::runtime::store_db
