/*
 * Builds the wizard's pages in the constructor from the mode, the ink style and the edition's
 * options, then lets one cartridge test decide whether the person stays on a page or the flow
 * ends. OnInitDialog starts that test for every mode but 1, and a deferred start can press a
 * page's button by timer. Host callbacks and nested dialogs may take the utility window away, so
 * the test compares the global pointer with its own copy before going on. CloseSheet acts once,
 * and a modeless sheet finishes in PostNcDestroy.
 */
#include "ui/utility/wizards/CCartVerificationSheet.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CCartInformation.h"
#include "ui/utility/wizards/CCartProblemRpt.h"
#include "ui/utility/wizards/CCartVerificationPage1.h"
#include "ui/utility/wizards/CCartVerificationPage1AIO.h"
#include "ui/utility/wizards/CColorSortVerifcaionPage2.h"
#include "ui/utility/wizards/CSingleCartVerifcaionPage2.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"
#include "ui/utility/wizards/CartFlowSteps.h"

namespace {

constexpr UINT kCaption = 6307;

bool OptionIs(const char* name, DWORD value) {
  return g_XkuProduct.CompareSetting(const_cast<char*>(name), value) != FALSE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCartVerificationSheet, CWizardSheet)

LRESULT CCartVerificationSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CWizardSheet::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CCartVerificationSheet, CWizardSheet)
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_ERASEBKGND()
ON_MESSAGE(CCartVerificationSheet::kTestMessage, OnTestMessage)
ON_WM_TIMER()
END_MESSAGE_MAP()

CCartVerificationSheet::CCartVerificationSheet(int mode, CWnd* parent) : CWizardSheet(parent), m_iSheetStyle(mode) {
  g_XkuSpy.OutputData(CString("CCartVerificationSheet::CCartVerificationSheet()"));
  g_XkuSpy.OutputData(CString("m_iSheetStyle"));
  g_XkuSpy.OutputData(mode);
  CXKUTabDlg* window = theCXKUTabDlg;
  // Without the utility window the sheet gets no page, and CreateModeless then returns FALSE.
  if (!window) return;
  // Has to come before the page choice, which reads the ink style, the cartridge state and the
  // alignment requests from the window's ink information.
  window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
  const bool singleHolder = window->m_InkInfo.InkStyle == 3;
  const bool information = OptionIs("IDO_SPECIFY_CARTRIDGE_INFO", 1);
  switch (mode) {
    case 1:
      AddFirstPage();
      window->m_bPromptAlignment = 1;
      AddResultPage(1, 1);
      break;
    case 2:
      window->m_bPromptAlignment = 1;
      // These editions skip the instructions in this mode: ink style 2 with the information option
      // set gives a lone information page, opened at index 0.
      if (singleHolder || information) {
        AddResultPage(2, 1);
        break;
      }
      // Nothing to verify and nothing to align: the sheet has no page and
      // is never shown.
      if (CartStateOf(window->m_InkInfo, utility::OptionNumber("IDO_PRINTSTYLE")) == kCartsInOrder &&
          window->m_InkInfo.iCart1AlignRequired == 0 && window->m_InkInfo.iCart2AlignRequired == 0)
        break;
      AddFirstPage();
      AddResultPage(2, 1);
      break;
    case 3:
      window->m_bPromptAlignment = 0;
      // Makes TestCartStatus pass over the alignment even when the device asks for one. The flag
      // lives on the window, not on the sheet.
      window->m_bNoAlignWizard = 1;
      if (singleHolder || information) {
        AddResultPage(3, 0);
        break;
      }
      AddFirstPage();
      AddResultPage(3, 0);
      break;
    case 4:
      window->m_bPromptAlignment = 0;
      window->m_bNoAlignWizard = 1;
      m_pColorSortPage2 = std::make_unique<CColorSortVerifcaionPage2>();
      AddPage(m_pColorSortPage2.get());
      break;
    case 5:
      window->m_bPromptAlignment = 0;
      AddFirstPage();
      window->m_bNoAlignWizard = 1;
      m_pColorSortPage2 = std::make_unique<CColorSortVerifcaionPage2>();
      AddPage(m_pColorSortPage2.get());
      break;
    default:
      // Any other mode lands here; mode 7, for example, shows a problem page of style 5 unless the
      // holder or the information option selects another result page.
      window->m_bPromptAlignment = 0;
      AddResultPage(5, 1);
      break;
  }
  // Every mode but the installation opens on its result page.
  if (mode != 1 && GetPageCount() > 1) SetActivePage(1);
}

