#include "transports/usb1/core/Usb1ConnectionFactory.h"

#include "transports/usb1/core/NullConnectable.h"

Usb1ConnectionFactory::Usb1ConnectionFactory() = default;

Usb1ConnectionFactory::~Usb1ConnectionFactory() = default;

LinkedComponent* Usb1ConnectionFactory::doForceMake(LinkedComponent*, const std::string&, const std::string&) {
  return &NullConnectable::getInstance();
}

LinkedComponent* Usb1ConnectionFactory::keepChain(std::unique_ptr<ConnectionChain> chain, LinkedComponent* upperPeer,
                                                  const std::string& name) {
  return chains.keep(std::move(chain), upperPeer, name);
}

std::unique_ptr<ConnectionChain> Usb1ConnectionFactory::takeChain(LinkedComponent* top) { return chains.take(top); }
