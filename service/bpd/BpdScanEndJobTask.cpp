#include "service/bpd/BpdScanEndJobTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "objectstore/ObjectStoreCommand.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/bpd/BpdScanMessages.h"
#include "service/bpd/BpdScanner.h"
#include "service/bpd/ScanJobWatchdog.h"
#include "service/model/settings/ServiceLog.h"

BpdScanEndJobTask::BpdScanEndJobTask(BpdScanner* scanner, std::atomic<bool>& scanningFlag, bool waitForData)
    : scanner(scanner), scanningFlag(scanningFlag), waitForData(waitForData) {}

BpdScanEndJobTask::~BpdScanEndJobTask() {
  if (attached) detachFrom(scanner);
}

DWORD BpdScanEndJobTask::send(const std::string& request, int requestId) {
  std::string reply;
  return scanner->sendRequest(requestId, request, reply);
}

DWORD BpdScanEndJobTask::exitHostMode() {
  int requestId = 0;
  const std::string request = BpdScan::buildExitHostModeRequest(requestId);
  return send(request, requestId);
}

DWORD BpdScanEndJobTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdScanEndJobTask::doExecute() ", 2, true);
  answerEvent.reset();
  int requestId = 0;
  if (scanningFlag.load()) {
    scanner->deliverText(BpdScan::kJobCancelling);
    // The device drops what it has not sent of a cancelled job, its job start
    // packet included, and ends it with a job end packet, which must count:
    // from before the cancel goes, since that packet may come before the
    // cancel's answer.
    scanner->getAsyncDataTask()->acceptJobPackets();
    const std::string cancel = BpdScan::buildCallMethod(scanner->getJobName(), BpdScan::kCancel, nullptr, requestId);
    const DWORD cancelled = send(cancel, requestId);
    if (cancelled != 0) trace.setResult(cancelled);
    if (waitForData) {
      scanner->setWatchStage(ScanJobWatchdog::Stage::EndRequested);
      // The data task clears the scanning flag when the job has finished and
      // the watchdog sets timedOut when the data stopped; both wake us.
      while (scanner->isScanning() && !scanner->isTimedOut() && !scanner->isClosing()) {
        scanner->waitForJobProgress(scanner->getTimings().dataStopLook);
      }
    }
    scanningFlag.store(false);
  }
  if (!attached) {
    attachTo(scanner);
    attached = true;
  }
  const DWORD exitResult = exitHostMode();
  answerEvent.wait(scanner->getTimings().hostModeExitAnswer);
  if (hostModeOn.load()) {
    trace.log("Host Mode not Exited");
    if (exitResult != 0) {
      trace.setResult(exitResult);
      return exitResult;
    }
  }
  const std::string observer = BpdScan::observerName(scanner->getHandle());
  const std::string jobName = scanner->getJobName();
  // The start's three observations, in the order they were made; each
  // request is built right before it is sent.
  const std::string* objects[] = {&jobName, &jobName, nullptr};
  const char* events[] = {BpdScan::kStateChanged, BpdScan::kPageScanned, BpdScan::kSystemUpdate};
  DWORD result = 0;
  for (int i = 0; i < 3 && result == 0; ++i) {
    const std::string removal =
        objects[i] ? BpdScan::buildRemoveObserver(observer, *objects[i], events[i], requestId)
                   : BpdScan::buildRemoveObserver(BpdScan::kSystemObserver, BpdScan::kSystem, events[i], requestId);
    result = send(removal, requestId);
  }
  trace.setResult(result);
  return result;
}

void BpdScanEndJobTask::doUpdate(Data& block) {
  std::string tag;
  int type = 0;
  int consumed = 0;
  if (!BpdScan::readStreamTag(block.getBuffer(), block.size(), tag, type, consumed) || type != BpdScan::kTagMessage)
    return;
  if (readReplyHeader(block.getBuffer(), block.size()).type != ReplyHeader::otherMessage) return;
  BpdScan::EventRecord event;
  BpdScan::readEvent(block.getBuffer(), block.size(), event);
  if (event.observer == BpdScan::kSystemObserver && event.value == BpdScan::kHostModeExited) {
    hostModeOn.store(false);
    serviceLog(logChannelServer, 8, [&] { return "BpdScanAsyncDataTask::doUpdate() Host Mode Exited"; });
    answerEvent.set();
  }
}
