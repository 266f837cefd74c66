/*
 * Each printer operation goes through one of three templates or through openPrinter and
 * closePrinter. systemCall takes a library use and a client id use, resolves the function, calls
 * it and gives both uses back. A successful openPrinter keeps both uses, which lets handleCall and
 * jobCall resolve functions and use the recorded client id without taking uses of their own.
 * closePrinter gives them back, so a successful open needs its own close. The library use is taken
 * first and returned last, because the client id is fetched through the loaded library.
 */
#include "legacy/core/QmxClient.h"

#include "platform/modules/modules.h"

#include <strings.h>

namespace legacy {

namespace {
// The client library's wait before it reports a full print buffer: the
// caller's next write then finds room.
constexpr DWORD kFullBufferPause = 2000;
}  // namespace

// A module at "C:\x\PNQTcomm.dll" gives "PNQTcomm.dll" after the last backslash is cut away, then
// "PNQT" + "comc.dll" = "PNQTcomc.dll". A path without a backslash is used whole.
std::string clientLibraryName(HMODULE module) {
  char path[261] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof path - 1);
  if (length == 0) return "comc.dll";
  std::string name(path, length);
  const std::size_t slash = name.find_last_of('\\');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name.substr(0, 4) + "comc.dll";
}

QmxClient::QmxClient(HMODULE module, std::string serverName, bool keepLoaded)
    : serverName_(std::move(serverName)), libraryName_(clientLibraryName(module)), keepLoaded_(keepLoaded) {}

QmxClient::~QmxClient() {
  // Handles still open are not closed: the server forgets the client id.
  if (library_) {
    // Reached when keepLoaded_ held the module past its last use, or when opens were never matched
    // by a close. The uninitialize call must come before FreeLibrary, since its code lives in the
    // module.
    if (auto uninitialize = reinterpret_cast<decltype(&QmxUninitialize)>(
            reinterpret_cast<void*>(GetProcAddress(library_, "QmxUninitialize"))))
      uninitialize();
    FreeLibrary(library_);
  }
}

DWORD QmxClient::checkServerName() const {
  if (serverName_.empty()) return ERROR_SUCCESS;
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof computer;
  if (GetComputerNameA(computer, &size)) {
    // The size test comes first so that the two index reads stay inside the name. With "\\PC" the
    // comparison starts at "PC"; case is ignored.
    const bool unc = serverName_.size() >= 2 && serverName_[0] == '\\' && serverName_[1] == '\\';
    const char* bare = unc ? serverName_.c_str() + 2 : serverName_.c_str();
    if (!strcasecmp(bare, computer)) return ERROR_SUCCESS;
  }
  return ERROR_NOT_FOUND;
}

DWORD QmxClient::acquireLibrary() {
  std::lock_guard guard(libraryLock_);
  // After a release with keepLoaded_ the count is 0 but library_ is still set. The module is then
  // reused, and QmxInitialize is not run a second time.
  if (libraryUseCount_ == 0 && !library_) {
    HMODULE library = LoadLibraryA(libraryName_.c_str());
    if (!library) return GetLastError();
    auto initialize = reinterpret_cast<decltype(&QmxInitialize)>(
        reinterpret_cast<void*>(GetProcAddress(library, "QmxInitialize")));
    const DWORD result = initialize ? initialize() : GetLastError();
    if (result != ERROR_SUCCESS) {
      FreeLibrary(library);
      return result;
    }
    // Stored only after initialization succeeded, so a failed attempt leaves library_ null and the
    // count unchanged, and the next call tries again from the start.
    library_ = library;
  }
  ++libraryUseCount_;
  return ERROR_SUCCESS;
}

void QmxClient::releaseLibrary() {
  std::lock_guard guard(libraryLock_);
  // The count is unsigned; without the test a surplus release would wrap it to a huge value and
  // the module would never be freed.
  if (libraryUseCount_ > 0) --libraryUseCount_;
  if (libraryUseCount_ == 0 && library_ && !keepLoaded_) {
    if (auto uninitialize = reinterpret_cast<decltype(&QmxUninitialize)>(
            reinterpret_cast<void*>(GetProcAddress(library_, "QmxUninitialize"))))
      uninitialize();
    FreeLibrary(library_);
    library_ = nullptr;
  }
}

