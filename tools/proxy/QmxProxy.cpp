// The proxy library PNQTprox: the proxies and stubs of IQmx and IEvents,
// made from their tables, the export through which COM asks for them, and
// the registration exports that the server's installation calls.
#include "tools/proxy/QmxInterfaces.h"

#include "platform/modules/modules.h"
#include "tools/proxy/ProxyIdentifiers.h"

#include <iterator>
#include <mutex>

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

// The library's identities, replaced from the installed edition's Runtime
// values when the library loads and again before each registration.
class Identities {
 public:
  Identities() : loadResult(patch()) {}

  // ERROR_SUCCESS, or why the identities could not be read when the library
  // was loaded: the library then serves and registers nothing, as one that
  // failed to load.
  DWORD loaded() const { return loadResult; }

  DWORD patch() {
    std::lock_guard guard(lock);
    return patchIdentifiers(ownModule(), identifiers);
  }

  ProxyIdentifiers get() {
    std::lock_guard guard(lock);
    return identifiers;
  }

 private:
  static HMODULE ownModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&placeholderIdentifiers), &module);
    return module;
  }

  std::mutex lock;
  ProxyIdentifiers identifiers = placeholderIdentifiers();
  DWORD loadResult;
};

Identities identities;

InterfaceMarshaller* marshallerOf(const ProxyIdentifiers& ids, const GUID& iid) {
  if (iid == ids.serverIid) return &qmxMarshaller;
  if (iid == ids.eventSinkIid) return &eventsMarshaller;
  return nullptr;
}

HRESULT loadFailure() { return HRESULT_FROM_WIN32(identities.loaded()); }

// The proxy file: both interfaces, served by the one proxy class whose id
// is the server interface's.
HRESULT registration(bool install) {
  if (identities.loaded() != ERROR_SUCCESS) return loadFailure();
  // A value that became unreadable since the load stops the patching where
  // it failed; the registration goes on with what was read.
  identities.patch();
  const ProxyIdentifiers ids = identities.get();
  const ProxyInterfaceInfo interfaces[] = {{&ids.serverIid, kQmxInterfaceName, 3 + std::size(kQmxStubs)},
                                           {&ids.eventSinkIid, kEventsInterfaceName, 3 + std::size(kEventsStubs)}};
  const ProxyFileInfo file{interfaces, static_cast<DWORD>(std::size(interfaces))};
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&registration), &module);
  return install ? NdrDllRegisterProxy(module, &file, &ids.serverIid)
                 : NdrDllUnregisterProxy(module, &file, &ids.serverIid);
}

}  // namespace

#define PNQT_PROXY_EXPORT extern "C" __attribute__((visibility("default")))

PNQT_PROXY_EXPORT HRESULT PnqtGetInterfaceMarshaller(const GUID* iid, InterfaceMarshaller** marshaller) {
  if (!iid || !marshaller) return E_POINTER;
  *marshaller = nullptr;
  if (identities.loaded() != ERROR_SUCCESS) return loadFailure();
  *marshaller = marshallerOf(identities.get(), *iid);
  // The edition may have been registered after this process loaded the
  // library: read its identities once more before refusing.
  if (!*marshaller && identities.patch() == ERROR_SUCCESS) *marshaller = marshallerOf(identities.get(), *iid);
  return *marshaller ? S_OK : E_NOINTERFACE;
}

PNQT_PROXY_EXPORT HRESULT DllRegisterServer() { return registration(true); }

PNQT_PROXY_EXPORT HRESULT DllUnregisterServer() { return registration(false); }

// The marshallers are plain tables: nothing is held between calls.
PNQT_PROXY_EXPORT HRESULT DllCanUnloadNow() { return S_OK; }
