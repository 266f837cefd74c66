#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"

#include "platform/kernel/kernel.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/CAreYouSure.h"
#include "ui/utility/postinstall/CInstallBackendAutoAlignPage2.h"
#include "ui/utility/postinstall/CInstallBackendCartPage2.h"
#include "ui/utility/postinstall/CInstallBackendCongratsPage.h"
#include "ui/utility/postinstall/CInstallBackendPage1.h"
#include "ui/utility/postinstall/CInstallBackendPage2.h"
#include "ui/utility/postinstall/CInstallBackendPage3.h"
#include "ui/utility/postinstall/CInstallBackendPage4.h"
#include "ui/utility/postinstall/CInstallBackendPage5.h"
#include "ui/utility/postinstall/CInstallBackendPage5Connect.h"
#include "ui/utility/postinstall/CInstallBackendPhotoCartPage2.h"
#include "ui/utility/postinstall/CInstallBackendSingleCartPage2.h"
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPlan.h"

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

bool IsTopicListTopic(int topic) { return topic == 410 || (topic >= 412 && topic <= 416); }

}  // namespace

BEGIN_MESSAGE_MAP(CInstallBackendWizardSheet, CWizardSheet)
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_ERASEBKGND()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CInstallBackendWizardSheet::CInstallBackendWizardSheet(int topic, CWnd* parent)
    : CWizardSheet(parent), m_nTopic(topic), m_sPrinterName(theCXKUTabDlg ? theCXKUTabDlg->m_sPrinterName : CString()) {
  // Each run starts from what this run finds: an earlier sheet of the
  // process must not leave its media or applications behind.
  ResetPostInstallState();
  PostInstallState& state = g_PostInstall;
  state.languageName.LoadString(8003);
  if (topic == 410) state.languageFolderResult = TRUE;

  CString mediaFile;
  g_XkuProduct.GetSetting("IDO_CD1_FILENAME", mediaFile);
  BOOL mediaFound = FindInstallMedia(mediaFile);
  if (!mediaFound) mediaFound = FindInstallMediaFixedBuffer(mediaFile);
  if (!mediaFound) g_XkuSpy.OutputData(CString("First CD not found"));

  if (IsOne("IDO_BUNDLED_APPS")) FindApplications(mediaFound);

  if (IsOne("IDO_AIO_FAMILY")) {
    CRegistry product;
    product.InitMode(CRegistry::MODE_PRODUCT);
    try {
      DWORD disposition = 0;
      product.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS, nullptr);
      const DWORD restart = 0;
      product.Write("RestartBmgr", reinterpret_cast<const BYTE*>(&restart), sizeof restart, REG_DWORD);
      product.Close();
    } catch (CRegistryException* error) {
      g_XkuSpy.OutputData(CString("CInstallBackendWizardSheet: RestartBmgr not written"));
      error->Delete();
    }
  }

  WriteInstallRunning(1);

  if (IsZero("IDO_CATS_GUI_SUPPORTED") && topic == 600) state.registrationReminder = TRUE;

  // The page list. The topics of the topic list get their own list only:
  // the pages move by position inside it.
  if (IsTopicListTopic(topic)) {
    m_bTopicPass = TRUE;
    AddAlignmentPages();
    if (m_pageKinds.empty()) return;
    state.languagePage = TRUE;
    Add(m_pSelectLanguage, kLanguagePage);
    if (m_pSelectLanguage) m_pSelectLanguage->m_bTopicStart = TRUE;
    AddClosingPages();
    return;
  }
  AddAlignmentPages();
  if (m_pageKinds.empty()) return;
  if (IsOne("IDO_BUNDLED_APPS")) AddLanguagePage();
  AddClosingPages();
}

CInstallBackendWizardSheet::~CInstallBackendWizardSheet() {
  if (m_hWnd) DestroyWindow();
  delete m_pPage1;
  delete m_pPage2;
  delete m_pCartPage2;
  delete m_pPhotoCartPage2;
  delete m_pPage3;
  delete m_pPage4;
  delete m_pPage5;
  delete m_pPage5Connect;
  delete m_pAreYouSure;
  delete m_pSelectLanguage;
  delete m_pSingleCartPage2;
  delete m_pAutoAlignPage2;
  delete m_pCongratsPage;
  WriteInstallRunning(0);
  // A mutex left open by a wizard that never reached its exit goes with it.
  if (m_hInstallMutex) CloseHandle(m_hInstallMutex);
  if (m_forget) m_forget();
}

