// The post-install alignment values of a black and a colour cartridge: two
// values of 0 to 14, two of 0 to 20 (each also stored for the second pass)
// and one of 0 to 4.
#pragma once

#include "ui/utility/postinstall/CInstallBackendValuePage.h"

class CInstallBackendCartPage2 : public CInstallBackendValuePage {
 public:
  DECLARE_DYNAMIC(CInstallBackendCartPage2)
  static constexpr UINT kTemplate = 6241;
  CInstallBackendCartPage2();
  ~CInstallBackendCartPage2() override;

 protected:
  UINT Picture() override;
  void Store(CXKUTabDlg& window) override;
  void ShowHelp() override;
};
