// A link that starts a wizard: the owner starts it from its click handler,
// so following the link itself does nothing.
#pragma once

#include "ui/util/CGUILink.h"

class CGUIWizardLink : public CGUILink {
 public:
  CGUIWizardLink() = default;
  ~CGUIWizardLink() override = default;

  void FollowLink(UINT) override {}
};