template <class Page>
void CInstallBackendWizardSheet::Add(Page*& slot, PageKind kind) {
  slot = new (std::nothrow) Page;
  if (!slot) return;
  AddPage(slot);
  m_pageKinds.push_back(kind);
}

void CInstallBackendWizardSheet::AddAlignmentPages() {
  const INKINFO ink = theCXKUTabDlg ? theCXKUTabDlg->m_InkInfo : INKINFO{};
  if (IsOne("IDO_SUPPORT_AUTOALIGNMENT")) {
    Add(m_pPage1, kFirstPage);
    Add(m_pAutoAlignPage2, kAutoAlignPage);
    return;
  }
  // The manual value page the alignment wizard would show.
  const std::optional<AlignPage> values = AlignmentValuePage(ink);
  if (!values) return;
  Add(m_pPage1, kFirstPage);
  switch (*values) {
    case AlignPage::SingleCartValues:
      Add(m_pSingleCartPage2, kSingleCartPage);
      break;
    case AlignPage::PhotoCartValues:
      Add(m_pPhotoCartPage2, kPhotoCartPage);
      break;
    case AlignPage::CartValues:
      Add(m_pCartPage2, kCartPage);
      break;
    default:
      Add(m_pPage2, kAlignmentPage);
      break;
  }
}

void CInstallBackendWizardSheet::AddLanguagePage() {
  if (g_PostInstall.appsSkipped) return;
  g_PostInstall.languagePage = TRUE;
  Add(m_pSelectLanguage, kLanguagePage);
}

void CInstallBackendWizardSheet::AddClosingPages() {
  if (IsOne("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION")) {
    Add(m_pCongratsPage, kCongratsPage);
  } else if (IsOne("IDO_CATS_GUI_SUPPORTED")) {
    Add(m_pPage4, kTestPrintPage);
    Add(m_pPage5Connect, kParticipationPage);
    Add(m_pPage3, kClosingPage);
  } else {
    Add(m_pPage4, kTestPrintPage);
    Add(m_pPage5, kRegistrationPage);
    Add(m_pAreYouSure, kAreYouSurePage);
    Add(m_pPage3, kClosingPage);
  }
}

