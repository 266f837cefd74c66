// The DAZ1 transport's process-wide objects: made by TransportInitialize
// (the localisation object, the logger, the managers, the five connection
// factories and the three visitor prototypes the core asks for by name) and
// destroyed by TransportUninitialize, connections first, in a fixed order.
#pragma once

#include "platform/base/base.h"

#include <memory>
#include <vector>

class Daz1ConnectionFactory;

class Daz1Main {
 public:
  static constexpr const char* kTransportName = "DAZ1";
  static constexpr const char* kInfo = "<Transport>DAZ1</Transport><TransportType>NETWORK_TRANSPORT</TransportType>";

  // Makes the objects once: 0, or the code of the exception that stopped
  // it (nothing of it remains then). Again while started: 0.
  static DWORD initialize(HINSTANCE module);
  static void uninitialize();
  static bool isStarted();

  ~Daz1Main();

 private:
  Daz1Main() = default;
  void start(HINSTANCE module);
  void stop();

  std::vector<std::unique_ptr<Daz1ConnectionFactory>> factories;
  bool stopped = false;
};
