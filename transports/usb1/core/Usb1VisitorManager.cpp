#include "transports/usb1/core/Usb1VisitorManager.h"

#include <atomic>

#include "export/Common/CriticalSectionLock.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1NullVisitor.h"

namespace {

CriticalSection instanceLock;
std::atomic<Usb1VisitorManager*> instance{nullptr};

}  // namespace

Usb1VisitorManager* Usb1VisitorManager::getInstance() {
  if (Usb1VisitorManager* manager = instance.load()) return manager;
  CriticalSectionLock guard(instanceLock);
  if (!instance.load()) instance.store(new Usb1VisitorManager());
  return instance.load();
}

void Usb1VisitorManager::destroyInstance() {
  CriticalSectionLock guard(instanceLock);
  delete instance.exchange(nullptr);
}

void Usb1VisitorManager::removeIfRegistered(const std::string& visitorName, const Usb1Visitor* visitor) {
  CriticalSectionLock guard(instanceLock);
  if (Usb1VisitorManager* manager = instance.load()) manager->remove(visitorName, visitor);
}

Usb1VisitorManager::Usb1VisitorManager() {
  usb1Log(logChannelUsb1Transport, 8, "Usb1VisitorManager::Usb1VisitorManager: ");
}

Usb1VisitorManager::~Usb1VisitorManager() {
  CriticalSectionLock guard(lock);
  prototypes.clear();
}

bool Usb1VisitorManager::addVisitor(const std::string& visitorName, Usb1Visitor* visitor) {
  CriticalSectionLock guard(lock);
  return prototypes.emplace(visitorName, visitor).second;
}

void Usb1VisitorManager::remove(const std::string& visitorName, const Usb1Visitor* visitor) {
  CriticalSectionLock guard(lock);
  auto found = prototypes.find(visitorName);
  if (found != prototypes.end() && found->second == visitor) prototypes.erase(found);
}

bool Usb1VisitorManager::isRegistered(const std::string& visitorName) {
  CriticalSectionLock guard(lock);
  return prototypes.count(visitorName) != 0;
}

Visitor* Usb1VisitorManager::doGet(const std::string& visitorName) {
  CriticalSectionLock guard(lock);
  auto found = prototypes.find(visitorName);
  if (found != prototypes.end()) {
    Visitor* copy = found->second->clone();
    usb1Log(logChannelUsb1Transport, 8, [&] {
      return "Usb1VisitorManager::doGet(" + visitorName + "): found, rc=" + found->second->getVisitorName();
    });
    return copy;
  }
  Usb1NullVisitor nullVisitor(Usb1Visitor::Registration::None);
  usb1Log(logChannelUsb1Transport, 8, [&] {
    return "Usb1VisitorManager::doGet(" + visitorName + "): not found, rc=" + nullVisitor.getVisitorName();
  });
  return nullVisitor.clone();
}

void Usb1VisitorManager::doRelease(Visitor* visitor) { delete visitor; }
