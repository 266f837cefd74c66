// The invitation to register the printer on the maker's web site: one
// button opens the registration page, the other (and the close box) asks
// whether the reminder is to come again. Either ends the reminder.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/window/CXKUSkinnedChildDlg.h"

class CRegistrationReminderDlg : public CXKUSkinnedChildDlg {
 public:
  static constexpr UINT kTemplate = 7040;

  explicit CRegistrationReminderDlg(CWnd* parent = nullptr);
  ~CRegistrationReminderDlg() override;

  BOOL m_bModal = 1;
  transbkstatic m_Heading;
  transbkstatic m_BenefitText;       // 7045
  transbkstatic m_TimeText;          // 7046
  transbkstatic m_InternetText;      // 7048
  transbkstatic m_SerialNumberText;  // 7050
  transbkstatic m_Closing;
  CGUIButton m_btnRegister;
  CGUIButton m_btnLater;
  CTransStaticBmp m_RegistrationPicture;  // 6050
  CTransStaticBmp m_MarkPicture;          // 7102

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { OnLater(); }
  void DrawDialog(CDC* dc) override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  void OnRegister();
  void OnLater();
  void Finish();

  // The choice of Later is open.
  bool m_bChoosing = false;
};
