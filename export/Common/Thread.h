// A system thread that runs a Runnable (not owned). Used by every task,
// writer and manager thread of the communication system.
//
// A thread cannot be killed. To end one, stop() asks its runnable to stop
// (Runnable::requestStop) and waits a bounded time. The destructor waits for
// a started thread without a time-out, so that no thread is ever left running
// on an owner being destroyed; a caller that must not wait says so with
// detach(), and answers for the runnable outliving the thread.
#pragma once

#include "export/Common/Runnable.h"
#include "platform/base/base.h"

#include <atomic>
#include <memory>

class Thread {
 public:
  static constexpr DWORD kDefaultStopTimeout = 10000;

  explicit Thread(Runnable* runnable);
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread at the set priority; returns once it runs.
  void start();
  // Runs the runnable on a new thread and returns after it has ended.
  void startAndWait();
  // Starts the thread and returns at once with its handle (still owned here).
  HANDLE launch();
  // Runs a runnable on the calling thread as a thread body runs it: an
  // exception becomes the result (its code, else ERROR_INTERNAL_ERROR).
  static DWORD runHere(Runnable* runnable);

  bool getHandle(HANDLE& out) const;
  // True when the exit code could be read and the thread has ended.
  bool getExitCode(DWORD& code) const;
  // True when the thread has ended (or its wait reports abandonment).
  bool wait(DWORD milliseconds) const;

  // Asks the runnable to stop and waits up to `milliseconds` for the thread
  // to end; true when it ended.
  bool stop(DWORD milliseconds = kDefaultStopTimeout);
  // Gives the thread up: the destructor then closes the handle without
  // waiting, and the thread finishes on its own (its start record stays
  // alive with it). Only for a runnable that outlives the thread.
  void detach() { detached = true; }

  void setPriority(int value) { priority = value; }
  int getPriority() const { return priority; }
  // The running or ended thread's id (0 before start).
  DWORD getThreadId() const;

  struct StartRecord;

 private:
  HANDLE begin(unsigned (*body)(void*), const char* operation);

  std::shared_ptr<StartRecord> startRecord;
  DWORD stackSize = 4096;
  int priority = 0;
  HANDLE threadHandle = nullptr;
  Runnable* runnable;
  bool detached = false;
};
