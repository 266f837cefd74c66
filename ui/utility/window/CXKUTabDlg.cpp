#include "ui/utility/window/CXKUTabDlg.h"

#include "ui/util/CRegistryException.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"
#include "ui/utility/ink/CXKUMediaQualityDlg.h"
#include "ui/utility/postinstall/CInstallApp.h"
#include "ui/utility/settings/CChoosePrinterDlg.h"
#include "ui/utility/window/CNotReadyDlg.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CUtilityWizardSheet2.h"
#include "ui/utility/window/CXKUHomePage.h"
#include "ui/utility/window/CXKUTabSheet.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr int kFirstTab = 6042;
constexpr int kPageCount = 6;
constexpr WORD kTroubleshootingEvent = 24594;

struct TabLook {
  UINT normal;
  UINT hover;
  UINT pressed;
  UINT tip;
  int tipX;
  int tipY;
};
// By page: home, features, troubleshooting, ink, contact, advanced.
constexpr TabLook kTabs[kPageCount] = {
    {6008, 6007, 6025, 6020, 120, 5}, {6011, 6010, 6009, 6021, 95, 10}, {6016, 6013, 6012, 6022, 70, 10},
    {6019, 6018, 6017, 6306, 60, 10}, {6022, 6021, 6020, 6024, 55, 10}, {6006, 6024, 6023, 6025, 55, 10},
};

