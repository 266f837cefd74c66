// Asks for the installation disc. Continue only closes the prompt: its
// caller checks the drive and asks again while the disc is not there.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"

class CDConfirmation : public CDialog {
 public:
  static constexpr UINT kTemplate = 6516;
  CDConfirmation() : CDialog(kTemplate) {}
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CPalette256 m_Palette;

 protected:
  afx_msg void OnContinueButton() { EndDialog(1); }
  DECLARE_MESSAGE_MAP()
};
