/*
 * Builds and tears down the transport's process-wide objects, with one lock around start, stop and
 * the started check. A new object is published in the shared pointer only after its whole start
 * has succeeded; a start that throws is undone at once and comes back as an error code. The
 * teardown hangs on the destructor, so deleting the published object is all that a stop needs.
 */
#include "transports/daz1/Daz1Main.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/Win32Exception.h"
#include "transports/daz1/connection/Daz1ConnectionFactory.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/connection/Daz1ConnectionManager.h"
#include "transports/daz1/connection/Daz1VisitorManager.h"
#include "transports/daz1/connection/Daz1Visitors.h"
#include "transports/daz1/core/Daz1Settings.h"
#include "transports/daz1/discovery/Daz1Discoverer.h"
#include "transports/daz1/discovery/Daz1SetIpAddressVisitor.h"
#include "transports/iplib/IpLibrary.h"

#include <mutex>

namespace {

// Serialises the start and the stop.
std::mutex startLock;
// Read and written only under startLock; null unless a start has completed.
Daz1Main* instance = nullptr;

}  // namespace

DWORD Daz1Main::initialize(HINSTANCE module) {
  std::lock_guard<std::mutex> hold(startLock);
  if (instance) return 0;
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<Daz1Main> made(new Daz1Main());
  try {
    made->start(module);
  } catch (const Exception& e) {
    made->stop();
    // An exception carrying code 0 would look like success to the caller, so it is reported as
    // ERROR_INTERNAL_ERROR.
    return e.getCode() ? e.getCode() : ERROR_INTERNAL_ERROR;
  } catch (...) {
    // Nothing may leave a plug-in export as an exception.
    made->stop();
    return ERROR_INTERNAL_ERROR;
  }
  instance = made.release();
  return 0;
}

void Daz1Main::uninitialize() {
  std::lock_guard<std::mutex> hold(startLock);
  // The destructor runs stop(). Without a start the pointer is null and the delete does nothing.
  delete instance;
  instance = nullptr;
}

bool Daz1Main::isStarted() {
  std::lock_guard<std::mutex> hold(startLock);
  return instance != nullptr;
}

Daz1Main::~Daz1Main() { stop(); }

void Daz1Main::start(HINSTANCE module) {
  Localize::createInstance(module);
  BasicLogger::createInstance();
  Daz1ConnectionManager::getInstance();
  Daz1ConnectionFactoryManager::getInstance();
  // Each factory registers itself with the factory manager in its base constructor; the vector
  // only keeps it alive.
  factories.push_back(std::make_unique<Daz1BidiConnectionFactory>());
  factories.push_back(std::make_unique<Daz1PrintConnectionFactory>());
  factories.push_back(std::make_unique<Daz1CacheConnectionFactory>());
  factories.push_back(std::make_unique<Daz1ConfigurationConnectionFactory>());
  factories.push_back(std::make_unique<Daz1DiscoveryConnectionFactory>());
  Daz1VisitorManager* visitors = Daz1VisitorManager::getInstance();
  visitors->registerPrototype(std::make_unique<Daz1CacheVisitor>());
  visitors->registerPrototype(std::make_unique<Daz1SetIpAddressVisitor>());
  visitors->registerPrototype(std::make_unique<Daz1NpaVisitor>());
  visitors->registerPrototype(std::make_unique<Daz1HostSettingVisitor>(Daz1HostSettingVisitor::kPortname));
  visitors->registerPrototype(std::make_unique<Daz1HostSettingVisitor>(Daz1HostSettingVisitor::kTrueEndOfJob));
  daz1::settingOrDefault("EnableAutoConfigure", 1);
}

void Daz1Main::stop() {
  // After a failed start initialize() calls stop() and then the destructor calls it again; the
  // second call ends here.
  if (stopped) return;
  stopped = true;
  // The connections go first, with their threads, while their factories
  // and the settings they read still exist.
  Daz1ConnectionManager::destroyInstance();
  Daz1Discoverer::destroyInstance();
  // The factories' destructors still call the factory manager to unregister, so they go before it.
  factories.clear();
  Daz1ConnectionFactoryManager::destroyInstance();
  Daz1VisitorManager::destroyInstance();
  PersistenceStore::destroyInstance();
  BasicLogger::destroyInstance();
  Localize::destroyInstance();
  // Last: every socket of the transport is closed by now, and a later start
  // binds Winsock afresh.
  IpLibrary::destroyInstance();
}
