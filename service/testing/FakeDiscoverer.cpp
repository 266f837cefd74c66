#include "service/testing/FakeDiscoverer.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransport.h"

FakeDiscoverer::FakeDiscoverer() { setName("FakeDiscoverer"); }

FakeDiscoverer::~FakeDiscoverer() = default;

DWORD FakeDiscoverer::doDiscover(const std::string& parameters) {
  FakeTransport* transport = FakeTransport::current();
  if (!transport) return 1;
  transport->discovered(parameters, {}, false);
  for (const std::string& text : transport->devicesToReport()) notify(text);
  return transport->discoverResult();
}

DWORD FakeDiscoverer::doDiscoverSpecific(const std::string& transportString) {
  FakeTransport* transport = FakeTransport::current();
  if (!transport) return 1;
  transport->discovered({}, transportString, true);
  LONG wanted = 0;
  getLongProperty(transportString, PropertyKey::Handle, wanted);
  for (const std::string& text : transport->devicesToReport()) {
    LONG handle = 0;
    if (getLongProperty(text, PropertyKey::Handle, handle) == 0 && handle == wanted) notify(text);
  }
  return transport->discoverResult();
}

DWORD FakeDiscoverer::doGetDiscoveryDefaults(char*, DWORD, DWORD*) { return 0; }

DWORD FakeDiscoverer::doSetDiscoveryDefaults(const std::string&) { return 0; }