bool ReadDword(CRegistry& key, LPCSTR name, DWORD& value) {
  DWORD read = 0;
  DWORD size = sizeof read;
  DWORD type = REG_DWORD;
  try {
    key.Read(reinterpret_cast<BYTE*>(&read), &size, &type, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return false;
  }
  value = read;
  return true;
}

void WriteDword(CRegistry& key, LPCSTR name, DWORD value) {
  try {
    key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

// A DWORD of the printer's `subkey`; one that cannot be read is stored as
// `fallback`, which is then the answer also when it cannot be stored.
DWORD ReadPrinterDword(CRegistry& registry, LPCSTR subkey, LPCSTR name, DWORD fallback) {
  try {
    return registry.ReadOrStoreDword(subkey, name, fallback);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return fallback;
}

}  // namespace

UINT StatusPollMilliseconds(double seconds, DWORD portType) {
  if (seconds == 10 && IsNetworkPort(portType)) return 60000;
  const double whole = std::clamp(static_cast<double>(static_cast<long long>(seconds)), 0.0, 2147483.0);
  return static_cast<UINT>(whole * 1000);
}

UINT AlertTextId(const BYTE* bytes, int count, bool dualPaperTray) {
  if (!bytes || count <= 0) return 6370;
  const int n = std::min(count, 4);
  auto matches = [&](std::initializer_list<BYTE> pattern, int length) {
    return length > 0 && std::memcmp(bytes, pattern.begin(), static_cast<std::size_t>(length)) == 0;
  };
  if (matches({0x80, 0x03, 0x00, 0x00}, n)) return 6364;
  if (matches({0x80, 0x02, 0x00, 0x00}, n)) return 6365;
  if (matches({0x80, 0x01, 0x00, 0x00}, n)) return dualPaperTray ? 7022 : 6366;
  if (matches({0x80, 0x04, 0x00, 0x00}, n)) return 7023;
  if (matches({0x20, 0x02, 0x00, 0x00}, n - 1) || matches({0x20, 0x51, 0x00, 0x00}, n - 1)) return 6369;
  return 6370;
}

CString PrinterKeyName(const CString& printerName) { return CRegistry::PrinterKeyName(printerName); }

BEGIN_MESSAGE_MAP(CXKUTabDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_ACTIVATE()
ON_WM_HELPINFO()
ON_WM_TIMER()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_SYSCOLORCHANGE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CXKUTabDlg::CXKUTabDlg() {
  g_pXKUTabDlg = this;
  m_InfoStruct.lpInk = &m_InkInfo;
  m_InfoStruct.lpAlign = &m_AlignInfo;
  m_InfoStruct.lpStatusError = &m_StatusError;
  m_PrevInfoStruct.lpInk = &m_PrevInkInfo;
  m_PrevInfoStruct.lpAlign = &m_PrevAlignInfo;
  m_PrevInfoStruct.lpStatusError = &m_PrevStatusError;
  m_ShownInfoStruct.lpInk = &m_ShownInkInfo;
  m_ShownInfoStruct.lpAlign = &m_ShownAlignInfo;
}

CXKUTabDlg::~CXKUTabDlg() {
  delete m_pServiceTagDlg;
  delete m_pCleanWizard;
  delete m_pCartInstallDlg;
  delete m_pInstallWizard;
  delete m_pUtilitySheet2;
  delete m_pUtilitySheet;
  delete m_pCartWizard;
  delete m_pAlignWizard;
  delete m_pQualityDlg;
  delete m_pTabSheet;
  delete m_pReorderDlg;
  delete m_pReminderChoiceDlg;
  delete m_pReminderDlg;
  delete m_pCatsReminderDlg;
  delete m_pCatsWizard;
  // The notice is the window's to take away; it goes with the session too.
  delete m_pAppNoticePage;
  if (m_hWnd) DestroyWindow();
  if (m_hWindowRgn) DeleteObject(m_hWindowRgn);
  if (m_hSheetRgn) DeleteObject(m_hSheetRgn);
  if (g_pXKUTabDlg == this) g_pXKUTabDlg = nullptr;
  if (theCXKUTabDlg == this) theCXKUTabDlg = nullptr;
}

LRESULT CXKUTabDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

void CXKUTabDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int page = 0; page < kPageCount; ++page) DDX_Control(pDX, kFirstTab + page, *TabButton(page));
  DDX_Control(pDX, 6013, m_bmpFrame);
  DDX_Control(pDX, 6161, m_bmpLogo);
}

CXKUButton* CXKUTabDlg::TabButton(int page) {
  switch (page) {
    case 0:
      return &m_btnHome;
    case 1:
      return &m_btnFeatures;
    case 2:
      return &m_btnTroubleshooting;
    case 3:
      return &m_btnInk;
    case 4:
      return &m_btnContact;
    case 5:
      return &m_btnAdvanced;
    default:
      return nullptr;
  }
}

BOOL CXKUTabDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CXKUTabDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The contact button's text needs a little more room than its template.
  if (CWnd* contact = GetDlgItem(6046)) {
    CRect rect;
    contact->GetWindowRect(&rect);
    ScreenToClient(&rect);
    TEXTMETRICA metrics{};
    CDC* dc = GetDC();
    ::GetTextMetricsA(dc->m_hDC, &metrics);
    ReleaseDC(dc);
    contact->MoveWindow(rect.left, rect.top, rect.Width() + metrics.tmAveCharWidth / 4, rect.Height());
  }
  return TRUE;
}

// Escape closes the window as its close box does: a hidden modeless window
// would keep the session open with nothing to show.
void CXKUTabDlg::OnCancel() { PostMessage(WM_CLOSE); }

// ---------------------------------------------------------------- records

void CXKUTabDlg::SetInfoStruct(STATUSINFO* status) {
  if (!status) return;
  m_InfoStruct.iStatus = status->iStatus;
  m_InfoStruct.iMedia = status->iMedia;
  m_InfoStruct.iMedia2 = status->iMedia2;
  if (status->lpInk && status->lpInk != &m_InkInfo) {
    const LONG keep[3] = {m_InkInfo.InkPercent8, m_InkInfo.InkPercent9, m_InkInfo.InkPercent10};
    m_InkInfo = *status->lpInk;
    m_InkInfo.InkPercent8 = keep[0];
    m_InkInfo.InkPercent9 = keep[1];
    m_InkInfo.InkPercent10 = keep[2];
  }
  if (status->lpAlign && status->lpAlign != &m_AlignInfo) m_AlignInfo = *status->lpAlign;
  if (status->lpStatusError && status->lpStatusError != &m_StatusError) {
    // The bytes are copied, bounded by what the window ever looks at.
    const STATUSERROR& error = *status->lpStatusError;
    const int count = error.lpAlertStatusBytes ? std::clamp(error.iAlertStatusLength, 0, 4) : 0;
    std::fill(std::begin(m_AlertBytes), std::end(m_AlertBytes), 0);
    if (count > 0) std::memcpy(m_AlertBytes, error.lpAlertStatusBytes, static_cast<std::size_t>(count));
    m_StatusError.lpAlertStatusBytes = m_AlertBytes;
    m_StatusError.iAlertStatusLength = count;
  } else if (!status->lpStatusError) {
    m_StatusError.lpAlertStatusBytes = m_AlertBytes;
    m_StatusError.iAlertStatusLength = 0;
  }
  m_InfoStruct.lpInk = &m_InkInfo;
  m_InfoStruct.lpAlign = &m_AlignInfo;
  m_InfoStruct.lpStatusError = &m_StatusError;
}

void CXKUTabDlg::SavePreviousInfo() {
  m_PrevInfoStruct.iStatus = m_InfoStruct.iStatus;
  m_PrevInfoStruct.iMedia = m_InfoStruct.iMedia;
  m_PrevInfoStruct.iMedia2 = m_InfoStruct.iMedia2;
  m_PrevInkInfo = m_InkInfo;
  m_PrevAlignInfo = m_AlignInfo;
  m_PrevPortInfo = m_PortInfo;
  std::memcpy(m_PrevAlertBytes, m_AlertBytes, sizeof m_AlertBytes);
  m_PrevStatusError.lpAlertStatusBytes = m_PrevAlertBytes;
  m_PrevStatusError.iAlertStatusLength = m_StatusError.iAlertStatusLength;
  m_PrevInfoStruct.lpInk = &m_PrevInkInfo;
  m_PrevInfoStruct.lpAlign = &m_PrevAlignInfo;
  m_PrevInfoStruct.lpStatusError = &m_PrevStatusError;
}

void CXKUTabDlg::SetPortInfo(PORTINFO* port) {
  if (!port) return;
  m_PortInfo.iPortType = port->iPortType;
  m_PortInfo.iBidiLevel = port->iBidiLevel;
  m_PortInfo.iRes = port->iRes;
  // At most 31 characters and the terminator, whatever the host left.
  const std::size_t length = strnlen(port->SerialNumber, sizeof port->SerialNumber - 1);
  std::memcpy(m_PortInfo.SerialNumber, port->SerialNumber, length);
  m_PortInfo.SerialNumber[length] = '\0';
}

CString CXKUTabDlg::GetAlertText(STATUSERROR* record) {
  if (!record) return CString();
  CString text;
  text.LoadString(AlertTextId(record->lpAlertStatusBytes, record->iAlertStatusLength,
                              g_XkuProduct.CompareSetting("IDO_DUALPAPERTRAY", 1) != FALSE));
  return text;
}

// -------------------------------------------------------- callback and end

std::int32_t CXKUTabDlg::DoCallback(std::int32_t code, void* data, std::int32_t b, std::int32_t c) {
  g_XkuSpy.OutputData(CString("XKU DoCallback"));
  switch (code) {
    case CBSendFile:
      g_XkuSpy.OutputData(CString("CBSendFile"));
      g_XkuSpy.OutputData(static_cast<int>(code));
      g_XkuSpy.OutputData(CString(data ? static_cast<const char*>(data) : ""));
      g_XkuSpy.OutputData(static_cast<int>(b));
      g_XkuSpy.OutputData(static_cast<int>(c));
      break;
    case CBSendBytes:
      g_XkuSpy.OutputData(CString("CBSendBytes"));
      g_XkuSpy.OutputData(static_cast<int>(code));
      if (data && b > 0) g_XkuSpy.OutputData(static_cast<BYTE*>(data), b);
      g_XkuSpy.OutputData(static_cast<int>(b));
      g_XkuSpy.OutputData(static_cast<int>(c));
      break;
    case CBSendAlignment:
      g_XkuSpy.OutputData(CString("CBSendAlignment"));
      g_XkuSpy.OutputData(static_cast<int>(code));
      if (data) g_XkuSpy.OutputData(static_cast<ALIGNINFO*>(data));
      g_XkuSpy.OutputData(static_cast<int>(b));
      g_XkuSpy.OutputData(static_cast<int>(c));
      break;
    case CBInstallCarts:
    case CBResetChangeCount:
      g_XkuSpy.OutputData(CString(code == CBInstallCarts ? "CBInstallCarts" : "CBResetChangeCount"));
      g_XkuSpy.OutputData(static_cast<int>(code));
      if (data) g_XkuSpy.OutputData(static_cast<INKINFO*>(data));
      g_XkuSpy.OutputData(static_cast<int>(b));
      g_XkuSpy.OutputData(static_cast<int>(c));
      break;
    case CBNotifyXKUClosed:
      g_XkuSpy.OutputData(CString("CBNotifyXKUClosed"));
      break;
    case CBOpenSession:
      g_XkuSpy.OutputData(CString("CBOpenSession"));
      break;
    case CBCloseSession:
      g_XkuSpy.OutputData(CString("CBCloseSession"));
      break;
    case CBCancelJob:
      g_XkuSpy.OutputData(CString("CBCancelJob"));
      break;
    case CBResumeJob:
      g_XkuSpy.OutputData(CString("CBResumeJob"));
      break;
    default:
      break;
  }
  if (!m_pfnHostCallback) return 0;
  const std::int32_t result = m_pfnHostCallback(code, data, b, c);
  if (code == CBGetStatus) {
    g_XkuSpy.OutputData(CString("CBGetStatus"));
    g_XkuSpy.OutputData(static_cast<int>(code));
    if (data) g_XkuSpy.OutputData(static_cast<STATUSINFO*>(data));
    g_XkuSpy.OutputData(static_cast<int>(b));
    g_XkuSpy.OutputData(static_cast<int>(c));
  }
  return result;
}

BOOL CXKUTabDlg::CanExit(int closer) {
  auto present = [](CWnd* child) { return child && ::IsWindow(child->m_hWnd); };
  const struct {
    bool there;
    int code;
  } children[] = {
      {present(m_pTabSheet) || ::IsWindow(m_hWnd), kCloserUtilityWindow},
      {present(m_pInstallWizard), kCloserPostInstall},
      {present(m_pUtilitySheet), kCloserUtilitySheet},
      {present(m_pUtilitySheet2), kCloserUtilitySheet2},
      {m_pServiceTagDlg != nullptr, kCloserServiceTag},
      {present(m_pCartWizard), kCloserCartVerification},
      {present(m_pAlignWizard), kCloserAlignment},
      {present(m_pCleanWizard), kCloserCleanAndTest},
      {present(m_pCartInstallDlg), kCloserCartInstall},
      {present(m_pQualityDlg), kCloserMediaQuality},
      {m_pReorderDlg != nullptr, kCloserReorder},
      {m_pReminderChoiceDlg != nullptr, kCloserReminderChoice},
      {present(m_pReminderDlg), kCloserReminder},
      {m_pCatsReminderDlg != nullptr, kCloserCatsReminder},
      {present(m_pCatsWizard), kCloserCatsWizard},
  };
  for (const auto& child : children)
    if (child.there && child.code != closer) return FALSE;
  return TRUE;
}

void CXKUTabDlg::ExitXKU(int closer) {
  // Several closers may report one end (a page, then its sheet as it goes).
  if (utility::Retired(this) || !CanExit(closer) || !m_pfnHostCallback) return;
  DoCallback(CBNotifyXKUClosed, nullptr, 0, 0);
  // The object may be deep in its own handlers now: it goes when the
  // host's call or message has returned, and the resource library after it.
  if (theCXKUTabDlg == this) theCXKUTabDlg = nullptr;
  if (g_pXKUTabDlg == this) g_pXKUTabDlg = nullptr;
  StopStatusTimer();
  utility::RetireSession(this);
  g_XkuSpy.OutputData(CString("Shuting down XKU"));
}

// ------------------------------------------------------------ status poll

void CXKUTabDlg::StartStatusTimer(double seconds) {
  if (!::IsWindow(m_hWnd)) return;
  SetTimer(kStatusTimer, StatusPollMilliseconds(seconds, m_PortInfo.iPortType));
}

void CXKUTabDlg::StopStatusTimer() {
  if (::IsWindow(m_hWnd)) KillTimer(kStatusTimer);
}

void CXKUTabDlg::StatusTimerProc() {
  SavePreviousInfo();
  DoCallback(CBGetStatus, &m_InfoStruct, 0, 0);
  // The host may have ended the session inside its callback.
  if (g_pXKUTabDlg != this) return;
  m_bBringToFront = 0;
  const int page = m_pTabSheet ? m_pTabSheet->GetCurrentPage() : 0;
  OnUpdate(100 + page, &m_InfoStruct);
  StartStatusTimer(10);
}

// ------------------------------------------------------------ settings

void CXKUTabDlg::LoadPrinterSettings(CString printerName) {
  CString maker;
  g_XkuProduct.GetSetting("IDO_OEM_INKJET_IDENT", maker);
  m_PrinterRegistry.SetFriendlyName(PrinterKeyName(printerName));
  m_sPrinterName = printerName;
  // A registry failure leaves the defaults: two-way on, network errors
  // shown, DOS printing on, peer-to-peer as it was.
  m_bBidi = ReadPrinterDword(m_PrinterRegistry, "XKU", "Bidi", 1);
  m_bShowNetworkErrors = ReadPrinterDword(m_PrinterRegistry, "XKU", "Show Network Errors", 1);
  char text[8] = {};
  bool found = false;
  if (m_PrinterRegistry.Open(nullptr, "PrinterDriverData", 0, KEY_READ)) {
    DWORD size = sizeof text - 1;
    DWORD type = REG_SZ;
    try {
      m_PrinterRegistry.Read(reinterpret_cast<BYTE*>(text), &size, &type, "DisableDOS");
      found = true;
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  m_PrinterRegistry.Close();
  m_bDosEnabled = found && text[0] == '1' ? 0 : 1;
  if (!found) {
    try {
      DWORD disposition = 0;
      m_PrinterRegistry.Create(disposition, nullptr, "PrinterDriverData", 0, KEY_ALL_ACCESS, nullptr);
      m_PrinterRegistry.Write("DisableDOS", reinterpret_cast<const BYTE*>("0"), 2, REG_SZ);
    } catch (CRegistryException* error) {
      error->Delete();
    }
    m_PrinterRegistry.Close();
  }
  if (!maker.IsEmpty() && maker != "ERROR") {
    CRegistry makerKey;
    if (makerKey.Open(HKEY_LOCAL_MACHINE, maker, 0, KEY_READ)) {
      DWORD value = 0;
      if (ReadDword(makerKey, "Enable P2P", value)) {
        m_bEnableP2P = value;
      } else {
        m_bEnableP2P = 1;
        if (makerKey.Open(HKEY_LOCAL_MACHINE, maker, 0, KEY_ALL_ACCESS)) WriteDword(makerKey, "Enable P2P", 1);
      }
    }
  }
  m_bBidiChosen = m_bBidi;
  m_bDosChosen = m_bDosEnabled;
  m_bShowNetworkErrorsChosen = m_bShowNetworkErrors;
  m_bEnableP2PChosen = m_bEnableP2P;
}

void CXKUTabDlg::SavePrinterSettings(BOOL chosen) {
  m_PrinterRegistry.SetFriendlyName(PrinterKeyName(m_sPrinterName));
  DWORD disposition = 0;
  m_PrinterRegistry.Create(disposition, nullptr, "XKU", 0, KEY_ALL_ACCESS, nullptr);
  const DWORD bidi = chosen ? m_bBidiChosen : m_bBidi;
  m_PrinterRegistry.Write("Bidi", reinterpret_cast<const BYTE*>(&bidi), sizeof bidi, REG_DWORD);
  m_PrinterRegistry.Close();
  m_PrinterRegistry.Create(disposition, nullptr, "PrinterDriverData", 0, KEY_ALL_ACCESS, nullptr);
  const BOOL dos = chosen ? m_bDosChosen : m_bDosEnabled;
  const char* disable = dos == 1 ? "0" : "1";
  m_PrinterRegistry.Write("DisableDOS", reinterpret_cast<const BYTE*>(disable), 2, REG_SZ);
  m_PrinterRegistry.Close();
  CString maker;
  g_XkuProduct.GetSetting("IDO_OEM_INKJET_IDENT", maker);
  if (!maker.IsEmpty() && maker != "ERROR") {
    CRegistry makerKey;
    if (makerKey.Open(HKEY_LOCAL_MACHINE, maker, 0, KEY_ALL_ACCESS)) {
      const DWORD p2p = m_bEnableP2P;
      makerKey.Write("Enable P2P", reinterpret_cast<const BYTE*>(&p2p), sizeof p2p, REG_DWORD);
    }
  }
}

void CXKUTabDlg::UpdateSettingsChanged() { m_bSettingsChanged = m_bBidi != m_bBidiChosen ? 1 : 0; }

// -------------------------------------------------------------- readiness

bool CXKUTabDlg::ReadPrinterState() {
  if (!m_bBidi && (m_PortInfo.iPortType == 1 || m_PortInfo.iPortType == 2)) return false;
  DoCallback(CBGetStatus, &m_InfoStruct, 0, 0);
  if (m_InfoStruct.lpInk && m_InfoStruct.lpInk != &m_InkInfo) m_InkInfo = *m_InfoStruct.lpInk;
  return true;
}

int CXKUTabDlg::RunNotReadyDialog(BOOL cartChange, bool confirmSession) {
  // One at a time: a second would take the first one's place.
  if (m_pNotReadyDlg) return 0;
  m_pNotReadyDlg = new (std::nothrow) CNotReadyDlg();
  if (!m_pNotReadyDlg) return 0;
  m_pNotReadyDlg->m_bCartChange = cartChange;
  const int ready = confirmSession ? m_pNotReadyDlg->ConfirmSession() : m_pNotReadyDlg->CheckPrinterReady();
  delete m_pNotReadyDlg;
  m_pNotReadyDlg = nullptr;
  return ready;
}

BOOL CXKUTabDlg::EnsurePrinterReady(BOOL cartChange) {
  if (m_pNotReadyDlg) return FALSE;
  if (!ReadPrinterState()) return TRUE;
  return RunNotReadyDialog(cartChange) != 0;
}

void CXKUTabDlg::ShowBusyMessage(HWND owner) {
  CString text;
  CString caption;
  text.LoadString(6248);
  caption.LoadString(6042);
  const utility::LoopScope loop;
  QzvMessageBox(owner, text, caption + " - " + m_sPrinterName, MB_OK);
}

bool CXKUTabDlg::EnsurePrinterNotBusy(HWND owner) {
  if (!ReadPrinterState() || !BusyState(m_InfoStruct.iStatus)) return true;
  ShowBusyMessage(owner);
  return false;
}

// ----------------------------------------------------------- chooser, help

int CXKUTabDlg::ChoosePrinter(LPCSTR printerName) {
  CChoosePrinterDlg chooser(nullptr);
  chooser.m_pPrinterList = printerName;
  chooser.FillPrinterList(printerName);
  const int count = chooser.m_NumPrinters;
  g_XkuSpy.OutputData(CString(printerName ? printerName : ""));
  g_XkuSpy.OutputData(CString("NormalDlg->m_NumPrinters"));
  g_XkuSpy.OutputData(count);
  if (count > 0) return static_cast<int>(chooser.DoModal());
  CString text;
  CString caption;
  text.LoadString(6513);
  caption.LoadString(6042);
  QzvMessageBox(m_hWnd, text, caption, MB_OK);
  return 0;
}

void CXKUTabDlg::ShowPageHelp() {
  const int page = m_pTabSheet ? m_pTabSheet->GetCurrentPage() : 0;
  static constexpr DWORD kContexts[kPageCount] = {200, 201, 211, 218, 220, 221};
  const CString file =
      CString(utility::OwnFolder().c_str()) + utility::kHelpFileName + (page == 0 ? ">status" : ">main2");
  CatsWinHelp(AfxHwndOf(m_pTabSheet), file, HELP_CONTEXT, kContexts[std::clamp(page, 0, kPageCount - 1)],
              m_PortInfo.SerialNumber);
}

void CXKUTabDlg::CloseUtility() {
  if (g_pXKUTabDlg) g_pXKUTabDlg->PostMessage(WM_CLOSE);
}

void CXKUTabDlg::ApplyAndClose() {
  // A choice that could not be stored is told, and the window stays with
  // it, so that nothing looks applied that was not.
  try {
    SavePrinterSettings(TRUE);
  } catch (CRegistryException* error) {
    const DWORD number = static_cast<DWORD>(error->m_lError);
    error->Delete();
    m_PrinterRegistry.Close();
    utility::TellNotStored(*this, number);
    return;
  }
  PostMessage(WM_CLOSE);
}

void CXKUTabDlg::KeepAndClose() {
  try {
    SavePrinterSettings(FALSE);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  PostMessage(WM_CLOSE);
}

// ------------------------------------------------------------------ tabs

void CXKUTabDlg::InvalidateActiveTab() {
  const int page = m_pTabSheet ? m_pTabSheet->GetCurrentPage() : 0;
  if (CXKUButton* button = TabButton(page); button && button->m_hWnd) {
    CRect rect;
    button->GetWindowRect(&rect);
    ScreenToClient(&rect);
    InvalidateRect(&rect, TRUE);
  }
}

void CXKUTabDlg::SwitchTab(int page) {
  if (page == 2) g_XkuActivity.WriteData(kTroubleshootingEvent, m_PortInfo.SerialNumber);
  if (!m_pTabSheet || m_pTabSheet->GetCurrentPage() == page) return;
  // The chosen tab's tip goes: left showing, it would lie over the next
  // tab and take the click meant for it.
  for (int other = 0; other < kPageCount; ++other) {
    CXKUButton* button = TabButton(other);
    if (other == page) button->LowerButton(FALSE);
    else button->RaiseButton(page == 0);
  }
  InvalidateActiveTab();
  for (int other = 0; other < kPageCount; ++other) {
    CXKUButton* button = TabButton(other);
    button->SetAllToolTipsDown(page == 0);
    button->ModifyStyle(other == page ? 0 : WS_TABSTOP, other == page ? WS_TABSTOP : 0);
  }
  if (page == 1) m_btnHome.ModifyStyle(WS_GROUP, 0);
  m_pTabSheet->ShowPageNumber(page);
}

BOOL CXKUTabDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kFirstTab && id < kFirstTab + kPageCount) {
    SwitchTab(id - kFirstTab);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The pages show only through the skin frame's transparent part: the
// sheet's region is its rectangle (widened as the skin expects) less the
// frame's opaque pixels, moved from the window's client coordinates to the
// sheet's own. The frame and the logo are drawn by the window's background
// step: their controls stay out of sight.
void CXKUTabDlg::ShapeSheet() {
  for (CTransStaticBmp* drawn : {&m_bmpFrame, &m_bmpLogo}) drawn->ShowWindow(SW_HIDE);
  HRGN frame = m_bmpFrame.GetRgn();
  if (!frame) return;
  CRect sheet;
  m_pTabSheet->GetWindowRect(&sheet);
  ScreenToClient(&sheet);
  for (HRGN* earlier : {&m_hWindowRgn, &m_hSheetRgn})
    if (*earlier) ::DeleteObject(std::exchange(*earlier, nullptr));
  m_hWindowRgn = ::CreateRectRgn(0, 0, 0, 0);
  m_hSheetRgn = ::CreateRectRgn(sheet.left, sheet.top, sheet.right + 4, sheet.bottom + 25);
  ::CombineRgn(m_hWindowRgn, frame, m_hSheetRgn, RGN_XOR);
  ::OffsetRgn(m_hWindowRgn, -sheet.left, -sheet.top);
  // The window system owns the region from here on.
  if (m_pTabSheet->SetWindowRgn(m_hWindowRgn, TRUE)) m_hWindowRgn = nullptr;
}

// -------------------------------------------------------------- messages

BOOL CXKUTabDlg::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* dc) {
    m_bmpFrame.DrawBmp(dc);
    m_bmpLogo.DrawBmp(dc);
    if (m_btnHome.m_hWnd) m_btnHome.InitializeHoverState(dc);
  });
  return FALSE;
}

HBRUSH CXKUTabDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CXKUTabDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl >= kFirstTab && nIDCtl < kFirstTab + kPageCount) TabButton(nIDCtl - kFirstTab)->DrawItem(lpDrawItemStruct);
}

