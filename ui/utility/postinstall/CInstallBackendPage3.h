// The post-install wizard's closing page: the installation is finished.
// Two boxes (place the desktop icon, start the center application or the
// launch pad) start as the computer maker's preload file says and are
// cleared and disabled when their program is missing; Finish ends the
// wizard with them. The desktop icon's preview follows the icon box.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"
#include "ui/utility/postinstall/CPostInstallStepPage.h"

class CInstallBackendPage3 : public CPostInstallStepPage {
 public:
  DECLARE_DYNCREATE(CInstallBackendPage3)
  static constexpr UINT kTemplate = 6096;

  CInstallBackendPage3();
  ~CInstallBackendPage3() override;

  // Ends the wizard with the two boxes' states; nothing without a window.
  afx_msg void OnFinishButton();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  afx_msg void OnIconCheck();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnFinish;
  CTransStaticBmp m_bmpIconLeft;   // 6096
  CTransStaticBmp m_bmpIconRight;  // 6097
  CTransStaticBmp m_bmpIcon;       // 6062
  transbkstatic m_FinishText;      // 6068
  transbkstatic m_LaterNote;       // 6234
  transbkstatic m_ListIntro;       // 6069
  transbkstatic m_FirstListItem;   // 6063
  transbkstatic m_SecondListItem;  // 6064
  transbkstatic m_ThirdListItem;   // 6065
  transbkstatic m_FourthListItem;  // 6066
  transbkstatic m_IconNote;  // 6073
  CButton m_IconBox;
  CButton m_LaunchBox;
  CGUIFont m_BoxFont;

 private:
  void FillSteps();
  void ShowIconPreview(bool ticked);
};
