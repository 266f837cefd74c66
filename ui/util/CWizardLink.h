// The older link that starts a wizard: the owner starts it from its click
// handler, so following the link itself does nothing.
#pragma once

#include "ui/util/CLink.h"

class CWizardLink : public CLink {
 public:
  CWizardLink() = default;
  ~CWizardLink() override = default;

  void FollowLink(UINT) override {}
};
