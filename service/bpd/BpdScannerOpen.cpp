#include "service/bpd/BpdScannerOpen.h"

#include "export/Common/Data.h"
#include "export/Common/Exception.h"
#include "export/Common/FunctionTrace.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/XmlTagMap.h"
#include "platform/base/base.h"
#include "service/bpd/BpdScanAsyncDataTask.h"
#include "service/bpd/BpdScanJobParameters.h"
#include "service/bpd/BpdScanMessages.h"
#include "service/bpd/BpdScanStartJobTask.h"
#include "service/bpd/BpdScanner.h"
#include "service/bpd/BpdScannerScanning.h"
#include "service/model/settings/ServiceLog.h"

namespace {

// The plug-in's multiplier of the watchdog's times, 1 when it is not set.
DWORD registryMultiplier() {
  DWORD value = 1;
  try {
    QmxSettings settings;
    if (!settings.getLong("Usb1\\Settings\\", "Usb1BpdScanTimeoutMultiplier", value, 0)) value = 1;
  } catch (const Exception&) {
    value = 1;
  }
  // 0 would make every time-out expire at once.
  return value == 0 ? 1 : value;
}

// A parameter name that can be stored as a tag of the client's text (an
// empty one is not stored at all).
bool isPlainName(const std::string& name) {
  for (const char c : name) {
    if (c == '<' || c == '>' || c == '&' || c == '/' || c == '"' || c == '\'' || static_cast<unsigned char>(c) <= ' ')
      return false;
  }
  return true;
}

}  // namespace

BpdScannerOpen& BpdScannerOpen::instance() {
  static BpdScannerOpen state;
  return state;
}

DWORD BpdScannerOpen::doOpen(BpdScanner& scanner) {
  return countOpen(scanner, "BpdScannerOpen::doOpen(handle=" + std::to_string(scanner.getHandle()) + ") rc=0");
}

DWORD BpdScannerOpen::doClose(BpdScanner& scanner) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, lineStart(scanner, "doClose") + ")", 2, true);
  const DWORD result = closeOpen(scanner);
  trace.setResult(result);
  return result;
}

DWORD BpdScannerOpen::doStartJob(BpdScanner& scanner, DWORD clientId, const char* parameters) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdScannerOpen::doStartJob((handle=" + std::to_string(scanner.getHandle()) +
                          ", clientId=" + std::to_string(clientId),
                      2, true);
  if (parameters && serviceLogEnabled(logChannelServer, 8)) {
    // Only logged: the job is built from the client's job parameters.
    serviceLog(
        logChannelServer, 8,
        "BpdScannerOpen::doStartJob(handle=" + std::to_string(scanner.getHandle()) + ") parameters=" + parameters);
  }
  if (scanner.jobActive.load()) {
    trace.setResult(ERROR_BUSY);
    return ERROR_BUSY;
  }
  // The start thread of the previous job has ended or is ending.
  scanner.joinStart();
  scanner.setState(&BpdScannerScanning::instance());
  ++scanner.jobSequence;
  scanner.jobActive.store(true);
  scanner.jobOwner.store(clientId);
  scanner.timedOut.store(false);
  scanner.endSignal.reset();
  scanner.trace.store(BpdScanJobParameters::getJobParameterNumber(clientId, "Track", 0) != 0);
  DWORD multiplier = static_cast<DWORD>(BpdScanJobParameters::getJobParameterNumber(clientId, "TimeoutX", 0));
  if (multiplier == 0) multiplier = registryMultiplier();
  scanner.getWatchdog().setMultiplier(multiplier);
  scanner.deliverText(BpdScan::kTimeoutPrefix + std::to_string(multiplier));
  try {
    scanner.launchStart();
  } catch (const Exception& e) {
    scanner.jobActive.store(false);
    scanner.setState(this);
    const DWORD result = e.getCode() != 0 ? e.getCode() : ERROR_INTERNAL_ERROR;
    trace.setResult(result);
    return result;
  }
  trace.setResult(0);
  return 0;
}

DWORD BpdScannerOpen::runMethod(BpdScanner& scanner) {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "BpdScannerOpen::runMethod(handle=" + std::to_string(scanner.getHandle()) + ")", 2, true);
  BpdScanAsyncDataTask* task = scanner.getAsyncDataTask();
  const DWORD owner = scanner.jobOwner.load();
  // The job's flags are cleared before it counts as scanning: the end of an
  // earlier job still standing would end this one at the first packet.
  task->awaitJobStart();
  task->startJob(owner);
  scanner.scanning.store(true);
  std::string jobName = scanner.getJobName();
  DWORD result = ERROR_INTERNAL_ERROR;
  try {
    BpdScanStartJobTask start(&scanner, owner, jobName);
    result = start.doExecute();
  } catch (const Exception& e) {
    result = e.getCode() != 0 ? e.getCode() : ERROR_INTERNAL_ERROR;
  }
  scanner.setJobName(jobName);
  if (result != 0) {
    task->jobFinished();
    scanner.deliverText(BpdScan::kCommError);
    scanner.getWatchdog().stop();
    scanner.scanning.store(false);
    scanner.jobActive.store(false);
    trace.setResult(result);
    return result;
  }
  // The job's flags are not cleared again: its events and packets may have
  // come already (its end among them), and those of earlier jobs are kept
  // out by the data task.
  scanner.getWatchdog().start(owner);
  trace.setResult(0);
  return 0;
}

DWORD BpdScannerOpen::doExchangeData(BpdScanner& scanner, DWORD clientId, Data& request) {
  FunctionTrace trace(serviceLogger(), &logChannelServer, lineStart(scanner, "doExchangeData") + ")", 2, true);
  const std::string text(reinterpret_cast<const char*>(request.getBuffer()), static_cast<std::size_t>(request.size()));
  const XmlTagMap tags(text);
  std::string name;
  std::string value;
  tags.get("0", name);
  tags.get("1", value);
  if (!isPlainName(name)) {
    trace.log(" parameter name refused");
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  // A request without a name changes nothing.
  if (!name.empty()) BpdScanJobParameters::setJobParameter(clientId, name, value);
  trace.setResult(0);
  return 0;
}

DWORD BpdScannerOpen::doRegisterForAsyncData(BpdScanner& scanner, const AlertClient& client) {
  return registerClient(scanner, client);
}

DWORD BpdScannerOpen::doUnregisterForAsyncData(BpdScanner& scanner, DWORD clientId) {
  return unregisterClient(scanner, clientId);
}

void BpdScannerOpen::doEnterState(BpdScanner& scanner) {
  serviceLog(logChannelServer, 8, [&] { return lineStart(scanner, "doEnterState") + ")"; });
}

void BpdScannerOpen::doAccept(BpdScanner& scanner, Data& data) { passToObservers(scanner, data); }
