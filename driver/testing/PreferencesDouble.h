// The printing preferences library's double (PNQTPRP.so): its dialog edits
// copies, orientation and paper size of the TZDEVMODE; its strings are a
// small table ("&" removed), "Text <id>" for other ids below 1000 and none
// above; its defaults those of the tests' model. It records what its host
// handed it, read through the export "PPDoubleRecord".
#pragma once

#include "driver/common/DriverDevmode.h"

namespace driver::testing {

inline constexpr int kPreferencesDialog = 100;
inline constexpr int kCopiesField = 201;
inline constexpr int kLandscapeBox = 202;
inline constexpr int kPaperField = 203;
inline constexpr const char* kPreferencesTitle = "Printing Preferences Double";

struct PreferencesRecord {
  int users = 0;       // PPInit calls not yet ended by PPTerminate
  int starts = 0;      // PPStart calls
  DWORD bidi = 0;      // the host's third value at the last start
  int portType = 0;
  int bidiLevel = 0;
  char serial[32] = {};
  int cartridge1 = 0;
  int cartridge2 = 0;
  char friendlyName[256] = {};
  DWORD copiesSeen = 0;  // dmCopies at the last start
};

using PPDoubleRecordFunction = PreferencesRecord* (*)();

}  // namespace driver::testing
