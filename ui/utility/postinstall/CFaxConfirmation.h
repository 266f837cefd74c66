// Asks for the disc that holds additional application 1. Continue checks
// the CD drive of the installation media for the application's installer
// and remembers the answer for the process; RunModal answers it however
// the prompt was closed.
#pragma once

#include "ui/utility/postinstall/MediaPrompt.h"

class CFaxConfirmation : public CMediaPrompt {
 public:
  static constexpr UINT kTemplate = 6422;
  CFaxConfirmation() : CMediaPrompt(kTemplate) {}
  int RunModal();

  // How the last run ended: 1 by Continue.
  INT_PTR m_nEnded = 0;

 protected:
  afx_msg void OnContinueButton();
  DECLARE_MESSAGE_MAP()
};

// The last Continue's answer: nonzero once application 1's installer was on
// the disc in the drive.
extern int g_nFaxConfirmationResult;
