#include "service/bpd/BpdScanAsyncDataTask.h"

#include "export/Common/CriticalSection.h"
#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "objectstore/ObjectStoreCommand.h"
#include "platform/base/base.h"
#include "service/bpd/BpdScanMessages.h"
#include "service/bpd/BpdScanner.h"
#include "service/bpd/ScanJobWatchdog.h"
#include "service/model/settings/ServiceLog.h"

#include <cstdio>
#include <vector>

namespace {

// Both shared by the tasks of every Bpd scanner, made when the library loads.
CriticalSection& taskLock() {
  static CriticalSection lock;
  return lock;
}

CriticalSection& clientMapLock() {
  static CriticalSection lock;
  return lock;
}

std::string hexNumber(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
  return text;
}

void line(const LogChannel& channel, const std::string& text) {
  serviceLog(channel, 8, [&] { return text; });
}

}  // namespace

BpdScanAsyncDataTask::BpdScanAsyncDataTask(BpdScanner* scanner) : scanner(scanner) {}

BpdScanAsyncDataTask::~BpdScanAsyncDataTask() {
  if (!needsRegistration.load()) {
    line(logChannelServer, "BpdScanAsyncDataTask::unregisterClient() detaching as observer");
    detachFrom(scanner);
  }
  // Any attachment left (a registration that raced an unregistration).
  detachFromAll();
}

void BpdScanAsyncDataTask::registrationNeeded(bool value) {
  needsRegistration.store(value);
  line(logChannelServer, std::string("BpdScanAsyncDataTask::registrationNeeded:") + (value ? "true" : "false"));
}

DWORD BpdScanAsyncDataTask::registerClient(DWORD clientId, DWORD dataMask, AsyncDataCallback callback) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdScanAsyncDataTask::registerClient() clientId=" + std::to_string(clientId) + " dataMask=0x" +
                          hexNumber(dataMask),
                      2, true);
  CriticalSectionLock guard(taskLock());
  {
    CriticalSectionLock mapGuard(clientMapLock());
    // A client without a callback could only crash the delivery.
    if (clients.count(clientId) != 0 || callback == nullptr) {
      trace.setResult(ERROR_INVALID_PARAMETER);
      return ERROR_INVALID_PARAMETER;
    }
    clients[clientId] = Client{dataMask, callback};
  }
  if (needsRegistration.load()) {
    line(logChannelServer, "BpdScanAsyncDataTask::registerClient(): attaching as observer");
    attachTo(scanner);
    registrationNeeded(false);
  }
  trace.setResult(0);
  return 0;
}

DWORD BpdScanAsyncDataTask::unregisterClient(DWORD clientId) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdScanAsyncDataTask::unregisterClient() clientId=" + std::to_string(clientId), 2, true);
  bool detach = false;
  {
    CriticalSectionLock guard(taskLock());
    CriticalSectionLock mapGuard(clientMapLock());
    clients.erase(clientId);
    if (clients.empty() && !needsRegistration.load()) {
      line(logChannelServer, "BpdScanAsyncDataTask::unregisterClient() detaching as observer");
      registrationNeeded(true);
      detach = true;
    }
  }
  // Outside the task lock: the detach waits for a delivery in progress,
  // which may itself be waiting for that lock.
  if (detach) detachFrom(scanner);
  trace.setResult(0);
  return 0;
}

bool BpdScanAsyncDataTask::findClient(DWORD clientId, Client& client) {
  CriticalSectionLock guard(clientMapLock());
  const auto found = clients.find(clientId);
  if (found == clients.end()) return false;
  client = found->second;
  return true;
}

std::map<DWORD, BpdScanAsyncDataTask::Client> BpdScanAsyncDataTask::copyClients() {
  CriticalSectionLock guard(clientMapLock());
  return clients;
}

void BpdScanAsyncDataTask::startJob(DWORD owner) {
  jobEndSeen.store(false);
  completeSeen.store(false);
  blockCount.store(0);
  byteTotal.store(0);
  jobOwner.store(owner);
}

void BpdScanAsyncDataTask::awaitJobStart() {
  jobStartSeen.store(false);
  std::lock_guard<std::mutex> guard(eventJobLock);
  eventJob.clear();
}

