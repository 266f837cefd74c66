// The registration of proxy/stub libraries: the entries through which
// marshallerFor (com.cpp) finds an interface's library.
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <string>

namespace {

// Keeps the earliest failure while the later steps still run: results 0, 5, 2 leave 5.
void keepFirst(DWORD& first, DWORD result) {
  if (first == ERROR_SUCCESS) first = result;
}

// An empty list may come without an array. Otherwise each entry needs its id and its name, which
// are used later without another check.
bool validFile(const ProxyFileInfo* file) {
  if (!file || (file->count != 0 && !file->interfaces)) return false;
  for (DWORD i = 0; i < file->count; ++i)
    if (!file->interfaces[i].iid || !file->interfaces[i].name) return false;
  return true;
}

}  // namespace

// The arguments are checked before the first write, so a bad entry leaves the registry as it was.
// A failed write does not stop the others; the first error is answered at the end.
HRESULT NdrDllRegisterProxy(HMODULE module, const ProxyFileInfo* file, const CLSID* proxyClass) {
  if (!module || !proxyClass || !validFile(file)) return E_INVALIDARG;
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // GetModuleFileNameA answers the buffer's size, here 261, when it had to cut the path. A cut
  // path must not be registered.
  if (length == 0 || length >= sizeof path) return E_INVALIDARG;
  const std::string proxyText = platform::com::textFromGuid(*proxyClass);
  DWORD first = ERROR_SUCCESS;
  keepFirst(first, platform::setClassesText("CLSID\\" + proxyText, "", "PSFactoryBuffer"));
  keepFirst(first, platform::setClassesText("CLSID\\" + proxyText + "\\InprocServer32", "", path));
  keepFirst(first, platform::setClassesText("CLSID\\" + proxyText + "\\InprocServer32", "ThreadingModel", "Both"));
  for (DWORD i = 0; i < file->count; ++i) {
    const ProxyInterfaceInfo& entry = file->interfaces[i];
    const std::string key = "Interface\\" + platform::com::textFromGuid(*entry.iid);
    keepFirst(first, platform::setClassesText(key, "", entry.name));
    keepFirst(first, platform::setClassesText(key + "\\NumMethods", "", std::to_string(entry.methods)));
    // Points from the interface to the class key written above, whose InprocServer32 holds the
    // library's path.
    keepFirst(first, platform::setClassesText(key + "\\ProxyStubClsid32", "", proxyText));
  }
  // ERROR_SUCCESS becomes S_OK, and an error such as 5 becomes 0x80070005.
  return HRESULT_FROM_WIN32(first);
}

// The module is not needed, since the keys follow from the ids alone. A failed deletion does not
// keep the rest from being tried.
HRESULT NdrDllUnregisterProxy(HMODULE, const ProxyFileInfo* file, const CLSID* proxyClass) {
  if (!proxyClass || !validFile(file)) return E_INVALIDARG;
  DWORD first = ERROR_SUCCESS;
  for (DWORD i = 0; i < file->count; ++i)
    keepFirst(first,
              platform::deleteClassesTree("Interface\\" + platform::com::textFromGuid(*file->interfaces[i].iid)));
  keepFirst(first, platform::deleteClassesTree("CLSID\\" + platform::com::textFromGuid(*proxyClass)));
  return HRESULT_FROM_WIN32(first);
}
