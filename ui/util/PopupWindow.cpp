#include "ui/util/PopupWindow.h"

#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CTransparentBmp.h"
#include "ui/util/PopupDialog.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/SkinColours.h"

#include <algorithm>

namespace {

// Whether the machine lets the bubble take the activation. Opened for
// reading only, so a user without administrator rights has it too.
bool BubbleTakesActivation(const CString& key) {
  DWORD enabled = 0;
  CRegistry registry;
  if (!registry.Open(HKEY_LOCAL_MACHINE, key, 0, KEY_READ)) return false;
  try {
    DWORD size = sizeof enabled;
    DWORD type = 0;
    registry.Read(reinterpret_cast<BYTE*>(&enabled), &size, &type, "EnableBubbleHelp");
    if (type != REG_DWORD) enabled = 0;
  } catch (CRegistryException* e) {
    e->Delete();
    enabled = 0;
  }
  registry.Close();
  return enabled == 1;
}

}  // namespace

IMPLEMENT_DYNAMIC(PopupWindow, CObject)

PopupWindow::PopupWindow() = default;

PopupWindow::~PopupWindow() = default;

HWND PopupWindow::GetSafeHwnd() const { return m_pDialog ? m_pDialog->GetSafeHwnd() : nullptr; }

void PopupWindow::SetResourceIds(UINT a, UINT b, UINT c) {
  m_nIds[0] = a;
  m_nIds[1] = b;
  m_nIds[2] = c;
}

BOOL PopupWindow::SetMessage(CString strMessage) {
  m_strMessage = strMessage;
  if (m_pDialog) m_pDialog->SetMessage(m_strMessage);
  return TRUE;
}

BOOL PopupWindow::SetTitle(CString strTitle) {
  m_strTitle = strTitle;
  if (m_pDialog) m_pDialog->SetTitle(m_strTitle);
  return TRUE;
}

CPoint PopupWindow::InsideWorkArea(int x, int y) const {
  CRect area;
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return CPoint(x, y);
  CRect window;
  m_pDialog->GetWindowRect(&window);
  x = std::max(std::min(x, static_cast<int>(area.right) - window.Width()), static_cast<int>(area.left));
  y = std::max(std::min(y, static_cast<int>(area.bottom) - window.Height()), static_cast<int>(area.top));
  return CPoint(x, y);
}

void PopupWindow::SetPosition(RECT* pRect) {
  m_position.SetRect(pRect->left - 10, pRect->top - 6, pRect->right, pRect->bottom);
  if (!GetSafeHwnd()) return;
  CRect window;
  m_pDialog->GetWindowRect(&window);
  m_position.right = window.right;
  m_position.bottom = window.bottom;
  const CPoint at = InsideWorkArea(m_position.left, m_position.top);
  m_pDialog->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void PopupWindow::Create(CWnd* pParent, int nSize) {
  const bool large = nSize == 1;
  m_pDialog = std::make_unique<PopupDialog>(pParent);
  if (!m_pDialog->Create(large ? PopupDialog::kLargeTemplate : PopupDialog::kSmallTemplate, pParent)) {
    m_pDialog.reset();
    return;
  }
  CRect client;
  m_pDialog->GetClientRect(&client);
  CTransparentBmp shape;
  shape.LoadTransparent(large ? PopupDialog::kLargePicture : PopupDialog::kSmallPicture, kSkinTransparent, &client);
  // The window owns its shape from here on and deletes it with itself.
  if (HRGN region = shape.DetachRgn()) m_pDialog->SetWindowRgn(region, FALSE);
  if (large) m_pDialog->SetLarge(TRUE);
  SetPosition(&m_position);
  m_pDialog->SetTitle(m_strTitle);
  m_pDialog->SetMessage(m_strMessage);
}

BOOL PopupWindow::ShowWindow(BOOL bShow, CWnd* pParent, int nSize) {
  QzvProduct product;
  CString key;
  product.GetSetting("IDO_OEM_INKJET_IDENT", key);
  // A bubble whose window went with its owner is made again.
  if (m_pDialog && !GetSafeHwnd()) m_pDialog.reset();
  if (!m_pDialog) Create(pParent, nSize);
  if (!m_pDialog) return TRUE;

  UINT flags = SWP_NOSIZE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (!BubbleTakesActivation(key)) flags |= SWP_NOACTIVATE;
  const CPoint at = InsideWorkArea(m_position.left, m_position.top);
  m_pDialog->SetWindowPos(nullptr, at.x, at.y, 0, 0, flags);
  return TRUE;
}

void PopupWindow::DestroyWindow() {
  if (!m_pDialog) return;
  m_pDialog->DestroyWindow();
  m_pDialog.reset();
}
