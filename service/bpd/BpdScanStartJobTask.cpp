/*
 * Carries a job's start through a fixed chain of blocking requests, and asks the device to leave
 * host send mode when a step fails after that mode was requested, unless the device refused it
 * outright. doExecute runs the chain on its caller's thread, while doUpdate gets blocks through
 * the observer attachment and passes the device's verdict over in hostModeOk and answerEvent. The
 * attachment must exist before the first request, or an early verdict would be missed.
 */
#include "service/bpd/BpdScanStartJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "objectstore/ObjectStoreCommand.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/bpd/BpdScanJobParameters.h"
#include "service/bpd/BpdScanMessages.h"
#include "service/bpd/BpdScanner.h"
#include "service/model/settings/ServiceLog.h"

// jobName is kept as a reference, so the caller's string must outlive the task; doExecute writes
// the device's name straight into it.
BpdScanStartJobTask::BpdScanStartJobTask(BpdScanner* scanner, DWORD jobOwner, std::string& jobName)
    : scanner(scanner), jobName(jobName), jobOwner(jobOwner) {}

BpdScanStartJobTask::~BpdScanStartJobTask() {
  if (attached) detachFrom(scanner);
}

DWORD BpdScanStartJobTask::send(const std::string& request, int requestId, std::string& reply) {
  return scanner->sendRequest(requestId, request, reply);
}

// Callers in doExecute ignore this result, so that the error which ended the start is the one
// reported.
DWORD BpdScanStartJobTask::exitHostMode() {
  int requestId = 0;
  const std::string request = BpdScan::buildExitHostModeRequest(requestId);
  std::string reply;
  return send(request, requestId, reply);
}

// True means only that a verdict came; a refusal sets the event too, so doExecute also tests
// hostModeOk. Each time-out is compared with the block count: if it went from 5 to 8, another full
// period is granted; if it is still 8 after that, the wait ends.
bool BpdScanStartJobTask::waitForHostMode() {
  const HANDLE handles[2] = {answerEvent.getHandle(), scanner->getAbortHandle()};
  LONG seen = scanner->getBlockCount();
  for (;;) {
    // If both handles are signalled, the lower index is returned, so a verdict wins over an abort.
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, scanner->getTimings().hostModeAnswer);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken != WAIT_TIMEOUT) return false;
    // Scan data still arriving count as the device being busy with us.
    const LONG now = scanner->getBlockCount();
    if (now == seen) return false;
    seen = now;
  }
}

DWORD BpdScanStartJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdScanStartJobTask::doExecute() ", 2, true);
  auto finish = [&](DWORD result) {
    trace.setResult(result);
    return result;
  };
  if (!attached) {
    attachTo(scanner);
    attached = true;
  }
  answerEvent.reset();
  int requestId = 0;
  std::string reply;
  std::string request =
      BpdScan::buildAddObserver(BpdScan::kSystemObserver, BpdScan::kSystem, BpdScan::kSystemUpdate, requestId);
  DWORD result = send(request, requestId, reply);
  // Host send mode has not been asked for yet, so there is nothing to leave.
  if (result != 0) return finish(result);

  const std::string parameters = BpdScanJobParameters::getJobParameterText(jobOwner);
  request = BpdScan::buildEnterHostModeRequest(parameters, requestId);
  result = send(request, requestId, reply);
  if (result != 0) {
    exitHostMode();
    return finish(result);
  }
  // A refusal means the mode was not entered, hence no exit request here.
  if (BpdScan::readResponseResult(reply) == BpdScan::kRefused) return finish(ERROR_BUSY);
  if (!waitForHostMode() || !hostModeOk.load()) {
    exitHostMode();
    return finish(ERROR_TIMEOUT);
  }

  request = BpdScan::buildCreateJobRequest(parameters, requestId);
  result = send(request, requestId, reply);
  if (result != 0) {
    exitHostMode();
    return finish(result);
  }
  const ReplyHeader header =
      readReplyHeader(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size()));
  if (header.type == ReplyHeader::response) jobName = header.resultText;
  if (jobName.empty()) {
    exitHostMode();
    return finish(ERROR_INTERNAL_ERROR);
  }
  // Before the job is observed and started: its first event may come at once.
  scanner->getAsyncDataTask()->acceptEventsOf(jobName);

  const std::string observer = BpdScan::observerName(scanner->getHandle());
  request = BpdScan::buildAddObserver(observer, jobName, BpdScan::kStateChanged, requestId);
  result = send(request, requestId, reply);
  // Each further request is sent only if the one before went through; the first error falls
  // through to the single check below.
  if (result == 0) {
    request = BpdScan::buildAddObserver(observer, jobName, BpdScan::kPageScanned, requestId);
    result = send(request, requestId, reply);
  }
  if (result == 0) {
    request = BpdScan::buildCallMethod(jobName, BpdScan::kStart, nullptr, requestId);
    result = send(request, requestId, reply);
  }
  if (result != 0) {
    exitHostMode();
    return finish(result);
  }
  // Only an exception or -1 counts as a refused start. Other results, kNoResult among them, pass
  // as started.
  const int started = BpdScan::readResponseResult(reply);
  if (started == BpdScan::kExceptionResult || started == BpdScan::kRefused) {
    exitHostMode();
    return finish(ERROR_INTERNAL_ERROR);
  }
  return finish(0);
}

void BpdScanStartJobTask::doUpdate(Data& block) {
  std::string tag;
  int type = 0;
  int consumed = 0;
  if (!BpdScan::readStreamTag(block.getBuffer(), block.size(), tag, type, consumed) || type != BpdScan::kTagMessage)
    return;
  if (readReplyHeader(block.getBuffer(), block.size()).type != ReplyHeader::otherMessage) return;
  BpdScan::EventRecord event;
  // The return value is not needed: an unreadable message empties the observer, which then fails
  // the comparison below.
  BpdScan::readEvent(block.getBuffer(), block.size(), event);
  if (event.observer != BpdScan::kSystemObserver) return;
  if (event.value == BpdScan::kHostModeEntered) {
    // Stored before the event is set, so the woken thread reads the verdict that belongs to it.
    hostModeOk.store(true);
    serviceLog(logChannelBidi, 8, [&] { return "BpdScanAsyncDataTask::doUpdate: entered Host Mode"; });
    answerEvent.set();
  } else if (event.value == BpdScan::kHostModeFailed) {
    hostModeOk.store(false);
    serviceLog(logChannelBidi, 8, [&] { return "BpdScanAsyncDataTask::doUpdate: Host Mode Failed"; });
    answerEvent.set();
  }
}
