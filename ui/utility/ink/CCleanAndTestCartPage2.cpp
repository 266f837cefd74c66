/*
 * Explains how to judge the first cleaning and offers another pass or the way out. The step texts
 * and the picture come from the base page, which also does the sending and closing.
 */
#include "ui/utility/ink/CCleanAndTestCartPage2.h"

IMPLEMENT_DYNCREATE(CCleanAndTestCartPage2, CCleanAndTestCartPage)

CCleanAndTestCartPage2::CCleanAndTestCartPage2() : CCleanAndTestCartPage(kTemplate) {}

void CCleanAndTestCartPage2::DoDataExchange(CDataExchange* pDX) {
  CCleanAndTestCartPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6024, m_btnClose);
  // Control 6000 is the clean-again button here, while on the first page the same id is the cancel
  // button; the handlers cannot be copied between the pages.
  DDX_Control(pDX, 6000, m_btnCleanAgain);
  DDX_Control(pDX, 6068, m_LookStep);
  DDX_Control(pDX, 6081, m_CheckStep);
  DDX_Control(pDX, 6086, m_VerdictStep);
  DDX_Control(pDX, 6123, m_CleanAgainStep);
  DDX_Control(pDX, 6124, m_InkUseNote);
}

BOOL CCleanAndTestCartPage2::OnInitDialog() {
  CCleanAndTestCartPage::OnInitDialog();
  InitSkinButton(m_btnClose, 6067, 6068, 6096);
  InitSkinButton(m_btnCleanAgain, 6067, 6068, 6270);
  AddSkinButton(m_btnClose);
  AddSkinButton(m_btnCleanAgain);
  // The closing 0 asks for the edition's standard verdict, 6419 or 6274.
  InitInstructions(m_LookStep, m_CheckStep, m_VerdictStep, m_CleanAgainStep, m_InkUseNote, 0);
  return TRUE;
}

BOOL CCleanAndTestCartPage2::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (HIWORD(wParam) == BN_CLICKED ? LOWORD(wParam) : 0) {
    case 6000:
      // The session of the first pass is still open.
      Clean(false, 2);
      return TRUE;
    case 6024:
      CloseRoutine();
      return TRUE;
    default:
      return CCleanAndTestCartPage::OnCommand(wParam, lParam);
  }
}
