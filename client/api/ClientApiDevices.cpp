// The scanner, operator-panel (HID) and install exports of the client
// library.
#include "client/api/ClientForward.h"
#include "client/connection/ComClient.h"
#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

using client::asLong;
using client::forward;
using client::id;
using client::ownModule;
using client::registerSink;

namespace {

// The install commands are the server program's: it is run with the switch
// and waited for, and its exit code (0, or the failure of the command) is
// the answer.
DWORD runServerProgram(const std::string& arguments) {
  try {
    Localize::createInstance(ownModule());
    char directory[MAX_PATH + 1] = {};
    if (GetSystemDirectoryA(directory, MAX_PATH) == 0) return GetLastError();
    std::string line = std::string(directory) + "\\" + Localize::getInstance()->getLocalId() + "coms " + arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &process))
      return GetLastError();
    DWORD result = ERROR_SUCCESS;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &result))
      result = GetLastError() != 0 ? GetLastError() : ERROR_GEN_FAILURE;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
  } catch (const Exception& exception) {
    return exception.getCode() != 0 ? static_cast<DWORD>(exception.getCode()) : ERROR_GEN_FAILURE;
  } catch (...) {
    return ERROR_GEN_FAILURE;
  }
}

}  // namespace

extern "C" {

// ----------------------------------------------------------- scanners

DWORD QmxEnumScanners(DWORD clientId, const char* transport, const char* unused, DeviceEnumCallback callback) {
  (void)unused;
  if (!transport || !callback) return ERROR_INVALID_PARAMETER;
  std::vector<char> list(2048, 0);
  const DWORD result = forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->enumScanners(r, id(clientId), transport, reinterpret_cast<unsigned char*>(list.data()),
                             id(static_cast<DWORD>(list.size())));
  });
  if (result == 0) client::reportHandles(list, clientId, callback);
  return result;
}

DWORD QmxEnumSpecificScanner(DWORD clientId, const char* name, DWORD* handle) {
  if (!name || !handle) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->enumSpecificScanner(r, id(clientId), name, asLong(handle)); });
}

DWORD QmxEnumWindowsScanners(DWORD clientId, const char* transport, WindowsEnumCallback callback) {
  if (!transport || !callback) return ERROR_INVALID_PARAMETER;
  std::vector<unsigned char> list(65793, 0);
  const DWORD result = forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->enumWindowsScanners(r, id(clientId), transport, list.data(), id(static_cast<DWORD>(list.size())));
  });
  if (result == 0) client::reportNamePairs(list, clientId, callback);
  return result;
}

DWORD QmxOpenScanner(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->openScanner(r, id(clientId), id(handle)); });
}

DWORD QmxCloseScanner(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->closeScanner(r, id(clientId), id(handle)); });
}

DWORD QmxDeleteScanner(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->deleteScanner(r, id(clientId), id(handle)); });
}

DWORD QmxStartJobScanner(DWORD clientId, DWORD handle, const char* job) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->startJobScanner(r, id(clientId), id(handle), job); });
}

DWORD QmxEndJobScanner(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->endJobScanner(r, id(clientId), id(handle)); });
}

DWORD QmxCancelJobScanner(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->cancelJobScanner(r, id(clientId), id(handle)); });
}

DWORD QmxExchangeDataScanner(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                             unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  if (!request || !reply || !replyLength) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->exchangeDataScanner(r, id(clientId), id(handle), request, id(requestSize), reply, id(replySize),
                                    asLong(replyLength));
  });
}

DWORD QmxGetStringScanner(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  if (!key || !buffer || size == 0 || !needed) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getStringScanner(r, id(clientId), id(handle), key, reinterpret_cast<unsigned char*>(buffer), id(size),
                                 asLong(needed));
  });
}

DWORD QmxGetLongScanner(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->getLongScanner(r, id(clientId), id(handle), key, value); });
}

DWORD QmxSetJobLongScanner(DWORD clientId, DWORD handle, const char* key, LONG value) {
  if (!key) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->setJobLongScanner(r, id(clientId), id(handle), key, value); });
}

DWORD QmxSetJobStringScanner(DWORD clientId, DWORD handle, const char* key, const char* value) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->setJobStringScanner(r, id(clientId), id(handle), key, value); });
}

DWORD QmxGetCurrentStateScanner(DWORD clientId, DWORD handle, LONG* state) {
  if (!state) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->getCurrentStateScanner(r, id(clientId), id(handle), state); });
}

// A null callback is forwarded, as the service library takes it: the
// server answers for the handle, and no data reach this client.
DWORD QmxRegisterForAsyncDataScanner(DWORD clientId, DWORD handle, DWORD mask, AsyncDataCallback callback) {
  return registerSink(&client::ClientLayer::asyncData, clientId, handle, reinterpret_cast<void*>(callback),
                      [&](IQmx* qmx, LONG* r, const IID& iid, IEvents* sink) {
                        return qmx->registerForAsyncDataScanner(r, id(clientId), id(handle), id(mask), iid, sink);
                      });
}

