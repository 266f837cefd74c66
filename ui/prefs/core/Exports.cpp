// The six exports of pnqtprp that the driver's interface library resolves
// by name (the tests' build adds one, testing/SheetRunnerExport.cpp). Each
// export switches to this library's module state, so that templates and
// strings come from its resource library, and lets no exception out.
#include "platform/classlib/classlib.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/prefs/core/PrefsStrings.h"
#include "ui/prefs/dialogs/TaskDialogs.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/pages/PrinterPages.h"

#include <cstring>
#include <exception>
#include <string>

namespace {

// The main dialog shows the pages of this library.
[[maybe_unused]] const bool g_pagesInstalled = (PPPageHost::SetFactory(&PrinterPages::Make), true);
[[maybe_unused]] const bool g_layoutInstalled = (PrinterPropSheet::SetLayoutPageMaker(&LayoutPropPage::Make), true);
// Its menus open the task dialogs of this library.
[[maybe_unused]] const bool g_taskDialogsInstalled = (InstallTaskDialogs(), true);

// A failure inside an export is logged and the export returns its default.
template <class Body>
void guarded(const char* name, Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    PrefsLibrary::Instance().Spy().OutputData(CString((std::string(name) + " failed: " + error.what()).c_str()));
  } catch (...) {
    PrefsLibrary::Instance().Spy().OutputData(CString((std::string(name) + " failed").c_str()));
  }
}

}  // namespace

extern "C" {

void PPInit() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("PPInit", [] { PrefsLibrary::Instance().Init(); });
}

void PPTerminate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("PPTerminate", [] { PrefsLibrary::Instance().Terminate(); });
}

void PPStart(TZDEVMODE* settings, const PPDriverContext* context, PORTINFO* port, INKINFO* ink) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  guarded("PPStart", [&] { RunPreferences(settings, context, port, ink); });
}

void PPDefaultGenDevMode(TZDEVMODE* settings) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!settings) return;
  guarded("PPDefaultGenDevMode", [&] {
    CSpy& spy = PrefsLibrary::Instance().Spy();
    spy.OutputData(CString("PPDefaultGenDevMode"));
    prefs::FillDefaultDevMode(*settings, prefs::UserLocaleText());
    spy.OutputData(CString("returning default devmode..."));
    spy.OutputData(settings);
  });
}

int PPGetStringSize(UINT id, const TZDEVMODE* settings) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  int size = 0;
  guarded("PPGetStringSize", [&] { size = static_cast<int>(PreferencesText(id, settings).size()); });
  return size;
}

// The caller gives PPGetStringSize + 1 bytes, as the driver does.
int PPLoadString(char* buffer, UINT id, const TZDEVMODE* settings) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!buffer) return 0;
  guarded("PPLoadString", [&] {
    const std::string text = PreferencesText(id, settings);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  });
  return 0;
}

}  // extern "C"
