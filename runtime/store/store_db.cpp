#include "runtime/store/store_db.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace furrow::runtime::store_db {
namespace fs = std::filesystem;

namespace {

// Another copy of the game holding the file briefly (a second window) is waited for, not an error.
constexpr int kBusyTimeoutMs = 2000;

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

// An edited file may hold any integer, or text; the game only ever sees 32-bit values.
int to_int(sqlite3_int64 stored) {
  return static_cast<int>(std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

std::string error_of(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// A file: URI for `file` in which no character of the folder's name can act as a query (?), a
// fragment (#) or an escape (%).
std::string uri_of(const fs::path& file) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  for (const char c : (error ? file : absolute).string()) {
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

bool read_through(const std::string& name, int flags, Values& values, std::string& reason) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  const Db db(raw);
  if (rc == SQLITE_OK && (rc = quick_check(raw, reason)) != SQLITE_OK) return false;
  Values read;
  if (rc == SQLITE_OK) rc = load_values(raw, read);
  if (rc != SQLITE_OK) {
    reason = error_of(raw, rc);
    return false;
  }
  values = std::move(read);
  return true;
}

}  // namespace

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
    opened.reason = error_of(raw, rc);
  }
  return opened;
}

bool read_values(const fs::path& file, Values& values, std::string& reason) {
  std::error_code ignored;
  if (!fs::exists(file, ignored)) {
    reason = "no such file";
    return false;
  }
  // The ordinary read-only open of a WAL-mode file needs a -shm file it can create or grow,
  // which a read-only folder or a full disk cannot give. Next, with the -shm only read, SQLite
  // reads the log itself into memory; that needs a -shm left by a killed run, whose log holds the
  // last writes. A clean close leaves no log and no -shm, and the file alone holds everything.
  const std::string uri = uri_of(file);
  const int by_uri = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  return read_through(file.string(), SQLITE_OPEN_READONLY, values, reason) ||
         read_through(uri + "?readonly_shm=1", by_uri, values, reason) ||
         read_through(uri + "?immutable=1", by_uri, values, reason);
}

bool write_copy(sqlite3* source, const fs::path& target, std::string& reason) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const Db copy(raw);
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
  if (rc != SQLITE_OK) reason = error_of(raw, rc);
  return rc == SQLITE_OK;
}

std::size_t missing_keys(const Values& older, const Values& newer) {
  return static_cast<std::size_t>(std::count_if(
      older.begin(), older.end(), [&](const auto& kv) { return !newer.contains(kv.first); }));
}

}  // namespace furrow::runtime::store_db
