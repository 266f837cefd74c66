// The last page of the two-step post-install wizard: congratulations, a
// test page, and one box to start the center application (or the launch
// pad) when the wizard ends. Shown first, it makes sure the supplies-alert
// flags of the printer exist and stores the service tag; Finish closes the
// device session, places the user guide and the desktop icon, starts the
// chosen programs, forgets the installation's folder value and ends the
// wizard and the utility window. The computer maker's preload file may
// decide the box and the programs.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CInstallBackendCongratsPage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNCREATE(CInstallBackendCongratsPage)
  static constexpr UINT kTemplate = 6102;

  // The preload file's answer for a key: 0 no file or no usable text, 1 no
  // such key, 2 "1", 3 "0".
  enum PreloadAnswer { kNoAnswer = 0, kNoKey = 1, kYes = 2, kNo = 3 };

  CInstallBackendCongratsPage();
  ~CInstallBackendCongratsPage() override;

  int GetPreloadCustomValue(CString keyName);
  // The supplies-alert flags that are missing are made 0; the service tag
  // is stored with the edition's supplies values.
  void InitSuppliesAlertFlags();
  void LaunchBmgr();
  CString GetBmgrPath();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  afx_msg void OnFinishButton();
  afx_msg void OnTestPageButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnFinish;
  CGUIButton m_btnTestPage;
  CTransStaticBmp m_bmpHeader;   // 6050
  CTransStaticBmp m_bmpPicture;  // 6062
  transbkstatic m_Title;         // 6057
  transbkstatic m_FinishText;    // 6068
  transbkstatic m_LaterNote;     // 6234
  transbkstatic m_FirstListItem;   // 6063
  transbkstatic m_SecondListItem;  // 6064
  transbkstatic m_ThirdListItem;   // 6065
  transbkstatic m_FourthListItem;  // 6066
  transbkstatic m_ReadyText;       // 6030
  transbkstatic m_TestPageText;    // 6031
  CButton m_LaunchBox;
  CGUIFont m_BoxFont;
  CRegistry m_Registry;
};
