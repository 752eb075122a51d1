#pragma once
// The preference store: integers under string keys, kept in SQLite.
//
// get_int reads every value set so far at once; set_int hands the change to the store's writer
// thread and returns without waiting for the disk. The writer saves the changes in the order they
// were set, each batch one durable transaction (WAL, synchronous=FULL), so a killed game's file
// holds the values of some moment of its run, never a later value under an earlier one. A write
// is on the disk once on_saved told of it, or once flush() returned with no error told: after
// that it survives the process being killed at any moment. Closing the store saves everything
// set. The web build's single thread saves as it is asked, inside set_int.
//
// Opening detects a damaged file (not
// a database, a failed integrity check, a trial write refused, a key of the good copy gone, or a
// missing or empty file beside a good copy), keeps it aside for inspection, and restores the last
// good copy, a backup the store keeps up to date from files that pass the check; with no good copy
// a file that still reads is rebuilt from what it reads, and only a file that does not read starts
// empty. Damage first met by a save is mended the same way during play, the run's values saved
// again. The restore never leaves the folder without a store file, and one stopped part-way is
// finished by the next open. A place that cannot be used (a folder or file the game may not read
// or write, a full disk, no descriptors, the folder held by another copy of the game) is never
// taken for damage: it gives an in-memory store for the run that starts with whatever progress
// can still be read there, the log of the last writes included; a write that fails keeps its
// value for the run and is tried again with the next write. Every such event is reported through
// the error sink, on the thread that uses the store (the game's), when it opens and closes, at
// flush() and at tell_news(); nothing here throws or aborts.
//
// Files in the store's directory: prefs.sqlite3 (with SQLite's -wal and -shm beside it), the good
// copy prefs.good.sqlite3, a restore under way as prefs.sqlite3.restore, and damaged files kept
// as prefs.damaged-<date>-<time>.sqlite3 (the newest three). The folder is held with an
// exclusive lock while the store is open.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace furrow::runtime {

class PreferenceStore {
 public:
  using ErrorSink = std::function<void(std::string_view message)>;
  /// Called before each change the store makes to its files in the folder (a rename, a copy, a
  /// sync), named by a short phrase; tests stop the process there to show that no step loses
  /// progress.
  using FileStepHook = std::function<void(std::string_view step)>;

  /// Opens or creates the store in directory `dir` (created if missing).
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dir, ErrorSink errors,
                                               FileStepHook before_file_step = {});
  /// A store that keeps its values for this run only.
  static std::unique_ptr<PreferenceStore> in_memory(ErrorSink errors);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// 0 when the key was never written.
  int get_int(std::string_view key) const;
  void set_int(std::string_view key, int value);
  /// Every key written and its value, in key order: what a replay must start from to play a run
  /// that began over this progress.
  std::vector<std::pair<std::string, int>> entries() const;
  /// Waits until the writer has tried to save every change set so far, then tells its news as
  /// tell_news() does.
  void flush();
  /// Tells what the writer did since the last time: its messages to the error sink, new unsaved
  /// causes, on_saved for each save. The game's frame calls it once a frame.
  void tell_news();
  /// False for an in-memory store, including the fallback after an unwritable location, and once
  /// the writer found the disk can no longer be used (as told by tell_news or flush).
  bool is_persistent() const;
  /// Why progress is not being kept on disk, one short phrase for the player per cause, each once,
  /// in the order they arose ("the disk is full"); empty while every write reached the file. An
  /// in-memory store by choice has none.
  const std::vector<std::string>& unsaved_causes() const;
  /// Called after each save that reached the file (one save may hold several changes), on the
  /// store's user's thread: a browser's file system copies the file to the browser's own storage
  /// then.
  void on_saved(std::function<void()> fn);

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace furrow::runtime
