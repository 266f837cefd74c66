#include "ui/prefs/core/PrefsStrings.h"

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"

#include <cmath>

namespace {

std::string resourceString(UINT id) {
  CString text;
  if (!text.LoadString(id)) return std::string();
  return static_cast<LPCSTR>(text);
}

std::string withoutAmpersands(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '&') result.push_back(c);
  return result;
}

// A length with one decimal, rounded to the nearest tenth; no digits before
// the point below 1.
std::string oneDecimal(double value) {
  const long long tenths = std::llround(value * 10.0);
  const long long whole = tenths / 10;
  return (whole > 0 ? std::to_string(whole) : std::string()) + "." + std::to_string(tenths % 10);
}

UINT mappedId(UINT id) {
  if (id != IDS_QUALITY_BEST) return id;
  QzvProduct& product = PrefsLibrary::Instance().Product();
  if (!product.CompareSetting("IDO_SUPPORT_BESTPRINTQUALITY", 0)) return id;
  return product.CompareSetting("IDO_SUPPORT_PHOTOPRINTQUALITY", 1) ? IDS_QUALITY_PHOTO : IDS_QUALITY_HIGH;
}

}  // namespace

std::string CustomSizeText(DWORD width, DWORD length, LONG units, const std::string& unitText) {
  if (units == 2) {
    auto millimetres = [](DWORD value) { return std::to_string(std::llround(value * 25.4 / 300.0)); };
    return millimetres(width) + " x " + millimetres(length) + " " + unitText;
  }
  return oneDecimal(width / 300.0) + " x " + oneDecimal(length / 300.0) + " " + unitText;
}

std::string PreferencesText(UINT id, const TZDEVMODE* record) {
  if (id == IDS_CUSTOM_SIZE) {
    if (!record) return resourceString(IDS_CUSTOM_SIZE);
    const bool millimetres = record->dmCustomPaperUnits == 2;
    return CustomSizeText(static_cast<DWORD>(record->dmCustomPaperWidth),
                          static_cast<DWORD>(record->dmCustomPaperLength), record->dmCustomPaperUnits,
                          resourceString(millimetres ? IDS_UNIT_MILLIMETRES : IDS_UNIT_INCHES));
  }
  return withoutAmpersands(resourceString(mappedId(id)));
}
