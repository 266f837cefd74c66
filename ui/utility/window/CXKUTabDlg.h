// The printer utility window and the owner of everything a utility session
// opens: the window with its six tab buttons over the page sheet, the
// wizards and dialogs a topic starts, the host callback that is the only
// road to the printer, the status poll and the printer's settings. One
// object per session (theCXKUTabDlg, g_pXKUTabDlg); each window of the
// session reports its end to ExitXKU, and the last one ends the session.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/CXKUButton.h"
#include "ui/util/HostRecords.h"

#include <cstdint>
#include <string>

class CXKUTabSheet;
class CNotReadyDlg;
class CUtilityWizardSheet;
class CUtilityWizardSheet2;
class CInstallBackendWizardSheet;
class CServiceTagDlg;
class CCartVerificationSheet;
class CAlignWizardSheet;
class CCleanAndTestCartWizardSheet;
class CCartInstallDlg;
class CXKUMediaQualityDlg;
class CInkReorderDlg;
class CReminderChoiceDlg;
class CRegistrationReminderDlg;
class CCatsReminderDlg;
class CCatsWizardSheet;
class CInstallApp;
class CCleanRollerDlg;

// The host's callback: a code, a data pointer and two values.
using XKUCALLBACK = std::int32_t (*)(std::int32_t code, void* data, std::int32_t b, std::int32_t c);

// The callback codes.
enum XkuCallbackCode : std::int32_t {
  CBGetStatus = 1,
  CBSendFile = 2,
  CBSendBytes = 3,
  CBSendAlignment = 4,
  CBInstallCarts = 5,
  CBNotifyXKUClosed = 6,
  CBOpenSession = 7,
  CBCloseSession = 8,
  CBCancelJob = 9,
  CBResumeJob = 10,
  CBResetChangeCount = 11,
};

// The codes a window of the session names itself by when it ends.
enum XkuCloser : int {
  kCloserNothing = 0,
  kCloserServiceTag = 2,
  kCloserCartVerification = 3,
  kCloserUtilityWindow = 4,
  kCloserPostInstall = 5,
  kCloserUtilitySheet2 = 6,
  kCloserAlignment = 7,
  kCloserCleanAndTest = 8,
  kCloserUtilitySheet = 9,
  kCloserCartInstall = 10,
  kCloserMediaQuality = 11,
  kCloserReorder = 12,
  kCloserServiceTagEntry = 13,
  kCloserCatsWizard = 14,
  kCloserReminder = 15,
  kCloserReminderChoice = 16,
  kCloserCatsReminder = 17,
};

// Port types the window tells apart.
inline bool IsNetworkPort(DWORD type) { return type >= 5 && type <= 7; }
inline constexpr DWORD kPortTypeUnreachable = 9;

// The status poll's interval in milliseconds for a request of `seconds`:
// network ports are polled every minute instead of every ten seconds.
UINT StatusPollMilliseconds(double seconds, DWORD portType);

// Splits the ordering program's registered command line into an existing
// absolute program path and its arguments; false when it names none.
bool SplitOrderCommand(const std::string& line, std::string& program, std::string& arguments);

// The home page's status line for a printer state, and whether the alert's
// detail line goes with it.
struct StatusLine {
  UINT text;
  bool detail;
};
StatusLine StatusLineFor(int state);
// The media lines' strings for a sensed media value: two trays' first and
// second line, one tray's line; 0 for a value without a text.
struct MediaLines {
  UINT twoTrays1;
  UINT twoTrays2;
  UINT oneTray;
};
MediaLines MediaLinesFor(int media);
// The name string of a cartridge's logical id on the home page.
UINT CartridgeNameFor(DWORD id);

// The string that explains the first `count` alert bytes (at most four are
// looked at); no bytes explain nothing in particular.
UINT AlertTextId(const BYTE* bytes, int count, bool dualPaperTray);

// The printer's name as it stands in registry paths: a separator would
// walk into other keys, so "\\server\p" becomes ",,server,p" as the
// system names printer connections.
CString PrinterKeyName(const CString& printerName);

class CXKUTabDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6000;
  static constexpr UINT_PTR kStatusTimer = 20;
  static constexpr UINT_PTR kNoticeTimer = 1;

  CXKUTabDlg();
  ~CXKUTabDlg() override;
  using CDialog::Create;

  // The common steps of every topic, then the topic dispatcher.
  int Create(UINT templateId, CWnd* parent, LPCSTR printerName, int topic, STATUSINFO* status, PORTINFO* port,
             XKUCALLBACK callback);
  std::int32_t DoCallback(std::int32_t code, void* data, std::int32_t b, std::int32_t c);
  void ExitXKU(int closer);
  BOOL CanExit(int closer);
  void SetInfoStruct(STATUSINFO* status);
  void SavePreviousInfo();
  void SetPortInfo(PORTINFO* port);
  void LoadPrinterSettings(CString printerName);
  void SavePrinterSettings(BOOL chosen);
  void UpdateSettingsChanged();
  CString GetAlertText(STATUSERROR* record);
  void StartStatusTimer(double seconds);
  void StopStatusTimer();
  int ChoosePrinter(LPCSTR printerName);
  // The readiness check of the window, its pages and wizards. The state can
  // be read except without two-way communication on a local port; then
  // ReadPrinterState asks nothing and answers false, else it asks the host
  // (the ink the answer names becomes the window's).
  bool ReadPrinterState();
  // A printer printing or in its own job (states 2 and 4).
  static bool BusyState(int state) { return state == 2 || state == 4; }
  // The not-ready dialog on the state held (`cartChange` for a cartridge
  // change; `confirmSession` asks the device session instead): 1 ready, 0
  // not, and 0 without a dialog while one runs or when none can be made.
  int RunNotReadyDialog(BOOL cartChange = FALSE, bool confirmSession = false);
  // Ready where the state cannot be read, else as the not-ready dialog
  // judges the state read now.
  BOOL EnsurePrinterReady(BOOL cartChange = FALSE);
  // The "busy" message over `owner`; EnsurePrinterNotBusy shows it for a
  // state read now that is busy and answers false then.
  void ShowBusyMessage(HWND owner);
  bool EnsurePrinterNotBusy(HWND owner);
  void InvalidateActiveTab();
  void CloseUtility();
  void ApplyAndClose();
  void KeepAndClose();
  void ShowPageHelp();
  int OnUpdate(int topic, STATUSINFO* status);
  // One round of the status poll (the timer's procedure).
  void StatusTimerProc();

  // Registry and settings helpers.
  void WriteRegValueToModel(CString name, CString value);
  CString GetRegValueFromModel(CString name);
  CString CheckOrderInkApp();
  CString GetAnyRegKeyValue(CString keyPath, CString name);
  void DeleteAnyRegKey(CString keyPath, CString name);
  CString GetPreloadCustomValue(CString keyName, CString sectionName);
  CString GetPrinterTitleText();
  BOOL GetPrinterRegKeyPath(CString& path, CString printerName);
  DWORD GetPrinterRegValue(CString name, CString printerName);
  void SetPrinterRegValue(CString name, DWORD value, CString printerName);
  void DeletePrinterRegFlag(CString name, CString printerName);
  void SetSystemDateValue(CString name, CString printerName);
  CString GetSystemDateText();
  void DeletePrinterRegValue(CString name, CString printerName);

  // Child windows; null when the child does not exist.
  CXKUTabSheet* m_pTabSheet = nullptr;
  CInstallBackendWizardSheet* m_pInstallWizard = nullptr;
  CUtilityWizardSheet* m_pUtilitySheet = nullptr;
  CUtilityWizardSheet2* m_pUtilitySheet2 = nullptr;
  CServiceTagDlg* m_pServiceTagDlg = nullptr;
  CCartVerificationSheet* m_pCartWizard = nullptr;
  CAlignWizardSheet* m_pAlignWizard = nullptr;
  CCleanAndTestCartWizardSheet* m_pCleanWizard = nullptr;
  CCartInstallDlg* m_pCartInstallDlg = nullptr;
  CXKUMediaQualityDlg* m_pQualityDlg = nullptr;
  CInkReorderDlg* m_pReorderDlg = nullptr;
  CReminderChoiceDlg* m_pReminderChoiceDlg = nullptr;
  CRegistrationReminderDlg* m_pReminderDlg = nullptr;
  CCatsReminderDlg* m_pCatsReminderDlg = nullptr;
  CCatsWizardSheet* m_pCatsWizard = nullptr;
  CInstallApp* m_pAppNoticePage = nullptr;
  CCleanRollerDlg* m_pCleanRollerDlg = nullptr;

  // The status sets: current, previous and last shown.
  PORTINFO m_PortInfo{};
  STATUSINFO m_InfoStruct{};
  ALIGNINFO m_AlignInfo{};
  INKINFO m_InkInfo{};
  STATUSERROR m_StatusError{};
  STATUSINFO m_PrevInfoStruct{};
  ALIGNINFO m_PrevAlignInfo{};
  INKINFO m_PrevInkInfo{};
  PORTINFO m_PrevPortInfo{};
  STATUSINFO m_ShownInfoStruct{};
  ALIGNINFO m_ShownAlignInfo{};
  INKINFO m_ShownInkInfo{};
  PORTINFO m_ShownPortInfo{};

  BOOL m_bCartChangeRunning = 0;
  // Set by a wizard that cancelled the device's cartridge change: the
  // cartridge flow then shows its problem dialog once.
  BOOL m_bShowCartProblemDlg = 0;
  BOOL m_bInstallPathFlag = 0;
  BOOL m_bAlignmentDone = 0;
  BOOL m_bPromptNewCart1 = 0;
  BOOL m_bPromptNewCart2 = 0;
  BOOL m_bPromptCartVerification = 0;
  BOOL m_bPromptAlignment = 0;
  BOOL m_bPromptInstallAlignment = 0;
  // Set by a cartridge verification that must not align (the post-install
  // check and the colour-sort topics).
  BOOL m_bNoAlignWizard = 0;
  BOOL m_bInstallVerification = 0;
  BOOL m_bInstallCart1 = 0;
  BOOL m_bInstallCart2 = 0;
  BOOL m_bSettingsChanged = 0;
  BOOL m_bSound = 1;
  BOOL m_bBringToFront = 0;
  BOOL m_bSilentPostInstall = 0;
  BOOL m_bTwoStepPostInstall = 0;
  BOOL m_bCaptionDrag = 0;
  BOOL m_bShowPostInstallDialogs = 1;
  CString m_sPrinterName;
  XKUCALLBACK m_pfnHostCallback = nullptr;
  CRegistry m_PrinterRegistry;
  BOOL m_bBidi = 1;
  BOOL m_bBidiChosen = 1;
  BOOL m_bDosEnabled = 1;
  BOOL m_bDosChosen = 1;
  BOOL m_bShowNetworkErrors = 1;
  BOOL m_bShowNetworkErrorsChosen = 1;
  BOOL m_bEnableP2P = 1;
  BOOL m_bEnableP2PChosen = 1;
  CString m_sOrderAppCmd;
  CXKUButton m_btnHome;
  CXKUButton m_btnTroubleshooting;
  CXKUButton m_btnFeatures;
  CXKUButton m_btnInk;
  CXKUButton m_btnContact;
  CXKUButton m_btnAdvanced;
  CNotReadyDlg* m_pNotReadyDlg = nullptr;
  CTransStaticBmp m_bmpFrame;
  CTransStaticBmp m_bmpLogo;
  CGUIUrlLink m_PrivacyLink;
  CPalette256 m_Palette;
  HRGN m_hWindowRgn = nullptr;
  HRGN m_hSheetRgn = nullptr;
  CString m_sPreloadKey;
  CString m_sPlcSection;
  CString m_sPreloadValue;
  BYTE m_bAppNoticeTimer1 = 0;
  BYTE m_bAppNoticeTimer2 = 0;
  CRegistry m_PrinterKeyRegistry;

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  DECLARE_MESSAGE_MAP()

 private:
  // The tables of the topics: without the window (the dispatcher's) and
  // for the window that is open (the update's).
  friend struct DirectTopics;
  friend struct WindowTopics;
  // Topics without an entry in the dispatcher's table.
  int BuildMainWindow(UINT templateId, CWnd* parent, int topic);
  void ShapeSheet();
  int Dispatch(UINT templateId, CWnd* parent, int topic);
  int PostInstallEntry(int topic, bool silent);
  int PostInstallWithPreload(UINT templateId, CWnd* parent);
  int RunOrderInkCommand();
  void SelectPage(int page, bool repaintPrevious);
  void SwitchTab(int page);
  CXKUButton* TabButton(int page);
  void WriteHomeStatus(STATUSINFO* status, bool alsoMedia);
  void WriteStatusLine(int state, STATUSERROR* error);
  void WriteGenericMedia();
  void WriteMediaLines(int media, int media2);
  void RefreshCartridge(int position, DWORD id);
  void RefreshGauges(STATUSINFO* status);
  void BringToFront();
  int CarryOutTopic(int topic, bool& returnAtOnce);
  // Actions both topic tables share.
  void RunCartInstallDialog();
  void RunQualityDialog();
  void ShowPrinterHelp();
  void OpenPrivacyPage();
  int OpenCatsWizard(int topic);
  // Ends a running alignment wizard with result 1; false when none runs.
  bool EndAlignmentWizard();
  // Topics 700 and 701 before their reorder dialog: true when the ordering
  // program ran (the session has ended) or topic 701 opened the supplies
  // link instead.
  bool OrderInkWithoutDialog(int topic);
  // Opens a modeless child that forgets itself in `slot` when it ends.
  template <class Child>
  void OpenModeless(Child*& slot, Child* child) {
    slot = child;
    child->Track(slot);
    child->CreateModeless();
  }

  // The host's alert bytes, copied: the host's buffer may be gone by the
  // time the window reads them.
  BYTE m_AlertBytes[4] = {};
  BYTE m_PrevAlertBytes[4] = {};
  STATUSERROR m_PrevStatusError{};
};
