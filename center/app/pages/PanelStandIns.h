// A plain stand-in of a main page's panel not built yet: an expandable
// section that takes the sizes its page gives it.
#pragma once

#include "ui/util/CGUIExpandWnd.h"

// The stand-in's look: white, with the section's frame.
class PanelStandIn : public CGUIExpandWnd {
 public:
  PanelStandIn(UINT templateId, CWnd* parent) : CGUIExpandWnd(templateId, parent) {}

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()
};

