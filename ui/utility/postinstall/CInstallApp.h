// The window that stands while an additional application is installed: a
// heading, one line naming the installation (the computer maker's text
// from the preload file, else the program's own) and an endless animation.
// Its owner sets the program's marker (g_bProgramMarker) before making it.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"

class CInstallApp : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 6481;
  CInstallApp() : CPropertyPage(kTemplate) {}
  ~CInstallApp() override;

  // Modeless, without a parent, shown.
  BOOL CreateShown();
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CPalette256 m_Palette;
  CStatic m_Heading;
  CStatic m_Line;
  CAnimateCtrl m_Animation;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
