#include "transports/daz1/connection/Daz1VisitorManager.h"

#include "export/Common/LazySingleton.h"
#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/core/Daz1Log.h"

namespace {

LazySingleton<Daz1VisitorManager> instance;

}  // namespace

Daz1VisitorManager* Daz1VisitorManager::getInstance() {
  return instance.get([] { return std::unique_ptr<Daz1VisitorManager>(new Daz1VisitorManager()); });
}

// Ended after the holder's lock is let go: a get() meanwhile makes a new one
// instead of waiting for the end.
void Daz1VisitorManager::destroyInstance() { std::unique_ptr<Daz1VisitorManager> ending = instance.take(); }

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
