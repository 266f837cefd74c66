#include "transports/usb1/core/Usb1ConnectionFactory.h"

#include "transports/usb1/core/NullConnectable.h"

Usb1ConnectionFactory::Usb1ConnectionFactory() = default;

Usb1ConnectionFactory::~Usb1ConnectionFactory() = default;

LinkedComponent* Usb1ConnectionFactory::doForceMake(LinkedComponent*, const std::string&, const std::string&) {
  return &NullConnectable::getInstance();
}

LinkedComponent* Usb1ConnectionFactory::linkChain(std::vector<std::unique_ptr<LinkedComponent>>& chain,
                                                 LinkedComponent* upperPeer, const std::string& name) {
  LinkedComponent* top = chain.front().get();
  top->setPeer(0, upperPeer);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    chain[i]->setPeer(1, chain[i + 1].get());
    chain[i + 1]->setPeer(0, chain[i].get());
  }
  top->setName(name);
  for (auto& component : chain) component.release();
  return top;
}
