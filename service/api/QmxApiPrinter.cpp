// The printer exports: open and close, the print job, NPA exchanges, the
// status cache and state, alert and notification registration.
#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/PrintJobInfo.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/plugins/BorrowedData.h"
#include "service/model/tasks/ClientNpaRequestFilter.h"
#include "service/print/JobState.h"
#include "service/print/JobStateStore.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace qmx;

namespace {

using FoundPrinter = FoundInterface<PrinterStore>;
using AcquiredPrinter = AcquiredInterface<PrinterStore>;

// The largest NPA packet: a 16-bit length and the three bytes before it.
constexpr DWORD kMaxNpaPacket = 0xFFFF + 3;
constexpr int kCacheSize = 1024;

std::string deviceText(const char* name, DWORD handle, DWORD clientId) {
  return ExportTrace::deviceText(name, handle, clientId);
}

// Runs one find-based printer call with the common frame: 6 for handle 0,
// the result as the trace's.
template <class Call>
DWORD findAndCall(const char* name, DWORD clientId, DWORD handle, Call call) {
  ExportTrace trace([&] { return deviceText(name, handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    FoundPrinter printer(PrinterStore::getInstance(), handle);
    result = static_cast<DWORD>(call(*printer));
  }
  trace.setResult(result);
  return result;
}

}  // namespace

DWORD QmxOpenPrinter(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return deviceText("QmxOpenPrinter", handle, clientId); });
  const DWORD result =
      handle == 0 ? ERROR_INVALID_HANDLE : openWithRediscovery(PrinterStore::getInstance(), handle, clientId, {ERROR_BUSY});
  trace.setResult(result);
  return result;
}

