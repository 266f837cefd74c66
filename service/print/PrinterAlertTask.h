// A printer's alert clients and the delivery of its alerts. Clients
// register with a mask of alert type bits and a callback; the task
// registers the printer itself for the union of the masks with the alert
// registration commands (only those whose bits change), observes the
// printer, classifies each NPA alert it sends into one type bit and calls
// every client whose mask holds that bit with (handle, packet, length,
// client id). The printer makes its task on first need and deletes it with
// itself.
//
// Alerts are delivered on the transport's reader thread while clients come
// and go on the entry points' threads: the client table is guarded,
// callbacks are called outside the lock, an unregistration returns only
// when the client is no longer being called on another thread, and a
// failing callback is logged without stopping the delivery. Registrations
// are serialised among themselves.
//
// After the printer reports a power-on reset it has forgotten what it was
// registered for: the next registration sends the commands of the whole
// union again.
#pragma once

#include "service/model/events/AlertClient.h"
#include "service/model/events/InFlightCalls.h"
#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class Data;
class Printer;
class RegisterForAlertsCommand;

class PrinterAlertTask : public Task, public Observer {
 public:
  explicit PrinterAlertTask(Printer& printer);
  ~PrinterAlertTask() override;

  // 0 (the client is stored and receives the alerts of its mask), 87 for
  // mask 0, 1 when no registration command was taken by the printer.
  DWORD registerClient(const AlertClient& client);
  // 0 when the client was registered, else 1.
  DWORD unregisterClient(DWORD clientId);

  // A packet the printer sent on its own: NPA, longer than 7 bytes, command
  // byte 0xF0 or above.
  static bool isNpaAlert(const Data& packet);
  // The alert type bit of a packet, 0 for none (short packets included).
  static DWORD getAlertType(const Data& packet);
  static DWORD getExtensionAlertType(const Data& packet);
  static DWORD getExtendedAlertType(const Data& packet);
  static DWORD getPanelAlertType(const Data& packet);

  using Observer::doUpdate;
  // On the transport's reader thread: an NPA alert goes to its clients.
  void doUpdate(Data& packet) override;

  bool isRegistrationNeeded() const { return needRegistration.load(); }
  int getClientCount();

 protected:
  void setRegistrationNeeded() { needRegistration.store(true); }

  Printer& printer;

 private:
  DWORD unionOfMasks(DWORD exceptClientId, bool exceptOne);
  // The unregistration's exchanges and bookkeeping (the registration lock
  // is held): whether the client was registered.
  bool removeClient(DWORD clientId);

  std::map<DWORD, AlertClient> clients;
  std::mutex clientLock;
  // Held for a whole registration or unregistration (around the exchanges).
  std::mutex registrationLock;
  InFlightCalls calls;
  std::atomic<bool> needRegistration{true};
  std::vector<std::unique_ptr<RegisterForAlertsCommand>> commands;
};
