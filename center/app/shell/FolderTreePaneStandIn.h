// A plain stand-in of the file view's folder tree pane until the pane is
// built: the child dialog (template 2127) that the main dialog lays over
// its right sheet at the main window's control 2088, shown and hidden on
// request. It holds no folder tree yet, so the main dialog's tree updates
// find none and do nothing.
#pragma once

#include "platform/classlib/classlib.h"

class CQZTreeCtrl;

class CFolderTreePane : public CDialog {
 public:
  static constexpr UINT kTemplate = 2127;

  CFolderTreePane() : CDialog(kTemplate, nullptr) {}

  // SW_SHOW or SW_HIDE; the previous visibility.
  int ShowWindow(int cmd) { return CWnd::ShowWindow(cmd); }
  // The folder tree; null until it exists (always, in the stand-in).
  CQZTreeCtrl* GetTree() const { return m_pTree; }

 protected:
  // Places the pane at control 2088 of the program's main window (FALSE
  // when there is none: the template's place stays).
  BOOL OnInitDialog() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  CQZTreeCtrl* m_pTree = nullptr;
};
