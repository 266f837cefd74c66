// A scan's settings as the device takes them, made from the scan record:
// the window in thousandths of an inch, the resolution, the colour format,
// and the pixels and bytes that follow from them by the one rule both ends
// use (sim/README.md, "Flatbed"): pixels = (thousandths x dpi + 500) / 1000,
// for the offset and for the extent each. Also the ESC setting commands
// (bytes 3-7 are ours) and the Bpd job parameters that carry them.
#pragma once

#include "scan/core/ScanCore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace scan {

struct ScanSettings {
  int xDpi = 150;
  int yDpi = 150;
  int xMils = 0;
  int yMils = 0;
  int widthMils = 8500;
  int lengthMils = 11000;
  int format = SC_COLOR_RGB;
  int contentType = 2;

  // The largest number a setting's field carries (16 bits).
  static constexpr int kMaxField = 0xFFFF;

  static long long pixels(long long mils, long long dpi) { return (mils * dpi + 500) / 1000; }
  long long xPixels() const { return pixels(xMils, xDpi); }
  long long yPixels() const { return pixels(yMils, yDpi); }
  long long width() const { return pixels(widthMils, xDpi); }
  long long height() const { return pixels(lengthMils, yDpi); }
  int bitsPerPixel() const { return format == SC_COLOR_THRESHOLD ? 1 : format == SC_COLOR_GRAYSCALE ? 8 : 24; }
  // A row of the device's data (rows padded to a byte) and of the DIB
  // (padded to four bytes); the whole DIB with its header and colours.
  unsigned long long deviceRowBytes() const;
  unsigned long long imageBytes() const { return deviceRowBytes() * static_cast<unsigned long long>(height()); }
  unsigned long long dibRowBytes() const;
  unsigned long long dibBytes() const;

  // From the record; false (SC_ERROR_ARGUMENT) for a window that is not a
  // rectangle of the glass's first quadrant, or whose numbers do not fit a
  // setting, or a colour format other than the three.
  static bool fromRecord(const CScanInfo& record, ScanSettings& settings);
};

// The ESC setting commands of a Cpd scanner, in the order they are sent.
std::vector<std::vector<std::uint8_t>> escSettingCommands(const ScanSettings& settings);

// The Bpd job parameters, name and number.
std::vector<std::pair<std::string, long>> bpdJobParameters(const ScanSettings& settings);

}  // namespace scan
