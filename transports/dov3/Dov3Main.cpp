/*
 * Starts and stops the process-wide objects of the transport, with one lock around both steps and
 * a flag that tells whether the start is complete. The start makes the localisation object and the
 * logger before the managers, and the stop destroys them after the transport's objects. Exports
 * that run without a start borrow the localisation object through the ensure and release pair.
 */
#include "transports/dov3/Dov3Main.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "transports/dov3/connect/Dov3ConnectionFactories.h"
#include "transports/dov3/connect/Dov3Managers.h"
#include "transports/dov3/discovery/Dov3Discoverer.h"
#include "transports/dov3/hid/Dov3HidReportListener.h"
#include "transports/dov3/hostconfig/HcpDiscoveryClient.h"
#include "transports/dov3/identity/Dov3DeviceHandles.h"
#include "transports/dov3/identity/HostAdapterAddress.h"
#include "transports/iplib/IpLibrary.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex startLock;
// Atomic because isStarted reads it without taking the lock.
std::atomic<bool> started{false};

}  // namespace

DWORD Dov3Main::initialize(HINSTANCE module) {
  std::lock_guard<std::mutex> hold(startLock);
  // Starts are not counted: after two starts, a single uninitialize takes everything down.
  if (started) return 0;
  Localize::createInstance(module);
  BasicLogger::createInstance();
  Dov3ConnectionManager::getInstance();
  Dov3ConnectionFactories::getInstance()->addStandardFactories();
  Dov3VisitorManager::getInstance();
  Dov3Discoverer::getInstance();
  started = true;
  return 0;
}

// Takes no lock itself, since uninitialize calls it with the non-recursive startLock held.
void Dov3Main::destroyTransportObjects() {
  Dov3Discoverer::destroyInstance();
  // The plug-in may be unloaded: the discovery client goes with it.
  HcpDiscoveryClient::destroyInstance();
  Dov3VisitorManager::destroyInstance();
  Dov3HidReportListener::destroyInstance();
  // The connections still held are taken apart by their factories, so the
  // manager goes before them.
  Dov3ConnectionManager::destroyInstance();
  Dov3ConnectionFactories::destroyInstance();
  NetBiosLibrary::destroyInstance();
  IpHelperLibrary::destroyInstance();
  Dov3DeviceHandles::destroyInstance();
  // Last: every socket of the transport is closed by now.
  IpLibrary::destroyInstance();
}

void Dov3Main::uninitialize() {
  std::lock_guard<std::mutex> hold(startLock);
  if (!started) return;
  destroyTransportObjects();
  BasicLogger::destroyInstance();
  Localize::destroyInstance();
  started = false;
}

bool Dov3Main::isStarted() { return started; }

void Dov3Main::ensureLocalize(HINSTANCE module) { Localize::createInstance(module); }

void Dov3Main::releaseLocalize() {
  std::lock_guard<std::mutex> hold(startLock);
  // While the transport is started the localisation object belongs to it and stays.
  if (!started) Localize::destroyInstance();
}
