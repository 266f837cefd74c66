/*
 * Puts one scanner's calls through its current state object and owns the threads, requests and
 * data task that the states work with. Public calls take stateLock and go to the state, which gets
 * the scanner passed in; blocks from the device come in through doAccept and go to the attached
 * observers. Ending a job and the last close undo things in a fixed order: signal the waiting
 * threads, join them, then release what they used. Where a thread must be waited for, its owner
 * pointer is first moved out under its lock and destroyed outside it.
 */
#include "service/bpd/BpdScanner.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/Thread.h"
#include "platform/base/base.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/bpd/BpdScanEndJobTask.h"
#include "service/bpd/BpdScanJobParameters.h"
#include "service/bpd/BpdScanMessages.h"
#include "service/bpd/BpdScannerClosed.h"
#include "service/bpd/BpdScannerOpen.h"
#include "service/bpd/BpdScannerScanning.h"
#include "service/bpd/ObjectStoreBidiTask.h"
#include "service/model/settings/ServiceLog.h"
#include "service/model/tasks/ThreadRunnable.h"

#include <chrono>

namespace {

// The text is handed over in a callable, as serviceLog expects.
void line(const std::string& text) {
  serviceLog(logChannelServer, 8, [&] { return text; });
}

}  // namespace

// The state is entered in the body, when stateLock and the other members exist.
BpdScanner::BpdScanner()
    : watchdog(std::make_unique<ScanJobWatchdog>(this)),
      startRunnable(std::make_unique<MethodRunnable<BpdScanner>>(this, &BpdScanner::runStartThread)) {
  setState(&BpdScannerClosed::instance());
}

BpdScanner::~BpdScanner() {
  // Nothing of the device is touched here (the transport may be gone): only
  // the scanner's own threads are stopped before its parts go.
  closing.store(true);
  // Both events are set before stopThreads, since a thread still in a long wait would hold up the
  // joins.
  abortEvent.set();
  endSignal.set();
  stopThreads();
  dropDataTask();
}

// acceptLock is held for the whole delivery, which is what lets dropDataTask wait until no block
// is under way.
void BpdScanner::doAccept(Data& data) {
  CriticalSectionLock guard(acceptLock);
  notify(data);
}

// The lock is recursive because a state's handler may call setState, which takes it again on the
// same thread. It is timed because endJobFromWatchdog must be able to give up waiting for it.
DWORD BpdScanner::doOpen() {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doOpen(*this);
}

DWORD BpdScanner::doClose() {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doClose(*this);
}

DWORD BpdScanner::doStartJob(DWORD clientId, const char* parameters) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doStartJob(*this, clientId, parameters);
}

DWORD BpdScanner::doEndJob(DWORD clientId) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doEndJob(*this, clientId);
}

DWORD BpdScanner::doExchangeData(DWORD clientId, Data& request, Data& reply) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doExchangeData(*this, clientId, request, reply);
}

DWORD BpdScanner::doExchangeData(DWORD clientId, Data& data) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doExchangeData(*this, clientId, data);
}

DWORD BpdScanner::doRegisterForAsyncData(const AlertClient& client) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doRegisterForAsyncData(*this, client);
}

DWORD BpdScanner::doUnregisterForAsyncData(DWORD clientId) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  return state.load()->doUnregisterForAsyncData(*this, clientId);
}

// The new state is stored before it is entered, so code run by doEnterState already finds it as
// the current one.
void BpdScanner::setState(BpdScannerState* next) {
  std::lock_guard<std::recursive_timed_mutex> guard(stateLock);
  state.store(next);
  next->doEnterState(*this);
}

// Makes the task on first use. The second load under taskLock keeps two threads that both saw null
// from making two tasks. The scanner keeps ownership, and a pointer must not be used beyond
// dropDataTask; a call after that makes a new task.
BpdScanAsyncDataTask* BpdScanner::getAsyncDataTask() {
  BpdScanAsyncDataTask* task = dataTask.load();
  if (task) return task;
  CriticalSectionLock guard(taskLock);
  task = dataTask.load();
  if (!task) {
    task = new BpdScanAsyncDataTask(this);
    // Set up in full before other threads can see it.
    task->doExecute();
    dataTask.store(task);
  }
  return task;
}

// Blocks until the task has run. With trace on, the request is first shown to the data task behind
// the "<?Sending>" tag, as if it were a block.
DWORD BpdScanner::sendRequest(int requestId, const std::string& request, std::string& reply) {
  if (trace.load()) {
    Data echo(BpdScan::kSendingTag + request);
    getAsyncDataTask()->doUpdate(echo);
  }
  ObjectStoreBidiTask task(this, connection, requestId, request, &reply);
  return task.doExecute();
}

