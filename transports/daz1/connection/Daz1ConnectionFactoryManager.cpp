#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"

#include "export/Common/LazySingleton.h"
#include "transports/daz1/connection/Daz1ConnectionFactory.h"

#include <vector>

namespace {

LazySingleton<Daz1ConnectionFactoryManager> instance;

}  // namespace

Daz1ConnectionFactoryManager* Daz1ConnectionFactoryManager::getInstance() {
  return instance.get([] { return std::unique_ptr<Daz1ConnectionFactoryManager>(new Daz1ConnectionFactoryManager()); });
}

// Ended after the holder's lock is let go: the stacks it ends may be asking
// for it meanwhile.
void Daz1ConnectionFactoryManager::destroyInstance() {
  std::unique_ptr<Daz1ConnectionFactoryManager> ending = instance.take();
}

Daz1ConnectionFactoryManager::~Daz1ConnectionFactoryManager() {
  std::map<LinkedComponent*, Made> left;
  {
    std::lock_guard<std::mutex> hold(lock);
    left.swap(stacks);
  }
  left.clear();
}

LinkedComponent* Daz1ConnectionFactoryManager::make(LinkedComponent* requester, const std::string& name,
                                                     const std::string& transportString) {
  Daz1ConnectionFactory* factory = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto found = factories.find(name);
    if (found == factories.end()) return nullptr;
    factory = found->second;
  }
  std::unique_ptr<Daz1Stack> stack = factory->doMake(requester, name, transportString);
  if (!stack) return nullptr;
  LinkedComponent* top = stack->top();
  std::lock_guard<std::mutex> hold(lock);
  stacks[top] = Made{factory, std::move(stack)};
  return top;
}

void Daz1ConnectionFactoryManager::unmake(LinkedComponent* connection) {
  Made made{nullptr, nullptr};
  {
    std::lock_guard<std::mutex> hold(lock);
    auto found = stacks.find(connection);
    if (found == stacks.end()) return;
    made = std::move(found->second);
    stacks.erase(found);
  }
  // The factory that made it may have gone (transport stop): the stack
  // unmakes itself all the same.
  bool factoryKnown = false;
  {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& [name, factory] : factories) factoryKnown = factoryKnown || factory == made.factory;
  }
  if (factoryKnown) made.factory->doUnMake(std::move(made.stack));
}

std::string Daz1ConnectionFactoryManager::getName() {
  std::lock_guard<std::mutex> hold(lock);
  for (const auto& [name, factory] : factories)
    if (!factory->getName().empty()) return factory->getName();
  return {};
}

void Daz1ConnectionFactoryManager::registerFactory(Daz1ConnectionFactory* factory) {
  std::lock_guard<std::mutex> hold(lock);
  factories[factory->getName()] = factory;
}

void Daz1ConnectionFactoryManager::unregisterFactory(Daz1ConnectionFactory* factory) {
  std::lock_guard<std::mutex> hold(lock);
  auto found = factories.find(factory->getName());
  if (found != factories.end() && found->second == factory) factories.erase(found);
}

std::size_t Daz1ConnectionFactoryManager::connectionCount() {
  std::lock_guard<std::mutex> hold(lock);
  return stacks.size();
}