DWORD QmxUnregisterForAsyncDataScanner(DWORD clientId, DWORD handle) {
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->unregisterForAsyncDataScanner(r, id(clientId), id(handle)); });
}

DWORD QmxEnumWindowsHids(DWORD clientId, const char* transport, WindowsEnumCallback callback) {
  if (!transport || !callback) return ERROR_INVALID_PARAMETER;
  std::vector<unsigned char> list(65793, 0);
  const DWORD result = forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->enumWindowsHids(r, id(clientId), transport, list.data(), id(static_cast<DWORD>(list.size())));
  });
  if (result == 0) client::reportNamePairs(list, clientId, callback);
  return result;
}

// -------------------------------------------------- operator panels

DWORD QmxEnumHids(DWORD clientId, const char* transport, const char* unused, DeviceEnumCallback callback) {
  if (!transport || !callback) return ERROR_INVALID_PARAMETER;
  std::vector<char> list(2048, 0);
  const DWORD result = forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->enumHids(r, id(clientId), transport, unused, reinterpret_cast<unsigned char*>(list.data()),
                         id(static_cast<DWORD>(list.size())));
  });
  if (result == 0) client::reportHandles(list, clientId, callback);
  return result;
}

DWORD QmxEnumSpecificHid(DWORD clientId, const char* name, DWORD* handle) {
  if (!name || !handle) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->enumSpecificHid(r, id(clientId), name, asLong(handle)); });
}

DWORD QmxOpenHid(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->openHid(r, id(clientId), id(handle)); });
}

DWORD QmxCloseHid(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->closeHid(r, id(clientId), id(handle)); });
}

DWORD QmxDeleteHid(DWORD clientId, DWORD handle) {
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->deleteHid(r, id(clientId), id(handle)); });
}

DWORD QmxRegisterForReportsHid(DWORD clientId, DWORD handle, ReportFunction callback) {
  // The service library answers for handle 0 first, then refuses the
  // missing callback as an invalid function.
  if (!callback && handle != 0) return ERROR_INVALID_FUNCTION;
  return registerSink(&client::ClientLayer::reports, clientId, handle, reinterpret_cast<void*>(callback),
                      [&](IQmx* qmx, LONG* r, const IID& iid, IEvents* sink) {
                        return qmx->registerForReportsHid(r, id(clientId), id(handle), iid, sink);
                      });
}

DWORD QmxUnregisterForReportsHid(DWORD clientId, DWORD handle) {
  {
    client::LayerRef layer;
    if (layer) layer->reports.unregisterCallback(id(clientId), id(handle));
  }
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->unregisterForReportsHid(r, id(clientId), id(handle)); });
}

DWORD QmxRegisterForNotificationsHid(DWORD clientId, DWORD handle, NotificationCallback callback) {
  if (!callback) return ERROR_INVALID_PARAMETER;
  return registerSink(&client::ClientLayer::notifications, clientId, handle, reinterpret_cast<void*>(callback),
                      [&](IQmx* qmx, LONG* r, const IID& iid, IEvents* sink) {
                        return qmx->registerForNotificationsHid(r, id(clientId), id(handle), iid, sink);
                      });
}

DWORD QmxUnregisterForNotificationsHid(DWORD clientId, DWORD handle) {
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->unregisterForNotificationsHid(r, id(clientId), id(handle)); });
}

DWORD QmxGetStringHid(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  if (!key || !buffer || size == 0 || !needed) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) {
    return qmx->getStringHid(r, id(clientId), id(handle), key, reinterpret_cast<unsigned char*>(buffer), id(size),
                             asLong(needed));
  });
}

DWORD QmxGetLongHid(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  if (!key || !value) return ERROR_INVALID_PARAMETER;
  return forward(clientId, [&](IQmx* qmx, LONG* r) { return qmx->getLongHid(r, id(clientId), id(handle), key, value); });
}

DWORD QmxGetCurrentStateHid(DWORD clientId, DWORD handle, LONG* state) {
  if (!state) return ERROR_INVALID_PARAMETER;
  return forward(clientId,
                 [&](IQmx* qmx, LONG* r) { return qmx->getCurrentStateHid(r, id(clientId), id(handle), state); });
}

// ------------------------------------------------- install and control

DWORD QmxInstall() { return runServerProgram("-install"); }
DWORD QmxUninstall() { return runServerProgram("-uninstall"); }
DWORD QmxResume() { return runServerProgram("-resume"); }
DWORD QmxSuspend() { return runServerProgram("-suspend"); }
DWORD QmxAddMonitor() { return runServerProgram("-addmonitor"); }
DWORD QmxAddTransport(const char* moduleFile) {
  if (!moduleFile) return ERROR_INVALID_PARAMETER;
  return runServerProgram(std::string("-addtransport ") + moduleFile);
}

}  // extern "C"
