// The printer of the Bpd generation: opened over a "bidi" connection, asked
// whether it speaks NPA, and fed job data over a "print" connection after a
// job header and a job name went to it through the transport's visitors.
// Its job operations are carried out by its current state object
// (BpdPrinterState family) under its state lock, all on the caller's
// thread: there is no print writer and no cache. The alert and notification
// tasks are made on first need. Made by BpdPrinterFactory through
// BpdPrinterInterface.
#pragma once

#include <atomic>
#include <string>

#include "export/Common/CriticalSection.h"
#include "service/model/frame/Printer.h"

class BpdPrinterState;
class NotificationTask;
class PrinterAlertTask;

class BpdPrinter : public Printer {
 public:
  BpdPrinter();
  ~BpdPrinter() override;

  using Printer::doAccept;
  // Notifications of the transport go to the notification clients.
  void doAccept(Notification& notification) override;
  // Everything the transport reads goes to the observers (the waiting tasks).
  void doAccept(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  DWORD doStartJob(const PrintJobInfo& job) override;
  DWORD doPrint(Data& data) override;
  DWORD writePrintData(Data& data) override;
  DWORD doEndJob() override;
  DWORD doCancelPrint() override;
  DWORD doExchangeNpa(Data& request, Data& reply) override;
  // A Bpd printer has no cache: 1.
  DWORD doGetCache(Data& cache) override;
  DWORD doRegisterForAlerts(const AlertClient& client) override;
  DWORD doUnregisterForAlerts(DWORD clientId) override;
  DWORD doRegisterForNotifications(const NotificationClient& client) override;
  DWORD doUnregisterForNotifications(DWORD clientId) override;
  // Always 3 (idle), read without the state lock.
  DWORD doGetCurrentState(LONG& state) override;
  void doDeliverNotification(Notification& notification) override;
  virtual bool setBidiAllowed(bool allowed);

  void setState(BpdPrinterState& state);
  BpdPrinterState& getState() const { return *state.load(); }
  // Null when it cannot be made.
  PrinterAlertTask* getAlertTask();
  NotificationTask* getNotificationTask();
  bool isNpaMode() const { return npaMode.load(); }
  // 0 with the account number when the print data holds an account line
  // within the first positions ("JobAccountMarker", default 500); 1168 when
  // it holds none.
  DWORD getAccountNumber(const Data& data, std::string& account);

  DWORD getOpenCount() const { return openCount; }

 private:
  friend class BpdPrinterState;
  friend class BpdPrinterClosed;
  friend class BpdPrinterOpen;
  friend class BpdPrinterPrinting;
  friend class BpdPrinterPrintingError;
  friend class BpdPrinterPrintCanceled;

  std::atomic<BpdPrinterState*> state{nullptr};
  DWORD openCount = 0;
  CriticalSection stateLock;
  CriticalSection taskLock;
  std::atomic<PrinterAlertTask*> alertTask{nullptr};
  std::atomic<NotificationTask*> notificationTask{nullptr};
  LinkedComponent* printConnection = nullptr;
  std::atomic<bool> npaMode{false};
  bool firstWriteDone = false;
  LONG accountSearchLength = 500;
};
