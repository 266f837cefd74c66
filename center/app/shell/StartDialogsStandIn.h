// Plain stand-ins of two dialogs until they themselves are built: the
// application list notice (template 2110) that the start shows to build
// the list, and the application editor of the open-with panel's options
// (template 2012 without its handlers; the start and the other callers run
// the real CEditAppDlg).
#pragma once

#include "platform/classlib/classlib.h"

class AppListNoticeDlgStandIn : public CDialog {
 public:
  AppListNoticeDlgStandIn() : CDialog(2110u, nullptr) {}

 protected:
  BOOL OnInitDialog() override;
  // Builds the list (the panel's kind from the query task) and ends with 1.
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()
};

class EditAppDlgStandIn : public CDialog {
 public:
  EditAppDlgStandIn() : CDialog(2012u, nullptr) {}
};
