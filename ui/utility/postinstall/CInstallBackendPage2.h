// The post-install alignment values of an ink style 1 printer: five values
// of 0 to 30; Next clears every other value of the record.
#pragma once

#include "ui/utility/postinstall/CInstallBackendValuePage.h"

class CInstallBackendPage2 : public CInstallBackendValuePage {
 public:
  DECLARE_DYNAMIC(CInstallBackendPage2)
  static constexpr UINT kTemplate = 6095;
  CInstallBackendPage2();
  ~CInstallBackendPage2() override;

 protected:
  UINT Picture() override;
  void Store(CXKUTabDlg& window) override;
};