CCartVerificationSheet::~CCartVerificationSheet() {
  // Deleted with its owner while its window is still there: the window
  // goes first, without the modeless end's report.
  m_forget = nullptr;
  // Must be cleared before DestroyWindow: PostNcDestroy runs during that call and would otherwise
  // hand an object already in its destructor to RetireWindow for a second deletion.
  m_bModeless = false;
  if (m_hWnd) DestroyWindow();
  // The pages are released after the window that hosts them has gone.
  m_pCartVerifyPage1.reset();
  m_pCartVerifyPage1AIO.reset();
  m_pCartInfoPage.reset();
  m_pSingleCartPage2.reset();
  m_pColorSortPage2.reset();
  m_pCartProblemRpt.reset();
}

// Sets exactly one of the two first-page pointers, which StartActionButton relies on to find the
// page. The six-step option selects the all-in-one page as well.
CPropertyPage* CCartVerificationSheet::AddFirstPage() {
  CPropertyPage* page = nullptr;
  if (OptionIs("IDO_CARTRIDGE_INSTALLATION_AIO", 1) || OptionIs("IDO_CARTRIDGE_INSTALLATION_6STEPS", 1)) {
    m_pCartVerifyPage1AIO = std::make_unique<CCartVerificationPage1AIO>();
    page = m_pCartVerifyPage1AIO.get();
  } else {
    m_pCartVerifyPage1 = std::make_unique<CCartVerificationPage1>();
    page = m_pCartVerifyPage1.get();
  }
  AddPage(page);
  return page;
}

void CCartVerificationSheet::AddResultPage(int problemStyle, BYTE infoBackButton) {
  CXKUTabDlg* window = theCXKUTabDlg;
  // The order of the tests is a priority: ink style 3 wins over the information option, and the
  // problem page is what remains. problemStyle matters only to the problem page and infoBackButton
  // only to the information page.
  if (window && window->m_InkInfo.InkStyle == 3) {
    m_pSingleCartPage2 = std::make_unique<CSingleCartVerifcaionPage2>();
    AddPage(m_pSingleCartPage2.get());
  } else if (OptionIs("IDO_SPECIFY_CARTRIDGE_INFO", 1)) {
    m_pCartInfoPage = std::make_unique<CCartInformation>();
    m_pCartInfoPage->m_bShowBackButton = infoBackButton;
    AddPage(m_pCartInfoPage.get());
  } else {
    m_pCartProblemRpt = std::make_unique<CCartProblemRpt>(problemStyle);
    AddPage(m_pCartProblemRpt.get());
  }
}

