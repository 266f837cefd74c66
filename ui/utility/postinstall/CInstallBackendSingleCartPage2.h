// The post-install alignment value of one cartridge (a single-head printer,
// or a dual-head one with a position empty): read from and stored for the
// cartridge that was aligned; Next also closes the device session.
#pragma once

#include "ui/utility/postinstall/CInstallBackendValuePage.h"

class CInstallBackendSingleCartPage2 : public CInstallBackendValuePage {
 public:
  DECLARE_DYNAMIC(CInstallBackendSingleCartPage2)
  static constexpr UINT kTemplate = 6348;
  CInstallBackendSingleCartPage2();
  ~CInstallBackendSingleCartPage2() override;

 protected:
  UINT Picture() override;
  void Store(CXKUTabDlg& window) override;
  BOOL OnInitDialog() override;
  void AfterSending(CXKUTabDlg& window) override;
  void ShowHelp() override;
};
