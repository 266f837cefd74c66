// The service's start and stop: making the service core creates the
// process-wide objects of the service in a fixed order and registers the
// device factories; destroying it tears them down in another fixed order.
// The counted start and stop entry points of the service library are its
// only users; they never run the two at once with a client call.
#pragma once

#include "platform/base/base.h"

class ServiceCore {
 public:
  // Makes the core (running the start sequence) when there is none. An
  // exception of the start sequence reaches the caller; the next call runs
  // the sequence again.
  static ServiceCore* getInstance();
  // Runs the stop sequence and deletes the core, when there is one.
  static void destroyInstance();
  static bool exists();

  ServiceCore(const ServiceCore&) = delete;
  ServiceCore& operator=(const ServiceCore&) = delete;

 private:
  ServiceCore();
  ~ServiceCore();
};

// The module (library or program) that this code is part of: the module
// whose file name gives the service its prefix and registry paths.
HINSTANCE serviceModuleHandle();
