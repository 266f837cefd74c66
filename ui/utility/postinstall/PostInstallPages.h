// The pages of the post-install wizard still in their least form: each is a
// page of the wizard's own template whose Exit button leaves the wizard
// early. Their content (the registration and closing pages) comes with
// their own work; the sheet already builds its page list and moves between
// them by position. The pages that have their content are declared in
// their own headers.
#pragma once

#include "platform/classlib/classlib.h"

// A page whose IDCLOSE button is the wizard's Exit.
class CPostInstallPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 6907;
  CPostInstallPage() : CPropertyPage(kTemplate) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CInstallBackendPage3 : public CPostInstallPage {};
class CInstallBackendPage4 : public CPostInstallPage {};
class CInstallBackendPage5 : public CPostInstallPage {};
class CInstallBackendPage5Connect : public CPostInstallPage {};
class CAreYouSure : public CPostInstallPage {};
class CInstallBackendCongratsPage : public CPostInstallPage {};
class CSelectLanguage;
class CInstallBackendPage1;
class CInstallBackendPage2;
class CInstallBackendCartPage2;
class CInstallBackendPhotoCartPage2;
class CInstallBackendSingleCartPage2;
class CInstallBackendAutoAlignPage2;
