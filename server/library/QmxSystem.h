// The server's only path into the service library PNQTserv: loaded on the
// first call, its exports looked up by name (once per load: a lookup walks
// the loader's tables, which cost more than a small call itself), and
// unloaded by a monitor thread once nothing uses it.
//
// Invariant: the library stays loaded while a call is between its start
// and end (counted by a guard, so that a failing or throwing call gives its
// count back), while a device opened through the server is open, and while
// a registration for events made through the server exists (the library
// holds the server's callbacks then). The monitor unloads it after an idle
// period ("QmxSystemIdleMs" of the root's settings, default 15000 ms) with
// none of the three (so between one and two periods after the last use).
//
// Loading and unloading happen under `lock`, so that a call never finds
// the library half loaded; the exports themselves run outside it, in
// parallel.
#pragma once

#include "platform/base/base.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class QmxSystem {
 public:
  static QmxSystem& getInstance();
  static void destroyInstance();

  // Calls the export `name` with the arguments, whose types must be the
  // export's. Answers its result, the load failure (126 ...), 127 for a
  // missing export or 1359 when the export threw.
  // Each of these three failures writes the operation's failure line.
  template <class... Args>
  DWORD call(const char* name, Args... args) {
    InUse use(*this, name);
    if (use.error != ERROR_SUCCESS) return failed(name, use.error);
    if (!use.address) return failed(name, ERROR_PROC_NOT_FOUND);
    try {
      return reinterpret_cast<DWORD (*)(Args...)>(reinterpret_cast<void (*)()>(use.address))(args...);
    } catch (...) {
      return failed(name, ERROR_INTERNAL_ERROR);
    }
  }

  // Open and close exports, with the count of opens per handle: a close
  // of a handle that was not opened through the server answers 6 without
  // reaching the library.
  DWORD openTracked(const char* name, DWORD clientId, DWORD handle);
  DWORD closeTracked(const char* name, DWORD clientId, DWORD handle);

  // Registrations for events made through the server.
  void addRegistration();
  void removeRegistration();

  bool isLoaded();
  std::string libraryName() const { return name; }

  // The edition's library (the module prefix + "serv.dll") with the root's
  // idle period; tests name another library and period.
  QmxSystem();
  QmxSystem(std::string libraryName, DWORD idleMilliseconds);
  ~QmxSystem();

  // Waits, bounded, until the monitor has unloaded the library.
  bool waitUnloaded(std::chrono::milliseconds bound);
  QmxSystem(const QmxSystem&) = delete;
  QmxSystem& operator=(const QmxSystem&) = delete;

 private:
  // The library held for one call, with the export's address (null when
  // the library has no such export).
  struct InUse {
    InUse(QmxSystem& owner, const char* exportName) : owner(owner), error(owner.acquire(exportName, address)) {}
    ~InUse() {
      if (error == ERROR_SUCCESS) owner.release();
    }
    QmxSystem& owner;
    FARPROC address = nullptr;
    DWORD error;
  };

  // Loads the library when needed, counts the call and finds the export.
  DWORD acquire(const char* exportName, FARPROC& address);
  void release();
  // Logs "QmxSystem::<operation>() exception=<code>" and answers the code.
  static DWORD failed(const char* exportName, DWORD code);
  void monitor();
  bool idle() const;

  std::string name;
  DWORD idleMilliseconds;
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable unloaded;
  bool stopping = false;
  HMODULE library = nullptr;
  // The exports of the loaded library found so far; emptied at unload.
  std::map<std::string, FARPROC, std::less<>> exports;
  LONG inUse = 0;
  LONG registrations = 0;
  std::map<DWORD, LONG> openCounts;
  std::chrono::steady_clock::time_point lastUse = std::chrono::steady_clock::now();
  std::thread monitorThread;
};
