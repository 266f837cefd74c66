#include "transports/usb1/core/ConnectionChain.h"

#include "service/model/frame/LinkedComponent.h"

ConnectionChain::~ConnectionChain() {
  while (!components.empty()) components.pop_back();
}

void ConnectionChain::add(std::unique_ptr<LinkedComponent> component) { components.push_back(std::move(component)); }

LinkedComponent* ConnectionChain::link(LinkedComponent* upperPeer, const std::string& name) {
  LinkedComponent* first = components.front().get();
  first->setPeer(0, upperPeer);
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    components[i]->setPeer(1, components[i + 1].get());
    components[i + 1]->setPeer(0, components[i].get());
  }
  first->setName(name);
  return first;
}

LinkedComponent* ConnectionChains::keep(std::unique_ptr<ConnectionChain> chain, LinkedComponent* upperPeer,
                                        const std::string& name) {
  LinkedComponent* top = chain->link(upperPeer, name);
  std::lock_guard guard(lock);
  chains[top] = std::move(chain);
  return top;
}

std::unique_ptr<ConnectionChain> ConnectionChains::take(LinkedComponent* top) {
  std::lock_guard guard(lock);
  auto found = chains.find(top);
  if (found == chains.end()) return nullptr;
  std::unique_ptr<ConnectionChain> chain = std::move(found->second);
  chains.erase(found);
  return chain;
}

std::size_t ConnectionChains::count() const {
  std::lock_guard guard(lock);
  return chains.size();
}
