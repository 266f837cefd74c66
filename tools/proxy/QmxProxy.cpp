// The proxy library PNQTprox: the proxies and stubs of IQmx and IEvents,
// made from their tables, and the export through which COM asks for them.
#include "tools/proxy/QmxInterfaces.h"

#include "platform/registry/registry.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using platform::com::Connection;
using platform::com::InterfaceMarshaller;
using platform::com::Reader;
using platform::com::RemoteObject;
using platform::com::Writer;

class QmxProxy final : public platform::com::Proxy<IQmx> {
 public:
  using Proxy::Proxy;
  PNQT_IQMX_METHODS(PNQT_COM_PROXY_METHOD)
};

class EventsProxy final : public platform::com::Proxy<IEvents> {
 public:
  using Proxy::Proxy;
  PNQT_IEVENTS_METHODS(PNQT_COM_PROXY_METHOD)
};

using StubFunction = HRESULT (*)(IUnknown*, Connection&, Reader&, Writer&);
struct StubEntry {
  DWORD slot;
  StubFunction function;
};

#define PNQT_QMX_STUB(slot, name, ...) PNQT_COM_STUB_ENTRY(IQmx, slot, name, __VA_ARGS__)
#define PNQT_EVENTS_STUB(slot, name, ...) PNQT_COM_STUB_ENTRY(IEvents, slot, name, __VA_ARGS__)

constexpr StubEntry kQmxStubs[] = {PNQT_IQMX_METHODS(PNQT_QMX_STUB)};
constexpr StubEntry kEventsStubs[] = {PNQT_IEVENTS_METHODS(PNQT_EVENTS_STUB)};

// The slots run from 3 without a gap, so that a slot indexes its entry.
template <std::size_t Count>
constexpr bool slotsInOrder(const StubEntry (&entries)[Count]) {
  for (std::size_t i = 0; i < Count; ++i)
    if (entries[i].slot != i + 3) return false;
  return true;
}
static_assert(slotsInOrder(kQmxStubs));
static_assert(slotsInOrder(kEventsStubs));

template <class ProxyClass, std::size_t Count>
class TableMarshaller final : public InterfaceMarshaller {
 public:
  explicit constexpr TableMarshaller(const StubEntry (&entries)[Count]) : entries(entries) {}
  IUnknown* createProxy(RemoteObject* remote) override { return new ProxyClass(remote); }
  HRESULT invoke(IUnknown* object, DWORD slot, Connection& connection, Reader& request, Writer& reply) override {
    if (slot < 3 || slot - 3 >= Count) return RPC_X_BAD_STUB_DATA;
    return entries[slot - 3].function(object, connection, request, reply);
  }

 private:
  const StubEntry (&entries)[Count];
};

TableMarshaller<QmxProxy, std::size(kQmxStubs)> qmxMarshaller(kQmxStubs);
TableMarshaller<EventsProxy, std::size(kEventsStubs)> eventsMarshaller(kEventsStubs);

// The interface's name that the registration wrote for the id.
std::string interfaceName(const GUID& iid) {
  const std::string path = "Interface\\" + platform::com::textFromGuid(iid);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[64] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : std::string();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT PnqtGetInterfaceMarshaller(const GUID* iid,
                                                                                    InterfaceMarshaller** marshaller) {
  if (!iid || !marshaller) return E_POINTER;
  *marshaller = nullptr;
  const std::string name = interfaceName(*iid);
  if (name == kQmxInterfaceName) {
    *marshaller = &qmxMarshaller;
  } else if (name == kEventsInterfaceName) {
    *marshaller = &eventsMarshaller;
  } else {
    return E_NOINTERFACE;
  }
  return S_OK;
}
