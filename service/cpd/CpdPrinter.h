// The printer of the first protocol generation: a printer driven with NPA
// packets over the transport connections "bidi" (exchanges), "print" (job
// data) and "cache" (status block). Its job operations are carried out by
// its current state object (CpdPrinterState family), always under the
// printer's state lock; job data may go through the print writer (Mwo),
// which takes it off the caller's thread. The alert and notification tasks
// are made on first need. Made by CpdPrinterFactory through
// CpdPrinterInterface; reached by the service core through the interface.
//
// The status cache is read by client calls and job tasks and rewritten by
// the alert task on the transport's reader thread: it is only touched under
// its own lock, through readCache, storeCache and setCacheField.
//
// Lock order: stateLock, then taskLock (a state makes a task on first
// need); cacheLock is a leaf, held only to copy the cache in or out.
#pragma once

#include "export/Common/CriticalSection.h"
#include "service/model/frame/Printer.h"
#include "service/print/Mwo.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CpdPrinterAlertTask;
class CpdPrinterState;
class NotificationTask;

class CpdPrinter : public Printer {
 public:
  CpdPrinter();
  ~CpdPrinter() override;

  using Printer::doAccept;
  // Every packet of the transport goes to the observers (the waiting tasks).
  void doAccept(Data& data) override;
  // Down to peer 0 when the transport linked one; nothing otherwise.
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  // Decides for this job whether its data goes through the writer
  // ("CpdPrinterMwo", default 1).
  DWORD doStartJob(const PrintJobInfo& job) override;
  // Through the writer (without the state lock) when it is in use.
  DWORD doPrint(Data& data) override;
  // The writer thread's entry: the state's write, never back to the writer.
  DWORD writePrintData(Data& data) override;
  // Stops the writer first; a job whose queued data did not all reach the
  // device does not end as a success: the writer's failure is answered.
  DWORD doEndJob() override;
  DWORD doCancelPrint() override;
  // A cache request that the state refuses is answered from the stored
  // cache; a successful one refreshes it.
  DWORD doExchangeNpa(Data& request, Data& reply) override;
  // From the "cache" connection, else by an NPA exchange, else the stored
  // cache; an NPA block is seen from its payload on.
  DWORD doGetCache(Data& cache) override;
  DWORD doRegisterForAlerts(const AlertClient& client) override;
  DWORD doUnregisterForAlerts(DWORD clientId) override;
  DWORD doRegisterForNotifications(const NotificationClient& client) override;
  DWORD doUnregisterForNotifications(DWORD clientId) override;
  // 3 idle, 1 printing, 2 error; read without the state lock.
  DWORD doGetCurrentState(LONG& state) override;
  void doDeliverNotification(Notification& notification) override;
  virtual bool setBidiAllowed(bool allowed);

  // Takes the state lock, stores the state and runs its entry.
  void setState(CpdPrinterState& state);
  CpdPrinterState& getState() const { return *state.load(); }

  // Category 1 notification with the id, to the notification clients.
  void sendNotification(DWORD id);
  // Null when it cannot be made (logged).
  CpdPrinterAlertTask* getAlertTask();
  NotificationTask* getNotificationTask();

  // What the states keep per printer (under the state lock).
  DWORD getOpenCount() const { return openCount; }
  void setOpenCount(DWORD count) { openCount = count; }
  LinkedComponent* getPrintConnection() const { return printConnection; }
  void setPrintConnection(LinkedComponent* connection) { printConnection = connection; }
  bool getUseWriter() const { return useWriter.load(); }
  bool getFirstDataNotified() const { return firstDataNotified; }
  void setFirstDataNotified(bool value) { firstDataNotified = value; }
  // The last bytes of the job's data that went to the device (no more than
  // the end-of-job marker has), kept across writes: the marker is judged on
  // them, so that a buffer the device took in parts ends the job when its
  // last part has gone out. Emptied at each job start.
  std::vector<unsigned char>& getSentTail() { return sentTail; }
  // A write of the job failed because the device or its channel went away
  // (Printer::isDeviceGone): what the device kept of the job is all it
  // gets. Cleared at each job start; under the state lock.
  bool getJobChannelLost() const { return jobChannelLost; }
  void setJobChannelLost(bool value) { jobChannelLost = value; }
  Mwo& getWriter() { return writer; }
  CriticalSection& getStateLock() { return stateLock; }

  // The status cache, under its lock.
  Data readCache();
  void storeCache(const Data& cache);
  // Overwrites one field of a valid cache packet: CpdPrinterCache::setField's
  // answer, 87 when the stored cache is not a cache packet.
  DWORD setCacheField(int id, const Data& value);

 private:
  std::atomic<CpdPrinterState*> state;
  DWORD openCount = 0;
  CriticalSection stateLock;
  CriticalSection taskLock;
  std::mutex cacheLock;
  // Made on first use under taskLock and published by the flags below
  // once set up; deleted by the destructor after the writer has stopped.
  std::unique_ptr<CpdPrinterAlertTask> alertTask;
  std::unique_ptr<NotificationTask> notificationTask;
  LinkedComponent* printConnection = nullptr;
  Mwo writer;
  std::atomic<bool> useWriter{false};
  std::atomic<bool> alertTaskCreated{false};
  std::atomic<bool> notificationTaskCreated{false};
  bool firstDataNotified = false;
  std::vector<unsigned char> sentTail;
  bool jobChannelLost = false;
};
