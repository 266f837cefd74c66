// Plain stand-ins of the three dialogs the start opens besides the main
// dialog, until those dialogs themselves are built: the application list
// notice (template 2110) that builds the list, the fax set-up prompt
// (template 162) that keeps to the center's "DisplayFaxSetupDlg" switch,
// and the application editor (template 2012) of the "-101" start.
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

class FaxSetupDlgStandIn : public CDialog {
 public:
  FaxSetupDlgStandIn() : CDialog(162u, nullptr) {}

 protected:
  // Ends unseen with IDCANCEL when the switch is 0; made 1 when missing.
  BOOL OnInitDialog() override;
};

class EditAppDlgStandIn : public CDialog {
 public:
  EditAppDlgStandIn() : CDialog(2012u, nullptr) {}
};
