/*
 * Puts stored low-ink steps back to "not announced" when the cartridge now stands higher, and
 * zeroes the warning flags that the product's options name. Registry errors are caught and
 * released value by value, so one that cannot be read or written does not keep the rest from being
 * handled.
 */
#include "ui/util/InkLowSteps.h"

#include "ui/util/CRegistryException.h"

namespace util {

namespace {

void writeNumber(CRegistry& key, LPCSTR name, DWORD value) {
  try {
    key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

}  // namespace

LONG inkGroupLevel(std::initializer_list<LONG> levels) {
  LONG least = -1;
  for (LONG level : levels)
    if (level >= 0 && (least < 0 || level < least)) least = level;
  return least;
}

bool resetRefilledInkLowSteps(CRegistry& key, const INKINFO& ink) {
  const struct {
    const char* name;
    LONG level;
  } steps[] = {
      {"K Ink Low", ink.InkPercent1},
      {"C Ink Low", ink.InkPercent2},
      {"M Ink Low", ink.InkPercent3},
      {"Y Ink Low", ink.InkPercent4},
      {"PhK Ink Low", ink.InkPercent5},
      {"PhC Ink Low", ink.InkPercent6},
      {"PhM Ink Low", ink.InkPercent7},
      {"KCM Ink Low", inkGroupLevel({ink.InkPercent5, ink.InkPercent6, ink.InkPercent7})},
      {"CMY Ink Low", inkGroupLevel({ink.InkPercent2, ink.InkPercent3, ink.InkPercent4})},
  };
  bool refilled = false;
  for (const auto& step : steps) {
    DWORD stored = 0;
    DWORD size = sizeof stored;
    DWORD type = REG_NONE;
    bool known = false;
    try {
      key.Read(reinterpret_cast<BYTE*>(&stored), &size, &type, step.name);
      // A value of another type or width is treated like a missing one and overwritten.
      known = type == REG_DWORD && size == sizeof stored;
    } catch (CRegistryException* error) {
      error->Delete();
    }
    // With 20 stored, level 21 is a refill and level 20 is not. The sign is tested before the
    // cast, since -1 would become 4294967295 and pass for a refill.
    const bool fuller =
        known && stored != kInkLowNotAnnounced && step.level >= 0 && stored < static_cast<DWORD>(step.level);
    if (!known || fuller) writeNumber(key, step.name, kInkLowNotAnnounced);
    // Only a fuller cartridge counts; a missing step is written too but says nothing about a
    // refill.
    refilled = refilled || fuller;
  }
  return refilled;
}

void clearInkWarningFlags(CRegistry& key, QzvProduct& product) {
  for (const char* option : kInkWarningFlagOptions) {
    CString name;
    product.GetSetting(name, option, "");
    if (!name.IsEmpty()) writeNumber(key, name, 0);
  }
}

}  // namespace util
