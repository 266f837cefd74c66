// The bubble of a popup message: a dialog painted with a skin picture in a
// small or a large form, with a title and a message on it. PopupWindow
// makes it from the calling library's templates and shapes it; nothing
// else constructs one.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"

class PopupDialog : public CDialog {
 public:
  DECLARE_DYNAMIC(PopupDialog)

  // Template, picture and control numbers of the calling library.
  static constexpr UINT kSmallTemplate = 5285;
  static constexpr UINT kLargeTemplate = 5354;
  static constexpr UINT kSmallPicture = 5323;
  static constexpr UINT kLargePicture = 5324;
  static constexpr UINT kTitleId = 5247;
  static constexpr UINT kMessageId = 5248;
  static constexpr UINT kBackgroundId = 5349;

  explicit PopupDialog(CWnd* pParent = nullptr);
  ~PopupDialog() override;

  // Kept for callers; the templates are chosen by PopupWindow.
  void SetResourceIds(UINT a, UINT b, UINT c);
  void SetTitle(CString strTitle);
  void SetMessage(CString strMessage);
  void SetLarge(BOOL bLarge);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  // The texts stand on the picture: no background of their own.
  CStatic m_title;
  CStatic m_message;
  CTransStaticBmp m_background;
  CString m_strTitle;
  CString m_strMessage;
  UINT m_nIds[3] = {};
  BOOL m_bLarge = FALSE;
  UINT m_nLoadedPicture = 0;
};
