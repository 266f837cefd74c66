// Hosting the printing preferences library (prefix + "PRP.DLL", from the
// interface library's folder): its six entries, its bitmap library, and the
// working records its dialog edits. One set per process: one preferences
// dialog runs at a time.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "driver/ui/UtilityRecords.h"

#include <optional>
#include <string>

namespace driver::ui {

// What the preferences learn of their host: 1, 1, and whether
// bidirectional communication is on.
struct PPHOSTINFO {
  DWORD dwVersion;
  DWORD dwHost;
  DWORD dwBidi;
};

using PPGetStringSizeFunction = int (*)(int id, TZDEVMODE* tz);
using PPLoadStringFunction = int (*)(char* buffer, int id, TZDEVMODE* tz);
using PPInitFunction = void (*)();
using PPStartFunction = void (*)(TZDEVMODE* tz, PPHOSTINFO* host, PORTINFO* port, INKINFO* ink);
using PPDefaultGenDevModeFunction = void (*)(TZDEVMODE* tz);
using PPTerminateFunction = void (*)();

inline constexpr DWORD kReturnAccepted = 1;
inline constexpr DWORD kReturnCancelled = 3;

struct SheetContext;

struct PreferencesState {
  HMODULE module = nullptr;
  HMODULE bitmaps = nullptr;
  PPGetStringSizeFunction getStringSize = nullptr;
  PPLoadStringFunction loadString = nullptr;
  PPInitFunction init = nullptr;
  PPStartFunction start = nullptr;
  PPDefaultGenDevModeFunction defaultGenDevMode = nullptr;
  PPTerminateFunction terminate = nullptr;

  // The working records of the preferences dialog.
  DriverDevmode devmode{};
  TZDEVMODE tz{};
  PORTINFO port{};
  INKINFO ink{};
  PPHOSTINFO host{};
  SheetContext* context = nullptr;
  // The page runs the preferences at once and closes the sheet; its IDOK
  // has been posted.
  bool bAutoClose = false;
  bool bClosePosted = false;
};

PreferencesState& Preferences();

// Loads the library (nothing when it is loaded): all six entries, then
// PPInit and the bitmap library; a missing entry is shown in a message box
// and the library is not used (callers take their defaults).
void LoadPreferencesLibrary();
// Ends this process's use (PPTerminate) and forgets the entries; the next
// need loads and initialises again.
void TerminatePreferences();
// PPTerminate when the library is initialised, without loading it.
void EndPreferences();
// A preferences string ("&" removed), read with the working TZDEVMODE or
// the given one; none when the library or the string is missing.
std::optional<std::string> PreferencesString(int id, TZDEVMODE* tz = nullptr);

// The defaults of the printer's model and edition, with the preferences'
// defaults when the library is there (SetDefaultDevmode on the model
// libraries of the driver folder).
void SetDefaultDevmode(DriverDevmode& record);

// The working devmode from / to the context's devmode, with the working
// TZDEVMODE made from / folded into it.
void LoadWorkingRecords();
void StoreWorkingRecords();

}  // namespace driver::ui
