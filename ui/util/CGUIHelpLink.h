// A link to a help topic: following it asks the application for the topic
// (the class library's help call, with its command offset).
#pragma once

#include "ui/util/CGUILink.h"

class CGUIHelpLink : public CGUILink {
 public:
  CGUIHelpLink() = default;
  ~CGUIHelpLink() override = default;

  void FollowLink(UINT nTopic) override;
};
