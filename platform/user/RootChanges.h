// The window change counter of the root. Every process of the root raises
// it with each change of its own windows (noteWindowChange), so that a
// driver in any process can wait for windows of the others to appear,
// change or go without asking them again and again. Private to the user
// module.
//
// The counter is a 32-bit word in a file of the root ("user/changes"),
// mapped shared by every process; waiters sleep on it as a futex and the
// process that raises it wakes them, so a change nobody waits for costs
// one atomic add. A process that cannot map the file (no usable root)
// counts and waits on its own windows only.
//
// A driver that waits on state a message changes without changing a window
// holds a HandlingWatch meanwhile: while any is held in the root, every
// thread of every process of the root raises the counter when it has
// handled a message it took (noteMessageHandled).
#pragma once

#include "platform/user/user.h"

#include <cstdint>

namespace platform::user {

void noteRootChange();
std::uint64_t rootChangeCount();
// Waits until the counter is no longer `seen` or the time is up (INFINITE
// for no limit); answers the counter.
std::uint64_t waitForRootChange(std::uint64_t seen, DWORD milliseconds);

// The calling thread has handled a message: its dispatch returned, or it
// looked at its queue again after taking one. One atomic read unless a
// watch is held.
void noteMessageHandled();

class HandlingWatch {
 public:
  HandlingWatch();
  ~HandlingWatch();
  HandlingWatch(const HandlingWatch&) = delete;
  HandlingWatch& operator=(const HandlingWatch&) = delete;

 private:
  void* counter_;  // the root's counter the watch was taken on (null: this process's own)
};

}  // namespace platform::user
