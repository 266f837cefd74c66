// The pages of the post-install wizard in their least form: each is a page
// of the wizard's own template whose Exit button leaves the wizard early.
// Their content (the first page and the alignment pages) comes with their
// own work; the sheet already builds its page list and moves between them
// by position. The closing pages have their own files.
#pragma once

#include "platform/classlib/classlib.h"

// A page whose IDCLOSE button is the wizard's Exit.
class CPostInstallPage : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 6907;
  CPostInstallPage() : CPropertyPage(kTemplate) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CInstallBackendPage1 : public CPostInstallPage {};
class CInstallBackendPage2 : public CPostInstallPage {};
class CInstallBackendCartPage2 : public CPostInstallPage {};
class CInstallBackendPhotoCartPage2 : public CPostInstallPage {};
class CInstallBackendSingleCartPage2 : public CPostInstallPage {};
class CInstallBackendAutoAlignPage2 : public CPostInstallPage {};
class CSelectLanguage;
class CInstallBackendPage3;
class CInstallBackendPage4;
class CInstallBackendPage5;
class CInstallBackendPage5Connect;
class CAreYouSure;
class CInstallBackendCongratsPage;
