// The dialog in which a person enters a new application of the standard
// list: its name, its program and the file types it takes, one of them the
// default. The application editor runs it for Add on a zeroed record and
// stores the record after OK.
#pragma once

#include "center/app/settings/AppTypeListDlg.h"

class CAddAppDlg : public CAppTypeListDlg {
 public:
  static constexpr UINT kTemplate = 2011;
  static constexpr int kName = 2040, kPath = 2041, kTypeList = 2043;

  CAddAppDlg();

  BOOL OnInitDialog() override;

 protected:
  // A short name left empty is made from the name.
  void WriteBeforeCheck(tagVIEWAPPINFO& record) override;
  void ShowHelp() override;

 private:
  static constexpr int kHelpTopic = 202;
  static constexpr int kShortNameLength = 14;
};
