#include "ui/prefs/core/PrefsStart.h"

#include "ui/prefs/core/CPPMainSheet.h"
#include "ui/prefs/core/DevModeCheck.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

PPSheetRunner sheetRunner = nullptr;
void* sheetContext = nullptr;

void logPosterPages(CSpy& spy, const char* title, const LONG (&pages)[16]) {
  spy.OutputData(CString(title));
  for (LONG page : pages) spy.OutputData(static_cast<int>(page));
}

}  // namespace

void SetSheetRunner(PPSheetRunner runner, void* context) {
  sheetRunner = runner;
  sheetContext = context;
}

void RunPreferences(TZDEVMODE* settings, const PPDriverContext* context, const PORTINFO* port, const INKINFO* ink) {
  if (!settings) return;
  PrefsLibrary& library = PrefsLibrary::Instance();
  CSpy& spy = library.Spy();
  // The host's records are copied at the call: nothing later reads the
  // caller's memory, and a missing one reads as zeros.
  PORTINFO portCopy{};
  if (port) portCopy = *port;
  portCopy.SerialNumber[sizeof portCopy.SerialNumber - 1] = '\0';
  INKINFO inkCopy{};
  if (ink) inkCopy = *ink;
  const LONG autoMediaDefault = context ? context->lAutoMediaDefault : 0;

  spy.OutputData(CString("PPStart"));
  spy.OutputData(settings);
  logPosterPages(spy, "poster pages array to be retrieved:", settings->dmPosterPages);
  spy.OutputData(&portCopy);
  spy.OutputData(&inkCopy);

  // Settings no page can show are replaced before the run, so that OK
  // never hands them back.
  TZDEVMODE checked = *settings;
  if (const int replaced = prefs::CheckDevMode(checked, prefs::UserLocaleText()))
    spy.OutputData(CString(("PPStart: settings out of range replaced: " + std::to_string(replaced)).c_str()));
  auto manager = std::make_unique<PPDevModeManager>();
  manager->SetCartridges(inkCopy.iLogCartID1, inkCopy.iLogCartID2);
  manager->CopyFromDevMode(&checked);
  manager->SetPortType(static_cast<LONG>(portCopy.iPortType));
  manager->SetSerialNumber(portCopy.SerialNumber);
  manager->SetAutoMediaState(autoMediaDefault);
  library.m_lCurrentPortType = static_cast<LONG>(portCopy.iPortType);
  library.Tracker().WriteData(kPreferencesShownEvent, portCopy.SerialNumber);

  int result = -1;
  if (sheetRunner) {
    result = sheetRunner(manager.get(), sheetContext);
  } else {
    CPPMainSheet sheet;
    sheet.SetManager(manager.get());
    const PPDriverContext driverContext{0, 0, autoMediaDefault};
    sheet.SetPortInfo(&driverContext, &portCopy);
    library.m_pCurrentMainDialog = &sheet;
    result = static_cast<int>(sheet.DoModal());
    library.m_pCurrentMainDialog = nullptr;
  }

  // Written back whatever the outcome: only dmReturnState tells the caller
  // whether to take the settings.
  manager->CopyToDevMode(settings);
  if (result == 1) {
    settings->dmReturnState = kReturnAccepted;
    spy.OutputData(CString("exiting PPStart w/ new devmode"));
    spy.OutputData(settings);
    logPosterPages(spy, "poster pages array to be saved:", settings->dmPosterPages);
    logPosterPages(spy, "poster pages array to display:", settings->dmPosterPagesDisplay);
  } else if (result == 2) {
    settings->dmReturnState = kReturnCancelled;
    spy.OutputData(CString("exiting PPStart...user CANCELED"));
  } else {
    settings->dmReturnState = kReturnCancelled;
    spy.OutputData(CString("exiting PPStart...preferences not shown"));
  }
}
