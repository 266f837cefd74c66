#include "ui/util/PopupDialog.h"

#include "ui/util/SkinColours.h"

IMPLEMENT_DYNAMIC(PopupDialog, CDialog)

BEGIN_MESSAGE_MAP(PopupDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

PopupDialog::PopupDialog(CWnd* pParent) { m_pParentWnd = pParent; }

PopupDialog::~PopupDialog() = default;

void PopupDialog::SetResourceIds(UINT a, UINT b, UINT c) {
  m_nIds[0] = a;
  m_nIds[1] = b;
  m_nIds[2] = c;
}

void PopupDialog::SetTitle(CString strTitle) {
  m_strTitle = strTitle;
  if (::IsWindow(m_title.m_hWnd)) m_title.SetWindowText(m_strTitle);
}

void PopupDialog::SetMessage(CString strMessage) {
  m_strMessage = strMessage;
  if (::IsWindow(m_message.m_hWnd)) m_message.SetWindowText(m_strMessage);
}

void PopupDialog::SetLarge(BOOL bLarge) {
  m_bLarge = bLarge;
  if (m_hWnd) Invalidate();
}

void PopupDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTitleId, m_title);
  DDX_Control(pDX, kMessageId, m_message);
  DDX_Control(pDX, kBackgroundId, m_background);
}

BOOL PopupDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) m_title.SetWindowText(m_strTitle);
  if (!m_strMessage.IsEmpty()) m_message.SetWindowText(m_strMessage);
  m_nLoadedPicture = 0;
  return TRUE;
}

BOOL PopupDialog::OnEraseBkgnd(CDC* pDC) {
  const UINT picture = m_bLarge ? kLargePicture : kSmallPicture;
  // The picture is loaded once per form, not at every erase.
  if (picture != m_nLoadedPicture && ::IsWindow(m_background.m_hWnd)) {
    m_background.Initialize(picture, kSkinTransparent, CTransStaticBmp::InParent);
    m_nLoadedPicture = picture;
  }
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, ::GetSysColor(COLOR_INFOBK));
  m_background.DrawBmp(pDC);
  return FALSE;
}

HBRUSH PopupDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor != CTLCOLOR_STATIC || !pWnd) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetBkMode(TRANSPARENT);
  // The message in the tool-tip text colour, the title in the context's.
  if (pWnd->m_hWnd == m_message.m_hWnd) pDC->SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
