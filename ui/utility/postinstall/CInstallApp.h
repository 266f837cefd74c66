// The window that stands while an additional application is installed: a
// heading, one line naming the installation (the computer maker's text
// from the preload file, else the program's own) and an endless animation.
// Its owner sets the program's marker (g_bProgramMarker) before making it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

// The skin (palette, white background, the picture painted by the window,
// white control backgrounds, Enter as Space) is the skinned wizard page's.
class CInstallApp : public CSkinnedWizardPage {
 public:
  static constexpr UINT kTemplate = 6481;
  CInstallApp() : CSkinnedWizardPage(kTemplate, Painting::Direct, kEnterFilter) {}
  ~CInstallApp() override;

  // Modeless, without a parent, shown.
  BOOL CreateShown();
  BOOL OnInitDialog() override;

  CTransStaticBmp m_Picture;
  transbkstatic m_Heading;
  transbkstatic m_Line;
  CAnimateCtrl m_Animation;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
