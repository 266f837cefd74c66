// The window that shows one print or scan job: the printer in its caption,
// a heading, the document, the page and copy (or the time left), a skinned
// progress bar with its percentage, up to four ink gauges and the options,
// cancel, minimise and close buttons. Its look comes from a skin library
// chosen per printer; its settings (skin, start minimised, shown at all)
// live in the printer's "JSW" key, and it places itself in the corner of
// the work area beside the taskbar. One object for the library; its window
// exists from JSWInit to JSWTerminate.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/shell/shell.h"
#include "ui/jobstatus/JSWCancelDlg.h"
#include "ui/jobstatus/JSWSkinPanel.h"
#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CRegistry.h"
#include "ui/util/HostRecords.h"
#include "ui/util/JSWOptionsDlg.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

class JSWProgressDlg : public CDialog {
 public:
  enum : UINT { IDD = 2000 };

  JSWProgressDlg();
  ~JSWProgressDlg() override;

  void Prepare(HMODULE bitmapLibrary);
  INT Init(LPCSTR docName, const INKINFO* ink, INT page, INT copy, INT totalPages, INT totalCopies,
           JSWCALLBACK callback, LPCSTR printer, INT labelKind, INT jobType, INT secondsLeft);
  void UpdateProgress(INT page, INT copy, INT percent, INT secondsLeft, const INKINFO* ink);
  void SaveInkSnapshot();
  void FreeOptionsResources();
  // Destroys the window and lets go of its skin library.
  void Close();

  // What the window shows, for the exports and tests.
  JSWOptionsDlg& OptionsDialog() { return m_OptionsDlg; }
  JSWCancelDlg& CancelPanel() { return m_CancelPanel; }
  const CString& Caption() const { return m_strCaption; }
  const CString& StatusLine() const { return m_strStatusLine; }
  const CString& Skin() const { return m_strSkin; }
  INT Percent() const { return m_nPercent; }
  BOOL IsMinimizedState() const { return m_bMinimized; }
  const INKINFO& InkShown() const { return m_Ink; }
  const JSWSkinPanel& SkinPanel() const { return m_SkinPanel; }

  BOOL PreTranslateMessage(MSG* message) override;

  // The caption: the printer, a blank and the label of the label kind.
  CString MakeCaptionText(const CString& printer, INT labelKind);
  // "Page 3 of 10 (Copy 1 of 2 )" in the resource library's words.
  CString FormatPageLine(INT page, INT copy, INT totalPages, INT totalCopies) const;
  CString FormatTimeLeft(INT seconds) const;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnOptions();
  afx_msg void OnCancelJob();
  afx_msg void OnClose();
  afx_msg void OnCloseButton() { OnClose(); }
  afx_msg void OnMinimizeButton();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSysColorChange();
  afx_msg void OnPaletteChanged(CWnd* focus);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnSysCommand(UINT command, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  // Settings and skins.
  DWORD ReadDword(LPCSTR name, DWORD fallback);
  // "JSW Skin Change", read at every background paint through a key kept
  // open while the window lives: finding the printer's key costs more than
  // the paint.
  DWORD ReadSkinChange();
  void WriteDword(LPCSTR name, DWORD value);
  CString ReadSkinName();
  void WriteSkinName(const CString& name);
  // The full path of the skin `name` in one of the two skin folders, or of
  // the default skin when it is in neither.
  CString LocateSkin(CString& name);
  CString AlternateSkinFolder();
  void CreateSkinnedWindow(const CString& skinName);
  void ApplySkinChange();
  void ApplyInkLowOverride();
  CString GetPreloadCustomValue(const CString& key);
  void ShowAtStart();
  void PlaceBesideTaskbar();
  void ApplyPageCount(INT totalPages);
  void LayoutTexts();
  void InitializeTanks();
  void GreyMaximize();
  void SetMinimizedCaption();
  bool IsText(int id, const CString& text) const;

  JSWCancelDlg m_CancelPanel;
  JSWOptionsDlg m_OptionsDlg;
  CRegistry m_Registry;
  CRegistry m_SkinChangeKey;
  bool m_bSkinChangeKeyOpen = false;
  CString m_strPrinterName;
  CString m_strCaption;
  HICON m_hIcon = nullptr;
  BOOL m_bTabUsed = FALSE;
  INT m_nJobType = 1;
  BOOL m_bMinimized = FALSE;
  JSWCALLBACK m_pfnCallback = nullptr;
  HMODULE m_hBmpDll = nullptr;
  HMODULE m_hOptionsResDll = nullptr;
  // The skin library the window wears, held from its creation to its end.
  HMODULE m_hSkinDll = nullptr;
  INT m_nTotalCopies = 0, m_nTotalPages = 0, m_nPage = 0, m_nCopy = 0;
  INKINFO m_InkSnapshot{};
  INT m_nPercent = 0;
  CSize m_TextSize[5];
  CString m_strHeading, m_strHeadingScan, m_strHeading3, m_strOptionsLabel, m_strCancelLabel, m_strCancelLabelScan,
      m_strCancelLabel3, m_strSecondLine, m_strPageWord, m_strCopyWord, m_strOfWord, m_strTimePrefix, m_strDocName,
      m_strStatusLine;
  // The ink display's gauges in its order (controls 2026, 2025, 2027, 2028).
  CGUIInkTank m_FirstGauge, m_SecondGauge, m_ThirdGauge, m_FourthGauge;
  CString m_strSkin;
  JSWSkinPanel m_SkinPanel;
  CGUIInkDisplay m_InkDisplay;
  transbkstatic m_Heading, m_SecondLine, m_OptionsLabel, m_CancelLabel, m_DocName, m_StatusText;
  // The host's ink record as it was at the last call: the host need not
  // keep its record alive.
  INKINFO m_Ink{};
  char m_chOptionsKey = 0;
  char m_chCancelKey = 0;
  INT m_nSecondsLeft = 0;
  QzvToolTipCtrl m_ToolTip;
  CPalette256 m_Palette;
  APPBARDATA m_TaskBar{};
};

// The text controls whose template sizes Prepare measures, in order.
inline constexpr int kMeasuredTexts[5] = {2001, 2035, 2046, 2047, 2042};
