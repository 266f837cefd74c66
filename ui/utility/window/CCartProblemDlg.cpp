/*
 * Shows the cartridge notice with its texts and pictures taken from numbered resources. The data
 * exchange ties the members to the template's controls, OnInitDialog then fills them, and the
 * erase handler draws the two pictures over the skin. The button is drawn separately through
 * OnDrawItem, and its command ends the modal run.
 */
#include "ui/utility/window/CCartProblemDlg.h"

#include "ui/util/SkinColours.h"
#include "ui/utility/window/SkinPainting.h"

#include <cstdlib>

namespace {


}  // namespace

BEGIN_MESSAGE_MAP(CCartProblemDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CCartProblemDlg::CCartProblemDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CCartProblemDlg::~CCartProblemDlg() = default;

void CCartProblemDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCloseButton, m_btnClose);
  DDX_Control(pDX, 6050, m_bmpPicture);
  DDX_Control(pDX, 6089, m_bmpCorner);
  DDX_Control(pDX, 6187, m_Headline);
  DDX_Control(pDX, 6068, m_Message);
  DDX_Control(pDX, 6081, m_Hint);
}

BOOL CCartProblemDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter presses the focused button instead of ending the dialog.
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CCartProblemDlg::OnInitDialog() {
  // The base call runs DoDataExchange, so the member controls have windows from here on; the
  // Initialize and SetWindowText calls below depend on that.
  CDialog::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  m_bmpCorner.Initialize(6155, kSkinTransparent, CTransStaticBmp::Position(2));
  m_bmpPicture.Initialize(6345, kSkinTransparent, CTransStaticBmp::Position(0));
  CString text;
  text.LoadString(6373);
  SetWindowText(text);
  m_btnClose.Initialize(6067, 6068, kSkinTransparent, 0);
  text.LoadString(6096);
  m_btnClose.SetWindowText(text);
  text.LoadString(6373);
  m_Headline.SetWindowText(text);
  CString size;
  size.LoadString(8006);
  // The headline size is itself a string resource, so a translation can change it. Text \"14\"
  // sets 140; a missing or non-numeric text gives 0 and keeps the control's own size.
  if (const int points = std::atoi(static_cast<LPCSTR>(size)); points > 0) m_Headline.SetSize(points * 10);
  m_Headline.SetBold();
  text.LoadString(6371);
  m_Message.SetWindowText(text);
  text.LoadString(6372);
  m_Hint.SetWindowText(text);
  m_Hint.SetBold();
  return TRUE;
}

BOOL CCartProblemDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Handled here without the base class, so the modal run returns 0 for this button.
  if (LOWORD(wParam) == kCloseButton) {
    EndDialog(0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CCartProblemDlg::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* dc) {
    m_bmpPicture.DrawBmp(dc);
    m_bmpCorner.DrawBmp(dc);
  });
  return FALSE;
}

HBRUSH CCartProblemDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CCartProblemDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == kCloseButton) m_btnClose.DrawItem(lpDrawItemStruct);
}
