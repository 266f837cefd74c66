// The printer object that the printer store hands out for a handle and that
// the exported printer functions call. It owns its printer, counts the
// opens of each client and lets one client at a time own the printer's job;
// job operations of other clients are refused with 5. An interface bound to
// no printer (the store's answer for an unknown handle) answers 6 to
// everything. The concrete printers' interfaces make and bind their printer
// in their constructors.
#pragma once

#include "service/model/DeviceInterface.h"

#include <string>

class AlertClient;
class Data;
class NotificationClient;
class Printer;
class PrintJobInfo;

class PrinterInterface : public DeviceInterface {
 public:
  PrinterInterface();
  // Deletes the printer.
  ~PrinterInterface() override;

  // The process's interface bound to no printer.
  static PrinterInterface& getUnbound();

  int cancelPrint(DWORD clientId);
  // On the client's last close, a job it owns is cancelled and ended first.
  int close(DWORD clientId);
  int endJob(DWORD clientId);
  int exchangeNpa(DWORD clientId, Data& request, Data& reply);
  int getCache(DWORD clientId, Data& cache);
  int getCurrentState(LONG& state);
  int open(DWORD clientId);
  int write(DWORD clientId, Data& data);
  int registerForAlerts(const AlertClient& client);
  int registerForNotifications(const NotificationClient& client);
  int setByteArray(DWORD clientId, const char* key, const Data& value);
  int setLong(DWORD clientId, const char* key, LONG value);
  int setString(DWORD clientId, const char* key, const char* value);
  int setTransportString(const std::string& text);
  int startJob(DWORD clientId, const PrintJobInfo& job);
  int unregisterForAlerts(DWORD clientId);
  int unregisterForNotifications(DWORD clientId);

  Printer* getPrinter() const { return device; }

 protected:
  // Takes the printer over.
  void bind(Printer* printer);

  virtual int cancelPrintImpl(DWORD clientId);
  virtual int closeImpl(DWORD clientId);
  virtual int endJobImpl(DWORD clientId);
  virtual int exchangeNpaImpl(DWORD clientId, Data& request, Data& reply);
  virtual int getCacheImpl(DWORD clientId, Data& cache);
  virtual int getCurrentStateImpl(LONG& state);
  virtual int openImpl(DWORD clientId);
  virtual int writeImpl(DWORD clientId, Data& data);
  virtual int registerForAlertsImpl(const AlertClient& client);
  virtual int registerForNotificationsImpl(const NotificationClient& client);
  virtual int setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  virtual int setLongImpl(DWORD clientId, const char* key, LONG value);
  virtual int setStringImpl(DWORD clientId, const char* key, const char* value);
  virtual int setTransportStringImpl(const std::string& text);
  virtual int startJobImpl(DWORD clientId, const PrintJobInfo& job);
  virtual int unregisterForAlertsImpl(DWORD clientId);
  virtual int unregisterForNotificationsImpl(DWORD clientId);

 private:
  Printer* device = nullptr;
};