void CInstallBackendWizardSheet::WriteInstallRunning(DWORD value) {
  // Other programs read the mark; the wizard goes on without it when the
  // registry refuses (a second try first: the write can fail once while
  // another program holds the database).
  CRegistry registry;
  registry.SetFriendlyName(PrinterKeyName(m_sPrinterName));
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "XKU", 0, KEY_ALL_ACCESS, nullptr);
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("CInstallBackendWizardSheet: the XKU key cannot be made; Install Running not written"));
    error->Delete();
    return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      registry.Write("Install Running", reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
      break;
    } catch (CRegistryException* error) {
      error->Delete();
      if (attempt == 1) g_XkuSpy.OutputData(CString("CInstallBackendWizardSheet: Install Running not written"));
    }
  }
  try {
    registry.Close();
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

BOOL CInstallBackendWizardSheet::CreateModeless(bool visible) {
  // Auto-alignment off and a cartridge set of no known ink style give no
  // page: an empty window would show nothing and never end.
  if (GetPageCount() == 0) {
    g_XkuSpy.OutputData(CString("CInstallBackendWizardSheet: no page for this printer, no wizard"));
    return FALSE;
  }
  m_nModal = 0;
  DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  if (visible) style |= WS_VISIBLE;
  if (!CWizardSheet::Create(nullptr, style)) return FALSE;
  ShowPageNumber(m_nStartPosition);
  ShowWindow(visible ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CInstallBackendWizardSheet::OnCheckChanged() {
  // The closing page's finish on a wizard the utility window made without
  // showing it: the wizard leaves as an early exit does, so that the
  // computer maker's preload answers decide the icons and programs, and
  // its mutex and "Install Running" mark go with it.
  ExitInstallBackendWizard(TRUE, TRUE, FALSE);
}

BOOL CInstallBackendWizardSheet::OnInitDialog() {
  m_Palette.CreatePalette256(6025);
  m_bSystemMenu = FALSE;
  const BOOL result = CWizardSheet::OnInitDialog();
  CString title;
  title.LoadString(6153);
  SetWindowText(title);

  CString mutexName;
  g_XkuProduct.GetSetting("IDO_INSTALL_MUTEX", mutexName);
  g_XkuSpy.OutputData(mutexName);
  // Only a mark that the wizard runs: an existing one is opened the same way.
  m_hInstallMutex = CreateMutexA(nullptr, FALSE, mutexName.IsEmpty() ? nullptr : static_cast<LPCSTR>(mutexName));
  if (m_hInstallMutex) {
    g_XkuSpy.OutputData(CString("CreateMutex succeeded!"));
  } else {
    g_XkuSpy.OutputData(CString("CreateMutex failed!"));
    g_XkuSpy.OutputData(static_cast<DWORD>(GetLastError()));
  }
  // Shown once the sheet has activated its first page (CreateModeless); a
  // position beyond the list keeps the first page.
  m_nStartPosition = ChooseStartPosition();
  if (m_nStartPosition >= GetPageCount()) m_nStartPosition = 0;
  return result;
}

int CInstallBackendWizardSheet::ChooseStartPosition() {
  if (m_bTopicPass) {
    switch (m_nTopic) {
      case 410:
        return 2;
      case 412:
        return IsOne("IDO_CATS_GUI_SUPPORTED") ? 5 : 6;
      case 413:
        return 3;
      case 414:
        return 5;
      case 415:
        return 4;
      case 416:
        return 1;
      default:
        return 0;
    }
  }
  if (g_PostInstall.registrationReminder) return g_PostInstall.languagePage ? 4 : 3;
  if (IsOne("IDO_INSTALL_OWN_USERGUIDE")) {
    g_XkuSpy.OutputData(CString("User Guide install feature is ON"));
    InstallOwnUserGuide();
    CreateUserGuideShortcut();
  }
  const DWORD port = theCXKUTabDlg ? theCXKUTabDlg->m_PortInfo.iPortType : 0;
  if (IsNetworkPort(port) || port == kPortTypeUnreachable || IsOne("IDO_SPECIFY_CARTRIDGE_INFO") ||
      IsOne("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION")) {
    if (IsOne("IDO_BUNDLED_APPS") && g_PostInstall.appsSkipped) {
      CSelectLanguage installer;
      if (!installer.AreAppsInstalled()) installer.InstallBundledApplications();
    }
    return 2;
  }
  return 0;
}

void CInstallBackendWizardSheet::PostNcDestroy() {
  // The sheet object outlives its window: the exit goes on after ending
  // the window, and the utility window deletes the sheet with itself.
}

void CInstallBackendWizardSheet::RealizePalette() {
  if (!m_Palette.GetSafeHandle()) return;
  CClientDC dc(this);
  CPalette* old = dc.SelectPalette(&m_Palette, FALSE);
  dc.RealizePalette();
  if (old) dc.SelectPalette(old, FALSE);
}

void CInstallBackendWizardSheet::OnSysColorChange() { RealizePalette(); }

HBRUSH CInstallBackendWizardSheet::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

BOOL CInstallBackendWizardSheet::OnQueryNewPalette() {
  RealizePalette();
  Invalidate();
  return TRUE;
}

void CInstallBackendWizardSheet::OnPaletteChanged(CWnd* pFocusWnd) {
  if (pFocusWnd == this) return;
  RealizePalette();
  Invalidate();
}

BOOL CInstallBackendWizardSheet::OnEraseBkgnd(CDC*) { return FALSE; }

void CInstallBackendWizardSheet::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == SC_CLOSE) return;
  CWizardSheet::OnSysCommand(nID, lParam);
}
