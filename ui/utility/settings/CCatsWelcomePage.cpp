/*
 * Takes the user's answer to the participation question. Either answer is recorded first through
 * m_DataRetriever, as level 1 or 0. Taking part then turns the sheet to its other page, while
 * declining reports the closed session, runs the reminder and ends the wizard. The page is raised
 * topmost when it is set up and gives that rank back when its background is erased.
 */
#include "ui/utility/settings/CCatsWelcomePage.h"

#include "ui/utility/settings/CCatsWizardSheet.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

IMPLEMENT_DYNCREATE(CCatsWelcomePage, CCatsPage)

BEGIN_MESSAGE_MAP(CCatsWelcomePage, CCatsPage)
ON_COMMAND(CCatsWelcomePage::kParticipate, OnParticipate)
ON_COMMAND(CCatsWelcomePage::kDecline, OnDecline)
ON_COMMAND(CCatsWelcomePage::kHelp, OnHelp)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCatsWelcomePage::CCatsWelcomePage() : CCatsPage(kTemplate, kHelp, 7058, 7057) {}

CCatsWelcomePage::~CCatsWelcomePage() = default;

void CCatsWelcomePage::DoDataExchange(CDataExchange* pDX) {
  CCatsPage::DoDataExchange(pDX);
  DDX_Control(pDX, kDecline, m_btnDecline);
  DDX_Control(pDX, kParticipate, m_btnParticipate);
  DDX_Control(pDX, 7060, m_Subheading);
  DDX_Control(pDX, 7062, m_Text);
  DDX_Control(pDX, 7064, m_Question);
}

BOOL CCatsWelcomePage::OnInitDialog() {
  CCatsPage::OnInitDialog();
  InitSkinButton(m_btnDecline, 6067, 6068, 61);
  InitSkinButton(m_btnParticipate, 6067, 6068, 6095);
  AddSkinButton(m_btnDecline);
  AddSkinButton(m_btnParticipate);
  InitPlainText(m_Subheading, 7059);
  m_Subheading.SetSize(SkinTextSize(8004));
  InitPlainText(m_Text, 7061);
  InitPlainText(m_Question, 7063);
  m_Question.SetBold();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  return TRUE;
}

BOOL CCatsWelcomePage::OnEraseBkgnd(CDC* pDC) {
  const BOOL result = CCatsPage::OnEraseBkgnd(pDC);
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return result;
}

void CCatsWelcomePage::OnParticipate() {
  m_DataRetriever.SetParticipationLevel(1);
  if (CXKUTabDlg* window = g_pXKUTabDlg) {
    // Taking part ends the reminders' count from the install date.
    CString dateName;
    g_XkuProduct.GetSetting("IDO_CATSINSTALLTIME_KEYNAME", dateName);
    window->DeletePrinterRegValue(dateName, window->m_sPrinterName);
  }
  // The sheet must learn of the answer before the page turns: its close box treats an unnoted
  // answer as a refusal and would record level 0 over the 1 set above.
  CWizardSheet* sheet = GetSheet();
  if (!sheet) return;
  if (auto* wizard = dynamic_cast<CCatsWizardSheet*>(sheet)) wizard->NoteParticipation();
  sheet->ShowPageNumber(1);
}

void CCatsWelcomePage::OnDecline() {
  m_DataRetriever.SetParticipationLevel(0);
  if (CXKUTabDlg* window = g_pXKUTabDlg) window->DoCallback(CBCloseSession, nullptr, 0, 0);
  // The reminder is modal, so the wizard ends only after the user has left it.
  RunCatsReminder();
  CloseWizard(0, kCloserCatsWizard, false);
}
