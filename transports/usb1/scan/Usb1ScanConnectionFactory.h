// The base of the two scanner connection factories: checks the transport
// string of a still-image interface (transport "USB1", non-zero write and
// both read packet sizes, and a Handle that the device cache knows).
#pragma once

#include <string>

#include "transports/usb1/core/Usb1ConnectionFactory.h"

class Usb1ScanConnectionFactory : public Usb1ConnectionFactory {
 public:
  Usb1ScanConnectionFactory();
  ~Usb1ScanConnectionFactory() override;

  // Scanners are always checked against the device cache (there is no
  // forced make for them).
  bool validateTransportString(const std::string& transportString);

 protected:
  // Registers the factory under its connection name ("scanner" + "bidi").
  void registerAs(const std::string& connectionName);
  void unregister();
};
