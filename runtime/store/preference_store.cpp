#include "runtime/store/preference_store.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "runtime/store/store_disk.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

// Saves off the game's thread. set_int changes the values the game reads at once and hands the
// change to the store's writer thread, which saves everything handed to it since its last save
// in one durable transaction: the file always holds the values of some moment of the run, in the
// order they were set. What the writer has to tell (errors, causes, saves) waits for the game's
// thread to take it, once a frame or at flush. The web's single thread writes as it is asked.

namespace furrow::runtime {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif

// Linux gives each thread a nice value of its own.
constexpr int kWriterNice = 10;

void add_news(StoreNews& to, StoreNews&& from) {
  for (auto& message : from.messages) to.messages.push_back(std::move(message));
  for (auto& cause : from.causes) to.causes.push_back(std::move(cause));
  to.saves += from.saves;
}

}  // namespace

struct PreferenceStore::Impl {
  explicit Impl(ErrorSink sink) : errors(std::move(sink)) {}
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // The game's thread: what the store shows and has told.
  void tell(StoreNews&& news);
  void adopt(std::unique_ptr<StoreDisk> opened);
  void take_writer_news();
  void run_writer();

  ErrorSink errors;
  std::function<void()> saved;
  store_db::Values values;  // every value set, as get_int reads it
  std::vector<std::string> causes;
  bool persistent = false;
  // The disk side: the game's thread's while it opens and closes, the writer's in between.
  std::unique_ptr<StoreDisk> disk;

  // Shared with the writer, under `mutex`.
  std::mutex mutex;
  std::condition_variable changes_waiting;
  std::condition_variable batch_done;
  store_db::Values pending;  // set since the writer last took them, the latest value of each
  std::uint64_t asked = 0;   // changes handed over so far
  std::uint64_t tried = 0;   // of those, how many the writer has tried to save
  bool stopping = false;
  StoreNews writer_news;
  bool writer_persistent = false;
  std::thread writer;
};

void PreferenceStore::Impl::tell(StoreNews&& news) {
  for (const auto& message : news.messages) {
    if (errors) errors(message);
  }
  for (auto& cause : news.causes) {
    if (std::find(causes.begin(), causes.end(), cause) == causes.end()) {
      causes.push_back(std::move(cause));
    }
  }
  for (int i = 0; i < news.saves; ++i) {
    if (saved) saved();
  }
}

void PreferenceStore::Impl::adopt(std::unique_ptr<StoreDisk> opened) {
  disk = std::move(opened);
  values = disk->values;
  persistent = disk->persistent();
  tell(disk->take_news());
  if (!persistent || !kThreadsAvailable) return;
  writer_persistent = true;
  try {
    writer = std::thread([this] { run_writer(); });
  } catch (const std::system_error&) {
    // No thread to be had: the game's thread writes as it is asked, as on the web.
  }
}

void PreferenceStore::Impl::take_writer_news() {
  StoreNews news;
  {
    std::lock_guard lock(mutex);
    news = std::exchange(writer_news, {});
    persistent = writer_persistent;
  }
  tell(std::move(news));
}

void PreferenceStore::Impl::run_writer() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Below the game's thread, so that the wake of a save never takes the game's core from it.
  setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWriterNice);
#endif
  std::unique_lock lock(mutex);
  for (;;) {
    changes_waiting.wait(lock, [this] { return stopping || !pending.empty(); });
    if (pending.empty()) return;
    const store_db::Values batch = std::exchange(pending, {});
    const std::uint64_t through = asked;
    lock.unlock();
    disk->write(batch);
    StoreNews news = disk->take_news();
    const bool still_persistent = disk->persistent();
    lock.lock();
    add_news(writer_news, std::move(news));
    writer_persistent = still_persistent;
    tried = through;
    batch_done.notify_all();
  }
}

PreferenceStore::Impl::~Impl() {
  if (writer.joinable()) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changes_waiting.notify_one();
    writer.join();
    take_writer_news();
  }
  if (!disk) return;
  disk->close();
  tell(disk->take_news());
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dir,
                                                       ErrorSink errors,
                                                       FileStepHook before_file_step) {
  auto impl = std::make_unique<Impl>(std::move(errors));
  impl->adopt(StoreDisk::open(dir, std::move(before_file_step)));
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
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
  if (impl.writer.joinable()) {
    {
      std::lock_guard lock(impl.mutex);
      impl.pending.insert_or_assign(std::string(key), value);
      ++impl.asked;
    }
    impl.changes_waiting.notify_one();
    return;
  }
  if (!impl.disk || !impl.disk->persistent()) return;
  impl.disk->write({{std::string(key), value}});
  impl.persistent = impl.disk->persistent();
  impl.tell(impl.disk->take_news());
}

void PreferenceStore::flush() {
  Impl& impl = *impl_;
  if (!impl.writer.joinable()) return;
  {
    std::unique_lock lock(impl.mutex);
    impl.batch_done.wait(lock, [&impl] { return impl.tried == impl.asked; });
  }
  impl.take_writer_news();
}

void PreferenceStore::tell_news() {
  if (impl_->writer.joinable()) impl_->take_writer_news();
}

std::vector<std::pair<std::string, int>> PreferenceStore::entries() const {
  return {impl_->values.begin(), impl_->values.end()};
}

const std::vector<std::string>& PreferenceStore::unsaved_causes() const {
  return impl_->causes;
}

bool PreferenceStore::is_persistent() const {
  return impl_->persistent;
}

void PreferenceStore::on_saved(std::function<void()> fn) {
  impl_->saved = std::move(fn);
}

}  // namespace furrow::runtime
