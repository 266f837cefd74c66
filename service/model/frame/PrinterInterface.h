// The printer object that the printer store hands out for a handle and that
// the exported printer functions call. It owns its printer, counts the
// opens of each client and lets one client at a time own the printer's job;
// job operations of other clients are refused with 5. An interface bound to
// no printer (the store's answer for an unknown handle) answers 6 to
// everything. The concrete printers' interfaces make and bind their printer
// in their constructors.
#pragma once

#include "service/model/frame/DeviceInterface.h"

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

  DWORD cancelPrint(DWORD clientId);
  // On the client's last close, a job it owns is cancelled and ended first.
  DWORD close(DWORD clientId);
  DWORD endJob(DWORD clientId);
  DWORD exchangeNpa(DWORD clientId, Data& request, Data& reply);
  DWORD getCache(DWORD clientId, Data& cache);
  DWORD getCurrentState(LONG& state);
  DWORD open(DWORD clientId);
  DWORD write(DWORD clientId, Data& data);
  DWORD registerForAlerts(const AlertClient& client);
  DWORD registerForNotifications(const NotificationClient& client);
  DWORD setByteArray(DWORD clientId, const char* key, const Data& value);
  DWORD setLong(DWORD clientId, const char* key, LONG value);
  DWORD setString(DWORD clientId, const char* key, const char* value);
  DWORD setTransportString(const std::string& text);
  DWORD startJob(DWORD clientId, const PrintJobInfo& job);
  DWORD unregisterForAlerts(DWORD clientId);
  DWORD unregisterForNotifications(DWORD clientId);

  Printer* getPrinter() const { return device; }

 protected:
  // Takes the printer over.
  void bind(Printer* printer);

  virtual DWORD cancelPrintImpl(DWORD clientId);
  virtual DWORD closeImpl(DWORD clientId);
  virtual DWORD endJobImpl(DWORD clientId);
  virtual DWORD exchangeNpaImpl(DWORD clientId, Data& request, Data& reply);
  virtual DWORD getCacheImpl(DWORD clientId, Data& cache);
  virtual DWORD getCurrentStateImpl(LONG& state);
  virtual DWORD openImpl(DWORD clientId);
  virtual DWORD writeImpl(DWORD clientId, Data& data);
  virtual DWORD registerForAlertsImpl(const AlertClient& client);
  virtual DWORD registerForNotificationsImpl(const NotificationClient& client);
  virtual DWORD setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  virtual DWORD setLongImpl(DWORD clientId, const char* key, LONG value);
  virtual DWORD setStringImpl(DWORD clientId, const char* key, const char* value);
  virtual DWORD setTransportStringImpl(const std::string& text);
  virtual DWORD startJobImpl(DWORD clientId, const PrintJobInfo& job);
  virtual DWORD unregisterForAlertsImpl(DWORD clientId);
  virtual DWORD unregisterForNotificationsImpl(DWORD clientId);

 private:
  Printer* device = nullptr;
};
