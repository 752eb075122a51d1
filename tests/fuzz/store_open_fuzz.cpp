// Arbitrary bytes as the store's files. The first byte picks the case: bit 0, a store with
// progress was there before; bit 1, the bytes land on the good copy instead of the main file.
// Opening must never crash or throw, and whatever it opened must keep what is written to it, a new
// key and the keys the store already held alike: a value written reads back at once and, when
// the store says it is kept on disk and reported no failure, after the next open too; and a store
// whose open reported nothing takes its writes.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "runtime/store/preference_store.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using furrow::runtime::PreferenceStore;
  static const furrow::fuzz::ScratchDir dir;
  dir.clear();
  const std::uint8_t mode = size ? data[0] : 0;
  const std::string_view bytes =
      size ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  const auto quiet = [](std::string_view) {};

  if (mode & 1) {
    const auto before = PreferenceStore::open(dir.path(), quiet);
    before->set_int("coins", 7);
    before->set_int("levels", 3);
  }
  const char* target = mode & 2 ? "prefs.good.sqlite3" : "prefs.sqlite3";
  std::ofstream(dir.path() / target, std::ios::binary | std::ios::trunc) << bytes;

  // An open that reported nothing gave a store that takes writes: one refused later would lose
  // the run's progress.
  bool opened = false, open_reported = false, write_failed = false;
  const auto watch = [&](std::string_view) { (opened ? write_failed : open_reported) = true; };
  bool kept = false;
  std::map<std::string, int> written;
  {
    const auto store = PreferenceStore::open(dir.path(), watch);
    opened = true;
    // A new key, then the ones a store with progress holds: a damaged index may refuse only an
    // update.
    for (const char* key : {"fuzz", "coins", "levels"}) {
      const int value = static_cast<int>(static_cast<unsigned>(store->get_int(key)) + 1000u);
      store->set_int(key, value);
      if (store->get_int(key) != value) std::abort();
      written[key] = value;
    }
    store->flush();
    kept = store->is_persistent() && !write_failed;
  }
  if (write_failed && !open_reported) std::abort();
  if (kept) {
    const auto again = PreferenceStore::open(dir.path(), quiet);
    for (const auto& [key, value] : written) {
      if (again->get_int(key) != value) std::abort();
    }
  }
  return 0;
}
