/*
 * Builds and dismantles the component chain behind one scanner connection name. Making constructs
 * the components in order from the top, links the requesting component to the finished chain and
 * hands the chain over to be kept; unmaking takes it back by its top component and deletes it.
 * Refused or failed makes return the shared NullConnectable, so callers test for that and not for
 * a null pointer. Unmaking first ends the session's recovery and only then frees the chain.
 */
#include "transports/usb1/scan/Usb1CpdScanConnectionFactory.h"

#include <memory>
#include <vector>

#include "transports/usb1/core/NullConnectable.h"
#include "transports/usb1/core/TraceFileProtocol.h"
#include "transports/usb1/scan/Usb1CpdScanAdapter.h"
#include "transports/usb1/scan/Usb1EscDataProtocol.h"
#include "transports/usb1/scan/Usb1EscProtocol.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/scan/Usb1Session.h"

Usb1CpdScanConnectionFactory::Usb1CpdScanConnectionFactory() { registerAs(kConnectionName); }

Usb1CpdScanConnectionFactory::~Usb1CpdScanConnectionFactory() { unregister(); }

LinkedComponent* Usb1CpdScanConnectionFactory::doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                                      const std::string& transportString) {
  auto trace =
      usb1Trace(2, [&] { return "Usb1CpdScanConnectionFactory::doMake(connectionName=" + connectionName + "): "; });
  const std::string name = getName();
  if (connectionName != name) {
    trace.log("Invalid parameter connectionName=" + connectionName + ", returning NullConnectable");
    return &NullConnectable::getInstance();
  }
  // Top first; a failure part-way frees what was made.
  auto chain = std::make_unique<ConnectionChain>();
  try {
    chain->add(std::make_unique<Usb1Session>(transportString));
    chain->add(std::make_unique<Usb1EscProtocol>());
    chain->add(std::make_unique<TraceFileProtocol>(transportString));
    chain->add(std::make_unique<Usb1EscDataProtocol>(transportString));
    chain->add(std::make_unique<Usb1CpdScanAdapter>(transportString));
  } catch (...) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1CpdScanConnectionFactory::doMake(connectionName=" + connectionName + "): unable to make the chain.");
    return &NullConnectable::getInstance();
  }
  // Linked only once all five components exist, so a failed make leaves the requester's link as it
  // was. Without a requester the chain is still built and kept.
  if (upperPeer) upperPeer->setPeer(0, chain->top());
  LinkedComponent* top = keepChain(std::move(chain), upperPeer, name);
  trace.setResult(name);
  return top;
}

void Usb1CpdScanConnectionFactory::doUnMake(LinkedComponent* connection) {
  // The name is copied now because the connection is freed further down, while the trace that uses
  // the name lives until the end of the method.
  const std::string connectionName = connection ? connection->getName() : std::string("null");
  auto trace = usb1Trace(2, [&] { return "Usb1CpdScanConnectionFactory::doUnMake: " + connectionName; });
  auto refuse = [&](const std::string& why) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1CpdScanConnectionFactory::doUnMake: " + why + " connectionName=" + connectionName +
                ". not deleting connection.");
  };
  std::unique_ptr<ConnectionChain> chain;
  // The cheap checks come first and rule out null, the shared NullConnectable and foreign names. A
  // stranger that merely bears the right name passes them, but yields no chain here and is refused
  // below.
  if (connection && !NullConnectable::isNull(connection) && connectionName == getName()) chain = takeChain(connection);
  if (!chain) {
    refuse("Connection not made by this factory");
    return;
  }
  // A recovery would open the chain beneath the deletion.
  if (auto* session = dynamic_cast<Usb1Session*>(chain->top())) session->stopRecovery(true);
  // Taken apart bottom first: the adapter's reader thread hands data to the
  // components above it until it has stopped.
  chain.reset();
  trace.setResult(0);
}
