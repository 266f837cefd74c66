// The legacy library's binding to the client library: loads it by name at
// first use (and frees it again when the last use ends), resolves every Qmx
// function by name at each call, shares one client id among the calls in
// flight and the open handles, and remembers for each handle it opened the
// client id that opened it. Only the printer operations the legacy exports
// use are offered. Never throws.
//
// Locks: clientLock_, handleLock_ and libraryLock_ are never held together;
// no call into the library is made under handleLock_.
#pragma once

#include "platform/base/base.h"
#include "service/api/QmxApi.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace legacy {

class QmxClient {
 public:
  // `module`: the library's own module; the client library's name is the
  // first four characters of its file name followed by "comc.dll".
  QmxClient(HMODULE module, std::string serverName, bool keepLoaded);
  virtual ~QmxClient();
  QmxClient(const QmxClient&) = delete;
  QmxClient& operator=(const QmxClient&) = delete;

  DWORD currentClientId() const { return clientId_; }
  const std::string& libraryName() const { return libraryName_; }

  // 0 for an empty name or this computer's own name (with or without two
  // leading backslashes); there is no network provider to ask about any
  // other name, which is therefore unknown (ERROR_NOT_FOUND).
  DWORD checkServerName() const;

  DWORD openPrinter(DWORD handle);
  DWORD closePrinter(DWORD handle);
  DWORD startJobPrinter(DWORD handle, DWORD jobId, const char* printObject, const char* machine,
                        const char* document, const char* user);
  DWORD writePrinter(DWORD handle, const unsigned char* data, DWORD size, DWORD* written);
  DWORD endJobPrinter(DWORD handle);
  DWORD cancelJobPrinter(DWORD handle);
  DWORD exchangeNpaPrinter(DWORD handle, const unsigned char* request, DWORD requestSize, unsigned char* reply,
                           DWORD replySize, DWORD* replyLength);
  DWORD registerForAlertsPrinter(DWORD handle, DWORD mask, AlertCallback callback);
  DWORD unregisterForAlertsPrinter(DWORD handle);
  DWORD registerForNotificationsPrinter(DWORD handle, DWORD category, NotificationCallback callback);
  DWORD unregisterForNotificationsPrinter(DWORD handle);
  DWORD enumSpecificPrinter(const char* portName, DWORD* handle);
  DWORD getStringPrinter(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);
  DWORD getByteArrayPrinter(DWORD handle, const char* key, unsigned char* buffer, DWORD size, DWORD* length);
  DWORD getCachePrinter(DWORD handle, unsigned char* buffer, DWORD size, DWORD* length);
  DWORD getCurrentStatePrinter(DWORD handle, LONG* state);

 private:
  struct HandleRecord {
    DWORD clientId;
    DWORD openCount;
  };

  DWORD acquireLibrary();
  void releaseLibrary();
  DWORD acquireClientId();
  void releaseClientId();
  void* resolve(const char* name);
  // Found: the record's client id in *clientId.
  bool findHandle(DWORD handle, DWORD* clientId);

  // System call: library and client id held around the call.
  template <class Function, class... Args>
  DWORD systemCall(const char* name, Args... args);
  // Call on an open handle under the client id that opened it.
  template <class Function, class... Args>
  DWORD handleCall(const char* name, DWORD handle, Args... args);
  // As handleCall; a missing function closes the handle once.
  template <class Function>
  DWORD jobCall(const char* name, DWORD handle, auto... args);

  std::atomic<DWORD> clientId_{0};
  std::string serverName_;
  std::string libraryName_;
  std::map<DWORD, HandleRecord> handles_;
  DWORD clientUseCount_ = 0;
  std::mutex clientLock_;
  std::mutex handleLock_;
  std::mutex libraryLock_;
  HMODULE library_ = nullptr;
  DWORD libraryUseCount_ = 0;
  bool keepLoaded_;
};

// The client library's file name for a module: the first four characters
// of its file name + "comc.dll" ("comc.dll" alone when the name is unknown).
std::string clientLibraryName(HMODULE module);

}  // namespace legacy
