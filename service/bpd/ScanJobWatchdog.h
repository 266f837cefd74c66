// The guard of a Bpd scan job against a device that stops sending: a thread
// that runs while the job is active and expects a sign of life (the lamp
// warming, scan data, page tags, a failed read, the end being asked for)
// within a time that depends on what the job is doing. When that time passes
// without one, the scanner's scanJobTimeout tells the clients and, unless a
// client ends the job meanwhile, ends it. Every time is multiplied by the
// job's multiplier. Owned by its BpdScanner, one per scanner.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "export/Common/Event.h"
#include "service/model/tasks/Task.h"
#include "service/model/tasks/ThreadRunnable.h"

class BpdScanner;
class Thread;

class ScanJobWatchdog : public Task {
 public:
  // The stages, set by the signs of life.
  enum class Stage { Warming, Data, PageStart, PageEnd, EndRequested, ReadError };

  // Times in milliseconds, each multiplied by the multiplier except
  // endSignalWait.
  struct Timings {
    DWORD firstSign = 25000;
    DWORD warming = 90000;
    DWORD data = 15000;
    DWORD dataShort = 6000;
    DWORD pageStart = 6000;
    DWORD pageEnd = 15000;
    DWORD endRequested = 10000;
    DWORD readError = 6000;
    // How long an expiry waits for a client to end the job itself.
    DWORD endSignalWait = 10000;
  };

  explicit ScanJobWatchdog(BpdScanner* scanner);
  // Stops a run and waits for its thread.
  ~ScanJobWatchdog() override;

  void setMultiplier(DWORD value) { multiplier.store(value); }
  DWORD getMultiplier() const { return multiplier.load(); }
  // A sign of life; a second read error in a row does not count as one.
  void setStage(Stage value);
  Stage getStage() const { return stage.load(); }
  void wake();
  // Starts a run for the job owner; nothing while a run goes on that was not
  // asked to stop.
  void start(DWORD jobOwner);
  // Asks the run to end; does not wait (the run itself may be the caller).
  void stop();
  // Stops the run and waits for its thread; never on the watchdog's thread.
  void stopAndWait();
  bool isRunning() const { return running.load(); }
  // Waits until the thread of the current or last run has ended; true when
  // it has (or there is none).
  bool waitForRun(DWORD milliseconds);
  void setTimings(const Timings& value);
  Timings getTimings();
  // Waits until the current run has set its time-out `count` times (once
  // when it begins, then once per sign of life taken in) and gives the one
  // set last. Signs given before the run has taken in the previous one are
  // seen as one, so a caller that means them apart waits in between.
  bool waitForTimeoutSet(unsigned count, DWORD milliseconds, DWORD& timeout);

  // The thread body.
  DWORD run();

 private:
  // multiplier × milliseconds, kept below INFINITE.
  DWORD scaled(DWORD milliseconds) const;
  void timeoutSet(DWORD timeout);

  BpdScanner* scanner;
  Event wakeEvent{false, false};
  std::atomic<bool> running{false};
  std::atomic<bool> stopRequested{false};
  std::atomic<DWORD> multiplier{1};
  std::atomic<Stage> stage{Stage::Data};
  std::atomic<Stage> previousStage{Stage::Data};
  std::mutex threadLock;
  std::unique_ptr<Thread> thread;
  MethodRunnable<ScanJobWatchdog> runnable;
  std::atomic<DWORD> jobOwner{0};
  std::mutex timingsLock;
  Timings timings;
  std::mutex progressLock;
  std::condition_variable progressChanged;
  unsigned timeoutsSet = 0;
  DWORD lastTimeout = 0;
};
