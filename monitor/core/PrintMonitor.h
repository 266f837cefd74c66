// The print monitor PNQTlmpm: the spooler's port monitor for the devices of
// the communication system. PrintMonitor is the one object of the process
// whose operations every spooler routine ends in: ports and their records,
// job delivery through the client library, the true end of jobs, and the
// transceive commands of port administration. MonitorState holds what
// Initialize builds: the two bindings (client library for the job road and
// port administration, service library for the enumerations of the NT
// tables), the monitor's name and port description, and the process-wide
// maps of ports, transceive handles and print-server ports.
//
// Locks: portsLock_ guards the port map; each port's own lock guards its
// job records and teojPending; teojLock_ guards the true-end-of-job queue;
// xcvLock_ the transceive maps; uiLock_ is held for a whole "AddPort" or
// "DeletePort" and while the user-interface library is loaded or freed,
// never across its dialog functions (they send "AddPort" and "DeletePort"
// back through the monitor's own exports on the 9x line). Order: uiLock_, then portsLock_, then a port's lock, then
// teojLock_ or xcvLock_. No device, spooler or library call is made under
// portsLock_, a port's lock, teojLock_ or xcvLock_.
#pragma once

#include "export/Common/BusyRetry.h"
#include "export/Common/LogChannel.h"
#include "export/Common/Runnable.h"
#include "export/Common/Thread.h"
#include "monitor/binding/QmxClient.h"
#include "platform/base/base.h"
#include "platform/spooler/spooler.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

extern LogChannel printMonitorChannel;
void monitorLog(unsigned level, const std::string& text);

// One document of a port.
struct JobInfo {
  DWORD jobId = 0;
  std::string printerName;      // the 9x table's
  std::u16string printerNameW;  // the NT and transceive tables'
  std::string machineName;
  std::string documentName;
  std::string userName;
  bool sentToPrinter = false;
  // The device reported the true end before the spooler job was set to
  // SENT_TO_PRINTER; the end of the document finishes the job then.
  bool trueEndReported = false;
  // The document's data were lost at the device, or its device job could
  // not be ended: the job's last page is never reported ejected.
  DWORD failure = 0;
};

// One port the spooler opened on the monitor, under its port handle: the
// device handle of the communication system, or a fresh handle for a port
// of another monitor.
struct PortInformation {
  ~PortInformation();

  DWORD handle = 0;
  DWORD otherMonitorHandle = 0;
  std::string portName;
  DWORD currentJobId = 0;
  bool listed = false;
  std::string address;
  DWORD teojPending = 0;
  bool ours = true;
  bool showErrors = true;
  bool jobStarted = false;
  bool deviceOpened = false;
  DWORD lastStartAttempt = 0;
  // The code of the last failed start, reported for writes held inside the
  // retry interval instead of no error at all.
  DWORD lastStartError = 0;
  // The current document registered for the device's report of its true
  // end (counted in teojPending): it waits for that report even when the
  // device's setting reads otherwise by the end of the document.
  bool teojRegistered = false;
  // A write of the current document lost data at the device: the document
  // never ends as printed.
  DWORD jobFailure = 0;
  std::map<DWORD, std::unique_ptr<JobInfo>> jobs;
  std::mutex lock;  // jobs, teojPending
};

using PortPointer = std::shared_ptr<PortInformation>;

// What Initialize builds (see the header comment).
struct MonitorState {
  HMODULE module = nullptr;
  std::unique_ptr<QmxClient> client;
  std::unique_ptr<QmxClient> service;
  std::string monitorName;
  std::string portDescription;
  std::atomic<bool> discoveryDone{false};
  std::atomic<DWORD> selectedDeviceHandle{0};
  bool windows9x = false;
  bool laserBrand = false;
};
MonitorState& monitorState();

class PrintMonitor {
 public:
  static PrintMonitor& getInstance();
  ~PrintMonitor();

  // Ports (map, records, fresh handles).
  PortPointer findPort(DWORD handle);
  PortPointer findOrMakePort(DWORD handle);
  void insertPort(const PortPointer& port);
  void removePort(DWORD handle);
  std::vector<DWORD> portHandles();
  DWORD generatePortHandle();
  void clearPorts();

  BOOL openPort(const std::string& portName, DWORD* handle);
  BOOL closePort(DWORD handle);

  // Job delivery.
  BOOL startDocPort(DWORD handle, DWORD jobId, HANDLE spoolerPrinter);
  DWORD callStartJob(PortInformation& port);
  BOOL writePort(DWORD handle, const BYTE* buffer, DWORD size, DWORD* written);
  BOOL endDocPort(DWORD handle);

