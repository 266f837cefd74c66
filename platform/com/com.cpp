// Identities, apartments, memory and texts, the proxy libraries and the
// reaper of connections that ended on their own threads.
#include "platform/com/Connection.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

// Backs the basic COM entry points with state kept in this process: GUID texts, a per-thread
// initialization count, strings and task memory on malloc, and two services for connections. GUID
// text ties parts together, since marshallerFor uses it both as cache key and as registry path.
// CoInitializeEx raises the count that threadInitialized reports, and CoCreateInstanceEx refuses
// to work while it is 0. The security record, the marshaller map and the reaper's queue each have
// their own mutex.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }

namespace platform::com {

// Accepts only the 38-character braced form, with hex digits in either case. The output is cleared
// first and filled only once every character has passed, so a failed parse leaves GUID_NULL, never
// a partial value.
bool guidFromText(const std::string& text, GUID& guid) {
  guid = GUID_NULL;
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  static const int dashes[] = {9, 14, 19, 24};
  std::string digits;
  for (std::size_t i = 1; i < 37; ++i) {
    // Indexes count the opening brace: the first eight digits fill 1 to 8, which puts the first
    // dash at 9.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    const char c = text[i];
    if (dash) {
      if (c != '-') return false;
      continue;
    }
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  (void)dashes;
  // Offsets count hex digits with the dashes already dropped: Data1 takes 0 to 7, Data2 8 to 11,
  // Data3 12 to 15, and Data4 two digits a byte from 16, so its last byte reads 30 and 31.
  auto field = [&](std::size_t at, std::size_t count) {
    return static_cast<unsigned long>(std::strtoul(digits.substr(at, count).c_str(), nullptr, 16));
  };
  GUID result{};
  result.Data1 = static_cast<DWORD>(field(0, 8));
  result.Data2 = static_cast<WORD>(field(8, 4));
  result.Data3 = static_cast<WORD>(field(12, 4));
  for (int i = 0; i < 8; ++i) result.Data4[i] = static_cast<BYTE>(field(16 + 2 * static_cast<std::size_t>(i), 2));
  guid = result;
  return true;
}

// Uppercase and zero-padded, so equal GUIDs give identical text; the marshaller map and the socket
// and lock file names rely on that.
std::string textFromGuid(const GUID& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

}  // namespace platform::com

namespace {

// A character beyond ASCII becomes '?', which guidFromText rejects. A plain cast would turn 0x0141
// into 0x41, a valid 'A'.
std::string narrow(LPCWSTR text) {
  std::string out;
  if (!text) return out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

}  // namespace

HRESULT CLSIDFromString(LPCWSTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  return platform::com::guidFromText(narrow(text), *clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCWSTR text, IID* iid) {
  if (!iid) return E_INVALIDARG;
  return platform::com::guidFromText(narrow(text), *iid) ? S_OK : E_INVALIDARG;
}

int StringFromGUID2(REFGUID guid, LPWSTR text, int size) {
  // The size counts characters, not bytes: 38 for the text plus the terminator, which the returned
  // 39 includes too.
  if (!text || size < 39) return 0;
  const std::string narrowText = platform::com::textFromGuid(guid);
  for (std::size_t i = 0; i < narrowText.size(); ++i) text[i] = static_cast<WCHAR>(narrowText[i]);
  text[narrowText.size()] = 0;
  return 39;
}

// ------------------------------------------------------------ apartments

namespace {

// The kind has meaning only while the count is above 0.
struct Apartment {
  int count = 0;
  DWORD kind = 0;
};
thread_local Apartment apartment;

std::mutex securityLock;
platform::com::RecordedSecurity security;

}  // namespace

namespace platform::com {
bool threadInitialized() { return apartment.count > 0; }
}  // namespace platform::com

HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  const DWORD kind = coInit & COINIT_APARTMENTTHREADED;
  if (apartment.count > 0) {
    // A refused call does not raise the count, so it must not be paired with CoUninitialize; the
    // S_FALSE below is a success and must be.
    if (apartment.kind != kind) return RPC_E_CHANGED_MODE;
    ++apartment.count;
    return S_FALSE;
  }
  apartment.count = 1;
  apartment.kind = kind;
  return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // Surplus calls are ignored. Once the count is back at 0, the thread may initialize again with
  // the other kind.
  if (apartment.count > 0) --apartment.count;
}

HRESULT CoInitializeSecurity(void*, LONG, void*, void*, DWORD authnLevel, DWORD impLevel, void*, DWORD capabilities,
                             void*) {
  std::lock_guard guard(securityLock);
  if (security.set) return RPC_E_TOO_LATE;
  security = {true, authnLevel, impLevel, capabilities};
  return S_OK;
}

platform::com::RecordedSecurity platform::com::recordedSecurity() {
  std::lock_guard guard(securityLock);
  return security;
}

// ---------------------------------------------------------------- memory

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size ? size : 1); }
void CoTaskMemFree(LPVOID memory) { std::free(memory); }
LPVOID CoTaskMemRealloc(LPVOID memory, SIZE_T size) {
  // Null here means freed, not failed. For any other size, null means failure and the old block
  // still belongs to the caller.
  if (size == 0) {
    std::free(memory);
    return nullptr;
  }
  return std::realloc(memory, size);
}

// The block holds a byte count, the characters and a terminator, and the caller gets a pointer
// past the count. With two-byte characters, a length of 3 allocates 4 + 8 bytes and stores 6. Null
// text yields zeroed characters.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  auto* block =
      static_cast<BYTE*>(std::malloc(sizeof(DWORD) + (static_cast<std::size_t>(length) + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  const DWORD bytes = length * static_cast<DWORD>(sizeof(OLECHAR));
  std::memcpy(block, &bytes, sizeof bytes);
  auto* characters = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
  if (text) {
    std::memcpy(characters, text, length * sizeof(OLECHAR));
  } else {
    std::memset(characters, 0, length * sizeof(OLECHAR));
  }
  characters[length] = 0;
  return characters;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  // Steps back over the count to the address malloc returned, so only strings from the SysAlloc
  // functions may come here.
  if (text) std::free(reinterpret_cast<BYTE*>(text) - sizeof(DWORD));
}

UINT SysStringByteLen(BSTR text) {
  if (!text) return 0;
  DWORD bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<BYTE*>(text) - sizeof(DWORD), sizeof bytes);
  return bytes;
}

// Taken from the stored count, so embedded zeros are included.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

// ------------------------------------------------------ proxy libraries

namespace platform::com {

namespace {

std::string readDefault(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[MAX_PATH + 1] = {};
  // One byte less than the zeroed buffer, so the value ends in a zero even if it was stored
  // without one.
  DWORD size = MAX_PATH;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return value;
}

std::mutex marshallerLock;
std::map<std::string, InterfaceMarshaller*> marshallers;

}  // namespace

// An entry set here wins over the registry, because marshallerFor searches the map first. The map
// keeps a bare pointer, so the marshaller must outlive its use.
void useMarshaller(REFIID iid, InterfaceMarshaller* marshaller) {
  std::lock_guard guard(marshallerLock);
  marshallers[textFromGuid(iid)] = marshaller;
}

InterfaceMarshaller* marshallerFor(REFIID iid) {
  const std::string iidText = textFromGuid(iid);
  // Held through the registry reads and the library load, so concurrent requests do not repeat the
  // work. The library's export must therefore not call back into marshallerFor or useMarshaller on
  // this thread.
  std::lock_guard guard(marshallerLock);
  auto found = marshallers.find(iidText);
  if (found != marshallers.end()) return found->second;
  InterfaceMarshaller* marshaller = nullptr;
  const std::string proxyClass = readDefault("Interface\\" + iidText + "\\ProxyStubClsid32");
  const std::string module =
      proxyClass.empty() ? std::string() : readDefault("CLSID\\" + proxyClass + "\\InprocServer32");
  // The library stays loaded for the process: its marshallers are used
  // by every connection from now on.
  HMODULE library = module.empty() ? nullptr : LoadLibraryA(module.c_str());
  if (library) {
    auto get = reinterpret_cast<GetMarshallerExport>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, kGetMarshallerExport)));
    if (!get || FAILED(get(&iid, &marshaller))) marshaller = nullptr;
  }
  // A failure is not kept: the registration may be written later.
  if (marshaller) marshallers[iidText] = marshaller;
  return marshaller;
}

