// COM of the platform layer: apartments, class registration and
// activation of local servers, reference counting, interface identities,
// BSTR texts, and the calls of objects in another process over a local
// socket of the root.
//
// Activation. CoCreateInstance(CLSCTX_LOCAL_SERVER) connects to the socket
// "com/<clsid>.sock" of the root (folder mode 0700, socket mode 0600). When
// nothing listens there, the caller takes the class's start lock (a file
// lock, so that many clients arriving at once start one server), reads the
// program from HKEY_CLASSES_ROOT "CLSID\<clsid>\LocalServer32", starts it
// with "-embedding" through CreateProcessA (a class without one that names
// a service, by the "LocalService" of its "AppId" or its own "LocalService"
// key, has that service started instead) and waits, bounded by the root
// setting "ComActivationTimeoutMs" (default 30000), for the class to be
// registered. No registration: REGDB_E_CLASSNOTREG; the program cannot be
// started or dies first, or the time runs out: CO_E_SERVER_EXEC_FAILURE.
// A class whose server is stopping (its reference count reached 0) answers
// CO_E_SERVER_STOPPING, or its connection ends before the answer (its
// process was ending), and the caller starts a new server.
//
// Security. Only the same user, or root, is served: each side checks the
// other's uid with SO_PEERCRED and closes the connection of anybody else
// (the caller sees E_ACCESSDENIED). CoInitializeSecurity is recorded only.
// A machine name in CoCreateInstanceEx that is not this machine's is refused
// with E_ACCESSDENIED unless the root setting "ComRemoteActivation" is 1;
// no remote path exists then either (RPC_S_SERVER_UNAVAILABLE).
//
// Calls. One connection per object that activation hands out; calls of many
// threads on it run in parallel in the server (each on a worker thread of
// the connection, never one behind another), and interface pointers passed
// as arguments (sinks) are called back over the same connection. The
// marshalling of an interface comes from its proxy library, found through
// HKEY_CLASSES_ROOT "Interface\<iid>\ProxyStubClsid32" and
// "CLSID\<that>\InprocServer32" (platform/com/marshal.h). A connection that
// fails fails every call on it at once with
// HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) (low 16 bits 1722); a
// server whose client went away releases the objects and sinks the client
// held (rundown).
#pragma once

#include "platform/base/base.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

// ------------------------------------------------------------ HRESULTs

using HRESULT = LONG;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? 0 : static_cast<HRESULT>((error & 0x0000FFFFu) | (7u << 16) | 0x80000000u);
}
constexpr DWORD HRESULT_CODE(HRESULT hr) { return static_cast<DWORD>(hr) & 0xFFFFu; }
constexpr DWORD HRESULT_FACILITY(HRESULT hr) { return (static_cast<DWORD>(hr) >> 16) & 0x1FFFu; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT CO_E_IIDREG_INCONSISTENT = static_cast<HRESULT>(0x80004020u);
inline constexpr HRESULT CO_E_SERVER_STOPPING = static_cast<HRESULT>(0x80004028u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT CO_E_OBJNOTCONNECTED = static_cast<HRESULT>(0x800401FDu);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);
inline constexpr HRESULT RPC_E_TOO_LATE = static_cast<HRESULT>(0x80010119u);
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);
// The server's code failed while it served the call (it threw).
inline constexpr HRESULT RPC_E_SERVERFAULT = static_cast<HRESULT>(0x80010105u);
// Stub data that do not fit the method (a size beyond the block sent, a
// truncated request).
inline constexpr HRESULT RPC_X_BAD_STUB_DATA = static_cast<HRESULT>(0x800706F7u);
inline constexpr HRESULT RPC_X_NULL_REF_POINTER = static_cast<HRESULT>(0x800706F4u);

// ------------------------------------------------------- identities

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

bool IsEqualGUID(REFGUID a, REFGUID b);
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;
extern const GUID GUID_NULL;

// Braced texts "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either case; any
// other text: CO_E_CLASSSTRING (CLSIDFromString) or E_INVALIDARG, and the
// GUID is set to GUID_NULL.
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
HRESULT CLSIDFromString(LPCWSTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCWSTR text, IID* iid);
// Writes the braced upper-case text and its NUL; answers the characters
// written with the NUL, 0 when size is below 39.
int StringFromGUID2(REFGUID guid, LPWSTR text, int size);

namespace platform::com {
// The same forms in 8-bit texts, as the registry keeps them.
bool guidFromText(const std::string& text, GUID& guid);
std::string textFromGuid(const GUID& guid);
}  // namespace platform::com

// ---------------------------------------------------------- interfaces

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// ------------------------------------------------------------ apartments

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;

// Counted per thread: the first call S_OK, later ones S_FALSE; a later call
// asking for the other apartment kind: RPC_E_CHANGED_MODE. Both kinds behave
// as the multithreaded apartment (no message loop exists).
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

inline constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_NONE = 1;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_CONNECT = 2;
inline constexpr DWORD RPC_C_IMP_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_IMP_LEVEL_ANONYMOUS = 1;
inline constexpr DWORD RPC_C_IMP_LEVEL_IDENTIFY = 2;
inline constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
inline constexpr DWORD EOAC_NONE = 0;

// Recorded for the process (platform::com::recordedSecurity); a second call:
// RPC_E_TOO_LATE. The channel's own rule (same user or root) holds
// whatever is given.
HRESULT CoInitializeSecurity(void* securityDescriptor, LONG authServiceCount, void* authServices, void* reserved1,
                             DWORD authnLevel, DWORD impLevel, void* authList, DWORD capabilities, void* reserved3);

namespace platform::com {
struct RecordedSecurity {
  bool set = false;
  DWORD authnLevel = 0;
  DWORD impLevel = 0;
  DWORD capabilities = 0;
};
RecordedSecurity recordedSecurity();
}  // namespace platform::com

