// The scanner, operator-panel (HID) and install exports of the client
// library.
#include "client/api/ClientForward.h"
#include "client/connection/ComClient.h"
#include "export/Common/Exception.h"
#include "export/Common/RegistryPaths.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "service/model/events/NotificationIds.h"

#include <algorithm>
#include <string>
#include <vector>

using client::asLong;
using client::Call;
using client::clientTraceName;
using client::id;
using client::keyText;
using client::Names;
using client::number;
using client::openDevice;
using client::ownModule;
using client::registerSink;
using client::text;
using client::unregisterSink;
using client::Worker;

namespace {

// The install commands are the server program's: it is run with the switch
// and waited for, and its exit code (0, or the failure of the command) is
// the answer.
DWORD runServerProgram(const std::string& arguments) {
  try {
    // The prefix straight from the module's name: the process-wide Localize
    // belongs to the connection, and one made here would outlive a library
    // loaded only for this command.
    char prefix[MAX_PATH] = {};
    if (!getModulePrefix(ownModule(), prefix)) return ERROR_MOD_NOT_FOUND;
    char directory[MAX_PATH + 1] = {};
    if (GetSystemDirectoryA(directory, MAX_PATH) == 0) return GetLastError();
    std::string line = std::string(directory) + "\\" + prefix + "coms " + arguments;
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
    return exception.getCode() != 0 ? exception.getCode() : ERROR_GEN_FAILURE;
  } catch (...) {
    return ERROR_GEN_FAILURE;
  }
}

}  // namespace

extern "C" {

// ----------------------------------------------------------- scanners

DWORD QmxEnumScanners(DWORD clientId, const char* transport, const char* unused, DeviceEnumCallback callback) {
  (void)unused;
  Call call(PNQT_CLIENT_NAMES(QmxEnumScanners), clientId, [&] { return clientTraceName("QmxEnumScanners", clientId); });
  if (!transport || !callback) return call.refuse();
  return client::enumerateHandles(call, clientId, transport, callback, "QmxEnumScannersRunnable()",
                                  [&](IQmx* qmx, LONG* r, unsigned char* list, LONG size) {
                                    return qmx->enumScanners(r, id(clientId), transport, list, size);
                                  });
}

DWORD QmxEnumSpecificScanner(DWORD clientId, const char* name, DWORD* handle) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumSpecificScanner), clientId,
            [&] { return clientTraceName("QmxEnumSpecificScanner", clientId) + " deviceName= " + text(name); });
  if (!name || !handle) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->enumSpecificScanner(r, id(clientId), name, asLong(handle)); });
  });
  call.resultText([&] { return number(result) + " name=" + name + " handle=" + number(*handle); });
  return result;
}

DWORD QmxEnumWindowsScanners(DWORD clientId, const char* transport, WindowsEnumCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumWindowsScanners), clientId,
            [&] { return clientTraceName("QmxEnumWindowsScanners", clientId); });
  if (!transport || !callback) return call.refuse();
  return client::enumerateNamePairs(call, clientId, transport, callback, "QmxEnumWindowsScannersRunnable()",
                                    [&](IQmx* qmx, LONG* r, unsigned char* list, LONG size) {
                                      return qmx->enumWindowsScanners(r, id(clientId), transport, list, size);
                                    });
}

DWORD QmxOpenScanner(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxOpenScanner), clientId, handle);
  return call.run([&] {
    return openDevice(call, handle, [&](IQmx* qmx, LONG* r) { return qmx->openScanner(r, id(clientId), id(handle)); });
  });
}

DWORD QmxCloseScanner(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxCloseScanner), clientId, handle);
  return call.run(
      [&] { return call.forward([&](IQmx* qmx, LONG* r) { return qmx->closeScanner(r, id(clientId), id(handle)); }); });
}

DWORD QmxDeleteScanner(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxDeleteScanner), clientId, handle);
  return call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->deleteScanner(r, id(clientId), id(handle)); });
  });
}

