// The events tests' surroundings: the interface library's services with a
// test string library and a devmode reader from the model defaults, the
// driver files folder with the edition's configuration and model resource
// libraries under the test prefix, and printers of the test model.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "driver/ui/events/EventsServices.h"

#include <string>
#include <vector>

namespace driver::ui::testing {

// The test prefix: no program of the build has it, so that the
// installation's programs are the doubles registered under it.
inline constexpr const char* kPrefix = "EVTS";
// The model title from the edition's configuration library.
inline constexpr const char* kModelTitle = "DV Sablequist R7430";
inline constexpr const char* kRegistryRoot = "Software\\DravikInkjet";

// Changes to the devmode the test reader answers.
struct DevmodeKnobs {
  bool fail = false;
  WORD pageCountEscapes = 0;
  WORD lifePagesLimit = 0;
  WORD usageLog = 0;
  bool trayList = false;
  bool autoMediaList = false;
  WORD edgeDetectCap = 0;
  // Not 0: the record's quality id and the resolution that quality prints at.
  WORD qualityId = 0;
  WORD resolution = 0;
};
DevmodeKnobs& Knobs();

// Sets the services, copies the libraries into the driver files folder,
// records the test model's driver. Returns false when any step fails.
bool SetUpEvents(CRITICAL_SECTION& lock);
void TearDownEvents();

// A printer of the test model (or of `driver`) on `port`.
bool AddTestPrinter(const std::string& name, const std::string& port = "LPT1:", DWORD attributes = 0,
                    const char* processor = "WinPrint", const char* datatype = "RAW",
                    const std::string& driver = kModelTitle);
bool PrinterExists(const std::string& name);

// Registers the program double under each name.
bool RegisterProgramDoubles(const std::vector<std::string>& names);
// The command lines the doubles ran with, after waiting (bounded) until
// `count` of them have run.
std::vector<std::string> ProgramsRan(int count);
// The message boxes shown so far (the root's log), one line each.
std::string MessageBoxLog();

// Registry helpers for HKLM.
bool KeyExists(const std::string& path);
bool ReadMachineDword(const std::string& path, const char* name, DWORD& value);
std::string ReadMachineText(const std::string& path, const char* name);
void WriteMachineDword(const std::string& path, const char* name, DWORD value);
// A printer data value as text ("" when missing).
std::string PrinterText(const std::string& printer, const char* name);

}  // namespace driver::ui::testing
