/*
 * Shared machinery for the USB print factories: it checks a transport string, builds a chain of
 * linked protocol components ending in the USB adapter, and later takes that chain apart. doMake
 * and doForceMake both lead to the virtual makeConnection, and a derived factory passes its
 * ChainForm from there to buildPrintChain. The factory's name ties the steps together: it is the
 * key in the manager, the only connection name accepted for making, and the first test when
 * unmaking. Refused requests get the shared null connection, never a null pointer.
 */
#include "transports/usb1/print/Usb1PrinterConnectionFactory.h"

#include <memory>
#include <vector>

#include "protocols/TransportNames.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/TraceFileProtocol.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/print/Usb1NpaPrintProtocol.h"
#include "transports/usb1/print/Usb1NpaWrapPrintProtocol.h"
#include "transports/usb1/print/Usb1PrintProtocol.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

Usb1PrinterConnectionFactory::Usb1PrinterConnectionFactory() = default;

Usb1PrinterConnectionFactory::~Usb1PrinterConnectionFactory() = default;

LinkedComponent* Usb1PrinterConnectionFactory::doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                                      const std::string& transportString) {
  auto trace = usb1Trace(2, [&] { return "Usb1PrinterConnectionFactory::doMake(connName=" + connectionName + "): "; });
  return makeConnection(upperPeer, connectionName, transportString, true);
}

LinkedComponent* Usb1PrinterConnectionFactory::doForceMake(LinkedComponent* upperPeer,
                                                           const std::string& connectionName,
                                                           const std::string& transportString) {
  auto trace =
      usb1Trace(2, [&] { return "Usb1PrinterConnectionFactory::doForceMake(connName=" + connectionName + "): "; });
  return makeConnection(upperPeer, connectionName, transportString, false);
}

// The base builds nothing; a factory that makes real chains overrides this, and doMake and
// doForceMake then reach the override.
LinkedComponent* Usb1PrinterConnectionFactory::makeConnection(LinkedComponent*, const std::string&, const std::string&,
                                                              bool) {
  usb1Log(logChannelUsb1Transport, 8, "Usb1PrinterConnectionFactory::makeConnection: ");
  return &NullConnectable::getInstance();
}

// The checks run from cheap to costly and stop at the first failure: transport name, write size,
// read size, and only then the device lookup, which may start a discovery cycle. A string with
// WritePacketSize 0 is therefore refused before its read size or Handle is looked at.
bool Usb1PrinterConnectionFactory::validateTransportString(const std::string& transportString, bool checkDevice) {
  auto trace = usb1Trace(2, [&] {
    return "Usb1PrinterConnectionFactory::validateTransportString(" + std::to_string(checkDevice ? 1 : 0) + "): ";
  });
  // Logs the reason, marks the trace as false and returns false, so that each check can refuse in
  // a single return statement.
  auto refuse = [&](const std::string& message) {
    trace.log(message);
    trace.setResult("false");
    return false;
  };
  auto invalidKey = [&](const std::string& key) {
    return refuse("TransportString, invalid key=" + key + " TransportString=" + transportString);
  };

  std::string transport;
  if (getStringProperty(transportString, PropertyKey::Transport, transport) != 0)
    return invalidKey(PropertyKey::Transport);
  // The transport name is compared with its case.
  if (transport != TransportName::usb1) return invalidKey(TransportName::usb1);
  LONG writeSize = 0;
  if (getLongProperty(transportString, PropertyKey::WritePacketSize, writeSize) != 0)
    return invalidKey(PropertyKey::WritePacketSize);
  if (writeSize == 0)
    return refuse("TransportString, Error write byte size, size=" + std::to_string(writeSize) +
                  ". TransportString=" + transportString);
  LONG readSize = 0;
  if (getLongProperty(transportString, PropertyKey::ReadPacketSize, readSize) != 0)
    return invalidKey(PropertyKey::ReadPacketSize);
  if (readSize == 0)
    return refuse("TransportString, Error read byte size, size=" + std::to_string(readSize) +
                  ". TransportString=" + transportString);
  // A forced make ends here, before Handle is read, so a string without any Handle passes.
  if (!checkDevice) {
    trace.setResult("true");
    return true;
  }
  LONG handle = 0;
  if (getLongProperty(transportString, PropertyKey::Handle, handle) != 0) return invalidKey(PropertyKey::Handle);
  // The cache runs one discovery cycle before it answers the null record.
  if (UsbDevices::getInstance()->get(static_cast<int>(handle)).getHandle() == 0)
    return refuse("Unable to find device in Devices, ret=false.");
  trace.setResult("true.");
  return true;
}