void CXKUTabDlg::OnClose() {
  DestroyWindow();
  ExitXKU(kCloserUtilityWindow);
}

void CXKUTabDlg::OnSize(UINT nType, int, int) {
  Default();
  if (nType == SIZE_MINIMIZED) StopStatusTimer();
  else StartStatusTimer(10);
}

void CXKUTabDlg::OnMove(int, int) {
  Default();
  if (!::IsWindow(m_hWnd)) return;
  for (int page = 0; page < kPageCount; ++page)
    if (CXKUButton* button = TabButton(page); button->m_hWnd)
      button->SetToolTipLocation(kTabs[page].tipX, kTabs[page].tipY);
  StartStatusTimer(10);
}

void CXKUTabDlg::OnActivate(UINT nState, CWnd*, BOOL) {
  if (nState == WA_INACTIVE) StopStatusTimer();
  else StartStatusTimer(10);
}

BOOL CXKUTabDlg::OnHelpInfo(HELPINFO*) {
  if (g_pXKUTabDlg) g_pXKUTabDlg->ShowPageHelp();
  return static_cast<BOOL>(Default());
}

void CXKUTabDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kStatusTimer) {
    StatusTimerProc();
    return;
  }
  if (nIDEvent != kNoticeTimer) return;
  KillTimer(kNoticeTimer);
  if (m_pTabSheet && m_pTabSheet->m_bDropDownPending) m_pTabSheet->DropDownPendingCombo();
  if (m_bAppNoticeTimer1 || m_bAppNoticeTimer2) {
    delete m_pAppNoticePage;
    m_pAppNoticePage = nullptr;
    m_bAppNoticeTimer1 = 0;
    m_bAppNoticeTimer2 = 0;
  }
}