// Holds one current request; starting another abandons an unfinished one. backgroundLock stays
// held until the new request is launched, so joinBackgroundRequests finds either no request or one
// already started.
DWORD BpdScanner::sendRequestAsync(int requestId, const std::string& request) {
  std::lock_guard<std::mutex> guard(backgroundLock);
  if (refuseBackground) return ERROR_INVALID_FUNCTION;
  if (trace.load()) {
    Data echo(BpdScan::kSendingTag + request);
    getAsyncDataTask()->doUpdate(echo);
  }
  // Requests that ended on their own go now.
  for (auto it = retiredRequests.begin(); it != retiredRequests.end();) {
    it = (*it)->isFinished() ? retiredRequests.erase(it) : it + 1;
  }
  if (backgroundRequest) {
    if (backgroundRequest->isFinished()) {
      backgroundRequest.reset();
    } else {
      // Usually called on the reader thread, which the old request may still
      // be waiting for: it is stopped and detached now and destroyed once its
      // thread has left the transport's visit.
      backgroundRequest->abandon();
      retiredRequests.push_back(std::move(backgroundRequest));
    }
  }
  backgroundRequest = std::make_unique<ObjectStoreBidiTask>(this, connection, requestId, request, &backgroundReply);
  return backgroundRequest->executeBackground();
}

// Brings the service's own texts along the path of device blocks: "Scanner.CommError" becomes
// "<Scanner.CommError>", which is read as a status tag.
void BpdScanner::deliverText(const std::string& text) {
  Data block("<" + text + ">");
  getAsyncDataTask()->doUpdate(block);
}

// Not a pure query: once the data task reports the job finished, the flag is cleared here, and
// later calls return false without asking it.
bool BpdScanner::isScanning() {
  if (scanning.load() && !getAsyncDataTask()->jobNotFinished()) scanning.store(false);
  return scanning.load();
}

void BpdScanner::setWatchStage(ScanJobWatchdog::Stage stage) { watchdog->setStage(stage); }

std::string BpdScanner::getJobName() {
  std::lock_guard<std::mutex> guard(jobNameLock);
  return jobName;
}

void BpdScanner::setJobName(const std::string& name) {
  std::lock_guard<std::mutex> guard(jobNameLock);
  jobName = name;
}

// True at once when there is no start thread. startLock is held for the whole wait, so launchStart
// and joinStart are held up with it.
bool BpdScanner::waitForStart(DWORD milliseconds) {
  std::lock_guard<std::mutex> guard(startLock);
  return !startThread || startThread->wait(milliseconds);
}

DWORD BpdScanner::runStartThread() { return BpdScannerOpen::instance().runMethod(*this); }

void BpdScanner::launchStart() {
  std::lock_guard<std::mutex> guard(startLock);
  // The old thread goes before the new one is made, as both run the same startRunnable.
  startThread.reset();
  startThread = std::make_unique<Thread>(startRunnable.get());
  startThread->launch();
}

// The thread is destroyed outside startLock, so waiting for it does not block other users of that
// lock. Without a start thread this does nothing.
void BpdScanner::joinStart() {
  std::unique_ptr<Thread> last;
  {
    std::lock_guard<std::mutex> guard(startLock);
    last = std::move(startThread);
  }
  last.reset();
}

// Undoes a job for its owner only. Once past the two checks it goes through to the open state,
// even if the device's part fails; the error is still returned.
DWORD BpdScanner::endJob(DWORD clientId, bool lastClose) {
  const std::string handle = std::to_string(getHandle());
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdScannerScanning::doEndJob(handle=" + handle + ", clientId=" + std::to_string(clientId) + ")",
                      2, true);
  if (clientId != jobOwner.load()) {
    FunctionTrace refused(serviceLogger(), &logChannelServer,
                          "BpdScannerScanning::doEndJob(handle=" + handle +
                              ") invalid client Id, expected: " + std::to_string(jobOwner.load()),
                          2, true);
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  // The exchange tests and claims the flag in one step. The refused caller leaves before the guard
  // below is made, so it cannot clear the flag of the end in progress.
  if (endingJob.exchange(true)) {
    FunctionTrace busy(serviceLogger(), &logChannelServer,
                       "BpdScannerScanning::doEndJob(handle=" + handle + ") end job already executing", 2, true);
    trace.setResult(ERROR_ACCESS_DENIED);
    return ERROR_ACCESS_DENIED;
  }
  // Cleared however this end leaves.
  struct Ending {
    std::atomic<bool>& flag;
    ~Ending() { flag.store(false); }
  } ending{endingJob};
  // A time-out handler waiting for the end stops waiting.
  endSignal.set();
  BpdScanJobParameters::eraseJobParameters(clientId);
  // The device side of the start is over before it is undone.
  joinStart();
  const bool scanningNow = isScanning();
  // Only an ordinary end waits for remaining data, and the watchdog keeps running meanwhile to
  // limit that wait. A job that is no longer scanning, has timed out or is ended by the last close
  // stops the watchdog first and does not wait.
  bool waitForData = false;
  if (!scanningNow || timedOut.load() || lastClose) {
    watchdog->stop();
  } else {
    waitForData = true;
  }
  DWORD result = 0;
  {
    // The inner block destroys the end task before the watchdog is stopped and the scanning flag
    // cleared.
    BpdScanEndJobTask end(this, scanning, waitForData);
    result = end.doExecute();
  }
  watchdog->stop();
  scanning.store(false);
  if (result != 0) deliverText(BpdScan::kCommError);
  // Also after a failed end: a job left active would refuse every later
  // start (170) and could never be ended again.
  jobActive.store(false);
  setState(&BpdScannerOpen::instance());
  trace.setResult(result);
  return result;
}

