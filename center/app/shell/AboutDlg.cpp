/*
 * Fills the About box once at initialization, when the template's controls exist and can be bound
 * to members, and afterwards repaints its background through a memory DC. The picture set up at
 * initialization is drawn there over the button face.
 */
#include "center/app/shell/AboutDlg.h"

#include "ui/util/CMemDC.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(CAboutDlg::kClose, OnCloseButton)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(kTemplate, nullptr) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_closeButton.SubclassDlgItem(kClose, this);
  m_name.SubclassDlgItem(2039, this);
  m_copyright.SubclassDlgItem(2041, this);
  m_product.SubclassDlgItem(kProductText, this);
  m_version.SubclassDlgItem(kVersion, this);
  m_picture.SubclassDlgItem(kPicture, this);
  CString product;
  product.LoadString(kProductString);
  m_product.SetWindowText(product);
  m_product.UpdateText(product);
  m_picture.Initialize(kPictureBitmap, RGB(0, 255, 0), CTransStaticBmp::InParent);
  m_version.SetWindowText(kVersionText);
  m_version.UpdateText(kVersionText);
  return TRUE;
}

BOOL CAboutDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  m_picture.DrawBmp(&memory);
  // TRUE tells Windows the background is done, so no default erase paints over the picture.
  return TRUE;
}

// The closing button answers 0; Escape and the close box cancel.
void CAboutDlg::OnCloseButton() { EndDialog(0); }
