#include "scan/core/ScanSettings.h"

#include <cmath>

namespace scan {

namespace {

// Thousandths of an inch of a length in inches, or -1 for a length that is
// none (negative, not a number, beyond a setting's field).
int mils(float inches) {
  if (!std::isfinite(inches) || inches < 0) return -1;
  const double value = std::round(static_cast<double>(inches) * 1000);
  return value > ScanSettings::kMaxField ? -1 : static_cast<int>(value);
}

std::uint8_t low(int value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t high(int value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }

}  // namespace

unsigned long long ScanSettings::deviceRowBytes() const {
  const auto w = static_cast<unsigned long long>(width() > 0 ? width() : 0);
  return (w * static_cast<unsigned>(bitsPerPixel()) + 7) / 8;
}

unsigned long long ScanSettings::dibRowBytes() const {
  const auto w = static_cast<unsigned long long>(width() > 0 ? width() : 0);
  return (w * static_cast<unsigned>(bitsPerPixel()) + 31) / 32 * 4;
}

unsigned long long ScanSettings::dibBytes() const {
  const unsigned long long colours = format == SC_COLOR_THRESHOLD ? 2 : format == SC_COLOR_GRAYSCALE ? 256 : 0;
  return sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD) +
         dibRowBytes() * static_cast<unsigned long long>(height() > 0 ? height() : 0);
}

bool ScanSettings::fromRecord(const CScanInfo& record, ScanSettings& settings) {
  ScanSettings made;
  record.GetResolution(&made.xDpi, &made.yDpi);
  float x = 0, y = 0, width = 0, height = 0;
  record.GetScanWindow(&x, &y, &width, &height);
  made.xMils = mils(x);
  made.yMils = mils(y);
  made.widthMils = mils(width);
  made.lengthMils = mils(height);
  made.format = record.GetColorFormat();
  made.contentType = record.GetContentType();
  if (made.xMils < 0 || made.yMils < 0 || made.widthMils <= 0 || made.lengthMils <= 0) return false;
  if (made.format < SC_COLOR_THRESHOLD || made.format > SC_COLOR_RGB) return false;
  if (made.xDpi < SC_MIN_RESOLUTION || made.xDpi > SC_MAX_RESOLUTION || made.yDpi < SC_MIN_RESOLUTION ||
      made.yDpi > SC_MAX_RESOLUTION)
    return false;
  if (made.width() <= 0 || made.height() <= 0) return false;
  settings = made;
  return true;
}

std::vector<std::vector<std::uint8_t>> escSettingCommands(const ScanSettings& s) {
  const auto command = [](char letter, int a, int b) {
    return std::vector<std::uint8_t>{0x1B,    0x53, static_cast<std::uint8_t>(letter), low(a), high(a), low(b),
                                     high(b), 0};
  };
  return {
      command('D', s.xDpi, s.yDpi),
      command('O', s.xMils, s.yMils),
      command('Z', s.widthMils, s.lengthMils),
      // The threshold is the device's own (0).
      {0x1B, 0x53, 'C', static_cast<std::uint8_t>(s.format), 0, 0, 0, 0},
  };
}

std::vector<std::pair<std::string, long>> bpdJobParameters(const ScanSettings& s) {
  return {
      {"resolution", s.xDpi},
      {"bitdepth", s.bitsPerPixel()},
      {"contentType", s.contentType},
      {"x", s.xMils},
      {"y", s.yMils},
      // The window's size: width x 100000 + length.
      {"originalMediaSize", static_cast<long>(s.widthMils) * 100000 + s.lengthMils},
  };
}

}  // namespace scan
