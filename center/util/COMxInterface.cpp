#include "center/util/COMxInterface.h"

#include "platform/modules/modules.h"
#include "ui/util/CRegistry.h"

namespace {

constexpr DWORD kSerialBuffer = 1024;
// The model the serial-number library is asked about.
char kSerialModel[] = "Nuvela K470";

}  // namespace

CCOMxInterface::CCOMxInterface() = default;

CCOMxInterface::~CCOMxInterface() {
  if (m_hModule) FreeLibrary(m_hModule);
}

int CCOMxInterface::ExpandDllPath(CString& name) {
  if (name.IsEmpty()) return 0;
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length == 0 || length >= sizeof system) return 0;
  CString folder(system);
  if (CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X) {
    folder += "\\";
  } else {
    folder +=
        CRegistry::GetOSVer() == CRegistry::OS_NT4 ? "\\spool\\drivers\\w32x86\\2\\" : "\\spool\\drivers\\w32x86\\3\\";
  }
  name = folder + name;
  return 1;
}

GetPrinterSerialNumberFunction CCOMxInterface::Init() {
  if (m_hModule) return nullptr;
  CString name(kSerialNumberLibrary);
  if (!ExpandDllPath(name)) return nullptr;
  m_hModule = LoadLibraryA(name);
  if (!m_hModule) return nullptr;
  return reinterpret_cast<GetPrinterSerialNumberFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, kGetPrinterSerialNumberName)));
}

CString CCOMxInterface::GetPrinterSerialNumber() {
  BYTE buffer[kSerialBuffer + 1] = {};
  DWORD size = kSerialBuffer;
  if (m_hModule) return CString();
  GetPrinterSerialNumberFunction entry = Init();
  if (!entry || entry(kSerialModel, buffer, &size) != 0) return CString();
  // The library's text ends at its NUL, or at the buffer's end.
  const char* text = reinterpret_cast<const char*>(buffer);
  return CString(text, static_cast<int>(strnlen(text, kSerialBuffer)));
}
