#include "center/dialogs/ProgressDialogs.h"

#include "ui/util/CMemDC.h"

namespace center::dialogs {

// ------------------------------------------------------------ CTaskProgressDlg

BEGIN_MESSAGE_MAP(CTaskProgressDlg, CTaskDialog)
ON_BN_CLICKED(1010, OnCancel)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTaskProgressDlg::~CTaskProgressDlg() {
  if (m_hWnd) DestroyWindow();
}

void CTaskProgressDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 2086, m_text);
  DDX_Control(exchange, 2085, m_bar);
  DDX_Control(exchange, 1010, m_cancel);
}

BOOL CTaskProgressDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  CenterWindow();
  SetItemText(2086, 2163);
  m_bar.SetRange(0, 100);
  // Shown even where the template hides it: the user can always stop.
  m_cancel.ModifyStyle(0, WS_VISIBLE);
  BringToFront();
  return TRUE;
}

void CTaskProgressDlg::OnCancel() {
  m_nCancelled = 1;
  if (m_nModal)
    EndDialog(2);
  else
    DestroyWindow();
}

void CTaskProgressDlg::SetProgress(int percent) {
  if (!::IsWindow(m_hWnd)) return;
  m_bar.SetPos(percent);
  m_bar.UpdateWindow();
  PumpOneMessage(this);
  if (percent == 100 && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTaskProgressDlg::OnEraseBkgnd(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  CMemDC memory(dc, area);
  memory.FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

// ---------------------------------------------------------- CThreeDProgressDlg

BEGIN_MESSAGE_MAP(CThreeDProgressDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CThreeDProgressDlg::~CThreeDProgressDlg() {
  if (m_hWnd) DestroyWindow();
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

void CThreeDProgressDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 19116, m_picture);
  DDX_Control(exchange, 19114, m_text);
}

BOOL CThreeDProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString caption = LoadTaskText(kCaptionText);
  if (!caption.IsEmpty()) SetWindowText(caption);
  // Topmost for its whole life: the 3D work runs behind it.
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_hBitmap = ::LoadBitmapA(g_hResourceDll, MAKEINTRESOURCEA(19118));
  if (m_hBitmap) m_picture.SetBitmap(m_hBitmap);
  m_picture.ShowWindow(SW_SHOW);
  m_picture.UpdateWindow();
  m_text.SetBold();
  if (CWnd* animation = GetDlgItem(19115)) {
    animation->SendMessage(ACM_OPENA, reinterpret_cast<WPARAM>(g_hResourceDll), 19117);
    animation->SendMessage(ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
  }
  return TRUE;
}

BOOL CThreeDProgressDlg::OnEraseBkgnd(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  {
    CMemDC memory(dc, area);
    memory.FillSolidRect(&area, RGB(255, 255, 255));
  }
  return TRUE;
}

HBRUSH CThreeDProgressDlg::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

}  // namespace center::dialogs
