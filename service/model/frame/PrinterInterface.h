// The printer object that the printer store hands out for a handle and that
// the exported printer functions call. It owns its printer, counts the
// opens of each client and lets one client at a time own the printer's job:
// another client's start answers 170 (busy) while the job is open, its other
// job operations are refused with 5. An interface bound to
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

  [[nodiscard]] DWORD cancelPrint(DWORD clientId);
  // On the client's last close, a job it owns is cancelled and ended first.
  [[nodiscard]] DWORD close(DWORD clientId);
  [[nodiscard]] DWORD endJob(DWORD clientId);
  [[nodiscard]] DWORD exchangeNpa(DWORD clientId, Data& request, Data& reply);
  [[nodiscard]] DWORD getCache(DWORD clientId, Data& cache);
  [[nodiscard]] DWORD getCurrentState(LONG& state);
  [[nodiscard]] DWORD open(DWORD clientId);
  [[nodiscard]] DWORD write(DWORD clientId, Data& data);
  [[nodiscard]] DWORD registerForAlerts(const AlertClient& client);
  [[nodiscard]] DWORD registerForNotifications(const NotificationClient& client);
  [[nodiscard]] DWORD setByteArray(DWORD clientId, const char* key, const Data& value);
  [[nodiscard]] DWORD setLong(DWORD clientId, const char* key, LONG value);
  [[nodiscard]] DWORD setString(DWORD clientId, const char* key, const char* value);
  DWORD setTransportString(const std::string& text);
  [[nodiscard]] DWORD startJob(DWORD clientId, const PrintJobInfo& job);
  DWORD unregisterForAlerts(DWORD clientId);
  DWORD unregisterForNotifications(DWORD clientId);

  Printer* getPrinter() const { return device; }

 protected:
  // Takes the printer over.
  void bind(Printer* printer);

  [[nodiscard]] virtual DWORD cancelPrintImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD closeImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD endJobImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD exchangeNpaImpl(DWORD clientId, Data& request, Data& reply);
  [[nodiscard]] virtual DWORD getCacheImpl(DWORD clientId, Data& cache);
  [[nodiscard]] virtual DWORD getCurrentStateImpl(LONG& state);
  [[nodiscard]] virtual DWORD openImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD writeImpl(DWORD clientId, Data& data);
  [[nodiscard]] virtual DWORD registerForAlertsImpl(const AlertClient& client);
  [[nodiscard]] virtual DWORD registerForNotificationsImpl(const NotificationClient& client);
  [[nodiscard]] virtual DWORD setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  [[nodiscard]] virtual DWORD setLongImpl(DWORD clientId, const char* key, LONG value);
  [[nodiscard]] virtual DWORD setStringImpl(DWORD clientId, const char* key, const char* value);
  [[nodiscard]] virtual DWORD setTransportStringImpl(const std::string& text);
  [[nodiscard]] virtual DWORD startJobImpl(DWORD clientId, const PrintJobInfo& job);
  virtual DWORD unregisterForAlertsImpl(DWORD clientId);
  virtual DWORD unregisterForNotificationsImpl(DWORD clientId);

 private:
  Printer* device = nullptr;
};
