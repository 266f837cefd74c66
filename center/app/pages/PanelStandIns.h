// A plain stand-in of the panel of the main right side page not built yet
// (the task links panel, template 151): an expandable section that takes
// the sizes its page gives it.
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

class TaskLinksControlDlgStandIn : public PanelStandIn {
 public:
  static constexpr UINT kTemplate = 151;
  explicit TaskLinksControlDlgStandIn(CWnd* parent = nullptr) : PanelStandIn(kTemplate, parent) {}

  // The section's rectangles and whether its host is the file-view page.
  void Init(CRect collapsed, CRect middle, CRect expanded, int fileView);
  void SetPanelSize(int size);
  int IsFileView() const { return m_bFileView; }

 private:
  int m_bFileView = 0;
};