// Returns 1 when the end is no longer wanted. The holder of stateLock may itself be waiting for
// the watchdog's thread, so a plain lock could leave both stuck; trying for 50 ms at a time lets
// this thread notice and leave.
DWORD BpdScanner::endJobFromWatchdog(DWORD clientId, unsigned job) {
  auto givenUp = [&] { return closing.load() || jobSequence.load() != job || endSignal.wait(0); };
  std::unique_lock<std::recursive_timed_mutex> guard(stateLock, std::defer_lock);
  while (!guard.try_lock_for(std::chrono::milliseconds(50))) {
    if (givenUp()) return 1;
  }
  // Asked again under the lock, because the job may have ended, or another begun, while it was
  // waited for.
  if (givenUp()) return 1;
  return state.load()->doEndJob(*this, clientId);
}

// Gives the normal end a chance before forcing one: the data task is told of the time-out, waiters
// are woken, and only if no end signal comes within endSignalWait is the job ended from here.
void BpdScanner::scanJobTimeout(DWORD clientId) {
  const std::string head = "BpdScanner::scanJobTimeout(handle=" + std::to_string(getHandle());
  FunctionTrace trace(serviceLogger(), &logChannelServer, head + "clientId=" + std::to_string(clientId) + ")", 2, true);
  const std::string tail = ", clientId=" + std::to_string(clientId) + ")";
  if (!scanning.load()) {
    line(head + tail + " not scanning");
    return;
  }
  // Taken before the wait, so that a job started during it is not ended in place of the one that
  // timed out.
  const unsigned job = jobSequence.load();
  getAsyncDataTask()->dataTimeout();
  // Makes an endJob that follows skip its wait for data.
  timedOut.store(true);
  signalJobProgress();
  if (endSignal.wait(watchdog->getTimings().endSignalWait)) {
    line(head + tail + " end signal seen");
    return;
  }
  line(head + tail + " finish failed");
  endJobFromWatchdog(clientId, job);
}

// New requests are refused in the same locked step that takes the old ones, so none slips in
// between. The waiting is done without backgroundLock, which a thread inside sendRequestAsync may
// need.
void BpdScanner::joinBackgroundRequests() {
  std::unique_ptr<ObjectStoreBidiTask> last;
  std::vector<std::unique_ptr<ObjectStoreBidiTask>> retired;
  {
    std::lock_guard<std::mutex> guard(backgroundLock);
    refuseBackground = true;
    last = std::move(backgroundRequest);
    retired.swap(retiredRequests);
  }
  // Each stops its run and waits for its thread.
  last.reset();
  retired.clear();
}

void BpdScanner::stopThreads() {
  joinStart();
  watchdog->stopAndWait();
  joinBackgroundRequests();
}

// Taking acceptLock before taskLock matches a delivery that calls getAsyncDataTask; the reverse
// order could deadlock. Without a task, null is deleted, which does nothing.
void BpdScanner::dropDataTask() {
  CriticalSectionLock acceptGuard(acceptLock);
  CriticalSectionLock taskGuard(taskLock);
  // Its destruction detaches it: no delivery reaches it afterwards.
  delete dataTask.exchange(nullptr);
}

// The result of ending a left-over job is not passed on; the close goes through and returns 0.
DWORD BpdScanner::closeLast(const char* stateName) {
  line(std::string(stateName) + "::doClose(handle=" + std::to_string(getHandle()) + ") opencount=0");
  // A start still talking to the device gives up its long waits.
  abortEvent.set();
  joinStart();
  // A job left running is ended, so that the device leaves host send mode
  // and the scanner can start again after a new open.
  if (state.load() == &BpdScannerScanning::instance()) endJob(jobOwner.load(), true);
  // From here endJobFromWatchdog gives up, so stopThreads can wait for the watchdog even while the
  // caller holds stateLock.
  closing.store(true);
  endSignal.set();
  stopThreads();
  openCount.store(0);
  // Released only after the threads are gone, because the requests they send use this pointer. It
  // is null when there is no connection to give back.
  if (connection) {
    connection->close();
    changeCount(*connection, 0);
    releaseConnection(connection);
    connection = nullptr;
  }
  dropDataTask();
  setState(&BpdScannerClosed::instance());
  return 0;
}
