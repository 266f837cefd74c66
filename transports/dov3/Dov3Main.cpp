#include "transports/dov3/Dov3Main.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "transports/dov3/hid/Dov3HidReportListener.h"
#include "transports/dov3/identity/Dov3DeviceHandles.h"
#include "transports/dov3/identity/HostAdapterAddress.h"
#include "transports/iplib/IpLibrary.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex startLock;
std::atomic<bool> started{false};

}  // namespace

int Dov3Main::initialize(HINSTANCE module) {
  std::lock_guard<std::mutex> hold(startLock);
  if (started) return 0;
  Localize::createInstance(module);
  BasicLogger::createInstance();
  started = true;
  return 0;
}

void Dov3Main::destroyTransportObjects() {
  Dov3HidReportListener::destroyInstance();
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
  if (!started) Localize::destroyInstance();
}
