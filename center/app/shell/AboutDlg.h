// The center's About box: the product picture drawn without its green, the
// product text of the resource library and the program's version. The
// help and maintenance dialog and the screen tester run it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class CAboutDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2101;
  static constexpr int kClose = 2054, kPicture = 2108, kProductText = 2037, kVersion = 2038;
  // The same as the program's version resource.
  static constexpr const char* kVersionText = "1.143.133.0";

  CAboutDlg();

  BOOL OnInitDialog() override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnCloseButton();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kProductString = 2302, kPictureBitmap = 2108;

  CButton m_closeButton;
  // Four bound to their controls, one bound to none.
  transbkstatic m_name, m_copyright, m_product, m_version, m_unbound;
  CTransStaticBmp m_picture;
};
