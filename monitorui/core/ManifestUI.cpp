#include "monitorui/core/ManifestUI.h"

#include "export/Common/OsVersion.h"
#include "monitorui/core/PortMonitorUi.h"

ManifestUI::ManifestUI(const OsVersion& version) {
  pmui::uiLog(2, "ManifestUI::ManifestUI");
  applies_ = version.isWindowsNT() && version.getMajorVersion() == 5 && version.getMinorVersion() == 1;
  // There are no activation contexts to make: the dialogs already have the
  // only look the window system draws.
  if (applies_) pmui::uiLog(8, " No activation context on this platform; dialogs keep their look");
}

ManifestUI::~ManifestUI() { pmui::uiLog(2, "ManifestUI::~ManifestUI"); }
