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
  std::vector<std::unique_ptr<LinkedComponent>> chain;
  try {
    chain.push_back(std::make_unique<Usb1Session>(transportString));
    chain.push_back(std::make_unique<Usb1EscProtocol>());
    chain.push_back(std::make_unique<TraceFileProtocol>(transportString));
    chain.push_back(std::make_unique<Usb1EscDataProtocol>(transportString));
    chain.push_back(std::make_unique<Usb1CpdScanAdapter>(transportString));
  } catch (...) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1CpdScanConnectionFactory::doMake(connectionName=" + connectionName + "): unable to make the chain.");
    // The adapter first: nothing above it runs once it has gone.
    while (!chain.empty()) chain.pop_back();
    return &NullConnectable::getInstance();
  }
  if (upperPeer) upperPeer->setPeer(0, chain.front().get());
  LinkedComponent* top = linkChain(chain, upperPeer, name);
  trace.setResult(name);
  return top;
}

void Usb1CpdScanConnectionFactory::doUnMake(LinkedComponent* connection) {
  const std::string connectionName = connection ? connection->getName() : std::string("null");
  auto trace = usb1Trace(2, [&] { return "Usb1CpdScanConnectionFactory::doUnMake: " + connectionName; });
  auto refuse = [&](const std::string& why) {
    usb1Log(logChannelUsb1Transport, 1,
            "Usb1CpdScanConnectionFactory::doUnMake: " + why + " connectionName=" + connectionName +
                ". not deleting connection.");
  };
  if (!connection || NullConnectable::isNull(connection) || connectionName != getName()) {
    refuse("Connection not made by this factory");
    return;
  }
  std::vector<LinkedComponent*> chain;
  for (LinkedComponent* component = connection; component && chain.size() < kChainDepth;
       component = component->getPeer(1))
    chain.push_back(component);
  auto* session = dynamic_cast<Usb1Session*>(connection);
  if (chain.size() != kChainDepth || !session) {
    // Deleting part of a chain of another form would leave the rest dangling.
    refuse("Connection of another form");
    return;
  }
  // A recovery would open the chain beneath the deletion.
  session->stopRecovery(true);
  // The adapter goes first: its reader thread hands data to the components
  // above it until it has stopped.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) delete *it;
  trace.setResult(0);
}
