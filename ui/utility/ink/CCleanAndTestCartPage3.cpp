/*
 * Shows the steps after the second cleaning and offers no further pass: its one button ends the
 * wizard through the base page's close routine.
 */
#include "ui/utility/ink/CCleanAndTestCartPage3.h"

IMPLEMENT_DYNCREATE(CCleanAndTestCartPage3, CCleanAndTestCartPage)

CCleanAndTestCartPage3::CCleanAndTestCartPage3() : CCleanAndTestCartPage(kTemplate) {}

void CCleanAndTestCartPage3::DoDataExchange(CDataExchange* pDX) {
  CCleanAndTestCartPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6024, m_btnClose);
  DDX_Control(pDX, 6068, m_LookStep);
  DDX_Control(pDX, 6081, m_CheckStep);
  DDX_Control(pDX, 6086, m_VerdictStep);
  DDX_Control(pDX, 6123, m_CleanAgainStep);
  DDX_Control(pDX, 6124, m_InkUseNote);
}

BOOL CCleanAndTestCartPage3::OnInitDialog() {
  CCleanAndTestCartPage::OnInitDialog();
  InitSkinButton(m_btnClose, 6067, 6068, 6096);
  AddSkinButton(m_btnClose);
  // Verdict text 6277 replaces the standard one in both editions, so this page's advice differs
  // from the second page's even where the other steps are hidden.
  InitInstructions(m_LookStep, m_CheckStep, m_VerdictStep, m_CleanAgainStep, m_InkUseNote, 6277);
  return TRUE;
}

BOOL CCleanAndTestCartPage3::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A click on the close button is handled here; other commands and notifications go on to the
  // base class.
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 6024) {
    CloseRoutine();
    return TRUE;
  }
  return CCleanAndTestCartPage::OnCommand(wParam, lParam);
}
