#include "ui/utility/postinstall/CSelectLanguage.h"

#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

}  // namespace

int CSelectLanguage::AreAppsInstalled() {
  g_XkuSpy.OutputData(CString("CSelectLanguage::AreAppsInstalled()"));
  BOOL all = TRUE;
  for (int n = 1; n <= kApplicationCount; ++n) {
    CString option;
    option.Format("IDO_APP%d", n);
    const BOOL installed = IsOne(option) && g_PostInstall.appAvailable[n] ? g_bAppInstalled[n] : TRUE;
    CString line;
    line.Format("bApp%dInstalled:%d", n, installed);
    g_XkuSpy.OutputData(line);
    if (!installed) all = FALSE;
  }
  CString line;
  line.Format("bAppsInstalled:%d", all);
  g_XkuSpy.OutputData(line);
  return all ? 1 : 0;
}