// The scan job's start and end repeat their trace name at level 16, for a
// log that follows scan jobs alone.
DWORD QmxStartJobScanner(DWORD clientId, DWORD handle, const char* job) {
  Call call(PNQT_CLIENT_NAMES(QmxStartJobScanner), clientId, handle);
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->startJobScanner(r, id(clientId), id(handle), job); });
  });
  if (client::clientLogEnabled(16))
    client::clientLog(16, client::deviceTraceName("QmxStartJobScanner", handle, clientId));
  return result;
}

DWORD QmxEndJobScanner(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxEndJobScanner), clientId, handle);
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->endJobScanner(r, id(clientId), id(handle)); });
  });
  if (client::clientLogEnabled(16))
    client::clientLog(16, client::deviceTraceName("QmxEndJobScanner", handle, clientId));
  return result;
}

DWORD QmxCancelJobScanner(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxCancelJobScanner), clientId, handle);
  return call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->cancelJobScanner(r, id(clientId), id(handle)); });
  });
}

DWORD QmxExchangeDataScanner(DWORD clientId, DWORD handle, const unsigned char* request, DWORD requestSize,
                             unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  Call call(PNQT_CLIENT_NAMES(QmxExchangeDataScanner), clientId, handle);
  if (!request || !reply || !replyLength) return call.refuse();
  const std::string prefix = client::bidiLogEnabled() ? "QmxExchangeDataScanner(" + number(handle) + ")" : "";
  // A command and its reply start with ESC, shown as the word.
  auto escLine = [](const unsigned char* bytes, DWORD length) {
    return std::string(" ESC ") + (length > 1 ? client::commandText(bytes + 1, length - 1) : std::string()) +
           " hex=" + client::hexDump(bytes, length);
  };
  if (!prefix.empty()) client::bidiLog(prefix + " sent=" + escLine(request, requestSize));
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->exchangeDataScanner(r, id(clientId), id(handle), request, id(requestSize), reply, id(replySize),
                                      asLong(replyLength));
    });
  });
  if (!prefix.empty()) {
    if (result != 0 || *replyLength == 0)
      client::bidiLog(prefix + " errorCode=" + number(result) + ", bytesReturned=" + number(*replyLength));
    else client::bidiLog(prefix + " resp=" + escLine(reply, std::min(*replyLength, replySize)));
  }
  return result;
}

DWORD QmxGetStringScanner(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  Call call(PNQT_CLIENT_NAMES(QmxGetStringScanner), clientId, handle);
  if (!key || !buffer || size == 0 || !needed) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->getStringScanner(r, id(clientId), id(handle), key, reinterpret_cast<unsigned char*>(buffer), id(size),
                                   asLong(needed));
    });
  });
  call.resultText([&] { return keyText(result, key) + " value=" + client::boundedText(buffer, size); });
  return result;
}

DWORD QmxGetLongScanner(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  Call call(PNQT_CLIENT_NAMES(QmxGetLongScanner), clientId, handle);
  if (!key || !value) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->getLongScanner(r, id(clientId), id(handle), key, value); });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxSetJobLongScanner(DWORD clientId, DWORD handle, const char* key, LONG value) {
  Call call(Names{"QmxSetJobLongScanner", "QmxSetJobLongScanner()",
                  Worker{"QmxSetJobLongScannerRunnable()", "SetJobLongScannerRunnable()"}},
            clientId, handle);
  if (!key) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->setJobLongScanner(r, id(clientId), id(handle), key, value); });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxSetJobStringScanner(DWORD clientId, DWORD handle, const char* key, const char* value) {
  Call call(PNQT_CLIENT_NAMES(QmxSetJobStringScanner), clientId, handle);
  if (!key || !value) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->setJobStringScanner(r, id(clientId), id(handle), key, value); });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxGetCurrentStateScanner(DWORD clientId, DWORD handle, LONG* state) {
  Call call(PNQT_CLIENT_NAMES(QmxGetCurrentStateScanner), clientId, handle);
  if (!state) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->getCurrentStateScanner(r, id(clientId), id(handle), state); });
  });
  call.noResult();
  return result;
}