// Needs a library use held by the caller, because resolve reads library_. The first use fetches
// the id and later uses share it. The lock stays held across the fetch, so a second caller waits
// and finds the id in place. A failure takes no use, so the caller must give back only its library
// use.
DWORD QmxClient::acquireClientId() {
  std::lock_guard guard(clientLock_);
  if (const DWORD check = checkServerName(); check != ERROR_SUCCESS) return check;
  if (clientUseCount_ == 0) {
    auto getClientId = reinterpret_cast<decltype(&QmxGetClientId)>(resolve("QmxGetClientId"));
    if (!getClientId) return GetLastError();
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

// The last release just forgets the id; nothing is reported to the library, and the next acquire
// asks for a new one.
void QmxClient::releaseClientId() {
  std::lock_guard guard(clientLock_);
  if (clientUseCount_ > 0) --clientUseCount_;
  if (clientUseCount_ == 0) clientId_ = 0;
}

void* QmxClient::resolve(const char* name) {
  // The module stays loaded while the caller holds a use or an open handle.
  return reinterpret_cast<void*>(GetProcAddress(library_, name));
}

// Copies the id out under the lock, so the caller can go on to call the library with handleLock_
// already free.
bool QmxClient::findHandle(DWORD handle, DWORD* clientId) {
  std::lock_guard guard(handleLock_);
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return false;
  *clientId = found->second.clientId;
  return true;
}

// A load failure is reported as ERROR_MOD_NOT_FOUND whatever acquireLibrary returned, while a
// client id error is passed on as it is. A name that does not resolve gives ERROR_PROC_NOT_FOUND,
// and both uses are still returned.
template <class Function, class... Args>
DWORD QmxClient::systemCall(const char* name, Args... args) {
  if (acquireLibrary() != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  if (const DWORD result = acquireClientId(); result != ERROR_SUCCESS) {
    releaseLibrary();
    return result;
  }
  DWORD result = ERROR_PROC_NOT_FOUND;
  if (auto function = reinterpret_cast<Function>(resolve(name))) result = function(clientId_.load(), args...);
  releaseClientId();
  releaseLibrary();
  return result;
}

// A handle without a record is refused before the library is touched. A record implies that its
// open still holds a library use, so resolve has a module to look in.
template <class Function, class... Args>
DWORD QmxClient::handleCall(const char* name, DWORD handle, Args... args) {
  DWORD clientId = 0;
  if (!findHandle(handle, &clientId)) return ERROR_INVALID_FUNCTION;
  auto function = reinterpret_cast<Function>(resolve(name));
  if (!function) return ERROR_PROC_NOT_FOUND;
  return function(clientId, handle, args...);
}

// The close on a missing function gives up one open only: a handle opened twice keeps its record
// with a count of 1.
template <class Function>
DWORD QmxClient::jobCall(const char* name, DWORD handle, auto... args) {
  DWORD clientId = 0;
  if (!findHandle(handle, &clientId)) return ERROR_INVALID_FUNCTION;
  auto function = reinterpret_cast<Function>(resolve(name));
  if (!function) {
    closePrinter(handle);
    return ERROR_PROC_NOT_FOUND;
  }
  return function(clientId, handle, args...);
}

// On failure both uses are returned here and no record is made, so the caller must not close a
// handle whose open failed.
DWORD QmxClient::openPrinter(DWORD handle) {
  if (acquireLibrary() != ERROR_SUCCESS) return ERROR_MOD_NOT_FOUND;
  if (const DWORD result = acquireClientId(); result != ERROR_SUCCESS) {
    releaseLibrary();
    return result;
  }
  auto open = reinterpret_cast<decltype(&QmxOpenPrinter)>(resolve("QmxOpenPrinter"));
  // Read once, so that the id given to the library and the id in the record are the same.
  const DWORD clientId = clientId_;
  const DWORD result = open ? open(clientId, handle) : ERROR_PROC_NOT_FOUND;
  if (result != ERROR_SUCCESS) {
    releaseClientId();
    releaseLibrary();
    return result;
  }
  // The uses stay held until the matching close.
  std::lock_guard guard(handleLock_);
  // A repeated open leaves the existing record and its client id in place and only raises the
  // count. Two opens need two closes before the record goes.
  auto [record, made] = handles_.try_emplace(handle, HandleRecord{clientId, 1});
  if (!made) ++record->second.openCount;
  return ERROR_SUCCESS;
}

DWORD QmxClient::closePrinter(DWORD handle) {
  DWORD clientId = 0;
  if (!findHandle(handle, &clientId)) return ERROR_INVALID_FUNCTION;
  auto close = reinterpret_cast<decltype(&QmxClosePrinter)>(resolve("QmxClosePrinter"));
  DWORD result = ERROR_PROC_NOT_FOUND;
  // The count drops whatever the library's close returned, so a failing close still uses up one
  // open. The record is looked up again because handleLock_ was free during the call and another
  // thread may have erased it.
  if (close) {
    result = close(clientId, handle);
    std::lock_guard guard(handleLock_);
    const auto found = handles_.find(handle);
    if (found != handles_.end() && --found->second.openCount == 0) handles_.erase(found);
  }
  releaseClientId();
  releaseLibrary();
  return result;
}

DWORD QmxClient::startJobPrinter(DWORD handle, DWORD jobId, const char* printObject, const char* machine,
                                 const char* document, const char* user) {
  return jobCall<decltype(&QmxStartJobPrinter)>("QmxStartJobPrinter", handle, jobId, printObject, machine,
                                                document, user);
}

// The pause does not retry the write: after 2000 ms the caller still gets
// ERROR_INSUFFICIENT_BUFFER and has to send the data again itself. No lock is held during the
// wait.
DWORD QmxClient::writePrinter(DWORD handle, const unsigned char* data, DWORD size, DWORD* written) {
  const DWORD result = handleCall<decltype(&QmxWritePrinter)>("QmxWritePrinter", handle, data, size, written);
  if (result == ERROR_INSUFFICIENT_BUFFER) Sleep(kFullBufferPause);
  return result;
}

DWORD QmxClient::endJobPrinter(DWORD handle) {
  return jobCall<decltype(&QmxEndJobPrinter)>("QmxEndJobPrinter", handle);
}

DWORD QmxClient::cancelJobPrinter(DWORD handle) {
  return handleCall<decltype(&QmxCancelJobPrinter)>("QmxCancelJobPrinter", handle);
}

DWORD QmxClient::exchangeNpaPrinter(DWORD handle, const unsigned char* request, DWORD requestSize,
                                    unsigned char* reply, DWORD replySize, DWORD* replyLength) {
  return handleCall<decltype(&QmxExchangeNpaPrinter)>("QmxExchangeNpaPrinter", handle, request, requestSize, reply,
                                                      replySize, replyLength);
}

DWORD QmxClient::registerForAlertsPrinter(DWORD handle, DWORD mask, AlertCallback callback) {
  return handleCall<decltype(&QmxRegisterForAlertsPrinter)>("QmxRegisterForAlertsPrinter", handle, mask, callback);
}

DWORD QmxClient::unregisterForAlertsPrinter(DWORD handle) {
  return handleCall<decltype(&QmxUnregisterForAlertsPrinter)>("QmxUnregisterForAlertsPrinter", handle);
}

DWORD QmxClient::registerForNotificationsPrinter(DWORD handle, DWORD category, NotificationCallback callback) {
  return handleCall<decltype(&QmxRegisterForNotificationsPrinter)>("QmxRegisterForNotificationsPrinter", handle,
                                                                   category, callback);
}

DWORD QmxClient::unregisterForNotificationsPrinter(DWORD handle) {
  return handleCall<decltype(&QmxUnregisterForNotificationsPrinter)>("QmxUnregisterForNotificationsPrinter",
                                                                     handle);
}

DWORD QmxClient::enumSpecificPrinter(const char* portName, DWORD* handle) {
  return systemCall<decltype(&QmxEnumSpecificPrinter)>("QmxEnumSpecificPrinter", portName, handle);
}

// Like the other queries through systemCall, this needs no earlier openPrinter: the handle is
// passed on without a look at handles_, under the shared client id.
DWORD QmxClient::getStringPrinter(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return systemCall<decltype(&QmxGetStringPrinter)>("QmxGetStringPrinter", handle, key, buffer, size, needed);
}

DWORD QmxClient::getByteArrayPrinter(DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                                     DWORD* length) {
  return systemCall<decltype(&QmxGetByteArrayPrinter)>("QmxGetByteArrayPrinter", handle, key, buffer, size,
                                                       length);
}

DWORD QmxClient::getCachePrinter(DWORD handle, unsigned char* buffer, DWORD size, DWORD* length) {
  return systemCall<decltype(&QmxGetCachePrinter)>("QmxGetCachePrinter", handle, buffer, size, length);
}

DWORD QmxClient::getCurrentStatePrinter(DWORD handle, LONG* state) {
  return systemCall<decltype(&QmxGetCurrentStatePrinter)>("QmxGetCurrentStatePrinter", handle, state);
}

}  // namespace legacy
