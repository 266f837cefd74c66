// Asks the edition's configuration library (its export GetConfigData) for one
// numbered item, as a text or as a number. The option lookup makes one
// object per overridden option; the library is loaded for the object's life.
//
// The library is taken only from the utility library's own folder, by a bare
// file name. Answers are bounded by this object's buffers: a text that does
// not fit (255 characters and the zero) is refused, and a number item of more
// values than the buffer holds is read through a buffer of its own size, of
// which the first values are kept; nothing is ever written past a buffer.
#pragma once

#include "config/GetConfigData.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CSpy.h"

class SystemConfigDLL : public CObject {
 public:
  SystemConfigDLL();
  explicit SystemConfigDLL(CString fileName);
  ~SystemConfigDLL() override;
  SystemConfigDLL(const SystemConfigDLL&) = delete;
  SystemConfigDLL& operator=(const SystemConfigDLL&) = delete;

  BOOL Initialize(CString fileName);
  // Failure: 0xFFFFFFFF, `value` unchanged.
  DWORD GetItemData(DWORD item, DWORD& value);
  // Failure: "ERROR_SYSCONFIGDLL_FAILURE", `value` unchanged.
  CString GetItemData(DWORD item, CString& value);

  LONG GetLastResult() const { return m_lLastResult; }

 private:
  BOOL InitializeSystemConfigDLL();
  void TerminateSystemConfigDLL();

  HMODULE m_hConfigDLL = nullptr;
  GetConfigDataFunction m_pfnGetConfigData = nullptr;
  BOOL m_bInitialized = FALSE;
  CString m_strConfigDLL;
  DWORD m_dwReserved = 0;
  DWORD m_dwItem = 0;
  DWORD m_dwIndex = 0;
  char m_szText[256] = {};
  DWORD m_adwValues[10] = {};
  DWORD m_dwSize = 0;
  CSpy m_Spy;
  LONG m_lLastResult = 0;
};

inline constexpr const char* kConfigFailureText = "ERROR_SYSCONFIGDLL_FAILURE";
inline constexpr DWORD kConfigFailureNumber = 0xFFFFFFFFu;
