// The post-install alignment values of a colour and a photo cartridge:
// four values, stored in the photo fields of the alignment record.
#pragma once

#include "ui/utility/postinstall/CInstallBackendValuePage.h"

class CInstallBackendPhotoCartPage2 : public CInstallBackendValuePage {
 public:
  DECLARE_DYNAMIC(CInstallBackendPhotoCartPage2)
  static constexpr UINT kTemplate = 6242;
  CInstallBackendPhotoCartPage2();
  ~CInstallBackendPhotoCartPage2() override;

 protected:
  UINT Picture() override;
  void Store(CXKUTabDlg& window) override;
  void ShowHelp() override;
};