// ------------------------------------------------------------ activation

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

struct COSERVERINFO {
  DWORD dwReserved1;
  LPWSTR pwszName;
  void* pAuthInfo;
  DWORD dwReserved2;
};

struct MULTI_QI {
  const IID* pIID;
  IUnknown* pItf;
  HRESULT hr;
};

// Local servers are activated (CLSCTX_LOCAL_SERVER in context), and the
// platform's own in-process classes (registerInprocClass) when the context
// has CLSCTX_INPROC_SERVER; any other class: REGDB_E_CLASSNOTREG. An outer
// object: CLASS_E_NOAGGREGATION. Without CoInitializeEx on the thread:
// CO_E_NOTINITIALIZED.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, LPVOID* object);
// The first interface is the object's; each further one is asked of it
// (its proxy answers its own interface and IUnknown).
HRESULT CoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD context, COSERVERINFO* serverInfo, DWORD count,
                           MULTI_QI* results);

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;
inline constexpr DWORD REGCLS_MULTI_SEPARATE = 2;
inline constexpr DWORD REGCLS_SUSPENDED = 4;

// Binds the class's socket (unless REGCLS_SUSPENDED, then at
// CoResumeClassObjects). A class served already by a live process:
// CO_E_OBJISREG. The factory is held (AddRef) until revoked.
inline constexpr HRESULT CO_E_OBJISREG = static_cast<HRESULT>(0x800401FCu);
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, LPDWORD cookie);
// Stops accepting clients; connections made already keep running until
// their clients leave. An unknown cookie: E_INVALIDARG.
HRESULT CoRevokeClassObject(DWORD cookie);
HRESULT CoResumeClassObjects();
HRESULT CoSuspendClassObjects();

// The server process's reference count. When CoReleaseServerProcess brings
// it to 0 the process's classes are suspended (their sockets removed), so
// that a client arriving later starts a new server.
ULONG CoAddRefServerProcess();
ULONG CoReleaseServerProcess();

namespace platform::com {
// An in-process class of the platform (a stand-in of a system component):
// `create` makes a new object and answers its interface riid (AddRef'ed),
// or E_NOINTERFACE. A later registration of the class replaces the earlier;
// unregister before the code of `create` goes (a module being unloaded).
using InprocCreate = HRESULT (*)(REFIID riid, void** object);
void registerInprocClass(REFCLSID clsid, InprocCreate create);
void unregisterInprocClass(REFCLSID clsid);
}  // namespace platform::com

// ---------------------------------------------------------------- memory

LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID memory);
// A block of the new size with the old one's bytes (as far as both go);
// null memory allocates, size 0 frees (answering null).
LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T size);

// A BSTR points at UTF-16 characters preceded by their byte length
// (32 bits) and followed by a NUL; null is the empty text.
using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// ---------------------------------------------------- proxy registration
//
// What a proxy/stub library's registration exports write (the RPC run
// time's NdrDllRegisterProxy and NdrDllUnregisterProxy): under
// HKEY_CLASSES_ROOT, "CLSID\<proxy class>" (default "PSFactoryBuffer") with
// "InprocServer32" (default: the library's file name, GetModuleFileNameA;
// "ThreadingModel" "Both"), and for each interface "Interface\<iid>"
// (default: its name) with "NumMethods" (decimal, IUnknown's three
// included) and "ProxyStubClsid32" (default: the proxy class). Activation
// finds the marshalling through exactly these entries.
struct ProxyInterfaceInfo {
  const IID* iid;
  const char* name;
  DWORD methods;
};
struct ProxyFileInfo {
  const ProxyInterfaceInfo* interfaces;
  DWORD count;
};
// S_OK, or HRESULT_FROM_WIN32 of the first registry failure (the later
// entries are still written); E_INVALIDARG for a null argument or a module
// whose file name cannot be read.
HRESULT NdrDllRegisterProxy(HMODULE module, const ProxyFileInfo* file, const CLSID* proxyClass);
// Removes the keys above with everything below them; keys that are missing
// are no failure. The module is not looked at.
HRESULT NdrDllUnregisterProxy(HMODULE module, const ProxyFileInfo* file, const CLSID* proxyClass);

// ------------------------------------------------- the layer's own calls

namespace platform::com {

// The HRESULT of every call on a connection that failed.
inline constexpr HRESULT kChannelFailure = HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);

// The process id of the server behind a proxy (0 when `object` is no proxy
// or its connection is gone): for tests and diagnostics.
DWORD serverProcessId(IUnknown* object);

// Whether the connection behind a proxy still stands.
bool isConnected(IUnknown* object);

// Calls `lost` once, on a thread of the layer, when the connection behind
// the proxy breaks (the peer went away); not when this process closes it.
// False when `object` is no proxy or its connection is gone already.
bool onConnectionLost(IUnknown* object, std::function<void()> lost);

// Counts `size` bytes that the call being served on this thread holds
// beyond its request (an object's copy of a block it was given, the blocks
// a stub makes) against its connection's memory bound, until the call's
// answer has been sent. S_OK; E_OUTOFMEMORY when the bound has no room for
// them now; E_INVALIDARG when the call alone would pass its connection's
// bound. S_OK on a thread that serves no call.
HRESULT holdCallMemory(std::size_t size);

// What an object is across its proxies: proxies of one object of the peer,
// received on one connection, have the same key (each unmarshalling makes
// a proxy of its own); any other object is keyed by its IUnknown.
struct ObjectKey {
  const void* where = nullptr;
  DWORD id = 0;
  auto operator<=>(const ObjectKey&) const = default;
};
ObjectKey objectKey(IUnknown* object);

}  // namespace platform::com
