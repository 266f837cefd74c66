// The entry dialog of the standard list: the application editor runs it
// for Edit, and the application search for a found program without file
// types. It opens on the caller's copy of the record and writes it at OK.
#pragma once

#include "center/app/settings/AppTypeListDlg.h"

class CAppTypeDlg2009 : public CAppTypeListDlg {
 public:
  static constexpr UINT kTemplate = 2009;
  static constexpr int kName = 2025, kPath = 2026, kTypeList = 2027;

  CAppTypeDlg2009();

  BOOL OnInitDialog() override;

 protected:
  // The panel's 14 places: the name's first 14 bytes, padded with blanks.
  void WriteBeforeCheck(tagVIEWAPPINFO& record) override;
  void ShowHelp() override;

 private:
  static constexpr int kHelpTopic = 204;
  static constexpr std::size_t kShortNameLength = 14;
};