void CXKUTabDlg::OnNcLButtonDown(UINT nHitTest, CPoint) {
  if (nHitTest != HTCAPTION) {
    Default();
    return;
  }
  StopStatusTimer();
  if (m_pTabSheet && !m_bCaptionDrag) {
    if (m_pTabSheet->GetCurrentPage() == 0)
      for (int page = 1; page < kPageCount; ++page) TabButton(page)->ShowTipset(FALSE);
    m_bCaptionDrag = 1;
  }
  OnMove(0, 0);
  PostMessage(WM_NCLBUTTONUP, HTCAPTION, 0);
}

void CXKUTabDlg::OnNcLButtonUp(UINT nHitTest, CPoint) {
  if (nHitTest == HTCAPTION && m_pTabSheet && m_pTabSheet->GetCurrentPage() == 0)
    for (int page = 1; page < kPageCount; ++page) TabButton(page)->ShowTipset(TRUE);
  if (nHitTest == HTCAPTION) m_bCaptionDrag = 0;
  Default();
}

void CXKUTabDlg::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

BOOL CXKUTabDlg::OnQueryNewPalette() {
  OnSysColorChange();
  Invalidate(TRUE);
  return TRUE;
}

void CXKUTabDlg::OnPaletteChanged(CWnd* pFocusWnd) {
  if (pFocusWnd == this) return;
  OnSysColorChange();
  Invalidate(TRUE);
}

