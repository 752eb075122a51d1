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

/// kDamaged: the file itself is bad (not a database, failed check, its own header or content
/// refuses writes), or there is no file; kUnusable: the place is (a folder or file the game may
/// not read or write, a read-only disk, a full one, a name too long, no descriptors left, another
/// program holding it), and moving the file aside would not help.
enum class Verdict { kUsable, kDamaged, kUnusable };

/// What a failure `code` of connection `db` to store `file` says of the file.
Verdict classify(sqlite3* db, int code, const std::filesystem::path& file);

/// Why `code` failed, in words: SQLite's message, with the system's reason where the system
/// refused (a full disk said as such).
std::string describe(sqlite3* db, int code);

/// A store file opened for writing and checked, with its values read; or why it could not be.
struct OpenedFile {
  Db db;
  Statement upsert;  // INSERT ... ON CONFLICT with the key as ?1 and the value as ?2
  Values values;
  Verdict verdict = Verdict::kUsable;
  std::string reason;
};

/// Opens (creating it when missing) in WAL mode with synchronous=FULL, checks it whole (indexes
/// against their table included), reads every value and makes a trial write.
OpenedFile open_file(const std::filesystem::path& file);

/// Reads a store file that passes the whole check without writing to it or beside it, its log
/// (-wal) included. When even a private copy of the file and its log cannot be read, the file is
/// read as it stands on disk: `log_unread` (when given) then tells whether a log with later
/// writes was left out, and `reason` why. kUsable when read; a missing file is kDamaged.
Verdict read_values(const std::filesystem::path& file, Values& values, std::string& reason,
                    bool* log_unread = nullptr);

/// Reads whatever values a store file that fails the check still gives, the same way.
Verdict salvage_values(const std::filesystem::path& file, Values& values, std::string& reason);

/// Reads every value of an open store.
int load_values(sqlite3* db, Values& values);

/// SQLITE_OK when SQLite's integrity check finds the file sound, or why not (in `reason`).
int integrity_check(sqlite3* db, std::string& reason);

/// Writes a complete copy of `source` into the new file `target`, in rollback-journal mode so
/// that it opens on its own.
bool write_copy(sqlite3* source, const std::filesystem::path& target, std::string& reason);

/// Writes a new store file `target` holding `values`, in rollback-journal mode.
bool write_values(const Values& values, const std::filesystem::path& target, std::string& reason);

/// The keys of `older` that `newer` does not hold. The game never removes a key, so a store that
/// lacks one of its good copy's keys has lost progress.
std::size_t missing_keys(const Values& older, const Values& newer);

}  // namespace furrow::runtime::store_db
