/*
 * Keeps a map from names to prototypes that it does not own, and answers requests with clones,
 * which the caller does own. Prototypes enter through addVisitor and leave through
 * removeIfRegistered, both called by Usb1Visitor's constructor and destructor. The manager's lock
 * guards the map in each method that touches it.
 */
#include "transports/usb1/core/Usb1VisitorManager.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/LazySingleton.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1NullVisitor.h"

namespace {

LazySingleton<Usb1VisitorManager> instance;

}  // namespace

Usb1VisitorManager* Usb1VisitorManager::getInstance() { return instance.get(); }

void Usb1VisitorManager::destroyInstance() { instance.destroy(); }

// Under the holder's lock: the manager cannot end while the visitor leaves it.
void Usb1VisitorManager::removeIfRegistered(const std::string& visitorName, const Usb1Visitor* visitor) {
  instance.withExisting([&](Usb1VisitorManager* manager) { manager->remove(visitorName, visitor); });
}

Usb1VisitorManager::Usb1VisitorManager() {
  usb1Log(logChannelUsb1Transport, 8, "Usb1VisitorManager::Usb1VisitorManager: ");
}

Usb1VisitorManager::~Usb1VisitorManager() {
  CriticalSectionLock guard(lock);
  // Drops the pointers only; the prototypes live on and are deleted by their owners.
  prototypes.clear();
}

bool Usb1VisitorManager::addVisitor(const std::string& visitorName, Usb1Visitor* visitor) {
  CriticalSectionLock guard(lock);
  // emplace leaves an existing entry as it is and reports false, which tells the newcomer that it
  // is not registered.
  return prototypes.emplace(visitorName, visitor).second;
}

void Usb1VisitorManager::remove(const std::string& visitorName, const Usb1Visitor* visitor) {
  CriticalSectionLock guard(lock);
  auto found = prototypes.find(visitorName);
  // The pointer is compared as well as the name, so a visitor cannot remove an entry that another
  // visitor of the same name holds.
  if (found != prototypes.end() && found->second == visitor) prototypes.erase(found);
}

bool Usb1VisitorManager::isRegistered(const std::string& visitorName) {
  CriticalSectionLock guard(lock);
  return prototypes.count(visitorName) != 0;
}

Visitor* Usb1VisitorManager::doGet(const std::string& visitorName) {
  // Held across the clone, so a prototype being destroyed on another thread waits in remove until
  // the copy is made.
  CriticalSectionLock guard(lock);
  auto found = prototypes.find(visitorName);
  if (found != prototypes.end()) {
    Visitor* copy = found->second->clone();
    usb1Log(logChannelUsb1Transport, 8, [&] {
      return "Usb1VisitorManager::doGet(" + visitorName + "): found, rc=" + found->second->getVisitorName();
    });
    return copy;
  }
  // This local object only serves to be cloned; the caller gets a heap copy that doRelease can
  // delete.
  Usb1NullVisitor nullVisitor(Usb1Visitor::Registration::None);
  usb1Log(logChannelUsb1Transport, 8, [&] {
    return "Usb1VisitorManager::doGet(" + visitorName + "): not found, rc=" + nullVisitor.getVisitorName();
  });
  return nullVisitor.clone();
}

void Usb1VisitorManager::doRelease(Visitor* visitor) { delete visitor; }