BOOL CCartVerificationSheet::CreateModeless() {
  // On this path no window is created, so PostNcDestroy does not run: the sheet does not delete
  // itself and a slot given to Track keeps its value.
  if (GetPageCount() == 0) return FALSE;
  // Set before Create, because OnInitDialog runs inside it and reads the flag to choose between
  // posting the test and running it directly.
  m_bModeless = true;
  m_nModal = 0;
  if (!CWizardSheet::Create(nullptr, WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

bool CCartVerificationSheet::ColorSortTopic() const {
  return theCXKUTabDlg && (theCXKUTabDlg->m_bInstallCart1 || theCXKUTabDlg->m_bInstallCart2);
}

BOOL CCartVerificationSheet::OnInitDialog() {
  m_Palette.CreatePalette256(kSkinPalette);
  m_bSystemMenu = FALSE;
  const BOOL result = CWizardSheet::OnInitDialog();
  CString caption;
  if (m_iSheetStyle == 2) caption = g_sPrinterTitle;
  else caption.LoadString(kCaption);
  SetWindowText(caption);
  // Its own taskbar button: the wizard may run without the utility window.
  ModifyStyleEx(0, WS_EX_APPWINDOW);
  m_bSheetInitialized = 1;
  g_XkuSpy.OutputData(CString("CCartVerificationSheet::OnInitDialog()"));
  g_XkuSpy.OutputData(static_cast<int>(theCXKUTabDlg ? theCXKUTabDlg->m_bCartChangeRunning : 0));
  g_XkuSpy.OutputData(1);
  // The timer is started only here, so a creator has to set m_bDeferredStart before the window is
  // created.
  if (m_bDeferredStart) SetTimer(kStartTimer, kStartDelay, nullptr);
  // Mode 1 opens on the instructions with the cartridges not yet installed, so its test waits for
  // a button.
  if (m_iSheetStyle != 1) {
    // A modeless window destroyed inside its own creation would leave its
    // creator a dead handle: it tests once it exists.
    if (m_bModeless) PostMessage(kTestMessage);
    else TestCartStatus();
  }
  return result;
}

LRESULT CCartVerificationSheet::OnTestMessage(WPARAM, LPARAM) {
  TestCartStatus();
  return 0;
}

// Translates an action into a control id of the active page. On the all-in-one first page
// kCheckAgain gives 6208 and kCancel gives 6209, while kOrderSupplies gives 0 and OnTimer then
// does nothing.
UINT CCartVerificationSheet::StartActionButton(int action) {
  CPropertyPage* page = GetActivePage();
  if (!page) return 0;
  if (page == m_pCartProblemRpt.get()) {
    switch (action) {
      case kCheckAgain:
        return CCartProblemRpt::kRecheck;
      case kCancel:
        return CCartProblemRpt::kAlternativeNext;
      case kOrderSupplies:
        return CCartProblemRpt::kOrderSupplies;
      case kBackToInstructions:
        return CCartProblemRpt::kBack;
      default:
        return 0;
    }
  }
  CCartVerificationPage1* first = m_pCartVerifyPage1AIO ? m_pCartVerifyPage1AIO.get() : m_pCartVerifyPage1.get();
  if (first && page == first) {
    if (action == kCheckAgain) return first->Ids().next;
    if (action == kCancel) return first->Ids().second;
  }
  return 0;
}

void CCartVerificationSheet::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kStartTimer || !m_bDeferredStart) {
    CWizardSheet::OnTimer(nIDEvent);
    return;
  }
  // A Windows timer repeats until it is killed. Killing it and clearing the flag before the press
  // keeps the action to a single run, even if the press starts a message loop of its own.
  KillTimer(kStartTimer);
  m_bDeferredStart = 0;
  if (m_bClosed) return;
  // A button the page does not show (Next of a page without a Next step)
  // is no action the person could take.
  const UINT id = StartActionButton(m_nStartAction);
  CPropertyPage* page = GetActivePage();
  CWnd* button = id && page ? page->GetDlgItem(id) : nullptr;
  if (!button || !button->IsWindowVisible() || !button->IsWindowEnabled()) return;
  // Goes through the page's own command handling, as a real click would. The press can close the
  // sheet, so no member is touched after it.
  page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
}

void CCartVerificationSheet::TestCartStatus() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window || m_bClosed) return;
  g_XkuSpy.OutputData(CString("CCartVerificationSheet::TestCartStatus()"));
  // The single-holder pages ask which cartridge sits in the holder and end
  // the wizard themselves: the test only brings them forward.
  if (m_pColorSortPage2 || m_pSingleCartPage2) {
    g_XkuSpy.OutputData(CString("CCartVerificationSheet::TestCartStatus()-->6"));
    // Page numbers start at 0 and the result page is the last one: index 0 in mode 4, index 1 in
    // mode 5 after the instructions.
    ShowPageNumber(GetPageCount() - 1);
    return;
  }
  window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
  // The callback runs host code; if the window went away meanwhile, its ink information must not
  // be read.
  if (theCXKUTabDlg != window) return;
  // The information page's sheet tests by the problem page's rule.
  const int state = m_pCartProblemRpt ? m_pCartProblemRpt->GetCartState()
                                      : CartStateOf(window->m_InkInfo, utility::OptionNumber("IDO_PRINTSTYLE"));
  if (state != kCartsInOrder) {
    g_XkuSpy.OutputData(CString("CCartVerificationSheet::TestCartStatus()-->6"));
    // Index 1 is the result page behind the instructions; a sheet with a single page has it at
    // index 0.
    ShowPageNumber(GetPageCount() > 1 ? 1 : 0);
    return;
  }
  // True whenever the setting does not compare equal to 0. Such editions get neither the open nor
  // the close session callback from this test.
  const bool installOnly = !OptionIs("IDO_PRINTER_CART_INSTALL_ONLY", 0);
  const INKINFO& ink = window->m_InkInfo;
  // One cartridge asking for alignment is enough, unless the window's flag forbids it. Both
  // branches reset the change count, here before the alignment starts.
  if ((ink.iCart1AlignRequired != 0 || ink.iCart2AlignRequired != 0) && window->m_bNoAlignWizard != 1) {
    window->DoCallback(CBResetChangeCount, &window->m_InkInfo, 0, 0);
    g_XkuSpy.OutputData(CString("CCartVerificationSheet::TestCartStatus() Do Align.)"));
    if (!installOnly) window->DoCallback(CBOpenSession, nullptr, 0, 0);
    RunAlignmentWizard();
  } else {
    g_XkuSpy.OutputData(CString("CCartVerificationSheet::TestCartStatus()-->1"));
    window->DoCallback(CBResetChangeCount, &window->m_InkInfo, 0, 0);
  }
  // The alignment wizard may have run for a long time, so the window is checked again before its
  // members are used.
  if (theCXKUTabDlg != window) return;
  if (window->m_bShowCartProblemDlg) {
    RunCartProblemDialog();
    // Cleared after the dialog so that the pending notice is shown once.
    window->m_bShowCartProblemDlg = 0;
  }
  if (!installOnly) window->DoCallback(CBCloseSession, nullptr, 0, 0);
  const bool colorSort = ColorSortTopic();
  const bool modal = m_nModal != 0 && !m_bModeless;
  g_XkuSpy.OutputData(CString(
      colorSort
          ? (modal ? "CCartVerificationSheet::TestCartStatus()-->2" : "CCartVerificationSheet::TestCartStatus()-->3")
          : (modal ? "CCartVerificationSheet::TestCartStatus()-->4" : "CCartVerificationSheet::TestCartStatus()-->5")));
  CloseSheet(true);
}

