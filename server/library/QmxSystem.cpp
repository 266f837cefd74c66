/*
 * Loads the service library on demand, hands out its export addresses and unloads it from a
 * background thread after a quiet period. Each call passes through acquire and release, which
 * count it as in use; open devices and event registrations are counted separately, and the monitor
 * unloads only when all three are clear. One non-recursive mutex guards the library handle, the
 * address cache, the counts and the time of last use, so code holding it must not go back through
 * call.
 */
#include "server/library/QmxSystem.h"

#include "export/Common/LazySingleton.h"
#include "export/Common/Localize.h"
#include "platform/modules/modules.h"
#include "server/log/ServerLog.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

LazySingleton<QmxSystem> instance;

std::string serviceLibraryName() {
  std::string prefix = "PNQT";
  try {
    prefix = Localize::getInstance()->getLocalId();
  } catch (...) {
    // Without Localize the edition at hand names the library.
  }
  return prefix + "serv.dll";
}

// Text without a leading number, zero and negative values all fall back to 15000; "250" gives 250.
DWORD idleSetting() {
  const long value = std::strtol(platform::rootSetting("QmxSystemIdleMs", "15000").c_str(), nullptr, 10);
  return value > 0 ? static_cast<DWORD>(value) : 15000;
}

using Entry = DWORD (*)();

}  // namespace

QmxSystem& QmxSystem::getInstance() { return *instance.get(); }

// Ended after the holder's lock is let go: joining the monitor thread may
// wait for the service library's stop, which must not hold up a get().
void QmxSystem::destroyInstance() { std::unique_ptr<QmxSystem> ending = instance.take(); }

QmxSystem::QmxSystem() : QmxSystem(serviceLibraryName(), idleSetting()) {}

QmxSystem::QmxSystem(std::string libraryName, DWORD idle) : name(std::move(libraryName)), idleMilliseconds(idle) {
  // Started in the body, when every member the monitor reads has been initialised.
  monitorThread = std::thread([this] { monitor(); });
}

bool QmxSystem::waitUnloaded(std::chrono::milliseconds bound) {
  std::unique_lock guard(lock);
  // Answers true at once when the library is not loaded, including when it never was.
  return unloaded.wait_for(guard, bound, [&] { return library == nullptr; });
}

// The library is not uninitialised at exit when still loaded: clients may
// have left devices open, and the process ends anyway.
QmxSystem::~QmxSystem() {
  {
    std::lock_guard guard(lock);
    // Set under the lock, so the monitor either sees the flag before it waits or is already
    // waiting and gets the notification.
    stopping = true;
    wake.notify_all();
  }
  // Must stay outside the guarded block: the monitor needs the lock to leave its wait, so joining
  // with it held would never end.
  monitorThread.join();
}

DWORD QmxSystem::acquire(const char* exportName, FARPROC& address) {
  std::lock_guard guard(lock);
  if (!library) {
    HMODULE loaded = LoadLibraryA(name.c_str());
    if (!loaded) return GetLastError() ? GetLastError() : ERROR_MOD_NOT_FOUND;
    auto initialize = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(loaded, "QmxInitialize")));
    // Runs with the lock held, so parallel first calls wait and find the library initialised. A
    // library without this export is freed again and reported as ERROR_PROC_NOT_FOUND.
    const DWORD result = initialize ? initialize() : ERROR_PROC_NOT_FOUND;
    if (result != ERROR_SUCCESS) {
      FreeLibrary(loaded);
      return result;
    }
    library = loaded;
  }
  // Counted only once loading has succeeded, matching InUse, which releases only on ERROR_SUCCESS.
  // A missing export also returns success with a null address, so its count is given back too.
  ++inUse;
  const std::string_view wanted(exportName);
  if (auto found = exports.find(wanted); found != exports.end()) {
    address = found->second;
  } else {
    // A missing export is looked up again at every call: it fails the
    // same way each time.
    address = GetProcAddress(library, exportName);
    if (address) exports.emplace(wanted, address);
  }
  return ERROR_SUCCESS;
}

void QmxSystem::release() {
  std::lock_guard guard(lock);
  --inUse;
  lastUse = std::chrono::steady_clock::now();
}

// "QmxOpenPrinter" with code 127 is logged as "QmxSystem::openPrinter() exception=127"; two
// operations have their own punctuation.
DWORD QmxSystem::failed(const char* exportName, DWORD code) {
  std::string operation = exportName;
  if (operation.rfind("Qmx", 0) == 0) operation.erase(0, 3);
  if (!operation.empty()) operation[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(operation[0])));
  std::string text = "QmxSystem::" + operation + "() exception=";
  if (operation == "setClientInfo") text = "QmxSystem::setClientInfo(): exception=";
  if (operation == "cancelJobScanner") text = "QmxSystem::cancelJobScanner: exception=";
  serverLog(1, text + std::to_string(code));
  return code;
}

DWORD QmxSystem::openTracked(const char* exportName, DWORD clientId, DWORD handle) {
  const DWORD result = call(exportName, clientId, handle);
  if (result == ERROR_SUCCESS) {
    std::lock_guard guard(lock);
    ++openCounts[handle];
  }
  return result;
}

DWORD QmxSystem::closeTracked(const char* exportName, DWORD clientId, DWORD handle) {
  {
    std::lock_guard guard(lock);
    // The guard ends with this block because call takes the same mutex in acquire.
    if (openCounts.find(handle) == openCounts.end()) return ERROR_INVALID_HANDLE;
  }
  const DWORD result = call(exportName, clientId, handle);
  if (result == ERROR_SUCCESS) {
    std::lock_guard guard(lock);
    // Looked up again, since another thread may have closed the handle during the call. Two opens
    // of handle 7 count 2: the first close leaves 1, the second erases the entry, which idle needs
    // to see an empty map.
    auto found = openCounts.find(handle);
    if (found != openCounts.end() && --found->second <= 0) openCounts.erase(found);
  }
  return result;
}

void QmxSystem::addRegistration() {
  std::lock_guard guard(lock);
  ++registrations;
}

void QmxSystem::removeRegistration() {
  std::lock_guard guard(lock);
  if (registrations > 0) --registrations;
  lastUse = std::chrono::steady_clock::now();
}

bool QmxSystem::isLoaded() {
  std::lock_guard guard(lock);
  return library != nullptr;
}

// Reads the three counts without locking; the caller must hold the lock.
bool QmxSystem::idle() const { return inUse == 0 && registrations == 0 && openCounts.empty(); }

void QmxSystem::monitor() {
  std::unique_lock guard(lock);
  while (!stopping) {
    // The lock is free while waiting. With a period of 15 s and a last use at 1 s, the wake at 15
    // s finds only 14 s passed, and the one at 30 s unloads.
    wake.wait_for(guard, std::chrono::milliseconds(idleMilliseconds));
    if (stopping) break;
    // Idle for a whole period: a call that just ended may have a next.
    if (library && idle() && std::chrono::steady_clock::now() - lastUse >= std::chrono::milliseconds(idleMilliseconds)) {
      serverLog(8, "QmxSystem::monitor() unloading system module");
      auto uninitialize =
          reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(library, "QmxUninitialize")));
      if (uninitialize) uninitialize();
      FreeLibrary(library);
      library = nullptr;
      // The cached addresses point into the freed module and must not outlive it.
      exports.clear();
      unloaded.notify_all();
    }
  }
}
