// Bookkeeping of the calls that a registry (a device's observer list, the
// client tables of the fan-out managers) makes into its registered parties
// outside its own lock. A party that is removed may still be inside such a
// call on another thread; waitUntilIdle lets the removal return only when
// that call has ended, so that nothing reaches a caller, a reply buffer or a
// client that its owner believes gone.
//
// Use: under the registry's lock, find the party still registered and open
// a Call for its key; release the lock; call the party; the Call ends when it
// goes. A removal erases the party under the registry's lock, releases the
// lock and then calls waitUntilIdle.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class InFlightCalls {
 public:
  using Key = std::uintptr_t;

  // One call in progress on the calling thread.
  class Call {
   public:
    Call(InFlightCalls& calls, Key key);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    InFlightCalls& calls;
    Key key;
  };

  // Returns when no other thread is inside a call for key. A thread that is
  // itself inside a call of this registry (a party removing itself or
  // another one from inside its call) does not wait: two such threads would
  // otherwise wait for each other. onWait runs once, before the first wait.
  void waitUntilIdle(Key key, const std::function<void()>& onWait = {});

  // Calls in progress for key on any thread.
  int count(Key key);

 private:
  struct Entry {
    Key key;
    std::thread::id thread;
  };

  void begin(Key key);
  void end(Key key);

  std::mutex mutex;
  std::condition_variable ended;
  std::vector<Entry> entries;
};

// The key of a (device handle, client id) pair of the client tables.
inline InFlightCalls::Key clientCallKey(std::uint32_t handle, std::uint32_t clientId) {
  return static_cast<InFlightCalls::Key>((static_cast<std::uint64_t>(handle) << 32) | clientId);
}