// The name is set first because unregister later reads it back to find the entry. The manager is
// given this object's plain address, so a derived factory has to call unregister before it is
// destroyed, as its destructor is the place to do.
void Usb1PrinterConnectionFactory::registerAs(const std::string& connectionName) {
  setName(connectionName);
  Usb1ConnectionFactoryManager::getInstance()->addFactory(connectionName, this);
}

void Usb1PrinterConnectionFactory::unregister() {
  Usb1ConnectionFactoryManager::getInstance()->removeFactory(getName());
}

LinkedComponent* Usb1PrinterConnectionFactory::buildPrintChain(const ChainForm& form, LinkedComponent* upperPeer,
                                                               const std::string& connectionName,
                                                               const std::string& transportString, bool checkDevice) {
  auto trace = usb1Trace(2, [&] { return form.makeTrace + connectionName + "): "; });
  const std::string name = getName();
  // An exact comparison, made before the transport string is looked at; a request under another
  // name costs no device lookup.
  if (connectionName != name) {
    trace.log("Invalid parameter connectionName=" + connectionName + ". ret NullConnectable");
    return &NullConnectable::getInstance();
  }
  if (!validateTransportString(transportString, checkDevice)) {
    trace.log("Invalidate transportString, ret NullConnectable");
    return &NullConnectable::getInstance();
  }
  // The components get a record parsed from the transport string, not the cached one; the cache
  // was only asked whether the handle is known. This is what lets a forced make work for an
  // interface that is not cached.
  const UsbDevice device(transportString);
  // Top first; a failure part-way frees what was made.
  auto chain = std::make_unique<ConnectionChain>();
  // The order of the add calls is the order of the layers, from the one next to the upper peer
  // down to the adapter, so a new layer must be inserted at its place in the road. An exception is
  // logged and turned into the null connection, and does not reach the caller.
  try {
    if (form.wrapped)
      chain->add(std::make_unique<Usb1NpaWrapPrintProtocol>(static_cast<unsigned>(device.getWritePacketSize()), true));
    chain->add(std::make_unique<Usb1NpaPrintProtocol>());
    chain->add(std::make_unique<Usb1PrintProtocol>(device));
    chain->add(std::make_unique<TraceFileProtocol>(transportString));
    chain->add(std::make_unique<Usb1PrintAdapter>(device));
  } catch (...) {
    usb1Log(logChannelUsb1Transport, 1, std::string(form.makeTrace) + connectionName + "): unable to make the chain.");
    return &NullConnectable::getInstance();
  }
  // Ownership of the chain moves into the factory's keeping here; the caller gets only a plain
  // pointer and gives it back through unmakePrintChain.
  return keepChain(std::move(chain), upperPeer, name);
}

void Usb1PrinterConnectionFactory::unmakePrintChain(const ChainForm& form, LinkedComponent* connection) {
  auto trace = usb1Trace(2, [&] { return std::string(form.unMakeTrace); });
  // A null pointer is allowed: it is logged under the name "null" and ends in the refusal below.
  const std::string connectionName = connection ? connection->getName() : std::string("null");
  std::unique_ptr<ConnectionChain> chain;
  // The name test alone is not enough, since another object may carry the same name; takeChain has
  // the last word, and an empty answer from it also counts as not made by this factory.
  if (connection && connectionName == getName() && !NullConnectable::isNull(connection)) chain = takeChain(connection);
  if (!chain) {
    usb1Log(logChannelUsb1Transport, 1,
            std::string(form.unMakeErrorPrefix) +
                "Connection not made by this factory connectionName=" + connectionName + form.unMakeEnding);
    return;
  }
  // Taken apart bottom first: the adapter's reader thread hands data to the
  // components above it until it has stopped.
  chain.reset();
}
