// Knows every connection factory of the USB transport by name and routes
// each connection request to the right one: the factory name is made from
// the device kind of the transport string and the connection name asked
// for ("printerbidi", "printernpaWrapPrint" for a Bpd printer's "print" ...).
// Before an ordinary make it gives the requesting device a fresh transport
// string when the interface has come back under another device path. A
// connection goes back to the factory whose name it carries. Used by the
// connection manager; the factories register themselves.
//
// Lock order: the connection manager's lock, then this one, then whatever
// the factory or the device cache takes.
#pragma once

#include <map>
#include <string>

#include "export/Common/CriticalSection.h"
#include "transports/usb1/core/Usb1ConnectionFactory.h"

class UsbDevice;

class Usb1ConnectionFactoryManager : public Usb1ConnectionFactory {
 public:
  static Usb1ConnectionFactoryManager* getInstance();
  // Deletes the manager (not the factories); a later getInstance makes a new one.
  static void destroyInstance();

  Usb1ConnectionFactoryManager();
  ~Usb1ConnectionFactoryManager() override;

  // The first registration of a name stays in force.
  void addFactory(const std::string& name, Usb1ConnectionFactory* factory);
  // Erases the registration of the name, whatever factory it holds.
  void removeFactory(const std::string& name);

  LinkedComponent* doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                          const std::string& transportString) override;
  LinkedComponent* doForceMake(LinkedComponent* upperPeer, const std::string& connectionName,
                               const std::string& transportString) override;
  void doUnMake(LinkedComponent* connection) override;

  // The factory name of a connection name for the record's device kind.
  static std::string makeFactoryKey(const std::string& connectionName, const UsbDevice& device);

 private:
  LinkedComponent* make(LinkedComponent* upperPeer, const std::string& connectionName,
                        const std::string& transportString, bool force);

  std::map<std::string, Usb1ConnectionFactory*> factories;
  CriticalSection lock;
};
