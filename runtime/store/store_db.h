#pragma once
// The preference store's SQLite side: opening a store file for writing, reading one without
// writing to it, and writing a whole copy of an open store. Nothing here moves or removes files.

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace furrow::runtime::store_db {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using Values = std::map<std::string, int, std::less<>>;

/// kDamaged: the file itself is bad (not a database, failed check); kUnusable: the place is
/// (read-only, full, busy), and moving the file aside would not help.
enum class Verdict { kUsable, kDamaged, kUnusable };

/// A store file opened for writing and checked, with its values read; or why it could not be.
struct OpenedFile {
  Db db;
  Statement upsert;  // INSERT ... ON CONFLICT with the key as ?1 and the value as ?2
  Values values;
  Verdict verdict = Verdict::kUsable;
  std::string reason;
};

/// Opens (creating it when missing) in WAL mode with synchronous=FULL, quick-checks it and reads
/// every value.
OpenedFile open_file(const std::filesystem::path& file);

/// Reads a store file without writing to it or beside it, its log (-wal) included. When even a
/// private copy of the file and its log cannot be read, the file is read as it stands on disk:
/// `log_unread` (when given) then tells whether a log with later writes was left out, and
/// `reason` why.
bool read_values(const std::filesystem::path& file, Values& values, std::string& reason,
                 bool* log_unread = nullptr);

/// Reads every value of an open store.
int load_values(sqlite3* db, Values& values);

/// "ok", or why the quick check failed (in `reason`), as an SQLite result code.
int quick_check(sqlite3* db, std::string& reason);

/// Writes a complete copy of `source` into the new file `target`, in rollback-journal mode so
/// that it opens on its own.
bool write_copy(sqlite3* source, const std::filesystem::path& target, std::string& reason);

/// The keys of `older` that `newer` does not hold. The game never removes a key, so a store that
/// lacks one of its good copy's keys has lost progress.
std::size_t missing_keys(const Values& older, const Values& newer);

}  // namespace furrow::runtime::store_db
