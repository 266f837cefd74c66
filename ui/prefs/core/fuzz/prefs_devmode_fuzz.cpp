// The 596-byte settings record into the preferences: loaded into the
// settings manager, summarised as the main dialog shows it, put through the
// conflict rules with the answers the input gives, and written back. The
// first 596 bytes are the record (zeros where the input is shorter), the
// next two pick the cartridges, the rest are the answers to the questions.
// Whatever the record holds, nothing reads or writes outside it; the check
// of a record coming in changes nothing a second time, and a checked record
// stays within what the check allows through every answer of the rules
// (but for what it remembers).
#include "driver/common/TzDevMode.h"
#include "ui/prefs/core/CSettingsSummary.h"
#include "ui/prefs/core/DevModeCheck.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsStrings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// The logical cartridge ids the draft rule knows, and two it does not.
constexpr DWORD kCartridges[] = {0, 48, 80, 112, 113, 114, 127, 128};

TZDEVMODE run(const TZDEVMODE& record, const std::uint8_t* rest, std::size_t restSize) {
  PPDevModeManager manager;
  if (restSize >= 2) manager.SetCartridges(kCartridges[rest[0] % 8], kCartridges[rest[1] % 8]);
  std::size_t asked = 0;
  manager.SetConflictAsker([&](const PPConflictQuestion&) {
    const std::size_t at = 2 + asked++;
    return at < restSize ? rest[at] % 3 + 1 : 2;
  });
  manager.CopyFromDevMode(&record);
  (void)CSettingsSummary::TextsOf(manager);
  manager.EnableChecks(true);
  manager.CheckConflicts();
  manager.OnQualityCommand();
  manager.CheckConflicts();
  (void)CSettingsSummary::TextsOf(manager);
  TZDEVMODE out = record;
  manager.CopyToDevMode(&out);
  (void)PreferencesText(73, &out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrefsLibrary::Instance().Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string locale = prefs::UserLocaleText();
  TZDEVMODE record{};
  std::memcpy(&record, data, std::min(size, sizeof record));
  const std::uint8_t* rest = data + std::min(size, sizeof record);
  const std::size_t restSize = size - std::min(size, sizeof record);

  (void)PreferencesText(73, &record);
  run(record, rest, restSize);

  TZDEVMODE checked = record;
  prefs::CheckDevMode(checked, locale);
  TZDEVMODE again = checked;
  check(prefs::CheckDevMode(again, locale) == 0 && std::memcmp(&again, &checked, sizeof again) == 0);
  TZDEVMODE out = run(checked, rest, restSize);
  // Some answers take the remembered orientation or paper size back; a
  // record that remembers none (0, as the factory record) gives 0 there.
  if (checked.dmSaveOrientation == 0 && out.dmOrientation == 0) out.dmOrientation = 1;
  if (checked.dmSavePaperSize1 == 0 && out.dmPaperSize == 0) out.dmPaperSize = 1;
  check(prefs::CheckDevMode(out, locale) == 0);
  return 0;
}
