#include "transports/usb1/scan/Usb1BpdScanBidiConnectionFactory.h"

#include <memory>
#include <vector>

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevices.h"
#include "transports/usb1/scan/Usb1BpdScanAdapter.h"
#include "transports/usb1/scan/Usb1LocalScanProtocol.h"
#include "transports/usb1/scan/Usb1ObjectStoreProtocol.h"

namespace {

}  // namespace

Usb1BpdScanBidiConnectionFactory::Usb1BpdScanBidiConnectionFactory() { registerAs(kConnectionName); }

Usb1BpdScanBidiConnectionFactory::~Usb1BpdScanBidiConnectionFactory() { unregister(); }

LinkedComponent* Usb1BpdScanBidiConnectionFactory::doMake(LinkedComponent* upperPeer,
                                                          const std::string& connectionName,
                                                          const std::string& transportString) {
  auto trace = usb1Trace(
      2, [&] { return "Usb1BpdScanBidiConnectionFactory::doMake(connName=" + connectionName + "): "; });
  const std::string name = getName();
  if (connectionName != name) {
    trace.log("Invalid parameter connectionName=" + connectionName + ". ret NullConnectable");
    return &NullConnectable::getInstance();
  }
  if (!validateTransportString(transportString)) {
    trace.log("Invalidate transportString, ret NullConnectable");
    return &NullConnectable::getInstance();
  }
  LONG handle = 0;
  if (getLongProperty(transportString, PropertyKey::Handle, handle) != 0) {
    trace.log("Bad handle in transport string, ret NullConnectable");
    return &NullConnectable::getInstance();
  }
  const UsbDevice device = UsbDevices::getInstance()->get(static_cast<int>(handle));
  if (device.getHandle() == 0 || device.getDevicePath().empty()) {
    trace.log("device not in Devices, ret=NullConnectable");
    return &NullConnectable::getInstance();
  }
  // Top first; a failure part-way frees what was made.
  auto chain = std::make_unique<ConnectionChain>();
  try {
    chain->add(std::make_unique<Usb1ObjectStoreProtocol>());
    chain->add(std::make_unique<Usb1LocalScanProtocol>());
    chain->add(std::make_unique<Usb1BpdScanAdapter>(device));
  } catch (...) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1BpdScanBidiConnectionFactory::doMake(connName=" + connectionName + "): unable to make the chain.");
    return &NullConnectable::getInstance();
  }
  LinkedComponent* top = keepChain(std::move(chain), upperPeer, name);
  if (trace.isEnabled()) trace.setResult(name);
  return top;
}

void Usb1BpdScanBidiConnectionFactory::doUnMake(LinkedComponent* connection) {
  auto trace = usb1Trace(2, [] { return "Usb1BpdScanBidiConnectionFactory::doUnMake"; });
  const std::string connectionName = connection ? connection->getName() : std::string("null");
  auto refuse = [&](const char* what) {
    usb1Log(logChannelUsb1Transport, 1,
            std::string("Usb1BpdScanBidiConnectionFactory::doUnMake: ") + what + connectionName +
                ". not deleting connection.");
  };
  std::unique_ptr<ConnectionChain> chain;
  if (connection && !NullConnectable::isNull(connection) && connectionName == getName()) chain = takeChain(connection);
  if (!chain) {
    refuse("Connection not made by this factory connectionName=");
    return;
  }
  // Taken apart bottom first: the adapter's reader threads hand packets to
  // the protocols above it until they have stopped.
  chain.reset();
}
