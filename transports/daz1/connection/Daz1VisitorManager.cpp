#include "transports/daz1/connection/Daz1VisitorManager.h"

#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/core/Daz1Log.h"

namespace {

std::mutex instanceLock;
std::unique_ptr<Daz1VisitorManager> instance;

}  // namespace

Daz1VisitorManager* Daz1VisitorManager::getInstance() {
  std::lock_guard<std::mutex> hold(instanceLock);
  if (!instance) instance.reset(new Daz1VisitorManager());
  return instance.get();
}

void Daz1VisitorManager::destroyInstance() {
  std::unique_ptr<Daz1VisitorManager> ending;
  {
    std::lock_guard<std::mutex> hold(instanceLock);
    ending = std::move(instance);
  }
}

Daz1VisitorManager::~Daz1VisitorManager() = default;

Visitor* Daz1VisitorManager::doGet(const std::string& name) {
  if (daz1LogEnabled(2)) daz1Log(2, "Daz1VisitorManager::doGet() name=" + name);
  {
    std::lock_guard<std::mutex> hold(lock);
    auto found = prototypes.find(name);
    if (found != prototypes.end())
      if (std::unique_ptr<Daz1Visitor> copy = found->second->clone()) return copy.release();
  }
  return new Daz1NullVisitor();
}

void Daz1VisitorManager::doRelease(Visitor* visitor) {
  if (visitor && daz1LogEnabled(2)) daz1Log(2, "Daz1VisitorManager::doRelease() name=" + visitor->getName());
  delete visitor;
}

void Daz1VisitorManager::registerPrototype(std::unique_ptr<Daz1Visitor> prototype) {
  if (!prototype) return;
  std::lock_guard<std::mutex> hold(lock);
  const std::string name = prototype->getName();
  prototypes[name] = std::move(prototype);
}