// ------------------------------------------------------------- the reaper

namespace {

// One thread, started by the first connection added, closes connections one at a time on behalf of
// threads that cannot join themselves.
class Reaper {
 public:
  void add(std::shared_ptr<Connection> connection) {
    if (!connection) return;
    std::lock_guard guard(lock);
    queue.push_back(std::move(connection));
    if (!thread.joinable()) thread = std::thread([this] { run(); });
    wake.notify_all();
  }

 private:
  void run() {
    std::unique_lock guard(lock);
    for (;;) {
      wake.wait(guard, [&] { return !queue.empty(); });
      std::shared_ptr<Connection> connection = std::move(queue.front());
      queue.pop_front();
      // Closing can wait for the connection's threads; unlocked, other threads can still queue
      // theirs meanwhile.
      guard.unlock();
      connection->close();
      // Drops the reference before relocking, so a destructor triggered here does not run under
      // the queue's lock.
      connection.reset();
      guard.lock();
    }
  }

  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Connection>> queue;
  std::thread thread;
};

Reaper& reaper() {
  // Never destroyed: a connection's own thread may hand it over while the
  // process exits, and the connection must then be joined by the reaper,
  // never deleted on that thread while its other workers still use it.
  static auto* instance = new Reaper;
  return *instance;
}

}  // namespace

void reap(std::shared_ptr<Connection> connection) { reaper().add(std::move(connection)); }

}  // namespace platform::com