  // True end of job.
  // The time limit of "TeojTimeout" minutes in milliseconds, at most
  // 0xFFFFFFFF (no limit: a tick count difference never exceeds it).
  static DWORD teojTimeoutMilliseconds(DWORD minutes);
  bool isTeojEnabled(DWORD deviceHandle);
  bool isJobInTeojQueue(DWORD jobId);
  void removeFromTeojQueue(DWORD jobId);
  DWORD teojNotification(DWORD deviceHandle, DWORD category, DWORD id, const unsigned char* payload, DWORD length);
  // Stops the true-end-of-job thread and waits for it (the spooler's
  // Shutdown and the library's unload).
  void stopTeojThread();
  // The end of a document, after SENT_TO_PRINTER: finishes the job at once
  // when its true end was reported before.
  void finishIfTrueEndReported(DWORD jobId);

  // Port administration.
  BOOL addPort(const std::u16string& serverName, HWND window, const std::u16string& monitorName);
  BOOL configurePort(const std::string& serverName, HWND window, const std::string& portName);
  BOOL deletePort(const std::string& serverName, HWND window, const std::string& portName);
  BOOL xcvOpenPort(const std::string& objectName, DWORD grantedAccess, HANDLE* xcv);
  DWORD xcvDataPort(HANDLE xcv, const char16_t* command, const BYTE* input, DWORD inputSize, BYTE* output,
                    DWORD outputSize, DWORD* needed);
  BOOL xcvClosePort(HANDLE xcv);
  DWORD doValidatePortName(const std::string& portName);
  DWORD validateAndDiscover(const std::string& properties, const std::string& portName);
  DWORD discoverPrintServer(const std::string& properties);
  void removeUnnamedPorts();
  // Records as ports the printers of a network transport whose IPv4
  // address is `address` (dotted) or whose Address is that text (without
  // regard to case); `found` gets their handles.
  void enumerateNetworkAt(QmxClient& client, const std::string& transport, const std::string& address,
                          std::set<DWORD>& found);

  // Device enumeration (Part of the NT tables through the service binding).
  DWORD discovery(const char* transport);
  DWORD enumerateSpecificPrinter(const std::string& portName, DWORD* handle);
  DWORD enumeratePrinters(const char* transport);
  DWORD enumerationCallback(DWORD deviceHandle, bool listed, const std::string& portName);
  DWORD enumCallback(DWORD deviceHandle, bool listed, const std::string& portName);
  // The same through the client binding (the 9x table's road).
  DWORD clientDiscovery(const char* transport);
  DWORD clientEnumSpecificPrinter(const std::string& portName, DWORD* handle);
  DWORD clientEnumPrinters(const char* transport);

 private:
  PrintMonitor() = default;

  class TeojRunnable : public Runnable {
   public:
    explicit TeojRunnable(PrintMonitor& monitor) : monitor_(monitor) {}
    DWORD run() override;
    void requestStop() override;

   private:
    PrintMonitor& monitor_;
  };

  void queueForTeoj(PortInformation& port);
  // Copies the port's job failure into the current document's job record.
  void recordJobFailure(PortInformation& port);
  void controlTeojTimeouts();
  void finishTeojJob(DWORD jobId, const char* who);
  DWORD recordDevice(DWORD deviceHandle, bool listed, const std::string& portName, QmxClient* binding,
                     const char* logPrefix);
  DWORD callUi(const char* function, const std::u16string& server, HWND window, const std::u16string& text,
               bool portNameOut);
  DWORD doAddPort(const BYTE* input, DWORD inputSize, DWORD access);
  DWORD doDeletePort(const BYTE* input, DWORD inputSize, DWORD access);
  DWORD doEnumExternalAdapter(const BYTE* input, DWORD inputSize, BYTE* output, DWORD outputSize, DWORD* needed);
  DWORD doSetPortType(const BYTE* input, DWORD inputSize);
  DWORD doMonitorUi(BYTE* output, DWORD outputSize, DWORD* needed);

  std::mutex uiLock_;

  std::mutex portsLock_;
  std::map<DWORD, PortPointer> ports_;

  std::mutex teojLock_;
  std::condition_variable teojWake_;
  bool teojThreadStarted_ = false;
  bool teojRunning_ = false;
  std::unique_ptr<TeojRunnable> teojRunnable_;
  std::unique_ptr<Thread> teojThread_;
  std::map<DWORD, std::string> teojQueue_;

  std::mutex xcvLock_;
  std::map<DWORD, DWORD> xcvHandles_;
  std::map<DWORD, std::string> adapterPorts_;
  DWORD nextXcvHandle_ = 1;

  // A device job start that finds the device busy with another client's
  // job is made again within the start's retry interval; the end of a job
  // of this monitor ends the pause.
  static BusyRetry::Times busyTimes();
  BusyRetry busy_{busyTimes()};
};

// Narrow texts in the system code page (Latin-1 here) and UTF-16.
std::string narrowText(const char16_t* text);
std::u16string wideText(const std::string& text);
