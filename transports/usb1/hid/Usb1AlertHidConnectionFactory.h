// The factory of the "hidalert" connections of a device's operator panel:
// a chain of one component, the Usb1HidAdapter, built from the transport
// string of the panel's HID interface and hung under the requesting peer.
#pragma once

#include "transports/usb1/core/Usb1ConnectionFactory.h"

class Usb1AlertHidConnectionFactory : public Usb1ConnectionFactory {
 public:
  // "hid" + "alert".
  static constexpr const char* kConnectionName = "hidalert";

  // Registers with Usb1ConnectionFactoryManager under the name.
  Usb1AlertHidConnectionFactory();
  ~Usb1AlertHidConnectionFactory() override;

  // The adapter named after the factory; the null connection for another
  // connection name. The transport string is not checked: the adapter
  // reads what it needs from it.
  LinkedComponent* doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                          const std::string& transportString) override;
  // Deletes an adapter this factory made; another factory's connection is
  // left alone and logged.
  void doUnMake(LinkedComponent* connection) override;
};
