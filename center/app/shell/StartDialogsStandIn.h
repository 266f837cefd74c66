// A plain stand-in of the application list notice (template 2110) that the
// start shows to build the list, until the notice itself is built.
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
