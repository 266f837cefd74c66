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

// The file view's open-with panel (template 165): the sizes its page gives
// it and the selection count that enables its Open button.
class OpenWithControlDlgStandIn : public PanelStandIn {
 public:
  static constexpr UINT kTemplate = 165;
  explicit OpenWithControlDlgStandIn(CWnd* parent = nullptr) : PanelStandIn(kTemplate, parent) {}

  void SetPanelSize(int size);
  // Open works on exactly one file.
  void EnableOpen(int count) { m_bOpenEnabled = count == 1; }
  int IsOpenEnabled() const { return m_bOpenEnabled; }

 private:
  int m_bOpenEnabled = 0;
};
