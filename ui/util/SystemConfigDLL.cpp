#include "ui/util/SystemConfigDLL.h"

#include "platform/modules/modules.h"
#include "ui/util/CompanionLibrary.h"

#include <cstring>
#include <vector>

namespace {

// The largest number item GetConfigData can describe: a 16-bit count of
// 32-bit values.
constexpr DWORD kLargestNumberItem = 0xFFFFu * sizeof(DWORD);

}  // namespace

SystemConfigDLL::SystemConfigDLL() = default;

SystemConfigDLL::SystemConfigDLL(CString fileName) { Initialize(fileName); }

SystemConfigDLL::~SystemConfigDLL() { TerminateSystemConfigDLL(); }

BOOL SystemConfigDLL::Initialize(CString fileName) {
  m_strConfigDLL = fileName;
  return InitializeSystemConfigDLL();
}

BOOL SystemConfigDLL::InitializeSystemConfigDLL() {
  if (m_bInitialized) return TRUE;
  if (m_strConfigDLL.IsEmpty()) return FALSE;
  m_hConfigDLL = util::loadCompanion(m_strConfigDLL);
  if (!m_hConfigDLL) return FALSE;
  m_pfnGetConfigData = reinterpret_cast<GetConfigDataFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(m_hConfigDLL, kGetConfigDataName)));
  if (!m_pfnGetConfigData) {
    FreeLibrary(m_hConfigDLL);
    m_hConfigDLL = nullptr;
    return FALSE;
  }
  m_bInitialized = TRUE;
  return TRUE;
}

void SystemConfigDLL::TerminateSystemConfigDLL() {
  if (!m_bInitialized) return;
  m_pfnGetConfigData = nullptr;
  if (FreeLibrary(m_hConfigDLL)) {
    m_hConfigDLL = nullptr;
    m_bInitialized = FALSE;
  }
}

DWORD SystemConfigDLL::GetItemData(DWORD item, DWORD& value) {
  if (!m_bInitialized || !m_pfnGetConfigData) return kConfigFailureNumber;
  m_dwItem = item;
  m_lLastResult = m_pfnGetConfigData(m_dwReserved, m_dwItem, m_dwIndex, nullptr, &m_dwSize);
  if (m_lLastResult != ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE) return kConfigFailureNumber;
  if (m_dwSize < sizeof(DWORD) || m_dwSize > kLargestNumberItem) return kConfigFailureNumber;
  if (m_dwSize <= sizeof m_adwValues) {
    m_lLastResult = m_pfnGetConfigData(m_dwReserved, m_dwItem, m_dwIndex, m_adwValues, &m_dwSize);
  } else {
    // More values than the buffer holds: only the first is ever used, so
    // read them all into a buffer of their own size and keep the first ten.
    std::vector<DWORD> all(m_dwSize / sizeof(DWORD) + 1);
    DWORD size = static_cast<DWORD>(all.size() * sizeof(DWORD));
    m_lLastResult = m_pfnGetConfigData(m_dwReserved, m_dwItem, m_dwIndex, all.data(), &size);
    std::memcpy(m_adwValues, all.data(), sizeof m_adwValues);
  }
  if (m_lLastResult != ERROR_CONFIG_SUCCESS) return kConfigFailureNumber;
  value = m_adwValues[0];
  return value;
}

CString SystemConfigDLL::GetItemData(DWORD item, CString& value) {
  if (!m_bInitialized || !m_pfnGetConfigData) return kConfigFailureText;
  m_dwItem = item;
  // The asking call passes no room, whatever an earlier query left in the size.
  m_dwSize = 0;
  m_lLastResult = m_pfnGetConfigData(m_dwReserved, m_dwItem, m_dwIndex, m_szText, &m_dwSize);
  if (m_lLastResult != ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE) return kConfigFailureText;
  // A text longer than the buffer is refused: a cut value would be wrong.
  if (m_dwSize == 0 || m_dwSize > sizeof m_szText) return kConfigFailureText;
  m_lLastResult = m_pfnGetConfigData(m_dwReserved, m_dwItem, m_dwIndex, m_szText, &m_dwSize);
  if (m_lLastResult != ERROR_CONFIG_SUCCESS) return kConfigFailureText;
  value = CString(m_szText, static_cast<int>(strnlen(m_szText, sizeof m_szText)));
  return value;
}
