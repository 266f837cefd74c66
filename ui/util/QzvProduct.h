// The option lookup of the older user-interface group: every library asks it
// for the edition's options by their "IDO_" names. Values live in the
// edition's option library "pnqtjswr.dll" (raw-data resources named by the
// option), or, for options it marks with a "<name>_OVERRIDE" item, in the
// edition's configuration library that "IDO_CONFIG_DLL" names. No answer is
// cached: each question reads the resources and asks the configuration
// library again. A configuration library, once an override needed it, stays
// loaded for the rest of the process and is shared by every object (lookup
// objects are made per question, and loading the library was most of a
// question's cost); the objects ask it one at a time.
// A missing option reads as the text "ERROR" (or the caller's default) or the
// number 0, and leaves a warning line in the debug log.
//
// Resources are read within their size: a number of fewer than four bytes
// takes the bytes it has, a text without its zero ends at the resource's end.
// Both libraries are taken only from the utility library's own folder.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CSpy.h"

#include <memory>

class QzvProduct : public CObject {
 public:
  QzvProduct();
  ~QzvProduct() override;
  QzvProduct(const QzvProduct&) = delete;
  QzvProduct& operator=(const QzvProduct&) = delete;

  CString GetSetting(LPCSTR name, CString& value);
  DWORD GetSetting(LPCSTR name, DWORD& value);
  // The option's text, or `defaultText` when the edition lacks the option.
  CString GetSetting(CString& value, LPCSTR name, LPCSTR defaultText);
  // Byte-for-byte comparison of the option's text.
  BOOL CompareSetting(LPCSTR name, CString text);
  BOOL CompareSetting(LPCSTR name, DWORD number);

 private:
  // The text lookup; false when the edition lacks the option (the value is
  // then `missing`).
  bool LookUpText(LPCSTR name, CString& value, LPCSTR missing);
  void WarnMissing(LPCSTR name);
  void TranslateSetting();
  void TranslateDebugMsg();
  void TranslateContactFileName();
  void TranslateExecutableFileNamePath();
  // The installed cartridge's id from the preload file, or false when the
  // file names none (empty, "Default" or "0").
  bool PreloadSetting(DWORD& cartridge);
  bool TranslateDefaultCartID(LPCSTR keyOption, DWORD& cartridge);
  CString GetPreloadCartID(LPCSTR keyOption);
  BOOL UseSystemConfigDLL(CString& value);
  BOOL UseSystemConfigDLL(DWORD& value);
  BOOL CheckForOverride();
  BOOL GetConfigDLLFileName();
  // The raw-data resource named m_strSetting: its bytes and size.
  BOOL LoadSetting(const BYTE*& data, DWORD& size);
  void LoadSettingsDLL();
  static DWORD ConvertSetting(const BYTE* data, DWORD size);
  static CString TextOf(const BYTE* data, DWORD size);
  void TranslateResourceValue(CString& value);
  void TranslateResourceValue(CString& value, LPCSTR token, LPCSTR option);

  HMODULE m_hSettingsDLL = nullptr;
  BOOL m_bSettingsDLLLoaded = FALSE;
  CSpy m_Spy;
  CString m_strSetting;
  const BYTE* m_pSettingData = nullptr;
  DWORD m_dwConfigItem = 0;
  CString m_strConfigDLL;
  BOOL m_bFromConfigDLL = FALSE;
};

// The edition's option library, beside the utility library.
inline constexpr const char* kOptionLibraryName = "pnqtjswr.dll";