void BpdScanAsyncDataTask::acceptEventsOf(const std::string& jobName) {
  std::lock_guard<std::mutex> guard(eventJobLock);
  eventJob = jobName;
}

bool BpdScanAsyncDataTask::isEventOfThisJob(const std::string& objName) {
  std::lock_guard<std::mutex> guard(eventJobLock);
  return !eventJob.empty() && objName == eventJob;
}

void BpdScanAsyncDataTask::jobFinished() {
  jobEndSeen.store(true);
  completeSeen.store(true);
  scanner->signalJobProgress();
}

void BpdScanAsyncDataTask::sendJobEndIfDone() {
  if (jobNotFinished()) return;
  doScanAlertCallbacks(kJobAlert, "Job.End");
  scanner->signalJobProgress();
}

void BpdScanAsyncDataTask::dataTimeout() {
  if (!jobNotFinished()) return;
  doScanAlertCallbacks(kJobAlert, "Job.DataTimeout");
  doScanAlertCallbacks(kJobAlert, "Scan.Error");
  completeSeen.store(true);
  jobEndSeen.store(true);
  sendJobEndIfDone();
}

void BpdScanAsyncDataTask::updateClients(Data& block) {
  const unsigned char* bytes = block.getBuffer();
  const int length = block.size();
  if (length > 0) {
    std::string tag;
    int type = 0;
    int consumed = 0;
    if (!BpdScan::readStreamTag(bytes, length, tag, type, consumed)) return;
    if (type == BpdScan::kTagMessage) {
      if (scanner->isTraceOn()) {
        doScanAlertCallbacks(kStateText,
                             std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
      }
      if (readReplyHeader(bytes, length).type == ReplyHeader::otherMessage) handleEvent(bytes, length);
      return;
    }
    const bool scanningNow = scanner->isScanning();
    if (type == BpdScan::kTagJobStart && scanningNow) jobStartSeen.store(true);
    // A scan cut short (its server killed mid-scan) leaves the rest of its
    // job at the device, read ahead of the next job's own packets: none of
    // it may pass for the next job's data or end it.
    const bool jobPacket = type == BpdScan::kTagScanData || type == BpdScan::kTagPageStart ||
                           type == BpdScan::kTagPageEnd || type == BpdScan::kTagJobEnd;
    if (jobPacket && !jobStartSeen.load()) {
      // Still the device being busy, which the wait for host send mode counts.
      if (type == BpdScan::kTagScanData) scanner->incrementBlockCount();
      return;
    }
    switch (type) {
      case BpdScan::kTagScanData: {
        const int payload = length - consumed;
        byteTotal += payload;
        ++blockCount;
        line(logChannelBidi, "BpdScanAsyncDataTask::updateClients: data callback " + std::to_string(blockCount.load()) +
                                 ", size " + std::to_string(payload) + ", bytes " + std::to_string(byteTotal.load()));
        scanner->setWatchStage(ScanJobWatchdog::Stage::Data);
        if (scanningNow) handleScanDataCallbacks(bytes + consumed, static_cast<DWORD>(payload));
        scanner->incrementBlockCount();
        break;
      }
      case BpdScan::kTagJobStart:
        if (scanningNow) {
          jobEndSeen.store(false);
          doScanAlertCallbacks(kJobAlert, tag);
        }
        break;
      case BpdScan::kTagJobEnd:
        jobEndSeen.store(true);
        sendJobEndIfDone();
        break;
      case BpdScan::kTagPageStart:
        scanner->setWatchStage(ScanJobWatchdog::Stage::PageStart);
        if (scanningNow) doScanAlertCallbacks(kJobAlert, tag);
        break;
      case BpdScan::kTagPageEnd:
        scanner->setWatchStage(ScanJobWatchdog::Stage::PageEnd);
        if (scanningNow) doScanAlertCallbacks(kJobAlert, tag);
        break;
      default:
        doScanAlertCallbacks(tag == BpdScan::kCommError ? kStateText : kJobAlert, tag);
        break;
    }
    return;
  }
  if (block.getErrorCode() != 0) {
    // The transport's read failed.
    scanner->setWatchStage(ScanJobWatchdog::Stage::ReadError);
    if (scanner->isTraceOn()) doScanAlertCallbacks(kJobAlert, "Read Error=" + std::to_string(block.getErrorCode()));
  }
}

void BpdScanAsyncDataTask::handleEvent(const unsigned char* bytes, int length) {
  const ReplyHeader header = readReplyHeader(bytes, length);
  line(logChannelServer, "BpdScanAsyncDataTask message type: " + BpdScan::messageTypeName(header.type));
  BpdScan::EventRecord event;
  BpdScan::readEvent(bytes, length, event);
  const unsigned long observer = BpdScan::readUnsignedDecimal(event.observer);
  if (observer == scanner->getHandle() && event.observer != BpdScan::kSystemObserver) {
    // An earlier job's events (its completion among them) still come to
    // this scanner's observer after its server died mid-scan: they are not
    // this job's state.
    if (!isEventOfThisJob(event.objName)) {
      line(logChannelServer, "BpdScanAsyncDataTask event of another job dropped: " + event.objName);
      return;
    }
    if (event.jobType == BpdScan::kScanJobType) {
      if (event.value == BpdScan::kWarming) {
        scanner->setWatchStage(ScanJobWatchdog::Stage::Warming);
        doScanAlertCallbacks(kStateText, "Lamp.Warming");
        return;
      }
      if (event.value == BpdScan::kWaitNextOriginal) {
        int requestId = 0;
        const std::string done =
            BpdScan::buildCallMethod(event.objName + BpdScan::kScanJobSuffix, BpdScan::kDone, nullptr, requestId);
        scanner->sendRequestAsync(requestId, done);
        return;
      }
      if (event.value == BpdScan::kComplete) {
        completeSeen.store(true);
        sendJobEndIfDone();
      }
    } else if (event.event == BpdScan::kPageScanned) {
      if (event.value == BpdScan::kSourceAdf) {
        doScanAlertCallbacks(kJobAlert, "Job.AdfEvent");
      } else if (event.value == BpdScan::kSourceFlatbed) {
        doScanAlertCallbacks(kJobAlert, "Job.FlatbedEvent");
      }
    }
    doScanAlertCallbacks(kStateText, event.value);
    return;
  }
  if (event.observer == BpdScan::kSystemObserver) doScanAlertCallbacks(kStateText, event.value);
}

void BpdScanAsyncDataTask::handleScanDataCallbacks(const unsigned char* bytes, DWORD length) {
  CriticalSectionLock guard(taskLock());
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdScanAsyncDataTask::handleScanDataCallbacks()", 2, true);
  bool called = false;
  const DWORD handle = scanner->getHandle();
  for (const auto& entry : copyClients()) {
    Client client;
    if (!findClient(entry.first, client) || (client.mask & kScanData) == 0) continue;
    line(logChannelServer,
         "BpdScanAsyncDataTask::handleScanDataCallbacks() scan data cliendID=" + std::to_string(entry.first));
    const LONG result = client.callback(entry.first, jobOwner.load(), handle, kScanData, bytes, length);
    line(logChannelServer,
         "BpdScanAsyncDataTask::handleScanDataCallbacks() callback returned " + std::to_string(result));
    called = true;
  }
  if (!called) line(logChannelServer, "BpdScanAsyncDataTask::handleScanDataCallbacks: callback not found!");
}

void BpdScanAsyncDataTask::doScanAlertCallbacks(DWORD flags, const std::string& text) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, "BpdScanAsyncDataTask::doScanAlertCallbacks()", 2, true);
  CriticalSectionLock guard(taskLock());
  bool called = false;
  const DWORD handle = scanner->getHandle();
  const auto* characters = reinterpret_cast<const unsigned char*>(text.data());
  const auto size = static_cast<DWORD>(text.size());
  for (const auto& entry : copyClients()) {
    Client client;
    if (!findClient(entry.first, client)) continue;
    if ((flags & client.mask & kJobAlert) != 0) {
      client.callback(entry.first, jobOwner.load(), handle, kJobAlert, characters, size);
      called = true;
    }
    if ((flags & client.mask & kStateText) != 0) {
      client.callback(entry.first, jobOwner.load(), handle, kStateText, characters, size);
      called = true;
    }
  }
  if (!called) line(logChannelServer, "BpdScanAsyncDataTask::doScanAlertCallbacks() callback not found!");
}
