// The base of the printers of both protocol generations: the job record,
// the alert registration flag and the last status block, how a printer gets
// and gives back its transport connections, how a property write is carried
// to the device before it is taken locally, and how the printer's record is
// persisted. The concrete printers implement the job, exchange and
// registration operations (here they answer 1).
#pragma once

#include "export/Common/Data.h"
#include "service/model/frame/Device.h"
#include "service/model/frame/PrintJobInfo.h"

class AlertClient;
class LockedCounter;
class Notification;
class NotificationClient;

class Printer : public Device {
 public:
  Printer();
  ~Printer() override;

  // Carried to the device through the "configuration" connection; taken
  // into the transport string and persisted only when the device accepted.
  [[nodiscard]] DWORD doSetByteArray(const char* key, const Data& value) override;
  [[nodiscard]] DWORD doSetLong(const char* key, LONG value) override;
  [[nodiscard]] DWORD doSetString(const char* key, const char* value) override;
  // The record goes to the printer store of the persistence store as is.
  void doPersist() override;
  // The record is merged with the stored one (port name and true end of job
  // of the stored record stay).
  void doUpdate() override;
  [[nodiscard]] DWORD doOpen() override;
  [[nodiscard]] DWORD doClose() override;

  [[nodiscard]] virtual DWORD doStartJob(const PrintJobInfo& job);
  // Print data of the job. The print connection consumes from the front of
  // the data the bytes that went to the device and sets the transferred
  // count to their number; the unread rest did not go out. No layer above
  // the connection consumes again: a caller that writes the rest writes
  // what is left unread (the print writer) or what the count says (a
  // client's buffer).
  [[nodiscard]] virtual DWORD doPrint(Data& data);
  // The entry of the print writer's queued data: doPrint here (the same
  // contract).
  [[nodiscard]] virtual DWORD writePrintData(Data& data);
  [[nodiscard]] virtual DWORD doEndJob();
  [[nodiscard]] virtual DWORD doCancelPrint();
  [[nodiscard]] virtual DWORD doExchangeNpa(Data& request, Data& reply);
  [[nodiscard]] virtual DWORD doGetCache(Data& cache);
  [[nodiscard]] virtual DWORD doRegisterForAlerts(const AlertClient& client);
  [[nodiscard]] virtual DWORD doUnregisterForAlerts(DWORD clientId);
  [[nodiscard]] virtual DWORD doRegisterForNotifications(const NotificationClient& client);
  [[nodiscard]] virtual DWORD doUnregisterForNotifications(DWORD clientId);
  // The device's transport connection for the channel (never null).
  virtual LinkedComponent* doGetConnection(std::string connectionName);
  virtual DWORD releaseConnection(LinkedComponent* connection);
  [[nodiscard]] virtual DWORD doGetCurrentState(LONG& state) = 0;
  // True for a result of the printer's connection that says the device is
  // no longer there: its path has left the system, its transfers fail, it
  // is not connected. Retrying cannot help until the device is found again,
  // and the job it carried is lost with it.
  static bool isDeviceGone(DWORD result);
  // Raises the counter for any non-zero up, lowers it otherwise; the new count.
  virtual int changeCount(LockedCounter& counter, int up);
  // Delivery of a notification to the registered clients: nothing here.
  virtual void doDeliverNotification(Notification& notification);

  LinkedComponent* getConnection(const std::string& connectionName) { return doGetConnection(connectionName); }
  PrintJobInfo& getJobInfo() { return jobInfo; }
  bool getAlertsRegistered() const { return alertsRegistered; }
  void setAlertsRegistered(bool value) { alertsRegistered = value; }
  Data& getCache() { return cache; }
  void setCache(const Data& value) { cache = value; }

 private:
  [[nodiscard]] DWORD writeProperty(const char* key, std::string changedText);

  PrintJobInfo jobInfo;
  bool alertsRegistered = false;
  Data cache;
};
