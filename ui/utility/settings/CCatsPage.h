// What the usage-data wizard's two pages share: the picture and its corner,
// the help button that opens the programme's help, and the heading in the
// sub-heading size. Help is the page's first skinned button.
#pragma once

#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CCatsPage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CCatsPage)
  ~CCatsPage() override;

  CGUIButton m_btnHelp;
  CTransStaticBmp m_bmpPicture;
  CTransStaticBmp m_bmpCorner;
  transbkstatic m_Heading;

 protected:
  CCatsPage(UINT templateId, UINT helpId, UINT headingId, UINT headingText);
  void DoDataExchange(CDataExchange* pDX) override;
  // The pictures, the help button and the heading; the page then adds
  // its own buttons and texts.
  BOOL OnInitDialog() override;
  afx_msg void OnHelp();

 private:
  UINT m_helpId;
  UINT m_headingId;
  UINT m_headingText;
};
