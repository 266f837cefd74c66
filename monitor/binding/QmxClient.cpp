#include "monitor/binding/QmxClient.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "service/api/QmxApi.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kWriteRetryPause = 2000;

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return platform::toUpperAscii(a) == platform::toUpperAscii(b);
}

template <class F>
F resolve(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

QmxClient::QmxClient(const std::string& libraryName, const std::string& serverName, bool keepLoaded)
    : serverName_(serverName), libraryName_(libraryName), keepLoaded_(keepLoaded) {}

QmxClient::QmxClient(HMODULE module, const std::string& serverName, bool keepLoaded)
    : QmxClient(clientLibraryName(module), serverName, keepLoaded) {}

QmxClient::~QmxClient() {
  if (library_) {
    if (auto uninitialize = resolve<decltype(&::QmxUninitialize)>(library_, "QmxUninitialize")) uninitialize();
    FreeLibrary(library_);
  }
}

std::string QmxClient::clientLibraryName(HMODULE module) {
  char path[MAX_PATH + 1] = {};
  if (GetModuleFileNameA(module, path, MAX_PATH) == 0) return "comc.dll";
  std::string file = path;
  const std::size_t slash = file.find_last_of("\\/");
  if (slash != std::string::npos) file = file.substr(slash + 1);
  return file.substr(0, 4) + "comc.dll";
}

// ----------------------------------------------------------- holding

DWORD QmxClient::acquireLibrary() {
  std::lock_guard<std::mutex> guard(libraryLock_);
  if (libraryUseCount_ == 0 && !library_) {
    HMODULE module = LoadLibraryA(libraryName_.c_str());
    if (!module) return GetLastError();
    auto initialize = resolve<decltype(&::QmxInitialize)>(module, "QmxInitialize");
    const DWORD result = initialize ? initialize() : ERROR_PROC_NOT_FOUND;
    if (result != ERROR_SUCCESS) {
      FreeLibrary(module);
      return result;
    }
    library_ = module;
  }
  ++libraryUseCount_;
  return ERROR_SUCCESS;
}

DWORD QmxClient::releaseLibrary() {
  HMODULE unload = nullptr;
  {
    std::lock_guard<std::mutex> guard(libraryLock_);
    if (libraryUseCount_ > 0) --libraryUseCount_;
    if (libraryUseCount_ == 0 && library_ && !keepLoaded_) unload = std::exchange(library_, nullptr);
    if (unload) {
      // Under the lock, so that a new use waits for the library's end.
      if (auto uninitialize = resolve<decltype(&::QmxUninitialize)>(unload, "QmxUninitialize")) uninitialize();
      FreeLibrary(unload);
    }
  }
  return ERROR_SUCCESS;
}

DWORD QmxClient::acquireClientId() {
  std::lock_guard<std::mutex> guard(clientLock_);
  const DWORD check = checkUncName(serverName_);
  if (check != ERROR_SUCCESS) return check;
  if (clientUseCount_ == 0) {
    HMODULE module = nullptr;
    {
      std::lock_guard<std::mutex> libraryGuard(libraryLock_);
      module = library_;
    }
    auto getClientId = module ? resolve<decltype(&::QmxGetClientId)>(module, "QmxGetClientId") : nullptr;
    if (!getClientId) return ERROR_PROC_NOT_FOUND;
    DWORD id = 0;
    const DWORD result = getClientId(&id, serverName_.empty() ? nullptr : serverName_.c_str());
    if (result != ERROR_SUCCESS) {
      clientId_ = 0;
      return result;
    }
    clientId_ = id;
  }
  ++clientUseCount_;
  return ERROR_SUCCESS;
}

DWORD QmxClient::releaseClientId() {
  std::lock_guard<std::mutex> guard(clientLock_);
  if (clientUseCount_ > 0) --clientUseCount_;
  if (clientUseCount_ == 0) clientId_ = 0;
  return ERROR_SUCCESS;
}

DWORD QmxClient::checkUncName(const std::string& name) {
  if (name.empty()) return ERROR_SUCCESS;
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof computer;
  if (GetComputerNameA(computer, &size)) {
    if (name.compare(0, 2, "\\\\") != 0 && sameNameIgnoringCase(name, computer)) return ERROR_SUCCESS;
    if (name.compare(0, 2, "\\\\") == 0 && sameNameIgnoringCase(name.substr(2), computer)) return ERROR_SUCCESS;
  }
  // Another computer: only a network provider of the system could tell
  // whether it is reachable.
  HMODULE mpr = LoadLibraryA("mpr.dll");
  if (!mpr) return GetLastError();
  const DWORD result = GetProcAddress(mpr, "WNetGetResourceInformationA") ? ERROR_NOT_SUPPORTED : GetLastError();
  FreeLibrary(mpr);
  return result;
}

void* QmxClient::function(const char* name) {
  std::lock_guard<std::mutex> guard(libraryLock_);
  return library_ ? reinterpret_cast<void*>(GetProcAddress(library_, name)) : nullptr;
}

bool QmxClient::findRecord(DWORD handle, DWORD& clientId) {
  std::lock_guard<std::mutex> guard(handleLock_);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return false;
  clientId = it->second->clientId;
  return true;
}

DWORD QmxClient::openCount(DWORD handle) {
  std::lock_guard<std::mutex> guard(handleLock_);
  auto it = handles_.find(handle);
  return it == handles_.end() ? 0 : it->second->openCount;
}

// --------------------------------------------------------- call kinds

template <class F, class... A>
DWORD QmxClient::systemCall(const char* name, A... args) {
  if (acquireLibrary() != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  const DWORD held = acquireClientId();
  if (held != ERROR_SUCCESS) {
    releaseLibrary();
    return held;
  }
  auto call = reinterpret_cast<F>(function(name));
  DWORD result = ERROR_PROC_NOT_FOUND;
  if (call) result = call(clientId_.load(), args...);
  releaseClientId();
  releaseLibrary();
  return result;
}

template <class F>
DWORD QmxClient::openCall(const char* name, DWORD handle) {
  if (acquireLibrary() != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  const DWORD held = acquireClientId();
  if (held != ERROR_SUCCESS) {
    releaseLibrary();
    return held;
  }
  auto call = reinterpret_cast<F>(function(name));
  const DWORD clientId = clientId_.load();
  const DWORD result = call ? call(clientId, handle) : ERROR_PROC_NOT_FOUND;
  if (result != ERROR_SUCCESS) {
    releaseClientId();
    releaseLibrary();
    return result;
  }
  std::lock_guard<std::mutex> guard(handleLock_);
  std::unique_ptr<HandleRecord>& record = handles_[handle];
  if (!record) {
    record = std::make_unique<HandleRecord>();
    record->handle = handle;
    record->clientId = clientId;
  }
  ++record->openCount;
  return ERROR_SUCCESS;
}

template <class F>
DWORD QmxClient::closeCall(const char* name, DWORD handle) {
  DWORD clientId = 0;
  if (!findRecord(handle, clientId)) return ERROR_INVALID_FUNCTION;
  auto call = reinterpret_cast<F>(function(name));
  if (!call) {
    // The record stays; the uses of its open are given back all the same.
    releaseClientId();
    releaseLibrary();
    return ERROR_PROC_NOT_FOUND;
  }
  const DWORD result = call(clientId, handle);
  {
    std::lock_guard<std::mutex> guard(handleLock_);
    auto it = handles_.find(handle);
    if (it != handles_.end() && --it->second->openCount == 0) handles_.erase(it);
  }
  releaseClientId();
  releaseLibrary();
  return result;
}

template <class F, class... A>
DWORD QmxClient::handleCall(const char* name, DWORD handle, A... args) {
  DWORD clientId = 0;
  if (!findRecord(handle, clientId)) return ERROR_INVALID_FUNCTION;
  auto call = reinterpret_cast<F>(function(name));
  if (!call) return ERROR_PROC_NOT_FOUND;
  return call(clientId, handle, args...);
}

template <class F, class C, class... A>
DWORD QmxClient::jobCall(const char* name, const char* closeName, DWORD handle, A... args) {
  DWORD clientId = 0;
  if (!findRecord(handle, clientId)) return ERROR_INVALID_FUNCTION;
  auto call = reinterpret_cast<F>(function(name));
  if (!call) {
    closeCall<C>(closeName, handle);
    return ERROR_PROC_NOT_FOUND;
  }
  return call(clientId, handle, args...);
}

template <class F, class... A>
DWORD QmxClient::libraryCall(const char* name, A... args) {
  if (acquireLibrary() != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  auto call = reinterpret_cast<F>(function(name));
  const DWORD result = call ? call(args...) : ERROR_PROC_NOT_FOUND;
  releaseLibrary();
  return result;
}

DWORD QmxClient::closeAll(const char* closeName) {
  if (acquireLibrary() != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  const DWORD held = acquireClientId();
  if (held != ERROR_SUCCESS) {
    releaseLibrary();
    return held;
  }
  std::vector<DWORD> handles;
  {
    std::lock_guard<std::mutex> guard(handleLock_);
    for (const auto& [handle, record] : handles_) handles.push_back(handle);
  }
  DWORD result = ERROR_SUCCESS;
  const bool printers = std::string(closeName) == "QmxClosePrinter";
  for (DWORD handle : handles) {
    for (DWORD count = openCount(handle); count > 0; --count)
      result = printers ? closePrinter(handle) : closeHid(handle);
  }
  releaseClientId();
  releaseLibrary();
  return result;
}

// -------------------------------------------------------- operations

#define PNQT_TYPE(name) decltype(&::name)

DWORD QmxClient::cancelJobPrinter(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxCancelJobPrinter)>("QmxCancelJobPrinter", handle);
}
DWORD QmxClient::getHostInfo(const char* key, char* buffer, DWORD size, DWORD* needed) {
  return systemCall<PNQT_TYPE(QmxGetHostInfo)>("QmxGetHostInfo", key, buffer, size, needed);
}
DWORD QmxClient::setHostInfo(const char* key, const char* value, DWORD length) {
  return systemCall<PNQT_TYPE(QmxSetHostInfo)>("QmxSetHostInfo", key, value, length);
}
DWORD QmxClient::closeAllPrinters() { return closeAll("QmxClosePrinter"); }
DWORD QmxClient::closePrinter(DWORD handle) {
  return closeCall<PNQT_TYPE(QmxClosePrinter)>("QmxClosePrinter", handle);
}
DWORD QmxClient::deletePrinter(DWORD handle) {
  return systemCall<PNQT_TYPE(QmxDeletePrinter)>("QmxDeletePrinter", handle);
}
DWORD QmxClient::discovery(const char* transport, const char* parameters) {
  return systemCall<PNQT_TYPE(QmxDiscovery)>("QmxDiscovery", transport, parameters);
}
DWORD QmxClient::endJobPrinter(DWORD handle) {
  return jobCall<PNQT_TYPE(QmxEndJobPrinter), PNQT_TYPE(QmxClosePrinter)>("QmxEndJobPrinter", "QmxClosePrinter",
                                                                           handle);
}
DWORD QmxClient::enumPrinters(const char* transport, const char* filter, EnumCallback callback) {
  return systemCall<PNQT_TYPE(QmxEnumPrinters)>("QmxEnumPrinters", transport, filter, callback);
}
namespace {

// What one collectPrinters gathers: `walkLock` keeps one collection at a
// time, `listLock` guards the list against the callbacks' thread.
struct PrinterCollection {
  std::mutex walkLock;
  std::mutex listLock;
  std::vector<DWORD> handles;
};

PrinterCollection& printerCollection() {
  static PrinterCollection collection;
  return collection;
}

void collectPrinter(DWORD, DWORD handle) {
  PrinterCollection& collection = printerCollection();
  std::lock_guard<std::mutex> guard(collection.listLock);
  collection.handles.push_back(handle);
}

}  // namespace

DWORD QmxClient::collectPrinters(const char* transport, const char* filter, std::vector<DWORD>& handles) {
  PrinterCollection& collection = printerCollection();
  std::lock_guard<std::mutex> walking(collection.walkLock);
  {
    std::lock_guard<std::mutex> guard(collection.listLock);
    collection.handles.clear();
  }
  const DWORD result = enumPrinters(transport, filter, &collectPrinter);
  std::lock_guard<std::mutex> guard(collection.listLock);
  handles.swap(collection.handles);
  collection.handles.clear();
  return result;
}

DWORD QmxClient::enumSpecificPrinter(const char* portName, DWORD* handle) {
  return systemCall<PNQT_TYPE(QmxEnumSpecificPrinter)>("QmxEnumSpecificPrinter", portName, handle);
}
DWORD QmxClient::exchangeNpaPrinter(DWORD handle, const unsigned char* request, DWORD requestSize,
                                    unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  return handleCall<PNQT_TYPE(QmxExchangeNpaPrinter)>("QmxExchangeNpaPrinter", handle, request, requestSize, reply,
                                                       replySize, replyLength);
}
DWORD QmxClient::getByteArrayPrinter(DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                                     DWORD* length) {
  return systemCall<PNQT_TYPE(QmxGetByteArrayPrinter)>("QmxGetByteArrayPrinter", handle, key, buffer, size, length);
}
DWORD QmxClient::getCachePrinter(DWORD handle, unsigned char* buffer, DWORD size, DWORD* length) {
  return systemCall<PNQT_TYPE(QmxGetCachePrinter)>("QmxGetCachePrinter", handle, buffer, size, length);
}
DWORD QmxClient::getCurrentStatePrinter(DWORD handle, LONG* state) {
  return systemCall<PNQT_TYPE(QmxGetCurrentStatePrinter)>("QmxGetCurrentStatePrinter", handle, state);
}
DWORD QmxClient::getDiscoveryDefaults(const char* transport, char* buffer, DWORD size, DWORD* needed) {
  return systemCall<PNQT_TYPE(QmxGetDiscoveryDefaults)>("QmxGetDiscoveryDefaults", transport, buffer, size, needed);
}
DWORD QmxClient::getLongPrinter(DWORD handle, const char* key, LONG* value) {
  return systemCall<PNQT_TYPE(QmxGetLongPrinter)>("QmxGetLongPrinter", handle, key, value);
}
DWORD QmxClient::getStringPrinter(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return systemCall<PNQT_TYPE(QmxGetStringPrinter)>("QmxGetStringPrinter", handle, key, buffer, size, needed);
}
DWORD QmxClient::openPrinter(DWORD handle) { return openCall<PNQT_TYPE(QmxOpenPrinter)>("QmxOpenPrinter", handle); }
DWORD QmxClient::registerForAlertsPrinter(DWORD handle, DWORD mask, AlertCallback callback) {
  return handleCall<PNQT_TYPE(QmxRegisterForAlertsPrinter)>("QmxRegisterForAlertsPrinter", handle, mask, callback);
}
DWORD QmxClient::registerForNotificationsPrinter(DWORD handle, DWORD mask, NotificationCallback callback) {
  return handleCall<PNQT_TYPE(QmxRegisterForNotificationsPrinter)>("QmxRegisterForNotificationsPrinter", handle,
                                                                    mask, callback);
}
DWORD QmxClient::setByteArrayPrinter(DWORD handle, const char* key, const unsigned char* bytes, DWORD length) {
  return systemCall<PNQT_TYPE(QmxSetByteArrayPrinter)>("QmxSetByteArrayPrinter", handle, key, bytes, length);
}
DWORD QmxClient::setDiscoveryDefaults(const char* transport, const char* defaults) {
  return systemCall<PNQT_TYPE(QmxSetDiscoveryDefaults)>("QmxSetDiscoveryDefaults", transport, defaults);
}
DWORD QmxClient::setClientInfo(DWORD, const char* key, const char* value) {
  return systemCall<PNQT_TYPE(QmxSetClientInfo)>("QmxSetClientInfo", key, value);
}
DWORD QmxClient::setLongPrinter(DWORD handle, const char* key, LONG value) {
  return systemCall<PNQT_TYPE(QmxSetLongPrinter)>("QmxSetLongPrinter", handle, key, value);
}
DWORD QmxClient::setStringPrinter(DWORD handle, const char* key, const char* value, DWORD length) {
  return systemCall<PNQT_TYPE(QmxSetStringPrinter)>("QmxSetStringPrinter", handle, key, value, length);
}
DWORD QmxClient::startJobPrinter(DWORD handle, DWORD spoolerJobId, const char* text1, const char* text2,
                                 const char* text3, const char* text4) {
  return jobCall<PNQT_TYPE(QmxStartJobPrinter), PNQT_TYPE(QmxClosePrinter)>(
      "QmxStartJobPrinter", "QmxClosePrinter", handle, spoolerJobId, text1, text2, text3, text4);
}
DWORD QmxClient::enumHids(const char* transport, const char* context, EnumCallback callback) {
  return systemCall<PNQT_TYPE(QmxEnumHids)>("QmxEnumHids", transport, context, callback);
}
DWORD QmxClient::enumSpecificHid(const char* name, DWORD* handle) {
  return systemCall<PNQT_TYPE(QmxEnumSpecificHid)>("QmxEnumSpecificHid", name, handle);
}
DWORD QmxClient::getStringHid(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return systemCall<PNQT_TYPE(QmxGetStringHid)>("QmxGetStringHid", handle, key, buffer, size, needed);
}
DWORD QmxClient::getLongHid(DWORD handle, const char* key, LONG* value) {
  return systemCall<PNQT_TYPE(QmxGetLongHid)>("QmxGetLongHid", handle, key, value);
}
DWORD QmxClient::openHid(DWORD handle) { return openCall<PNQT_TYPE(QmxOpenHid)>("QmxOpenHid", handle); }
DWORD QmxClient::registerForReportsHid(DWORD handle, ReportFunction callback) {
  return handleCall<PNQT_TYPE(QmxRegisterForReportsHid)>("QmxRegisterForReportsHid", handle, callback);
}
DWORD QmxClient::unregisterForReportsHid(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxUnregisterForReportsHid)>("QmxUnregisterForReportsHid", handle);
}
DWORD QmxClient::registerForNotificationsHid(DWORD handle, NotificationCallback callback) {
  return handleCall<PNQT_TYPE(QmxRegisterForNotificationsHid)>("QmxRegisterForNotificationsHid", handle, callback);
}
DWORD QmxClient::unregisterForNotificationsHid(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxUnregisterForNotificationsHid)>("QmxUnregisterForNotificationsHid", handle);
}
DWORD QmxClient::closeAllHids() { return closeAll("QmxCloseHid"); }
DWORD QmxClient::closeHid(DWORD handle) { return closeCall<PNQT_TYPE(QmxCloseHid)>("QmxCloseHid", handle); }
DWORD QmxClient::deleteHid(DWORD handle) { return systemCall<PNQT_TYPE(QmxDeleteHid)>("QmxDeleteHid", handle); }
DWORD QmxClient::getCurrentStateHid(DWORD handle, LONG* state) {
  return systemCall<PNQT_TYPE(QmxGetCurrentStateHid)>("QmxGetCurrentStateHid", handle, state);
}
DWORD QmxClient::enumWindowsHids(const char* context, WindowsEnumCallback callback) {
  return systemCall<PNQT_TYPE(QmxEnumWindowsHids)>("QmxEnumWindowsHids", context, callback);
}
DWORD QmxClient::enumWindowsScanners(const char* context, WindowsEnumCallback callback) {
  return systemCall<PNQT_TYPE(QmxEnumWindowsScanners)>("QmxEnumWindowsScanners", context, callback);
}
DWORD QmxClient::closeScanner(DWORD handle) {
  return closeCall<PNQT_TYPE(QmxCloseScanner)>("QmxCloseScanner", handle);
}
DWORD QmxClient::endJobScanner(DWORD handle) {
  return jobCall<PNQT_TYPE(QmxEndJobScanner), PNQT_TYPE(QmxCloseScanner)>("QmxEndJobScanner", "QmxCloseScanner",
                                                                           handle);
}
DWORD QmxClient::cancelJobScanner(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxCancelJobScanner)>("QmxCancelJobScanner", handle);
}
DWORD QmxClient::enumScanners(const char* transport, const char* context, EnumCallback callback) {
  return systemCall<PNQT_TYPE(QmxEnumScanners)>("QmxEnumScanners", transport, context, callback);
}
DWORD QmxClient::enumSpecificScanner(const char* name, DWORD* handle) {
  return systemCall<PNQT_TYPE(QmxEnumSpecificScanner)>("QmxEnumSpecificScanner", name, handle);
}
DWORD QmxClient::exchangeDataScanner(DWORD handle, const unsigned char* request, DWORD requestSize) {
  DWORD discarded = 0;
  return exchangeDataScanner(handle, request, requestSize, nullptr, 0, &discarded);
}
DWORD QmxClient::exchangeDataScanner(DWORD handle, const unsigned char* request, DWORD requestSize,
                                     unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  return handleCall<PNQT_TYPE(QmxExchangeDataScanner)>("QmxExchangeDataScanner", handle, request, requestSize, reply,
                                                        replySize, replyLength);
}
DWORD QmxClient::getLongScanner(DWORD handle, const char* key, LONG* value) {
  return systemCall<PNQT_TYPE(QmxGetLongScanner)>("QmxGetLongScanner", handle, key, value);
}
DWORD QmxClient::getStringScanner(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return systemCall<PNQT_TYPE(QmxGetStringScanner)>("QmxGetStringScanner", handle, key, buffer, size, needed);
}
DWORD QmxClient::openScanner(DWORD handle) {
  return openCall<PNQT_TYPE(QmxOpenScanner)>("QmxOpenScanner", handle);
}
DWORD QmxClient::startJobScanner(DWORD handle, const char* value) {
  return jobCall<PNQT_TYPE(QmxStartJobScanner), PNQT_TYPE(QmxCloseScanner)>("QmxStartJobScanner", "QmxCloseScanner",
                                                                             handle, value);
}
DWORD QmxClient::setJobLongScanner(DWORD handle, const char* key, LONG value) {
  return handleCall<PNQT_TYPE(QmxSetJobLongScanner)>("QmxSetJobLongScanner", handle, key, value);
}
DWORD QmxClient::setJobStringScanner(DWORD handle, const char* key, const char* value) {
  return handleCall<PNQT_TYPE(QmxSetJobStringScanner)>("QmxSetJobStringScanner", handle, key, value);
}
DWORD QmxClient::registerForAsyncDataScanner(DWORD handle, DWORD mask, AsyncCallback callback) {
  return handleCall<PNQT_TYPE(QmxRegisterForAsyncDataScanner)>("QmxRegisterForAsyncDataScanner", handle, mask,
                                                                callback);
}
DWORD QmxClient::unregisterForAsyncDataScanner(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxUnregisterForAsyncDataScanner)>("QmxUnregisterForAsyncDataScanner", handle);
}
DWORD QmxClient::getCurrentStateScanner(DWORD handle, LONG* state) {
  return systemCall<PNQT_TYPE(QmxGetCurrentStateScanner)>("QmxGetCurrentStateScanner", handle, state);
}
DWORD QmxClient::acquire() {
  const DWORD loaded = acquireLibrary();
  if (loaded != ERROR_SUCCESS) return loaded;
  const DWORD held = acquireClientId();
  if (held != ERROR_SUCCESS) releaseLibrary();
  return held;
}
DWORD QmxClient::release() {
  releaseClientId();
  releaseLibrary();
  return ERROR_SUCCESS;
}
DWORD QmxClient::unregisterForAlertsPrinter(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxUnregisterForAlertsPrinter)>("QmxUnregisterForAlertsPrinter", handle);
}
DWORD QmxClient::unregisterForNotificationsPrinter(DWORD handle) {
  return handleCall<PNQT_TYPE(QmxUnregisterForNotificationsPrinter)>("QmxUnregisterForNotificationsPrinter", handle);
}
DWORD QmxClient::validatePortName(const char* portName) {
  return systemCall<PNQT_TYPE(QmxValidatePortName)>("QmxValidatePortName", portName);
}
DWORD QmxClient::writePrinter(DWORD handle, const unsigned char* data, DWORD size, DWORD* written) {
  const DWORD result = handleCall<PNQT_TYPE(QmxWritePrinter)>("QmxWritePrinter", handle, data, size, written);
  if (result == ERROR_INSUFFICIENT_BUFFER) std::this_thread::sleep_for(std::chrono::milliseconds(kWriteRetryPause));
  return result;
}
DWORD QmxClient::install() {
  HMODULE module = LoadLibraryA(libraryName_.c_str());
  if (!module) return GetLastError();
  auto call = resolve<PNQT_TYPE(QmxInstall)>(module, "QmxInstall");
  const DWORD result = call ? call() : ERROR_PROC_NOT_FOUND;
  FreeLibrary(module);
  return result;
}
DWORD QmxClient::uninstall() { return libraryCall<PNQT_TYPE(QmxUninstall)>("QmxUninstall"); }
DWORD QmxClient::resume() { return libraryCall<PNQT_TYPE(QmxResume)>("QmxResume"); }
DWORD QmxClient::suspend() { return libraryCall<PNQT_TYPE(QmxSuspend)>("QmxSuspend"); }
DWORD QmxClient::addTransport(const char* transport) {
  return libraryCall<PNQT_TYPE(QmxAddTransport)>("QmxAddTransport", transport);
}
DWORD QmxClient::addMonitor() { return libraryCall<PNQT_TYPE(QmxAddMonitor)>("QmxAddMonitor"); }
DWORD QmxClient::checkServerName() { return checkUncName(serverName_); }
