// QmxClient: the binding through which a program uses the Qmx functions of
// the client library (PNQTcomc) or the service library (PNQTserv) without
// linking against it. The library is loaded by name at its first use and
// each function is looked up by name at every call, so a library lacking
// one function fails only that function's calls (127). One client id is
// obtained and shared while anything holds it, and every device handle
// opened through the binding remembers the id that opened it, so that its
// later calls go out under the same id.
//
// Invariants: every successful open holds one use of the library and one
// use of the client id until its close gives them back; clientId_ is 0
// whenever no use of it is held. The three locks are never held together,
// and no call into the library runs under any of them except the library
// load with QmxInitialize (libraryLock_) and the client id request
// (clientLock_).
//
// Used by the print monitor (twice: client and service library) and by the
// deliverables that follow it (port monitor user interface, legacy API,
// configuration and peer-to-peer programs).
#pragma once

#include "platform/base/base.h"
#include "service/model/events/AlertClient.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/events/ReportCallback.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QmxClient {
 public:
  using EnumCallback = void (*)(DWORD clientId, DWORD handle);
  using WindowsEnumCallback = void (*)(DWORD clientId, const char* name, const char* port);
  using AsyncCallback = AsyncDataCallback;

  QmxClient(const std::string& libraryName, const std::string& serverName, bool keepLoaded);
  // The client library of the edition that the module belongs to: the
  // first four characters of its file name + "comc.dll".
  QmxClient(HMODULE module, const std::string& serverName, bool keepLoaded);
  virtual ~QmxClient();
  QmxClient(const QmxClient&) = delete;
  QmxClient& operator=(const QmxClient&) = delete;

  DWORD currentClientId() const { return clientId_; }
  const std::string& libraryName() const { return libraryName_; }
  static std::string clientLibraryName(HMODULE module);

  virtual DWORD cancelJobPrinter(DWORD handle);
  virtual DWORD getHostInfo(const char* key, char* buffer, DWORD size, DWORD* needed);
  virtual DWORD setHostInfo(const char* key, const char* value, DWORD length);
  virtual DWORD closeAllPrinters();
  virtual DWORD closePrinter(DWORD handle);
  virtual DWORD deletePrinter(DWORD handle);
  virtual DWORD discovery(const char* transport, const char* parameters);
  virtual DWORD endJobPrinter(DWORD handle);
  virtual DWORD enumPrinters(const char* transport, const char* filter, EnumCallback callback);
  // The handles enumPrinters reports, in its order. The callbacks may run
  // on a thread of the communication system; one collection runs at a time
  // in the process.
  DWORD collectPrinters(const char* transport, const char* filter, std::vector<DWORD>& handles);
  virtual DWORD enumSpecificPrinter(const char* portName, DWORD* handle);
  virtual DWORD exchangeNpaPrinter(DWORD handle, const unsigned char* request, DWORD requestSize,
                                   unsigned char* reply, DWORD replySize, DWORD* replyLength);
  virtual DWORD getByteArrayPrinter(DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                                    DWORD* length);
  virtual DWORD getCachePrinter(DWORD handle, unsigned char* buffer, DWORD size, DWORD* length);
  virtual DWORD getCurrentStatePrinter(DWORD handle, LONG* state);
  virtual DWORD getDiscoveryDefaults(const char* transport, char* buffer, DWORD size, DWORD* needed);
  virtual DWORD getLongPrinter(DWORD handle, const char* key, LONG* value);
  virtual DWORD getStringPrinter(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);
  virtual DWORD openPrinter(DWORD handle);
  virtual DWORD registerForAlertsPrinter(DWORD handle, DWORD mask, AlertCallback callback);
  virtual DWORD registerForNotificationsPrinter(DWORD handle, DWORD mask, NotificationCallback callback);
  virtual DWORD setByteArrayPrinter(DWORD handle, const char* key, const unsigned char* bytes, DWORD length);
  virtual DWORD setDiscoveryDefaults(const char* transport, const char* defaults);
  virtual DWORD setClientInfo(DWORD unusedClientId, const char* key, const char* value);
  virtual DWORD setLongPrinter(DWORD handle, const char* key, LONG value);
  virtual DWORD setStringPrinter(DWORD handle, const char* key, const char* value, DWORD length);
  virtual DWORD startJobPrinter(DWORD handle, DWORD spoolerJobId, const char* text1, const char* text2,
                                const char* text3, const char* text4);
  virtual DWORD enumHids(const char* transport, const char* context, EnumCallback callback);
  virtual DWORD enumSpecificHid(const char* name, DWORD* handle);
  virtual DWORD getStringHid(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);
  virtual DWORD getLongHid(DWORD handle, const char* key, LONG* value);
  virtual DWORD openHid(DWORD handle);
  virtual DWORD registerForReportsHid(DWORD handle, ReportFunction callback);
  virtual DWORD unregisterForReportsHid(DWORD handle);
  virtual DWORD registerForNotificationsHid(DWORD handle, NotificationCallback callback);
  virtual DWORD unregisterForNotificationsHid(DWORD handle);
  virtual DWORD closeAllHids();
  virtual DWORD closeHid(DWORD handle);
  virtual DWORD deleteHid(DWORD handle);
  virtual DWORD getCurrentStateHid(DWORD handle, LONG* state);
  virtual DWORD enumWindowsHids(const char* context, WindowsEnumCallback callback);
  virtual DWORD enumWindowsScanners(const char* context, WindowsEnumCallback callback);
  virtual DWORD closeScanner(DWORD handle);
  virtual DWORD endJobScanner(DWORD handle);
  virtual DWORD cancelJobScanner(DWORD handle);
  virtual DWORD enumScanners(const char* transport, const char* context, EnumCallback callback);
  virtual DWORD enumSpecificScanner(const char* name, DWORD* handle);
  virtual DWORD exchangeDataScanner(DWORD handle, const unsigned char* request, DWORD requestSize);
  virtual DWORD exchangeDataScanner(DWORD handle, const unsigned char* request, DWORD requestSize,
                                    unsigned char* reply, DWORD replySize, DWORD* replyLength);
  virtual DWORD getLongScanner(DWORD handle, const char* key, LONG* value);
  virtual DWORD getStringScanner(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed);
  virtual DWORD openScanner(DWORD handle);
  virtual DWORD startJobScanner(DWORD handle, const char* value);
  // A Bpd scan job's parameters, set between the open and the job's start.
  virtual DWORD setJobLongScanner(DWORD handle, const char* key, LONG value);
  virtual DWORD setJobStringScanner(DWORD handle, const char* key, const char* value);
  virtual DWORD registerForAsyncDataScanner(DWORD handle, DWORD mask, AsyncCallback callback);
  virtual DWORD unregisterForAsyncDataScanner(DWORD handle);
  virtual DWORD getCurrentStateScanner(DWORD handle, LONG* state);
  virtual DWORD acquire();
  virtual DWORD release();
  virtual DWORD unregisterForAlertsPrinter(DWORD handle);
  virtual DWORD unregisterForNotificationsPrinter(DWORD handle);
  virtual DWORD validatePortName(const char* portName);
  // QmxWritePrinter answered with 122 (the data cannot be taken now) is
  // passed on after a pause of 2000 ms; the caller writes again.
  virtual DWORD writePrinter(DWORD handle, const unsigned char* data, DWORD size, DWORD* written);
  // Loads the library for this one call, without QmxInitialize.
  virtual DWORD install();
  virtual DWORD uninstall();
  virtual DWORD resume();
  virtual DWORD suspend();
  virtual DWORD addTransport(const char* transport);
  virtual DWORD addMonitor();
  virtual DWORD checkServerName();

  // Whether the binding holds the handle (open count above 0), and how often.
  DWORD openCount(DWORD handle);

 private:
  struct HandleRecord {
    DWORD handle = 0;
    DWORD clientId = 0;
    DWORD openCount = 0;
  };

  DWORD acquireLibrary();
  DWORD releaseLibrary();
  DWORD acquireClientId();
  DWORD releaseClientId();
  static DWORD checkUncName(const std::string& name);
  void* function(const char* name);
  bool findRecord(DWORD handle, DWORD& clientId);
  DWORD closeAll(const char* closeName);

  template <class F, class... A>
  DWORD systemCall(const char* name, A... args);
  template <class F>
  DWORD openCall(const char* name, DWORD handle);
  template <class F>
  DWORD closeCall(const char* name, DWORD handle);
  template <class F, class... A>
  DWORD handleCall(const char* name, DWORD handle, A... args);
  template <class F, class C, class... A>
  DWORD jobCall(const char* name, const char* closeName, DWORD handle, A... args);
  template <class F, class... A>
  DWORD libraryCall(const char* name, A... args);

  std::atomic<DWORD> clientId_{0};
  std::string serverName_;
  std::string libraryName_;
  std::map<DWORD, std::unique_ptr<HandleRecord>> handles_;
  DWORD clientUseCount_ = 0;
  std::mutex clientLock_;
  std::mutex handleLock_;
  std::mutex libraryLock_;
  HMODULE library_ = nullptr;
  DWORD libraryUseCount_ = 0;
  bool keepLoaded_ = false;
};
