/*
 * Carries the behaviour common to the wizard's pages, from skinning and step texts to the cleaning
 * pass and the way out. A derived page's button handler calls Clean, which checks readiness, opens
 * the host session if asked, picks a file by the carrier state, sends it and turns the page.
 * CloseRoutine is the counterpart that ends the wizard, and Clean runs it too when a send fails.
 * The host is reached through g_pXKUTabDlg, which may be null, so the methods that use it test it
 * first.
 */
#include "ui/utility/ink/CCleanAndTestCartPage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"
#include "ui/utility/ink/CleaningPlan.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr UINT kNoCleaningMessage = 6430;
constexpr UINT kSendFailedMessage = 6431;
constexpr UINT kWizardCaption = 6148;

}  // namespace

// Run-time type information without creation by class: the constructor needs a template id. The
// derived pages, which supply their own, use the creatable form.
IMPLEMENT_DYNAMIC(CCleanAndTestCartPage, CSkinnedWizardPage)

CCleanAndTestCartPage::CCleanAndTestCartPage(UINT templateId)
    : CSkinnedWizardPage(templateId, Painting::Buffered, kEnterFilter) {}

CCleanAndTestCartPage::~CCleanAndTestCartPage() = default;

LRESULT CCleanAndTestCartPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CSkinnedWizardPage::WindowProc(message, wParam, lParam);
}

void CCleanAndTestCartPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6023, m_CartridgePicture);
  DDX_Control(pDX, 6164, m_CornerPicture);
  DDX_Control(pDX, 6017, m_Heading);
}

BOOL CCleanAndTestCartPage::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  InitSkinText(m_Heading, 63, kTitleSize);
  m_CornerPicture.Initialize(6344, kSkinTransparent, CTransStaticBmp::Position(2));
  AddSkinPicture(m_CartridgePicture);
  AddSkinPicture(m_CornerPicture);
  return TRUE;
}

// An id with no string leaves the local text empty, so the control is blanked and does not keep
// its template text.
void CCleanAndTestCartPage::SetText(transbkstatic& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

void CCleanAndTestCartPage::InitInstructions(transbkstatic& look, transbkstatic& check, transbkstatic& verdict,
                                             transbkstatic& cleanAgain, transbkstatic& inkUseNote, UINT verdictText) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // Without a window the carrier keeps the state it already had and the style counts as 0; a
  // picture is still chosen from those two.
  if (window) m_Carrier.GetCarrierState(window->m_InkInfo);
  const DWORD style = window ? window->m_InkInfo.InkStyle : 0;
  m_CartridgePicture.Initialize(CleaningPictureFor(m_Carrier.m_CarrierState, style), kSkinTransparent,
                                CTransStaticBmp::Position(2));
  // Editions without ramps clean in two steps; the others in five.
  const bool twoSteps = g_XkuProduct.CompareSetting("IDO_CLEANPAGE_RAMPS", static_cast<DWORD>(0)) != FALSE;
  SetText(look, twoSteps ? 6418 : 6272);
  // A nonzero verdictText wins in both editions. With 0 the text follows the edition: 6419 for two
  // steps, 6274 for five.
  SetText(verdict, verdictText ? verdictText : twoSteps ? 6419 : 6274);
  if (twoSteps) {
    // The two-step edition keeps look and verdict. The other three controls are hidden and get no
    // text, hence the return before the texts below.
    for (transbkstatic* step : {&check, &cleanAgain, &inkUseNote}) step->ShowWindow(SW_HIDE);
    return;
  }
  SetText(check, 6273);
  SetText(cleanAgain, 6275);
  SetText(inkUseNote, 6276);
}

// With no window the answer is 0 by short circuit, so callers treat a missing host as a printer
// that is not ready.
BOOL CCleanAndTestCartPage::EnsurePrinterReady() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  return window && window->EnsurePrinterReady();
}

void CCleanAndTestCartPage::ShowError(UINT message) {
  CString text;
  CString caption;
  text.LoadString(message);
  caption.LoadString(kWizardCaption);
  // A named local, so that it lasts until the message box has returned; an unnamed temporary would
  // end at its own semicolon.
  const utility::LoopScope loop;
  QzvMessageBox(GetSafeHwnd(), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

bool CCleanAndTestCartPage::Clean(bool openSession, int nextPage) {
  if (!EnsurePrinterReady()) return false;
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return false;
  // The session must be open before the file goes out. A result of 0 means it did not open, and
  // the pass stops here with nothing sent.
  if (openSession && window->DoCallback(CBOpenSession, nullptr, 0, 0) == 0) return false;
  // Worked out again for each pass, so a second cleaning goes by the window's present ink data and
  // not by the state read when the page's picture was chosen.
  m_Carrier.GetCarrierState(window->m_InkInfo);
  const CleaningPlan plan = CleaningPlanFor(m_Carrier.m_CarrierState);
  if (!plan.suffix) {
    // No cleaning file fits these cartridges: printing any other would
    // not clean them.
    g_XkuSpy.OutputData(CString("No cleaning for the carrier state"));
    g_XkuSpy.OutputData(m_Carrier.m_CarrierState);
    ShowError(kNoCleaningMessage);
    return false;
  }
  // The callback gets a bare pointer into this string, so the string has to stay alive and
  // unchanged until the call returns.
  std::string file = CleaningFileFor(m_Carrier.m_CarrierState);
  if (window->DoCallback(CBSendFile, file.data(), 0, 0) == 0) {
    // The message comes before the close because its box is owned by this page's window.
    ShowError(kSendFailedMessage);
    CloseRoutine();
    return false;
  }
  // Reached after a successful send, so a failed pass leaves no usage record. Zero entries are
  // empty slots: a plan holding {5, 0} would write record 5 and nothing else.
  for (WORD record : plan.usage)
    if (record) g_XkuActivity.WriteData(record, window->m_PortInfo.SerialNumber);
  // Page numbers count from 0 in the order the sheet added its pages: 1 is the second page, 2 the
  // third.
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(nextPage);
  return true;
}

void CCleanAndTestCartPage::CloseRoutine() {
  CWizardSheet* sheet = GetSheet();
  // A modeless sheet is ended by a posted message; a modal one, or a page without a sheet, goes
  // through CloseWizard below.
  if (sheet && !sheet->m_nModal) {
    if (CXKUTabDlg* window = g_pXKUTabDlg) window->DoCallback(CBCloseSession, nullptr, 0, 0);
    // The button that was clicked is still in its handlers: the sheet and
    // its pages go once the click is over.
    sheet->PostMessage(CCleanAndTestCartWizardSheet::kEndModeless);
    return;
  }
  CloseWizard(0, kCloserCleanAndTest, true);
}
