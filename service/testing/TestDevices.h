// Small concrete devices, interfaces and factories for the tests of the
// device model's frame: a printer, a scanner and a panel device that do what
// the concrete devices do at the frame's seams (packets to the observers,
// reports and notifications to the managers, counted transport opens,
// exchanges through the tasks), and factories that make them.
#pragma once

#include "service/model/frame/DeviceFactory.h"
#include "service/model/frame/Hid.h"
#include "service/model/frame/HidInterface.h"
#include "service/model/frame/Printer.h"
#include "service/model/frame/PrinterInterface.h"
#include "service/model/frame/Scanner.h"
#include "service/model/frame/ScannerInterface.h"
#include "service/model/tasks/NotificationTask.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TestPrinter : public Printer {
 public:
  TestPrinter();
  ~TestPrinter() override;

  using Printer::doAccept;
  // Packets of the transport go to the observers.
  void doAccept(Data& data) override;
  // Opens the "bidi" connection (counted) and allows bidirectional traffic.
  DWORD doOpen() override;
  DWORD doClose() override;
  DWORD doStartJob(const PrintJobInfo& job) override;
  DWORD doPrint(Data& data) override;
  DWORD doEndJob() override;
  DWORD doCancelPrint() override;
  DWORD doExchangeNpa(Data& request, Data& reply) override;
  DWORD doRegisterForNotifications(const NotificationClient& client) override;
  DWORD doUnregisterForNotifications(DWORD clientId) override;
  void doDeliverNotification(Notification& notification) override;
  DWORD doGetCurrentState(LONG& state) override;
  DWORD onConnectionLost() override;

  // Test scripts and records.
  DWORD openResult = 0;
  DWORD startResult = 0;
  DWORD endResult = 0;
  std::vector<std::string> calls;
  std::atomic<int> connectionLost{0};

 private:
  LinkedComponent* bidi = nullptr;
  std::unique_ptr<NotificationTask> notificationTask;
};

class TestPrinterInterface : public PrinterInterface {
 public:
  explicit TestPrinterInterface(const std::string& transportString);
  TestPrinter* printer() { return static_cast<TestPrinter*>(getPrinter()); }
};

class TestScanner : public Scanner {
 public:
  using Scanner::doAccept;
  // Packets go to the asynchronous-data clients of the scanner.
  void doAccept(Data& data) override;
  DWORD doOpen() override { return openResult; }
  DWORD doClose() override { return 0; }
  DWORD doStartJob(DWORD clientId, const char* parameters) override;
  DWORD doEndJob(DWORD clientId) override;
  DWORD doCancelJob(DWORD clientId) override;
  DWORD doExchangeData(DWORD clientId, Data& request, Data& reply) override;
  DWORD doRegisterForAsyncData(const AlertClient& client) override;
  DWORD doUnregisterForAsyncData(DWORD clientId) override;
  DWORD doGetCurrentState(LONG& state) override;

  DWORD openResult = 0;
  std::vector<std::string> calls;
};

class TestScannerInterface : public ScannerInterface {
 public:
  explicit TestScannerInterface(const std::string& transportString);
  TestScanner* scanner() { return static_cast<TestScanner*>(getScanner()); }
};

class TestHid : public Hid {
 public:
  using Hid::doAccept;
  // Reports go to the report manager.
  void doAccept(Data& report) override;
  // Stamped with the handle, to the notification manager.
  void doAccept(Notification& notification) override;
  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }
  DWORD doGetCurrentState(LONG& state) override;
  DWORD doSetCurrentState(LONG state) override;
  void doUpdate() override;

  std::atomic<LONG> panelState{0};
};

class TestHidInterface : public HidInterface {
 public:
  explicit TestHidInterface(const std::string& transportString);
  TestHid* hid() { return static_cast<TestHid*>(getHid()); }
};

// Makes the test devices of one kind, registered under the key given.
class TestPrinterFactory : public DeviceFactory {
 public:
  explicit TestPrinterFactory(const std::string& key = "CpdPrinter", bool registerFactory = true)
      : DeviceFactory(key, registerFactory) {}
  PrinterInterface* doMakePrinter(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
  std::atomic<int> made{0};
};

class TestScannerFactory : public DeviceFactory {
 public:
  explicit TestScannerFactory(const std::string& key = "CpdScanner") : DeviceFactory(key, true) {}
  ScannerInterface* doMakeScanner(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};

class TestHidFactory : public DeviceFactory {
 public:
  explicit TestHidFactory(const std::string& key = "CpdHid") : DeviceFactory(key, true) {}
  HidInterface* doMakeHid(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};
