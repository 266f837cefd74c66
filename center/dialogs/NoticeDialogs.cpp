#include "center/dialogs/NoticeDialogs.h"

#include "center/util/LaunchUtil.h"
#include "ui/util/CMemDC.h"

#include <cstdio>
#include <cstdlib>

namespace center::dialogs {

namespace {

constexpr UINT_PTR kLampTimer = 800;
constexpr COLORREF kLampBackground = RGB(98, 122, 182);

}  // namespace

// ------------------------------------------------------------ CScannerErrorDlg

BEGIN_MESSAGE_MAP(CScannerErrorDlg, CTaskDialog)
ON_BN_CLICKED(16005, OnHelpButton)
END_MESSAGE_MAP()

void CScannerErrorDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 16001, m_heading);
}

BOOL CScannerErrorDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  m_heading.SetBold();
  SetItemText(16006, 16007);
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

void CScannerErrorDlg::OnHelpButton() { CLaunchUtil::LaunchHelp(80, kTaskHelpFile); }

// ------------------------------------------------------------- CLampWarmingDlg

BEGIN_MESSAGE_MAP(CLampWarmingDlg, CTaskDialog)
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CLampWarmingDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  m_background.CreateSolidBrush(kLampBackground);
  SetCommonCaption();
  // Topmost for as long as it waits: the user is waiting for the device.
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (CWnd* animation = GetDlgItem(16011)) {
    animation->SendMessage(ACM_OPENA, reinterpret_cast<WPARAM>(g_hResourceDll), 16012);
    animation->SendMessage(ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
  }
  if (m_callback) SetTimer(kLampTimer, 1000, nullptr);
  return TRUE;
}

void CLampWarmingDlg::OnTimer(UINT_PTR id) {
  if (id != kLampTimer) return;
  int secondsLeft = 0;
  m_callback(&secondsLeft);
  if (secondsLeft > 0) return;
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  KillTimer(kLampTimer);
  EndDialog(2);
}

BOOL CLampWarmingDlg::OnEraseBkgnd(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  dc->FillSolidRect(&area, kLampBackground);
  return TRUE;
}

HBRUSH CLampWarmingDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  if (kind == CTLCOLOR_STATIC && control && control->GetDlgCtrlID() == 16010) {
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(m_background.GetSafeHandle());
  }
  if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_background.GetSafeHandle());
  return CTaskDialog::OnCtlColor(dc, control, kind);
}

// ----------------------------------------------------------- CScannerNoticeDlg

BEGIN_MESSAGE_MAP(CScannerNoticeDlg, CTaskDialog)
ON_BN_CLICKED(16064, OnNoticeButton)
ON_BN_CLICKED(16065, OnHelpButton)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CScannerNoticeDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 16059, m_first);
  DDX_Control(exchange, 16060, m_second);
  DDX_Control(exchange, 16063, m_picture);
}

BOOL CScannerNoticeDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  const CString first = LoadTaskText(16074);
  if (!first.IsEmpty()) {
    m_first.SetWindowText(first);
    // The text says how large it wants to be by the number it begins with.
    m_first.SetSize(10 * std::atoi(first));
  }
  m_first.SetBold();
  SetItemText(16060, 16075);
  m_second.SetBold();
  SetItemText(16061, 16076);
  SetItemText(16062, 16077);
  m_picture.Initialize(16078, RGB(0, 255, 0), CTransStaticBmp::InParent, g_hResourceDll);
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

BOOL CScannerNoticeDlg::OnEraseBkgnd(CDC* dc) {
  CRect area;
  GetClientRect(&area);
  CMemDC memory(dc, area);
  memory.FillSolidRect(&area, ::GetSysColor(COLOR_BTNFACE));
  m_picture.DrawBmp(memory);
  return TRUE;
}

void CScannerNoticeDlg::OnHelpButton() { CLaunchUtil::LaunchHelp(68, kTaskHelpFile); }

// --------------------------------------------------------------- CScanRetryDlg

void CScanRetryDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 16072, m_heading);
}

BOOL CScanRetryDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetItemText(16072, 16081);
  m_heading.SetBold();
  SetItemText(16071, m_nTextSet ? 16083 : 16082);
  SetItemText(IDCANCEL, m_nTextSet ? 16080 : 16079);
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

// -------------------------------------------------------------- CAreaStatusDlg

void CAreaStatusDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 17001, m_heading);
}

BOOL CAreaStatusDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetCommonCaption();
  if (m_nStatus == 6) {
    SetItemText(17001, 17004);
    SetItemText(17011, 17007);
    SetItemText(17012, 17008);
    SetItemText(17013, 17009);
    SetItemText(17014, 17010);
  } else {
    HideItem(17013);
    HideItem(17014);
  }
  m_heading.SetBold();
  BringToFront();
  return TRUE;
}

// --------------------------------------------------------------- CImageSizeDlg

BEGIN_MESSAGE_MAP(CImageSizeDlg, CTaskDialog)
ON_BN_CLICKED(17015, OnOtherChoice)
END_MESSAGE_MAP()

void CImageSizeDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 18017, m_title);
  DDX_Control(exchange, 18018, m_body);
}

BOOL CImageSizeDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  if (m_pRecord) ShowTexts();
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

void CImageSizeDlg::ShowTexts() {
  const CImageSizeRecord record = *m_pRecord;
  // No size: the template's texts stay.
  if (record.size == -1.0) return;
  static const UINT unitTexts[] = {18022, 18021, 18020};
  if (record.unit < 0 || record.unit > 2) return;
  const CString unit = LoadTaskText(unitTexts[record.unit]);
  if (unit.IsEmpty()) return;
  char digits[64] = {};
  std::snprintf(digits, sizeof digits, "%.1f ", record.size);
  const CString size = CString(digits) + unit;
  const CString title = LoadTaskText(record.kind ? 18023 : 18001);
  CString body = LoadTaskText(record.kind ? 18000 : 18002);
  if (title.IsEmpty() || body.IsEmpty()) return;
  if (!ReplaceOnePlaceholder(body, size)) return;
  m_title.SetWindowText(title);
  m_title.SetBold();
  m_body.SetWindowText(body);
}

// ------------------------------------------------------------- CScanConfirmDlg

BEGIN_MESSAGE_MAP(CScanConfirmDlg, CTaskDialog)
ON_BN_CLICKED(2011, OnGoOn)
ON_BN_CLICKED(2016, OnHelpButton)
END_MESSAGE_MAP()

void CScanConfirmDlg::DoDataExchange(CDataExchange* exchange) {
  CTaskDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 2012, m_text);
}

BOOL CScanConfirmDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  m_text.SetBold();
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

void CScanConfirmDlg::OnHelpButton() { CLaunchUtil::LaunchHelp(501, kCenterHelpFile); }

// -------------------------------------------------------- CEmailUnavailableDlg

BEGIN_MESSAGE_MAP(CEmailUnavailableDlg, CTaskDialog)
ON_BN_CLICKED(2014, OnChoice)
ON_BN_CLICKED(19107, OnDecline)
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CEmailUnavailableDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  const CString caption = LoadTaskText(19110);
  if (!caption.IsEmpty()) SetWindowText(caption);
  SetItemText(19101, 19111);
  SetItemText(19102, m_nOfferChoice ? 19109 : 19112);
  if (!m_nOfferChoice) HideItem(2014);
  BringToFront();
  return TRUE;
}

// A hidden button can still be reached by a message: it does nothing then.
void CEmailUnavailableDlg::OnChoice() {
  if (m_nOfferChoice) EndDialog(5);
}

// --------------------------------------------------------------- CAreaLimitDlg

BOOL CAreaLimitDlg::OnInitDialog() {
  CTaskDialog::OnInitDialog();
  SetItemText(19211, 19214);
  SetCommonCaption();
  BringToFront();
  return TRUE;
}

}  // namespace center::dialogs
