/*
 * Turns a transport string into a linked stack of components for one kind of connection, and
 * destroys such a stack again. The common path is doMake(): it lets the derived factory build the
 * layers, treats an Exception like a null result, then names the top component and joins it to the
 * requester. The kinds differ in their layers: bidi and print get the full session stack, cache
 * and discovery a protocol over an adapter, configuration a session alone. Every factory is known
 * to the factory manager for as long as it lives.
 */
#include "transports/daz1/connection/Daz1ConnectionFactory.h"

#include "export/Common/Exception.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/protocol/Daz1DiscoveryAdapter.h"
#include "transports/daz1/protocol/Daz1UdpAdapter.h"

namespace {

// getLongProperty() returns 0 on success; as a bool the reads can be chained, and the first one
// that fails ends the build.
bool readLong(const std::string& text, const char* key, LONG& value) { return getLongProperty(text, key, value) == 0; }

// Session, NPA layer, protocol and adapter, linked top to bottom.
std::unique_ptr<Daz1Stack> sessionStack(const std::string& transportString) {
  LONG address = 0, port = 0;
  if (!readLong(transportString, PropertyKey::IpAddress, address) || !readLong(transportString, PropertyKey::IpPort, port))
    return nullptr;
  auto stack = std::make_unique<Daz1Stack>();
  stack->session = std::make_unique<Daz1Session>();
  stack->npa = std::make_unique<Daz1NpaProtocol>();
  stack->protocol = std::make_unique<Daz1Protocol>();
  // The address is read as a signed LONG, so one with its top bit set is negative; the cast
  // restores the bits: -1062731775 becomes 0xC0A80001.
  stack->adapter = std::make_unique<Daz1UdpAdapter>(static_cast<ULONG>(address), static_cast<USHORT>(port));
  // Peer 1 is the neighbour below and peer 0 the one above, so every link is set from both sides.
  // The links are plain pointers; the stack owns the components. The session's peer 0 stays open
  // until doMake() puts the requester there.
  stack->session->setPeer(1, stack->npa.get());
  stack->npa->setPeer(0, stack->session.get());
  stack->npa->setPeer(1, stack->protocol.get());
  stack->protocol->setPeer(0, stack->npa.get());
  stack->protocol->setPeer(1, stack->adapter.get());
  stack->adapter->setPeer(0, stack->protocol.get());
  // Besides its peer, the NPA layer, the session gets a direct pointer to the protocol two layers
  // down.
  stack->session->setProtocol(stack->protocol.get());
  return stack;
}

}  // namespace

Daz1ConnectionFactory::Daz1ConnectionFactory(const std::string& name, const std::string& traceName)
    : name(name), traceName(traceName) {
  // The derived part is not constructed yet at this point, so the manager must not reach build()
  // through this pointer during the registration.
  Daz1ConnectionFactoryManager::getInstance()->registerFactory(this);
}

// The manager was handed a bare pointer, which has to be withdrawn before the object is gone.
Daz1ConnectionFactory::~Daz1ConnectionFactory() { Daz1ConnectionFactoryManager::getInstance()->unregisterFactory(this); }

std::unique_ptr<Daz1Stack> Daz1ConnectionFactory::doMake(LinkedComponent* requester, const std::string& connectionName,
                                                         const std::string& transportString) {
  auto trace = daz1Trace(2, [&] { return traceName + "::doMake() " + connectionName; });
  std::unique_ptr<Daz1Stack> stack;
  try {
    stack = build(transportString);
  } catch (const Exception& e) {
    if (daz1LogEnabled(8)) daz1Log(8, traceName + "::doMake() exception=" + std::to_string(e.getCode()));
    // A failed build and a transport string without the needed values end alike from here on: the
    // caller gets null and the trace says "bad transport string".
    stack.reset();
  }
  if (!stack) {
    trace.setResult(std::string("bad transport string"));
    return nullptr;
  }
  // The top is not always a session: the cache and discovery stacks have none.
  LinkedComponent* top = stack->top();
  top->setName(connectionName);
  top->setPeer(0, requester);
  trace.setResult(connectionName);
  return stack;
}

