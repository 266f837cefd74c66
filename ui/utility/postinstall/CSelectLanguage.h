// The language page of the post-install wizard and the installer of the
// additional applications. Other pages and the sheet use it without a
// window: its check box then reads as not ticked and every language list
// as empty, so each application takes the user-interface language.
#pragma once

#include "ui/utility/postinstall/PostInstallPages.h"

class CSelectLanguage : public CPostInstallPage {
 public:
  CSelectLanguage() = default;

  void InstallBundledApplications();
  int AreAppsInstalled();

  // 1: the page works for a topic of the topic list and offers every
  // language.
  BOOL m_bTopicStart = FALSE;
};
