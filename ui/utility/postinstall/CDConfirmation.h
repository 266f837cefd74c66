// Asks for the installation disc. Continue only closes the prompt: its
// caller checks the drive and asks again while the disc is not there.
#pragma once

#include "ui/utility/postinstall/MediaPrompt.h"

class CDConfirmation : public CMediaPrompt {
 public:
  static constexpr UINT kTemplate = 6516;
  CDConfirmation() : CMediaPrompt(kTemplate) {}

 protected:
  afx_msg void OnContinueButton() { EndDialog(1); }
  DECLARE_MESSAGE_MAP()
};
