/*
 * Shows the opening texts and turns the two buttons into calls on the base page: one starts the
 * first cleaning pass, the other ends the wizard. The base does the sending, the page change and
 * the closing.
 */
#include "ui/utility/ink/CCleanAndTestCartPage1.h"

IMPLEMENT_DYNCREATE(CCleanAndTestCartPage1, CCleanAndTestCartPage)

BEGIN_MESSAGE_MAP(CCleanAndTestCartPage1, CCleanAndTestCartPage)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CCleanAndTestCartPage1::CCleanAndTestCartPage1() : CCleanAndTestCartPage(kTemplate) {}

void CCleanAndTestCartPage1::DoDataExchange(CDataExchange* pDX) {
  CCleanAndTestCartPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6001, m_btnClean);
  DDX_Control(pDX, 6000, m_btnCancel);
  DDX_Control(pDX, 6020, m_LoadPaperStep);
  DDX_Control(pDX, 6021, m_ClickStep);
  DDX_Control(pDX, 6018, m_InkUseNote);
  DDX_Control(pDX, 6019, m_CleanPrompt);
}

BOOL CCleanAndTestCartPage1::OnInitDialog() {
  CCleanAndTestCartPage::OnInitDialog();
  InitSkinButton(m_btnClean, 6067, 6068, 60);
  InitSkinButton(m_btnCancel, 6067, 6068, 61);
  AddSkinButton(m_btnClean);
  AddSkinButton(m_btnCancel);
  // The base class has already put this picture among the skin's pictures; here it gets its
  // bitmap, fixed for this page and not chosen by carrier state.
  m_CartridgePicture.Initialize(6075, kSkinTransparent, CTransStaticBmp::Position(2));
  SetText(m_LoadPaperStep, 64);
  SetText(m_ClickStep, 65);
  SetText(m_InkUseNote, 66);
  SetText(m_CleanPrompt, 6271);
  m_CleanPrompt.SetBold();
  return TRUE;
}

BOOL CCleanAndTestCartPage1::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Notifications other than a click become 0, which matches no case and falls through to the base
  // class.
  switch (HIWORD(wParam) == BN_CLICKED ? LOWORD(wParam) : 0) {
    case 6001:
      // Opens the session and, on success, moves to page 1, the second page. The result can be
      // dropped because the page simply stays when Clean returns false.
      Clean(true, 1);
      return TRUE;
    case 6000:
      CloseRoutine();
      return TRUE;
    default:
      return CCleanAndTestCartPage::OnCommand(wParam, lParam);
  }
}

void CCleanAndTestCartPage1::OnClose() { CloseRoutine(); }
