// The DOS printing settings of a printer on the Windows 9x line: DOS
// printing on or off, the typeface with its pitch, the character set and
// the carriage-return handling, kept as decimal texts in the printer's
// "PrinterDriverData" key; locale defaults on request.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"

#include <span>

struct DosTypeface {
  UINT text;
  int typeface;
  int pitch;  // hundredths of characters per inch; 0 proportional
};
struct DosCharacterSet {
  UINT text;
  int number;  // the printer language's symbol-set code
};
std::span<const DosTypeface> DosTypefaces();
std::span<const DosCharacterSet> DosCharacterSets();
// The character set a locale id (eight hexadecimal digits, exact case)
// starts with.
int DefaultDosCharacterSet(const char* localeId);

class CDosSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6099;

  explicit CDosSettingsDlg(CWnd* parent);
  ~CDosSettingsDlg() override;

  CStatic m_TypefaceLabel;
  CButton m_Frame;
  CButton m_DosSwitch;
  CComboBox m_TypefaceList;
  CComboBox m_CharacterSetList;
  CStatic m_CharacterSetLabel;
  CButton m_SaveButton;
  CButton m_HelpButton;
  CButton m_DefaultsButton;
  CButton m_CancelButton;
  CButton m_CarriageReturnBox;
  CRegistry m_Registry;
  CString m_sCharSet;
  CString m_sTypeFace;
  CString m_sPitch;
  CString m_sCarriageDef;
  int m_nLanguage = 0;
  char m_szLocaleId[10] = {};
  char m_szLanguageName[50] = {};
  BOOL m_bEnableDos = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { EndDialog(0); }

 private:
  // Names the window's printer to the registry wrapper.
  void SelectPrinter();
  // Creates or opens the printer's "PrinterDriverData"; TRUE when created.
  BOOL OpenDriverData();
  void WriteText(LPCSTR name, const CString& value);
  // The value, else its default written back (a failed write is borne).
  CString ReadOrRepair(LPCSTR name, const CString& fallback);
  void LoadValues();
  void SelectTypeface(int typeface, int pitch);
  void SelectCharacterSet(int number);
  void OnDosSwitch();
  void OnDefaults();
  void OnSave();
};
