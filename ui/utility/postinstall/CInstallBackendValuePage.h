// The post-install wizard's alignment value pages: the numbers of the
// printed pattern typed in, stored in the utility window's alignment record
// for the cartridges in the printer and sent to the host, then the wizard
// moves on to the applications. The pages differ in their fields, picture,
// help and in what Next does after sending (CInstallBackendCartPage2,
// CInstallBackendPhotoCartPage2, CInstallBackendSingleCartPage2 and the ink
// style 1 page CInstallBackendPage2).
#pragma once

#include "ui/utility/postinstall/CPostInstallStepBar.h"
#include "ui/utility/wizards/CAlignmentValuePage.h"

class CInstallBackendValuePage : public CAlignmentValuePage {
 public:
  DECLARE_DYNAMIC(CInstallBackendValuePage)
  ~CInstallBackendValuePage() override;

 protected:
  struct Look {
    UINT templateId;
    // Right to left when string 8003 equals string 10032 or 10021; else
    // when it is "Hebrew" or "Arabic".
    bool rightToLeftByStrings;
    // The ink style 1 page has no help, no note 6067 and an extra picture
    // place 6051; its buttons are white and bold.
    bool inkStyle1;
    COLORREF titleColour;
  };
  CInstallBackendValuePage(const Look& look, std::vector<AlignValueField> fields);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

  // The cartridge picture (control 6062).
  virtual UINT Picture() = 0;
  // Writes the page's values into the record; the values have passed the
  // page's checks.
  virtual void Store(CXKUTabDlg& window) = 0;
  // After the record went to the host.
  virtual void AfterSending(CXKUTabDlg&) {}
  virtual void ShowHelp() {}

  afx_msg void OnNextButton();
  afx_msg void OnExitButton();
  afx_msg void OnBackButton();
  afx_msg void OnHelpButton();
  DECLARE_MESSAGE_MAP()

  CGUIButton m_btnNext;
  CGUIButton m_btnExit;
  CGUIButton m_btnBack;
  CGUIButton m_btnHelp;
  CTransStaticBmp m_bmpCartridges;
  CTransStaticBmp m_bmpPattern;
  CTransStaticBmp m_bmpSpare;
  CPostInstallStepBar m_bar;
  transbkstatic m_Text1;
  transbkstatic m_Text2;
  transbkstatic m_Text3;

 private:
  Look m_look;
};
