#include "ui/utility/ink/CCleanAndTestCartPage3.h"

IMPLEMENT_DYNCREATE(CCleanAndTestCartPage3, CCleanAndTestCartPage)

CCleanAndTestCartPage3::CCleanAndTestCartPage3() : CCleanAndTestCartPage(kTemplate) {}

void CCleanAndTestCartPage3::DoDataExchange(CDataExchange* pDX) {
  CCleanAndTestCartPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6024, m_btnClose);
  DDX_Control(pDX, 6068, m_Step6068);
  DDX_Control(pDX, 6081, m_Step6081);
  DDX_Control(pDX, 6086, m_Step6086);
  DDX_Control(pDX, 6123, m_Step6123);
  DDX_Control(pDX, 6124, m_Step6124);
}

BOOL CCleanAndTestCartPage3::OnInitDialog() {
  CCleanAndTestCartPage::OnInitDialog();
  InitSkinButton(m_btnClose, 6067, 6068, 6096);
  AddSkinButton(m_btnClose);
  InitInstructions(m_Step6068, m_Step6081, m_Step6086, m_Step6123, m_Step6124, 6277);
  return TRUE;
}

BOOL CCleanAndTestCartPage3::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 6024) {
    CloseRoutine();
    return TRUE;
  }
  return CCleanAndTestCartPage::OnCommand(wParam, lParam);
}
