// The entry dialog that edits an application of a double-byte panel's
// list, with the name the panel shows it under. The application editor
// runs it for Edit in its panel mode, and the application search for a
// found program without file types.
#pragma once

#include "center/app/settings/AppTypeListDlg.h"

class CAppTypeDlg2112 : public CAppTypeListDlg {
 public:
  static constexpr UINT kTemplate = 2112;
  static constexpr int kName = 2025, kPath = 2026, kTypeList = 2027;

  CAppTypeDlg2112();

  BOOL OnInitDialog() override;

 protected:
  // The chosen panel name, empty when none is chosen.
  void WriteAfterCheck(tagVIEWAPPINFO& record) override;
  void ShowHelp() override;

 private:
  static constexpr int kHelpTopic = 204;
  CComboBox m_panelNames;
};
