// The service's start and stop: the service core owns the process-wide
// objects of the service as members, declared in start order, so that
// making the core makes them in that order (and registers the device
// factories) and destroying it ends them in the reverse order. The counted
// start and stop entry points of the service library are its only users;
// they never run the two at once with a client call.
#pragma once

#include "platform/base/base.h"
#include "service/model/settings/OwnedSingleton.h"

class ServiceCore {
 public:
  // Makes the core (running the start sequence) when there is none. An
  // exception of the start sequence ends what it made and reaches the
  // caller; the next call runs the sequence again.
  static ServiceCore* getInstance();
  // Runs the stop sequence and deletes the core, when there is one.
  static void destroyInstance();
  static bool exists();

  // Ends, at the library's unload, what exports made without a core.
  struct UnloadCleanup;

  ServiceCore(const ServiceCore&) = delete;
  ServiceCore& operator=(const ServiceCore&) = delete;

 private:
  using Start = OwnedSingleton::Start;
  explicit ServiceCore(Start start);
  ~ServiceCore() = default;

  // Start order; the stop runs it backwards. Devices still held (their
  // clients went away without closing) are in the stores, which end first,
  // while everything they use is still there: they give their connections
  // back to plug-ins that are still loaded (the transport list ends after
  // them), and the panels among them do not outlive their plug-in in the
  // HID store (a later open would use a connection of an unloaded plug-in).
  // The unmade ones are made on first use by whoever needs them.
  OwnedSingleton localize;
  OwnedSingleton logger;
  OwnedSingleton persistentDeviceLoader;
  OwnedSingleton persistenceStore;
  OwnedSingleton discoveryManager;
  OwnedSingleton transports;
  // Also registers the device factories with the new registry.
  OwnedSingleton deviceFactories;
  OwnedSingleton hidNotificationManager;
  OwnedSingleton hidReportManager;
  OwnedSingleton cpdScannerAsyncDataManager;
  OwnedSingleton asyncDataClientRegistry;
  OwnedSingleton printerStore;
  OwnedSingleton scannerStore;
  OwnedSingleton hidStore;
  OwnedSingleton jobStateStore;
};

// The module (library or program) that this code is part of: the module
// whose file name gives the service its prefix and registry paths.
HINSTANCE serviceModuleHandle();
