#pragma once
// The preference store's disk side: its files in one folder, opened, checked, repaired and
// written. What it has to tell the player is gathered as news, for the game's own thread to tell;
// it is used from one thread at a time (the game's while it opens and closes, the store's writer
// in between). The store's rules are in preference_store.h.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/store/preference_store.h"
#include "runtime/store/store_db.h"
#include "runtime/store/store_files.h"

namespace furrow::runtime {

/// What the disk side did that the player or the game hears of: messages for the error sink,
/// new causes of unsaved progress, and how many writes reached the file.
struct StoreNews {
  std::vector<std::string> messages;
  std::vector<std::string> causes;
  int saves = 0;
};

struct StoreDisk {
  using FileStepHook = PreferenceStore::FileStepHook;
  using Values = store_db::Values;

  explicit StoreDisk(FileStepHook hook) : before_file_step(std::move(hook)) {}
  StoreDisk(const StoreDisk&) = delete;
  StoreDisk& operator=(const StoreDisk&) = delete;

  /// Opens, checks and if need be repairs the store in `dir`; never throws.
  static std::unique_ptr<StoreDisk> open(const std::filesystem::path& dir, FileStepHook hook);
  /// Takes `changes` into the run's values and saves every unsaved one in one transaction.
  void write(const Values& changes);
  /// At shutdown: saves what is still unsaved and refreshes the good copy after a run with
  /// changes.
  void close();
  StoreNews take_news();
  bool persistent() const { return db != nullptr; }

  void report(const std::string& message) { news.messages.push_back(message); }
  void adopt(store_db::OpenedFile&& opened) {
    db = std::move(opened.db);
    upsert = std::move(opened.upsert);
    values = std::move(opened.values);
  }
  std::filesystem::path store_file() const;
  std::filesystem::path good_copy() const;

  static std::unique_ptr<StoreDisk> open_in(const std::filesystem::path& dir, FileStepHook hook);
  bool finish_interrupted_restore();
  // Why the store file cannot be trusted, or empty when it was opened and adopted; false from
  // `usable` means the store stays in memory for the run (already reported).
  std::string open_or_find_damage(bool& usable);
  // Puts the good copy in place of the damaged store file and opens it; with `replay`, the run's
  // values are written to it again, else its values become the run's.
  bool repair(const std::string& what, bool replay);
  // Builds a new store file from `from` in place of the damaged one and opens it.
  bool rebuild(const std::string& what, const Values& from);
  void start_empty(const std::string& what);
  // After a write met damage: the store is mended and every value of the run saved again.
  void mend_during_run(const std::string& what);
  // Saves the unsaved values; damage met on the way is mended. False when they are not on disk.
  bool save(std::string& reason);
  // What a store that cannot be written still shows: the store file, or the good copy when the
  // store file cannot be read or has lost keys.
  void read_stored();
  int save_unsaved(std::string& reason);
  void refresh_good_copy();
  void note_cause(const std::string& cause);
  void keep_for_the_run(const std::string& what, const std::string& cause);

  FileStepHook before_file_step;
  std::filesystem::path dir;
  Values values;  // the run's values as far as this side has taken them
  // Keys whose latest value has not reached the file; each write tries them all again.
  std::set<std::string, std::less<>> unsaved;
  bool changed_this_run = false;
  StoreNews news;
  std::vector<std::string> causes;              // why progress is not kept, each once
  std::optional<store_files::FolderLock> lock;  // held while the store's files are in use
  store_db::Db db;                              // null while the store lives in memory only
  store_db::Statement upsert;
};

}  // namespace furrow::runtime
