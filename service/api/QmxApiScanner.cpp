// The scanner exports: open and close, the scan job and its parameters,
// request and reply exchanges, the current state and the registration for
// asynchronous scan data.
#include "export/Common/Data.h"
#include "export/Common/XmlTagMap.h"
#include "platform/base/base.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/model/events/AsyncDataClientRegistry.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/ScannerStore.h"

#include <climits>
#include <cstring>

using namespace qmx;

namespace {

using FoundScanner = FoundInterface<ScannerStore>;
using AcquiredScanner = AcquiredInterface<ScannerStore>;

template <class Call>
DWORD findAndCall(const char* name, DWORD clientId, DWORD handle, Call call) {
  ExportTrace trace([&] { return ExportTrace::deviceText(name, handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    FoundScanner scanner(ScannerStore::getInstance(), handle);
    result = static_cast<DWORD>(call(*scanner));
  }
  trace.setResult(result);
  return result;
}

// The job parameter as the scanner takes it: "<0>key</0><1>value</1>".
DWORD setJob(DWORD clientId, DWORD handle, const char* key, const std::string& value) {
  XmlTagMap parameter;
  parameter.put("0", key);
  parameter.put("1", value);
  Data data(parameter.toXml());
  FoundScanner scanner(ScannerStore::getInstance(), handle);
  return scanner->exchangeData(clientId, data);
}

}  // namespace

DWORD QmxOpenScanner(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxOpenScanner", handle, clientId); });
  const DWORD result =
      handle == 0 ? ERROR_INVALID_HANDLE : openWithRediscovery(ScannerStore::getInstance(), handle, clientId, {ERROR_BUSY});
  trace.setResult(result);
  return result;
}

DWORD QmxCloseScanner(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxCloseScanner", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    ScannerStore* store = ScannerStore::getInstance();
    bool hadOpen = false;
    {
      FoundScanner scanner(store, handle);
      hadOpen = scanner.isHeld() && scanner->getOpenCount(clientId) > 0;
      result = scanner->close(clientId);
    }
    // Only the client's own open gives a use count back.
    if (hadOpen) store->release(handle);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxDeleteScanner(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxDeleteScanner", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    result = ScannerStore::getInstance()->contains(handle)
                 ? ERROR_BUSY
                 : PersistentDeviceLoader::getInstance()->removeScanner(handle);
  }
  trace.setResult(result);
  return result;
}

DWORD QmxStartJobScanner(DWORD clientId, DWORD handle, const char* job) {
  return findAndCall("QmxStartJobScanner", clientId, handle,
                     [&](ScannerInterface& scanner) { return scanner.startJob(clientId, job ? job : ""); });
}

DWORD QmxEndJobScanner(DWORD clientId, DWORD handle) {
  return findAndCall("QmxEndJobScanner", clientId, handle,
                     [&](ScannerInterface& scanner) { return scanner.endJob(clientId); });
}

DWORD QmxCancelJobScanner(DWORD clientId, DWORD handle) {
  return findAndCall("QmxCancelJobScanner", clientId, handle,
                     [&](ScannerInterface& scanner) { return scanner.cancelJob(clientId); });
}

DWORD QmxExchangeDataScanner(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                             unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxExchangeDataScanner", handle, clientId); });
  if (handle == 0) {
    trace.setResult(ERROR_INVALID_HANDLE);
    return ERROR_INVALID_HANDLE;
  }
  if (!request || !reply || !replyLength || requestSize == 0 || replySize == 0 || requestSize > INT_MAX ||
      replySize > INT_MAX) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  Data requestData(request, static_cast<int>(requestSize));
  Data replyData(static_cast<int>(replySize), 0xFF);
  *replyLength = 0;
  DWORD result;
  {
    FoundScanner scanner(ScannerStore::getInstance(), handle);
    result = scanner->exchangeData(clientId, requestData, replyData);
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

DWORD QmxGetCurrentStateScanner(DWORD clientId, DWORD handle, LONG* state) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxGetCurrentStateScanner", handle, clientId); });
  if (!state) {
    trace.setResult(ERROR_INVALID_PARAMETER);
    return ERROR_INVALID_PARAMETER;
  }
  DWORD result;
  {
    AcquiredScanner scanner(ScannerStore::getInstance(), handle);
    result = scanner->getCurrentState(*state);
  }
  trace.setResultText([&] { return text(result) + " state=" + text(*state); });
  return result;
}

DWORD QmxSetJobLongScanner(DWORD clientId, DWORD handle, const char* key, LONG value) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxSetJobLongScanner", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) result = !key || value == 0 ? ERROR_INVALID_PARAMETER : setJob(clientId, handle, key, text(value));
  trace.setResultText([&] { return text(result) + " key=" + (key ? key : "") + " value=" + text(value); });
  return result;
}

DWORD QmxSetJobStringScanner(DWORD clientId, DWORD handle, const char* key, const char* value) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxSetJobStringScanner", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) result = !key || !value ? ERROR_INVALID_PARAMETER : setJob(clientId, handle, key, value);
  trace.setResultText([&] {
    const std::string shown = !value ? "" : key && isSecretKey(key) ? "<hidden>" : value;
    return text(result) + " key=" + (key ? key : "") + " value=" + shown;
  });
  return result;
}

DWORD QmxRegisterForAsyncDataScanner(DWORD clientId, DWORD handle, DWORD mask, AsyncDataCallback callback) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxRegisterForAsyncDataScanner", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    const AlertClient client(mask, clientId, callback);
    {
      FoundScanner scanner(ScannerStore::getInstance(), handle);
      result = scanner->registerForAsyncData(client);
    }
    // The client is recorded only when the scanner took it; a refusal
    // reaches the caller.
    if (result == ERROR_SUCCESS) result = AsyncDataClientRegistry::getInstance()->addClient(handle, client);
  }
  trace.setResultText([&] { return text(result) + " mask=" + text(mask); });
  return result;
}

DWORD QmxUnregisterForAsyncDataScanner(DWORD clientId, DWORD handle) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxUnregisterForAsyncDataScanner", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    {
      FoundScanner scanner(ScannerStore::getInstance(), handle);
      scanner->unregisterForAsyncData(clientId);
    }
    AsyncDataClientRegistry::getInstance()->removeClient(clientId, handle);
    result = ERROR_SUCCESS;
  }
  trace.setResult(result);
  return result;
}