// ---------------------------------------------------------- the window

int CXKUTabDlg::BuildMainWindow(UINT templateId, CWnd* parent, int topic) {
  if (::IsWindow(m_hWnd)) {
    // A topic for a window that is open is carried out there.
    return OnUpdate(topic, &m_InfoStruct);
  }
  if (!CDialog::Create(templateId & 0xFFFF, parent)) return 0;
  if (m_bBringToFront) {
    m_bBringToFront = 0;
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  m_Palette.CreatePalette256(6025);
  ModifyStyleEx(0, WS_EX_APPWINDOW);
  if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(6071)))
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  CString caption;
  caption.LoadString(6042);
  SetWindowText(caption + " - " + m_sPrinterName);
  m_bmpFrame.Initialize(6014, kSkinTransparent, CTransStaticBmp::Position(0));

  // The page sheet fills the window below the tab buttons.
  CRect window;
  GetWindowRect(&window);
  CRect frame(0, 0, window.Width() + 32, window.Height() + 32);
  // A window opened again (a wizard kept the session) gets a new sheet:
  // the one of its earlier opening went with that window.
  delete m_pTabSheet;
  m_pTabSheet = new CXKUTabSheet(frame, m_sPrinterName, 1, &m_InfoStruct, this);
  m_pTabSheet->NoTabs();
  m_pTabSheet->m_nModal = 0;
  m_pTabSheet->Create(this, WS_CHILD | WS_VISIBLE, 0);
  m_pTabSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  CRect client;
  GetClientRect(&client);
  CRect tabs;
  m_btnHome.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  m_pTabSheet->MoveWindow(0, tabs.bottom + 2, client.Width(), client.Height() - tabs.bottom - 2);
  ShapeSheet();
  CenterWindow();

  // Every page once, so that each has its window.
  for (int page = 1; page < kPageCount; ++page) {
    m_pTabSheet->ShowPageNumber(page);
    m_pTabSheet->PreparePage(page);
  }
  m_pTabSheet->ShowPageNumber(0);

  WriteHomeStatus(&m_InfoStruct, true);

  for (int page = 0; page < kPageCount; ++page) {
    const TabLook& look = kTabs[page];
    CXKUButton* button = TabButton(page);
    button->Initialize(look.normal, look.hover, look.pressed, kSkinTransparent, RGB(255, 255, 255));
    CString tip;
    tip.LoadString(page == 3 && m_InkInfo.InkStyle == 1 ? 6023 : look.tip);
    button->SetToolTip(this, tip, ::GetSysColor(COLOR_INFOTEXT), ::GetSysColor(COLOR_INFOBK), 0);
    button->SetToolTipLocation(look.tipX, look.tipY);
  }

  int first = 0;
  bool raiseOthers = true;
  switch (topic) {
    case 100:
    case 302:
      first = 0;
      break;
    case 101:
    case 106:
    case 107:
    case 108:
      first = 1;
      break;
    case 102:
    case 224:
    case 301:
      first = 2;
      break;
    case 103:
      first = 3;
      break;
    case 104:
      first = 4;
      break;
    case 105:
    case 223:
      first = 5;
      break;
    default:
      raiseOthers = false;
      break;
  }
  TabButton(first)->LowerButton(FALSE);
  for (int page = 0; page < kPageCount; ++page) {
    if (first == 0) TabButton(page)->SetAllToolTipsDown(TRUE);
    if (page != first && raiseOthers) TabButton(page)->RaiseButton(FALSE);
  }
  TabButton(first)->Invalidate();
  m_pTabSheet->ShowPageNumber(first);
  if (topic >= 106 && topic <= 108) {
    m_pTabSheet->m_bDropDownPending = 1;
    m_pTabSheet->m_nDropDownCombo = topic - 105;
  }
  if (m_pTabSheet->m_bDropDownPending) SetTimer(kNoticeTimer, 750);
  else if (m_bAppNoticeTimer1 || m_bAppNoticeTimer2) SetTimer(kNoticeTimer, 5000);
  // A topic that is no window's own shows the window from here.
  ShowWindow(SW_SHOW);
  return 1;
}
