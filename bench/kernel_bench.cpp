// Costs of the kernel objects of the platform layer. Every object lives in the
// root's shared object table, so these figures include its lock and the
// futex hand-over between waiter and signaller.
#include "platform/kernel/kernel.h"

#include <benchmark/benchmark.h>

#include <atomic>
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

}  // namespace
