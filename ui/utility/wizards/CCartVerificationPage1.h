// The first page of the cartridge verification wizard: how to install the
// cartridges, in an instruction text put together from the edition's
// options, with Next (the sheet's cartridge test), a second button that
// ends the wizard, and help for editions of print style 1. The all-in-one
// variant (CCartVerificationPage1AIO) has its own template, ids and text.
#pragma once

#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CCartVerificationPage1 : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CCartVerificationPage1)
  // The controls of a variant of the page.
  struct Controls {
    UINT templateId;
    UINT help;
    UINT helpCaption;
    UINT helpCaptionText;
    UINT header;
    UINT picture;
    UINT heading;  // 0: none
    UINT title;
    bool boldTitle;
    UINT instruction;
    UINT next;
    UINT second;
  };
  static const Controls kControls;

  CCartVerificationPage1();
  ~CCartVerificationPage1() override;

  // 0: the page has no Next step; its one button runs the test.
  BYTE m_bShowNextButton = 1;
  const Controls& Ids() const { return m_ids; }

 protected:
  explicit CCartVerificationPage1(const Controls& ids);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The instruction text of the variant.
  virtual CString InstructionText();
  // The second button while the page has its Next step.
  virtual void OnSecondButton();
  void OnNextButton();
  void OnHelpButton();
  // Closes the sheet on its way (modal ended, modeless destroyed and the
  // end reported).
  void CloseSheet();

  COwnButton m_btnHelp;
  CTransStaticBmp m_bmpHeader;
  CTransStaticBmp m_bmpPicture;
  transbkstatic m_Heading;
  transbkstatic m_Title;
  transbkstatic m_Instruction;
  transbkstatic m_HelpCaption;
  CGUIButton m_btnNext;
  CGUIButton m_btnSecond;

 private:
  const Controls& m_ids;
};
