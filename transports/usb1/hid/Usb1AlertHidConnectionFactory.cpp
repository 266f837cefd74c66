/*
 * Registers itself by name with the connection factory manager and turns a transport string into a
 * chain holding one HID adapter. doMake passes the finished chain to keepChain, and doUnMake gets
 * it back through takeChain and destroys it. Failures yield the shared NullConnectable rather than
 * a null pointer, and doUnMake refuses that object.
 */
#include "transports/usb1/hid/Usb1AlertHidConnectionFactory.h"

#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/hid/Usb1HidAdapter.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevice.h"

#include <memory>

Usb1AlertHidConnectionFactory::Usb1AlertHidConnectionFactory() {
  setName(std::string("hid") + "alert");
  // The name must be set by now: it is the key for this entry and for its removal in the
  // destructor.
  Usb1ConnectionFactoryManager::getInstance()->addFactory(getName(), this);
}

Usb1AlertHidConnectionFactory::~Usb1AlertHidConnectionFactory() {
  Usb1ConnectionFactoryManager::getInstance()->removeFactory(getName());
}

LinkedComponent* Usb1AlertHidConnectionFactory::doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                                       const std::string& transportString) {
  auto trace = usb1Trace(2, [&] { return "Usb1AlertHidConnectionFactory::doMake(connName=" + connectionName + "): "; });
  if (connectionName != getName()) {
    trace.log("Invalid parameter connectionName=" + connectionName + ". ret NullConnectable");
    return &NullConnectable::getInstance();
  }
  auto chain = std::make_unique<ConnectionChain>();
  try {
    chain->add(std::make_unique<Usb1HidAdapter>(UsbDevice(transportString)));
  } catch (...) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1AlertHidConnectionFactory::doMake(connName=" + connectionName + "): unable to make the adapter.");
    return &NullConnectable::getInstance();
  }
  return keepChain(std::move(chain), upperPeer, getName());
}

void Usb1AlertHidConnectionFactory::doUnMake(LinkedComponent* connection) {
  auto trace = usb1Trace(2, [] { return "Usb1AlertHidConnectionFactory::doUnMake: "; });
  const std::string connectionName = connection ? connection->getName() : std::string("null");
  std::unique_ptr<ConnectionChain> chain;
  // A null pointer, the null connection, a foreign name or an empty result from takeChain all
  // leave chain empty and end in the log below.
  if (connection && !NullConnectable::isNull(connection) && connectionName == getName()) chain = takeChain(connection);
  if (!chain) {
    usb1Log(logChannelUsb1Transport, 1,
            std::string("Usb1AlertHidConnectionFactory::doUnMake: ") +
                "Connection not made by this factory connectionName=" + connectionName + ". not deleting connection.");
    return;
  }
  // Destroys the adapter, which may block here until its reader thread has ended.
  chain.reset();
}
