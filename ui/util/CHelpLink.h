// The older link to a help topic: following it asks the application for
// the topic (the class library's help call, with its command offset).
#pragma once

#include "ui/util/CLink.h"

class CHelpLink : public CLink {
 public:
  CHelpLink() = default;
  ~CHelpLink() override = default;

  void FollowLink(UINT nTopic) override;
};
