// The root's window change counter: a futex word in a shared file of the
// root. See RootChanges.h.
#include "platform/user/RootChanges.h"

#include "platform/user/Window.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <ctime>
#include <mutex>

namespace platform::user {
namespace {

// The layout of the shared file; the words only change atomically.
struct SharedCounter {
  std::uint32_t sequence;  // the futex word
  std::uint32_t waiters;   // processes' threads inside waitForRootChange
  std::uint32_t watches;   // HandlingWatches held in the processes of the root
};

constexpr std::size_t kFileSize = 4096;

SharedCounter* mapCounter() {
  const std::string folder = rootPath() + "/user";
  ::mkdir(folder.c_str(), 0700);
  const std::string path = folder + "/changes";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // Only ever grown: two processes that both find it short write the same size.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || (static_cast<std::size_t>(info.st_size) < kFileSize && ::ftruncate(fd, kFileSize) != 0)) {
    ::close(fd);
    return nullptr;
  }
  void* memory = ::mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  return memory == MAP_FAILED ? nullptr : static_cast<SharedCounter*>(memory);
}

// The counter of the current root. The mapping of an earlier root is kept
// (a page per root change): a thread may still be waiting on it.
struct CounterOfRoot {
  std::mutex mutex;
  std::atomic<unsigned> generation{0};
  std::atomic<bool> mapped{false};
  std::atomic<SharedCounter*> counter{nullptr};

  SharedCounter* get() {
    const unsigned now = rootGeneration();
    if (mapped.load(std::memory_order_acquire) && generation.load(std::memory_order_acquire) == now)
      return counter.load(std::memory_order_acquire);
    std::lock_guard guard(mutex);
    if (!mapped.load() || generation.load() != now) {
      counter.store(mapCounter(), std::memory_order_release);
      generation.store(now, std::memory_order_release);
      mapped.store(true, std::memory_order_release);
    }
    return counter.load(std::memory_order_acquire);
  }
};

CounterOfRoot& counterOfRoot() {
  static auto* instance = new CounterOfRoot;  // windows may change during static destruction
  return *instance;
}

// The watches of this process when it has no root counter.
std::atomic<int> ownWatches{0};

long futex(std::uint32_t* word, int operation, std::uint32_t value, const timespec* timeout) {
  return ::syscall(SYS_futex, word, operation, value, timeout, nullptr, 0);
}

}  // namespace

void noteRootChange() {
  SharedCounter* shared = counterOfRoot().get();
  if (!shared) return;
  __atomic_add_fetch(&shared->sequence, 1, __ATOMIC_SEQ_CST);
  // A waiter counts itself before it looks at the sequence, so either it
  // sees the new value or this sees it waiting.
  if (__atomic_load_n(&shared->waiters, __ATOMIC_SEQ_CST) != 0) futex(&shared->sequence, FUTEX_WAKE, INT_MAX, nullptr);
}

std::uint64_t rootChangeCount() {
  SharedCounter* shared = counterOfRoot().get();
  if (!shared) return windowChangeCount();
  return __atomic_load_n(&shared->sequence, __ATOMIC_SEQ_CST);
}

std::uint64_t waitForRootChange(std::uint64_t seen, DWORD milliseconds) {
  SharedCounter* shared = counterOfRoot().get();
  if (!shared) return waitForWindowChange(seen, milliseconds);
  using Clock = std::chrono::steady_clock;
  const bool forever = milliseconds == INFINITE;
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  const auto expected = static_cast<std::uint32_t>(seen);
  __atomic_add_fetch(&shared->waiters, 1, __ATOMIC_SEQ_CST);
  for (;;) {
    if (__atomic_load_n(&shared->sequence, __ATOMIC_SEQ_CST) != expected) break;
    timespec limit{};
    if (!forever) {
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      limit.tv_sec = static_cast<time_t>(left / 1000000000);
      limit.tv_nsec = static_cast<long>(left % 1000000000);
    }
    // Returns at a wake, at once when the word already moved on, or at the
    // end of the time; each is looked at again above.
    futex(&shared->sequence, FUTEX_WAIT, expected, forever ? nullptr : &limit);
  }
  __atomic_sub_fetch(&shared->waiters, 1, __ATOMIC_SEQ_CST);
  return __atomic_load_n(&shared->sequence, __ATOMIC_SEQ_CST);
}

void noteMessageHandled() {
  SharedCounter* shared = counterOfRoot().get();
  if (!shared) {
    if (ownWatches.load() > 0) noteWindowChange();
    return;
  }
  if (__atomic_load_n(&shared->watches, __ATOMIC_SEQ_CST) != 0) noteRootChange();
}

HandlingWatch::HandlingWatch() : counter_(counterOfRoot().get()) {
  if (auto* shared = static_cast<SharedCounter*>(counter_)) __atomic_add_fetch(&shared->watches, 1, __ATOMIC_SEQ_CST);
  else ownWatches.fetch_add(1);
}

HandlingWatch::~HandlingWatch() {
  if (auto* shared = static_cast<SharedCounter*>(counter_)) __atomic_sub_fetch(&shared->watches, 1, __ATOMIC_SEQ_CST);
  else ownWatches.fetch_sub(1);
}

}  // namespace platform::user