DWORD QmxClosePrinter(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return deviceText("QmxClosePrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    PrinterStore* store = PrinterStore::getInstance();
    bool hadOpen = false;
    bool endedItsJob = false;
    {
      FoundPrinter printer(store, handle);
      hadOpen = printer.isHeld() && printer->getOpenCount(clientId) > 0;
      const bool ownedJob = hadOpen && clientId != 0 && printer->getJobOwner() == clientId;
      result = printer->close(clientId);
      endedItsJob = ownedJob && printer->getJobOwner() != clientId;
    }
    // A last close that ended the client's job ends its job record too, so
    // that a cancel of that job does not cancel the next job's writes.
    if (endedItsJob) JobStateStore::getInstance()->remove(handle);
    // The use count of the client's open goes, whatever the close answered.
    // A client without an open has none to give back: taking one would
    // unload a device that other clients still hold open.
    if (hadOpen) store->release(handle);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxDeletePrinter(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return deviceText("QmxDeletePrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    result = PrinterStore::getInstance()->contains(handle)
                 ? ERROR_BUSY
                 : PersistentDeviceLoader::getInstance()->removePrinter(handle);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxStartJobPrinter(DWORD clientId, DWORD handle, DWORD spoolerJobId, const char* printObject,
                         const char* text2, const char* text3, const char* text4) {
  ExportTrace trace([&] { return deviceText("QmxStartJobPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && !printObject) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && printObject) {
    const std::string userName = text4 && *text4 ? text4 : " ";
    const PrintJobInfo job(static_cast<LONG>(spoolerJobId), 0, printObject, WideString(), text2 ? text2 : "",
                           text3 ? text3 : "", userName, "");
    {
      FoundPrinter printer(PrinterStore::getInstance(), handle);
      result = printer->startJob(clientId, job);
    }
    // A record still present (open) stays as it is.
    if (result == ERROR_SUCCESS) JobStateStore::getInstance()->add(handle);
  }
  trace.setResultText([&] {
    return text(result) + " printObject=" + (printObject ? printObject : "") + " spoolerJobId=" + text(spoolerJobId);
  });
  return result;
}

DWORD QmxWritePrinter(DWORD clientId, DWORD handle, const unsigned char* data, DWORD size, DWORD* written) {
  ExportTrace trace(
      [&] { return deviceText("QmxWritePrinter", handle, clientId) + " bufferSize=" + text(size); });
  if (handle == 0) {
    trace.setResult(ERROR_INVALID_HANDLE);
    return ERROR_INVALID_HANDLE;
  }
  // A buffer the byte buffer cannot hold is refused rather than cut short.
  if (!data || size == 0 || !written || size > INT_MAX) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  // Held for the whole write, also when the job is ended meanwhile.
  const std::shared_ptr<JobState> state = JobStateStore::getInstance()->hold(handle);
  if (state) state->setWriting(true);
  BorrowedData buffer(data, static_cast<int>(size));
  FoundPrinter printer(PrinterStore::getInstance(), handle);
  DWORD result = printer->write(clientId, buffer);
  *written = static_cast<DWORD>(std::max(0, buffer.getTransferred()));
  if (state) {
    state->setWriting(false);
    if (state->isCancelRequested()) result = printer->cancelPrint(clientId);
  }
  trace.setResultText([&] { return text(result) + " bytesWritten=" + text(*written); });
  return result;
}

DWORD QmxEndJobPrinter(DWORD clientId, DWORD handle) {
  return findAndCall("QmxEndJobPrinter", clientId, handle, [&](PrinterInterface& printer) {
    JobStateStore* states = JobStateStore::getInstance();
    if (const auto state = states->hold(handle)) state->setOpen(false);
    const DWORD result = printer.endJob(clientId);
    states->remove(handle);
    return result;
  });
}

DWORD QmxCancelJobPrinter(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return deviceText("QmxCancelJobPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    // Takes effect at the end of the running or next write of the job.
    if (const auto state = JobStateStore::getInstance()->hold(handle)) state->setCancelRequested(true);
    result = ERROR_SUCCESS;
  }
  trace.setResult(result);
  return result;
}

DWORD QmxExchangeNpaPrinter(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                            unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  ExportTrace trace([&] { return deviceText("QmxExchangeNpaPrinter", handle, clientId); });
  if (handle == 0) {
    trace.setResult(ERROR_INVALID_HANDLE);
    return ERROR_INVALID_HANDLE;
  }
  if (!request || !reply || !replyLength) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  // Only whole single packets that a client may send; a refusal leaves
  // the exit line without a result.
  if (requestSize > kMaxNpaPacket || !isNpaRequestAllowed(request, static_cast<int>(requestSize)))
    return ERROR_ACCESS_DENIED;
  *replyLength = 0;
  Data requestData(request, static_cast<int>(requestSize));
  // No reply is longer than one packet, whatever buffer the caller offers.
  Data replyData(static_cast<int>(std::min(replySize, kMaxNpaPacket)), 0xFF);
  DWORD result;
  {
    FoundPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->exchangeNpa(clientId, requestData, replyData);
  }
  if (result == ERROR_SUCCESS) {
    const DWORD length = static_cast<DWORD>(replyData.size());
    *replyLength = length;
    if (length > replySize)
      result = ERROR_INSUFFICIENT_BUFFER;
    else if (length > 0)
      std::memcpy(reply, replyData.getBuffer(), length);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxGetCachePrinter(DWORD clientId, DWORD handle, unsigned char* buffer, DWORD size, DWORD* length) {
  ExportTrace trace([&] { return deviceText("QmxGetCachePrinter", handle, clientId); });
  if (handle == 0) {
    trace.setResult(ERROR_INVALID_HANDLE);
    return ERROR_INVALID_HANDLE;
  }
  if (!buffer || !length) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  Data cache(kCacheSize, 0xFF);
  DWORD result;
  {
    AcquiredPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->getCache(clientId, cache);
  }
  if (result == ERROR_SUCCESS) {
    const DWORD cacheLength = static_cast<DWORD>(cache.size());
    *length = cacheLength;
    if (size < cacheLength)
      result = ERROR_INSUFFICIENT_BUFFER;
    else if (cacheLength > 0)
      std::memcpy(buffer, cache.getBuffer(), cacheLength);
  }
  trace.setResultText([&] { return text(result) + " cache=" + toHexString(cache.getBuffer(), cache.size()); });
  return result;
}

DWORD QmxGetCurrentStatePrinter(DWORD clientId, DWORD handle, LONG* state) {
  ExportTrace trace([&] { return deviceText("QmxGetCurrentStatePrinter", handle, clientId); });
  if (!state) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  DWORD result;
  {
    AcquiredPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->getCurrentState(*state);
  }
  trace.setResultText([&] { return text(result) + " state=" + text(*state); });
  return result;
}

DWORD QmxRegisterForAlertsPrinter(DWORD clientId, DWORD handle, DWORD mask, AlertCallback callback) {
  ExportTrace trace([&] { return deviceText("QmxRegisterForAlertsPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && (!callback || clientId == 0)) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && callback && clientId != 0) {
    FoundPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->registerForAlerts(AlertClient(mask, clientId, callback));
  }
  trace.setResultText([&] { return text(result) + " mask=" + text(mask); });
  return result;
}

DWORD QmxUnregisterForAlertsPrinter(DWORD clientId, DWORD handle) {
  return findAndCall("QmxUnregisterForAlertsPrinter", clientId, handle,
                     [&](PrinterInterface& printer) { return printer.unregisterForAlerts(clientId); });
}

DWORD QmxRegisterForNotificationsPrinter(DWORD clientId, DWORD handle, DWORD category,
                                         NotificationCallback callback) {
  ExportTrace trace([&] { return deviceText("QmxRegisterForNotificationsPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && (!callback || clientId == 0)) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && callback && clientId != 0) {
    FoundPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->registerForNotifications(NotificationClient(clientId, category, 0, nullptr, callback));
  }
  trace.setResultText([&] { return text(result) + " category=" + text(category); });
  return result;
}

DWORD QmxUnregisterForNotificationsPrinter(DWORD clientId, DWORD handle) {
  return findAndCall("QmxUnregisterForNotificationsPrinter", clientId, handle,
                     [&](PrinterInterface& printer) { return printer.unregisterForNotifications(clientId); });
}
