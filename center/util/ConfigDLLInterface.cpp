#include "center/util/ConfigDLLInterface.h"

#include "platform/modules/modules.h"

#include <cstring>

namespace {

// The text a value is copied into, terminator included.
constexpr DWORD kValueText = MAX_PATH;

}  // namespace

CConfigDLLInterface::CConfigDLLInterface() = default;

CConfigDLLInterface::~CConfigDLLInterface() { m_pfnGetConfigData = nullptr; }

GetConfigDataFunction CConfigDLLInterface::Initialize() {
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length == 0 || length >= sizeof system) return m_pfnGetConfigData;
  const CString path = CString(system) + "\\" + kEditionConfigLibrary;
  if (!m_hModule) m_hModule = LoadLibraryA(path);
  if (!m_hModule) {
    m_dwLastError = GetLastError();
    return nullptr;
  }
  return reinterpret_cast<GetConfigDataFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, kGetConfigDataName)));
}

bool CConfigDLLInterface::Ready() {
  if (!m_pfnGetConfigData) m_pfnGetConfigData = Initialize();
  return m_pfnGetConfigData != nullptr;
}

int CConfigDLLInterface::GetConfigData(int item, CString& text) {
  if (!m_pfnGetConfigData) return 0;
  DWORD size = 0;
  if (m_pfnGetConfigData(0, static_cast<DWORD>(item), 0, nullptr, &size) != ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE)
    return 0;
  // A value with its terminator must fit the text it is copied into.
  if (size == 0 || size > kValueText) return 0;
  HANDLE heap = GetProcessHeap();
  void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, size);
  if (!block) return 0;
  int result = 0;
  DWORD asked = size;
  if (m_pfnGetConfigData(0, static_cast<DWORD>(item), 0, block, &asked) == ERROR_CONFIG_SUCCESS) {
    char value[kValueText + 1] = {};
    std::memcpy(value, block, size);
    text = value;
    result = 1;
  }
  HeapFree(heap, 0, block);
  return result;
}

int CConfigDLLInterface::GetManufacturerName(CString& text) {
  return Ready() ? GetConfigData(CONFIG_SHORT_PREFIX, text) : 0;
}

int CConfigDLLInterface::GetModelName(CString& text) { return Ready() ? GetConfigData(CONFIG_MODEL_NAME, text) : 0; }

int CConfigDLLInterface::GetRegistryPath(CString& text) {
  return Ready() ? GetConfigData(CONFIG_REGISTRY_ROOT, text) : 0;
}

int CConfigDLLInterface::GetProductName(CString& text) {
  CString maker;
  CString model;
  if (!GetManufacturerName(maker) || !GetModelName(model)) return 0;
  text = maker + " " + model;
  return 1;
}