// A null callback is forwarded, as the service library takes it: the
// server answers for the handle, and no data reach this client.
DWORD QmxRegisterForAsyncDataScanner(DWORD clientId, DWORD handle, DWORD mask, AsyncDataCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxRegisterForAsyncDataScanner), clientId, handle);
  const DWORD result = call.run([&] {
    return registerSink(call, &client::ClientLayer::asyncData, clientId, handle, reinterpret_cast<void*>(callback),
                        [handle, mask](IQmx* qmx, LONG* r, LONG client, const IID& iid, IEvents* sink) {
                          return qmx->registerForAsyncDataScanner(r, client, id(handle), id(mask), iid, sink);
                        });
  });
  call.resultText([&] { return number(result) + " mask=" + number(mask); });
  return result;
}

DWORD QmxUnregisterForAsyncDataScanner(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxUnregisterForAsyncDataScanner), clientId, handle);
  return call.run([&] {
    return unregisterSink(
        call, &client::ClientLayer::asyncData, clientId, handle,
        [&](IQmx* qmx, LONG* r, LONG client) { return qmx->unregisterForAsyncDataScanner(r, client, id(handle)); });
  });
}

DWORD QmxEnumWindowsHids(DWORD clientId, const char* transport, WindowsEnumCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumWindowsHids), clientId,
            [&] { return clientTraceName("QmxEnumWindowsHids", clientId); });
  if (!transport || !callback) return call.refuse();
  return client::enumerateNamePairs(call, clientId, transport, callback, "QmxEnumWindowsHidsRunnable()",
                                    [&](IQmx* qmx, LONG* r, unsigned char* list, LONG size) {
                                      return qmx->enumWindowsHids(r, id(clientId), transport, list, size);
                                    });
}

// -------------------------------------------------- operator panels

DWORD QmxEnumHids(DWORD clientId, const char* transport, const char* unused, DeviceEnumCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumHids), clientId, [&] { return clientTraceName("QmxEnumHids", clientId); });
  if (!transport || !callback) return call.refuse();
  return client::enumerateHandles(call, clientId, transport, callback, "QmxHidsRunnable()",
                                  [&](IQmx* qmx, LONG* r, unsigned char* list, LONG size) {
                                    return qmx->enumHids(r, id(clientId), transport, unused, list, size);
                                  });
}

DWORD QmxEnumSpecificHid(DWORD clientId, const char* name, DWORD* handle) {
  Call call(PNQT_CLIENT_NAMES(QmxEnumSpecificHid), clientId,
            [&] { return clientTraceName("QmxEnumSpecificHid", clientId) + " deviceName= " + text(name); });
  if (!name || !handle) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->enumSpecificHid(r, id(clientId), name, asLong(handle)); });
  });
  call.resultText([&] { return number(result) + " name=" + name + " handle=" + number(*handle); });
  return result;
}

DWORD QmxOpenHid(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxOpenHid), clientId, handle);
  return call.run([&] {
    return openDevice(call, handle, [&](IQmx* qmx, LONG* r) { return qmx->openHid(r, id(clientId), id(handle)); });
  });
}

DWORD QmxCloseHid(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxCloseHid), clientId, handle);
  return call.run(
      [&] { return call.forward([&](IQmx* qmx, LONG* r) { return qmx->closeHid(r, id(clientId), id(handle)); }); });
}

DWORD QmxDeleteHid(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxDeleteHid), clientId, handle);
  return call.run(
      [&] { return call.forward([&](IQmx* qmx, LONG* r) { return qmx->deleteHid(r, id(clientId), id(handle)); }); });
}

DWORD QmxRegisterForReportsHid(DWORD clientId, DWORD handle, ReportFunction callback) {
  Call call(PNQT_CLIENT_NAMES(QmxRegisterForReportsHid), clientId, handle);
  // The service library answers for handle 0 first, then refuses the
  // missing callback as an invalid function.
  if (!callback && handle != 0) {
    call.result(ERROR_INVALID_FUNCTION);
    return ERROR_INVALID_FUNCTION;
  }
  return call.run([&] {
    return registerSink(call, &client::ClientLayer::reports, clientId, handle, reinterpret_cast<void*>(callback),
                        [handle](IQmx* qmx, LONG* r, LONG client, const IID& iid, IEvents* sink) {
                          return qmx->registerForReportsHid(r, client, id(handle), iid, sink);
                        });
  });
}