void Daz1ConnectionFactory::doUnMake(std::unique_ptr<Daz1Stack> stack) {
  auto trace = daz1Trace(2, [&] { return traceName + "::doUnMake() " + (stack ? stack->top()->getName() : ""); });
  // Destroys the stack while the trace is still open; left to the parameter, that would happen
  // only after the trace had ended. A null stack is accepted and traced with an empty name.
  stack.reset();
}

Daz1BidiConnectionFactory::Daz1BidiConnectionFactory()
    : Daz1ConnectionFactory("bidi", "Daz1BidiConnectionFactory") {}

std::unique_ptr<Daz1Stack> Daz1BidiConnectionFactory::build(const std::string& transportString) {
  return sessionStack(transportString);
}

Daz1PrintConnectionFactory::Daz1PrintConnectionFactory()
    : Daz1ConnectionFactory("print", "Daz1PrintConnectionFactory") {}

// Same layers as bidi; the two factories differ only in the names they pass to the base.
std::unique_ptr<Daz1Stack> Daz1PrintConnectionFactory::build(const std::string& transportString) {
  return sessionStack(transportString);
}

Daz1CacheConnectionFactory::Daz1CacheConnectionFactory()
    : Daz1ConnectionFactory("cache", "Daz1CacheConnectionFactory") {}

std::unique_ptr<Daz1Stack> Daz1CacheConnectionFactory::build(const std::string& transportString) {
  LONG address = 0, port = 0;
  if (!readLong(transportString, PropertyKey::IpAddress, address) || !readLong(transportString, PropertyKey::IpPort, port))
    return nullptr;
  // Without a session and an NPA layer the protocol is the highest component, and its peer 0 is
  // left for the requester.
  auto stack = std::make_unique<Daz1Stack>();
  stack->protocol = std::make_unique<Daz1Protocol>();
  stack->adapter = std::make_unique<Daz1UdpAdapter>(static_cast<ULONG>(address), static_cast<USHORT>(port));
  stack->protocol->setPeer(1, stack->adapter.get());
  stack->adapter->setPeer(0, stack->protocol.get());
  return stack;
}

Daz1ConfigurationConnectionFactory::Daz1ConfigurationConnectionFactory()
    : Daz1ConnectionFactory("configuration", "Daz1ConfigurationConnectionFactory") {}

// The transport string is ignored, so a missing address or port cannot make this build fail. The
// session gets no peer below it, as there is no protocol or adapter.
std::unique_ptr<Daz1Stack> Daz1ConfigurationConnectionFactory::build(const std::string&) {
  auto stack = std::make_unique<Daz1Stack>();
  stack->session = std::make_unique<Daz1ConfigurationSession>();
  return stack;
}

Daz1DiscoveryConnectionFactory::Daz1DiscoveryConnectionFactory()
    : Daz1ConnectionFactory("discovery", "Daz1DiscoveryConnectionFactory") {}

std::unique_ptr<Daz1Stack> Daz1DiscoveryConnectionFactory::build(const std::string& transportString) {
  LONG address = 0, port = 0, mask = 0;
  // The mask is required as well as the address and port; if one of the three is missing, null is
  // returned before any component is made.
  if (!readLong(transportString, PropertyKey::IpAddress, address) ||
      !readLong(transportString, PropertyKey::IpPort, port) || !readLong(transportString, PropertyKey::IpMask, mask))
    return nullptr;
  auto stack = std::make_unique<Daz1Stack>();
  stack->protocol = std::make_unique<Daz1Protocol>();
  stack->adapter = std::make_unique<Daz1DiscoveryAdapter>(
      IpEndpoint(static_cast<ULONG>(address), static_cast<ULONG>(mask), static_cast<USHORT>(port)));
  stack->protocol->setPeer(1, stack->adapter.get());
  stack->adapter->setPeer(0, stack->protocol.get());
  return stack;
}