void CCartVerificationSheet::CloseSheet(bool reportEnd) {
  if (m_bClosed) return;
  // Set before the window is ended, because ending it can lead back into this method; the second
  // call then returns at once. TestCartStatus and OnTimer also stop on this flag.
  m_bClosed = true;
  if (!m_bModeless) {
    // For a modal sheet reportEnd has no effect: control simply returns to whoever ran it.
    ExitWizard(0);
    return;
  }
  // The window's pointer goes with the window; the colour-sort topics
  // leave the utility library running.
  const bool report = reportEnd && !ColorSortTopic();
  CXKUTabDlg* window = theCXKUTabDlg;
  // PostNcDestroy runs inside this call and gives the sheet up for deletion, so everything needed
  // afterwards is held in locals. The pointer comparison below covers a utility window that ended
  // along with the sheet.
  DestroyWindow();
  if (report && window && theCXKUTabDlg == window) window->ExitXKU(kCloserCartVerification);
}

void CCartVerificationSheet::PostNcDestroy() {
  CWizardSheet::PostNcDestroy();
  // A modal sheet belongs to its creator and is left alone. A modeless one first clears the
  // creator's pointer, then retires itself, so nobody keeps a pointer to an object about to be
  // deleted.
  if (!m_bModeless) return;
  if (m_forget) m_forget();
  m_forget = nullptr;
  m_bModeless = false;
  utility::RetireWindow(this);
}

void CCartVerificationSheet::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

// A stock brush needs no deletion, so the sheet does not have to own one.
HBRUSH CCartVerificationSheet::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

BOOL CCartVerificationSheet::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CCartVerificationSheet::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

// The pages cover the client area; the sheet paints nothing.
BOOL CCartVerificationSheet::OnEraseBkgnd(CDC*) { return FALSE; }