DWORD QmxUnregisterForReportsHid(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxUnregisterForReportsHid), clientId, handle);
  return call.run([&] {
    return unregisterSink(call, &client::ClientLayer::reports, clientId, handle, [&](IQmx* qmx, LONG* r, LONG client) {
      return qmx->unregisterForReportsHid(r, client, id(handle));
    });
  });
}

DWORD QmxRegisterForNotificationsHid(DWORD clientId, DWORD handle, NotificationCallback callback) {
  Call call(PNQT_CLIENT_NAMES(QmxRegisterForNotificationsHid), clientId, handle);
  if (!callback) return call.refuse();
  return call.run([&] {
    return registerSink(
        call, &client::ClientLayer::notifications, clientId, handle, reinterpret_cast<void*>(callback),
        [handle](IQmx* qmx, LONG* r, LONG client, const IID& iid, IEvents* sink) {
          return qmx->registerForNotificationsHid(r, client, id(handle), iid, sink);
        },
        kHidNotification);
  });
}

DWORD QmxUnregisterForNotificationsHid(DWORD clientId, DWORD handle) {
  Call call(PNQT_CLIENT_NAMES(QmxUnregisterForNotificationsHid), clientId, handle);
  return call.run([&] {
    return unregisterSink(
        call, &client::ClientLayer::notifications, clientId, handle,
        [&](IQmx* qmx, LONG* r, LONG client) { return qmx->unregisterForNotificationsHid(r, client, id(handle)); });
  });
}

DWORD QmxGetStringHid(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  Call call(PNQT_CLIENT_NAMES(QmxGetStringHid), clientId, handle);
  if (!key || !buffer || size == 0 || !needed) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) {
      return qmx->getStringHid(r, id(clientId), id(handle), key, reinterpret_cast<unsigned char*>(buffer), id(size),
                               asLong(needed));
    });
  });
  call.resultText([&] { return keyText(result, key) + " value=" + client::boundedText(buffer, size); });
  return result;
}

DWORD QmxGetLongHid(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  Call call(PNQT_CLIENT_NAMES(QmxGetLongHid), clientId, handle);
  if (!key || !value) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward([&](IQmx* qmx, LONG* r) { return qmx->getLongHid(r, id(clientId), id(handle), key, value); });
  });
  call.resultText([&] { return keyText(result, key); });
  return result;
}

DWORD QmxGetCurrentStateHid(DWORD clientId, DWORD handle, LONG* state) {
  Call call(PNQT_CLIENT_NAMES(QmxGetCurrentStateHid), clientId, handle);
  if (!state) return call.refuse();
  const DWORD result = call.run([&] {
    return call.forward(
        [&](IQmx* qmx, LONG* r) { return qmx->getCurrentStateHid(r, id(clientId), id(handle), state); });
  });
  call.resultText([&] { return number(result) + " state=" + number(*state); });
  return result;
}

// ------------------------------------------------- install and control

DWORD QmxInstall() { return runServerProgram("-install"); }
DWORD QmxUninstall() { return runServerProgram("-uninstall"); }
DWORD QmxResume() { return runServerProgram("-resume"); }
DWORD QmxSuspend() { return runServerProgram("-suspend"); }
DWORD QmxAddMonitor() { return runServerProgram("-addmonitor"); }
DWORD QmxAddTransport(const char* moduleFile) {
  if (!moduleFile) return ERROR_INVALID_PARAMETER;
  // The name travels on a command line, where the server drops its blanks:
  // what is left must be a plain module name, never a switch or a folder.
  std::string plain = moduleFile;
  plain.erase(std::remove_if(plain.begin(), plain.end(), [](char c) { return c == ' ' || c == '\t'; }), plain.end());
  if (!platform::isPlainModuleName(plain)) return ERROR_INVALID_PARAMETER;
  return runServerProgram(std::string("-addtransport ") + moduleFile);
}

}  // extern "C"
