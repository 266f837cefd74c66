// Costs of the kernel objects of the platform layer. Every object lives in the
// root's shared object table, so these figures include its lock and the
// futex hand-over between waiter and signaller.
#include "platform/kernel/kernel.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace {

void NamedMutexUncontended(benchmark::State& state) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Global\\Bench mutex");
  for (auto _ : state) {
    if (WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0 || !ReleaseMutex(mutex)) {
      state.SkipWithError("mutex failed");
      break;
    }
  }
  CloseHandle(mutex);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NamedMutexUncontended);

void EventSetResetUnwaited(benchmark::State& state) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (auto _ : state) {
    SetEvent(event);
    ResetEvent(event);
  }
  CloseHandle(event);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EventSetResetUnwaited);

void CreateAndCloseNamedEvent(benchmark::State& state) {
  for (auto _ : state) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "Bench create");
    CloseHandle(event);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CreateAndCloseNamedEvent);

// One iteration is a round trip: set ping, the other thread wakes and sets
// pong, this thread wakes.
void EventPingPongThreads(benchmark::State& state) {
  HANDLE ping = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE pong = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread partner([&] {
    HANDLE events[] = {ping, quit};
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) SetEvent(pong);
  });
  for (auto _ : state) {
    SetEvent(ping);
    if (WaitForSingleObject(pong, 10000) != WAIT_OBJECT_0) {
      state.SkipWithError("no answer");
      break;
    }
  }
  SetEvent(quit);
  partner.join();
  for (HANDLE h : {ping, pong, quit}) CloseHandle(h);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EventPingPongThreads)->UseRealTime();

// The same round trip with named events and the kernel module's test peer in
// another process.
void EventPingPongProcesses(benchmark::State& state) {
  HANDLE ping = CreateEventA(nullptr, FALSE, FALSE, "Bench ping");
  HANDLE pong = CreateEventA(nullptr, FALSE, FALSE, "Bench pong");
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, "Bench quit");
  char line[] = "kernel_test_peer ping-pong \"Bench ping\" \"Bench pong\" \"Bench quit\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &peer)) {
    state.SkipWithError(("cannot start the peer: " + std::to_string(GetLastError())).c_str());
    return;
  }
  // The first answer also waits for the peer to start.
  SetEvent(ping);
  if (WaitForSingleObject(pong, 10000) != WAIT_OBJECT_0) state.SkipWithError("the peer does not answer");
  for (auto _ : state) {
    SetEvent(ping);
    if (WaitForSingleObject(pong, 10000) != WAIT_OBJECT_0) {
      state.SkipWithError("no answer");
      break;
    }
  }
  SetEvent(quit);
  WaitForSingleObject(peer.hProcess, 10000);
  for (HANDLE h : {ping, pong, quit, peer.hProcess, peer.hThread}) CloseHandle(h);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EventPingPongProcesses)->UseRealTime();

// ---- baselines: the same round trips on the raw primitives underneath, so
// that the layer's figures can be judged within one run on one machine.

// Auto-reset "events" made of one mutex, one condition variable and flags.
void RawConditionPingPongThreads(benchmark::State& state) {
  std::mutex lock;
  std::condition_variable changed;
  bool ping = false, pong = false, quit = false;
  std::thread partner([&] {
    std::unique_lock guard(lock);
    for (;;) {
      changed.wait(guard, [&] { return ping || quit; });
      if (quit) return;
      ping = false;
      pong = true;
      changed.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock guard(lock);
    ping = true;
    changed.notify_all();
    changed.wait(guard, [&] { return pong; });
    pong = false;
  }
  {
    std::lock_guard guard(lock);
    quit = true;
  }
  changed.notify_all();
  partner.join();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawConditionPingPongThreads)->UseRealTime();

// Process-shared mutex and condition variable in shared memory, with a
// forked partner.
struct SharedCondition {
  pthread_mutex_t lock;
  pthread_cond_t changed;
  int ping, pong, quit;
};

void RawConditionPingPongProcesses(benchmark::State& state) {
  void* memory = mmap(nullptr, sizeof(SharedCondition), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  auto* shared = new (memory) SharedCondition{};
  pthread_mutexattr_t mutexAttributes;
  pthread_mutexattr_init(&mutexAttributes);
  pthread_mutexattr_setpshared(&mutexAttributes, PTHREAD_PROCESS_SHARED);
  pthread_mutex_init(&shared->lock, &mutexAttributes);
  pthread_condattr_t condAttributes;
  pthread_condattr_init(&condAttributes);
  pthread_condattr_setpshared(&condAttributes, PTHREAD_PROCESS_SHARED);
  pthread_cond_init(&shared->changed, &condAttributes);
  const pid_t child = fork();
  if (child == 0) {
    pthread_mutex_lock(&shared->lock);
    for (;;) {
      while (!shared->ping && !shared->quit) pthread_cond_wait(&shared->changed, &shared->lock);
      if (shared->quit) break;
      shared->ping = 0;
      shared->pong = 1;
      pthread_cond_broadcast(&shared->changed);
    }
    pthread_mutex_unlock(&shared->lock);
    _exit(0);
  }
  for (auto _ : state) {
    pthread_mutex_lock(&shared->lock);
    shared->ping = 1;
    pthread_cond_broadcast(&shared->changed);
    while (!shared->pong) pthread_cond_wait(&shared->changed, &shared->lock);
    shared->pong = 0;
    pthread_mutex_unlock(&shared->lock);
  }
  pthread_mutex_lock(&shared->lock);
  shared->quit = 1;
  pthread_cond_broadcast(&shared->changed);
  pthread_mutex_unlock(&shared->lock);
  waitpid(child, nullptr, 0);
  munmap(memory, sizeof(SharedCondition));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawConditionPingPongProcesses)->UseRealTime();

// Two futex words in shared memory, the least a cross-process hand-off costs.
void RawFutexPingPongProcesses(benchmark::State& state) {
  void* memory = mmap(nullptr, 2 * sizeof(std::uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  auto* words = static_cast<std::uint32_t*>(memory);
  words[0] = words[1] = 0;  // 1: signalled, 2: quit
  auto take = [](std::uint32_t* word) {
    for (;;) {
      std::uint32_t value = __atomic_exchange_n(word, 0u, __ATOMIC_ACQUIRE);
      if (value) return value;
      syscall(SYS_futex, word, FUTEX_WAIT, 0u, nullptr, nullptr, 0);
    }
  };
  auto give = [](std::uint32_t* word, std::uint32_t value) {
    __atomic_store_n(word, value, __ATOMIC_RELEASE);
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
  };
  const pid_t child = fork();
  if (child == 0) {
    while (take(&words[0]) == 1) give(&words[1], 1);
    _exit(0);
  }
  for (auto _ : state) {
    give(&words[0], 1);
    take(&words[1]);
  }
  give(&words[0], 2);
  waitpid(child, nullptr, 0);
  munmap(memory, 2 * sizeof(std::uint32_t));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RawFutexPingPongProcesses)->UseRealTime();

}  // namespace
