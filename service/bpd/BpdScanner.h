// The scanner of the Bpd generation: it talks to the device only in
// object-store messages on its "bidi" connection and receives the scan
// stream on the same connection. Its open, close, job, exchange and
// registration operations are carried out by its current state object
// (BpdScannerClosed, BpdScannerOpen, BpdScannerScanning) under its state
// lock. Around the states it keeps the pieces of a running scan: the data
// task that fans data and alerts out to the clients, the job watchdog, the
// thread that starts the job on the device and the last background request.
// Made by BpdScannerFactory through BpdScannerInterface.
//
// Threads: client calls hold the state lock; the start thread, the watchdog
// and the transport's reader thread touch the job flags (atomics) without it.
// The last close (and the destruction) first stops everything that may call
// back into the scanner or its data task (start thread, watchdog, background
// requests), ends a job still running, and only then lets the data task go,
// detached under the accept lock.
//
// Lock order: stateLock first (the watchdog's end only tries it, in bounded
// steps, and gives way to a close); then backgroundLock before taskLock (a
// traced request echoes into the data task), and acceptLock before taskLock
// (the data task goes under both). startLock and jobNameLock are leaves:
// nothing else is taken while either is held.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "export/Common/CriticalSection.h"
#include "export/Common/Event.h"
#include "service/bpd/ScanJobWatchdog.h"
#include "service/model/frame/Scanner.h"

class BpdScanAsyncDataTask;
class BpdScannerState;
class ObjectStoreBidiTask;
class Thread;
template <class Object>
class MethodRunnable;

class BpdScanner : public Scanner {
 public:
  // How long the device may take to answer the start and end conversations.
  struct Timings {
    // For the confirmation of host send mode (again while scan data arrive).
    DWORD hostModeAnswer = 15000;
    // For the confirmation that host send mode was left.
    DWORD hostModeExitAnswer = 4000;
    // Longest gap between two looks at the data while an end waits for them
    // to stop.
    DWORD dataStopLook = 250;
  };

  BpdScanner();
  ~BpdScanner() override;

  using Scanner::doAccept;
  // Everything the transport reads on "bidi" goes to the observers.
  void doAccept(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  DWORD doStartJob(DWORD clientId, const char* parameters) override;
  DWORD doEndJob(DWORD clientId) override;
  DWORD doExchangeData(DWORD clientId, Data& request, Data& reply) override;
  DWORD doExchangeData(DWORD clientId, Data& data) override;
  DWORD doRegisterForAsyncData(const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(DWORD clientId) override;

  void setState(BpdScannerState* state);
  BpdScannerState* getState() const { return state.load(); }
  BpdScanAsyncDataTask* getAsyncDataTask();
  // One object-store request and its reply, on the calling thread: 0 when
  // the reply with the request's id arrived.
  DWORD sendRequest(int requestId, const std::string& request, std::string& reply);
  // The same in the background; the reply is not waited for. Refused
  // (ERROR_INVALID_FUNCTION) while the scanner is being closed.
  DWORD sendRequestAsync(int requestId, const std::string& request);
  // Hands "<" + text + ">" to the data task, as if the device had sent it.
  void deliverText(const std::string& text);
  // Clears the scanning flag once the data task has seen the job finish.
  bool isScanning();
  void setWatchStage(ScanJobWatchdog::Stage stage);
  bool isTimedOut() const { return timedOut.load(); }
  void incrementBlockCount() { ++blockCount; }
  LONG getBlockCount() const { return blockCount.load(); }
  bool isTraceOn() const { return trace.load(); }
  std::string getJobName();
  void setJobName(const std::string& name);
  // The watchdog's expiry handler, on the watchdog's thread.
  void scanJobTimeout(DWORD clientId);

  DWORD getOpenCount() const { return openCount.load(); }
  bool isJobActive() const { return jobActive.load(); }
  DWORD getJobOwner() const { return jobOwner.load(); }
  ScanJobWatchdog& getWatchdog() { return *watchdog; }
  void setTimings(const Timings& value) { timings = value; }
  const Timings& getTimings() const { return timings; }
  // Waits until the thread that starts the current job on the device has
  // ended; true when it has (or there is none).
  bool waitForStart(DWORD milliseconds);
  // Set while a close or the destruction stops the scanner's threads: long
  // waits of the start and end conversations end early.
  HANDLE getAbortHandle() const { return abortEvent.getHandle(); }
  bool isClosing() const { return closing.load(); }
  // Wakes an end that waits for the data to stop (the data task saw the job
  // finish, or the watchdog expired).
  void signalJobProgress() { progressEvent.set(); }
  bool waitForJobProgress(DWORD milliseconds) { return progressEvent.wait(milliseconds); }

 private:
  friend class BpdScannerState;
  friend class BpdScannerClosed;
  friend class BpdScannerOpen;
  friend class BpdScannerScanning;

  DWORD runStartThread();
  // Makes the start thread run the device job's start (the state's runMethod).
  void launchStart();
  void joinStart();
  // The end of the job by its owner (or by the close): the end-job task,
  // then the flags and the state. Under the state lock.
  DWORD endJob(DWORD clientId, bool lastClose);
  // The watchdog's own end of the job: it gives up when the scanner is being
  // closed or the job was ended (or followed by another) meanwhile, as the
  // holder of the state lock may be waiting for the watchdog's thread.
  DWORD endJobFromWatchdog(DWORD clientId, unsigned job);
  // Stops and waits for the start thread, the watchdog and the background
  // requests, so that nothing calls back into the scanner or its data task.
  void stopThreads();
  void joinBackgroundRequests();
  // Detaches and deletes the data task under the accept lock.
  void dropDataTask();
  // Ends a job still running and tears the connection down: the last close.
  DWORD closeLast(const char* stateName);

  std::atomic<DWORD> openCount{0};
  std::atomic<BpdScannerState*> state{nullptr};
  // Re-entrant (states change the state while it is held); timed, so that
  // the watchdog's end can give way to a close.
  std::recursive_timed_mutex stateLock;
  std::atomic<BpdScanAsyncDataTask*> dataTask{nullptr};
  CriticalSection taskLock;
  CriticalSection acceptLock;
  std::atomic<bool> scanning{false};
  std::atomic<bool> jobActive{false};
  std::atomic<bool> timedOut{false};
  std::atomic<bool> trace{false};
  std::mutex jobNameLock;
  std::string jobName;
  std::unique_ptr<ScanJobWatchdog> watchdog;
  std::atomic<LONG> blockCount{0};
  LinkedComponent* connection = nullptr;
  // The last background request, and older ones still ending on their own.
  std::mutex backgroundLock;
  std::unique_ptr<ObjectStoreBidiTask> backgroundRequest;
  std::vector<std::unique_ptr<ObjectStoreBidiTask>> retiredRequests;
  std::string backgroundReply;
  bool refuseBackground = false;
  Event endSignal{true, false};
  std::atomic<DWORD> jobOwner{0};
  // Counts the starts, so that a late end of the watchdog knows its job.
  std::atomic<unsigned> jobSequence{0};
  // Set while an end runs: a second end at the same time is refused, not
  // queued behind it.
  std::atomic<bool> endingJob{false};
  // One start thread per scanner, joined before the next start.
  std::unique_ptr<MethodRunnable<BpdScanner>> startRunnable;
  std::unique_ptr<Thread> startThread;
  std::mutex startLock;
  Event abortEvent{true, false};
  std::atomic<bool> closing{false};
  Event progressEvent{false, false};
  Timings timings;
};
