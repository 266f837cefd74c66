/*
 * Turns a panel's raw report bytes into fields, and those fields into a scan area in pixels.
 * readPanelReport refuses anything under 8 bytes and copies the fields out without judging their
 * values. dpi(), paperWidth() and paperHeight() then map the codes to fixed values, with a default
 * for unknown codes, and extentOf multiplies the two.
 */
#include "scan/monitor/PanelReport.h"

#include <cstdio>

namespace {

struct PaperSize {
  float width;
  float height;
};

// Paper size codes 1-12, in inches.
constexpr PaperSize kPapers[] = {
    {8.5f, 11.0f},    {7.1653f, 10.1181f}, {8.2677f, 11.6929f}, {5.8268f, 8.2677f},
    {4.13385f, 5.8268f}, {2.5f, 3.5f},     {3.0f, 5.0f},        {4.0f, 6.0f},
    {5.0f, 7.0f},     {8.0f, 10.0f},       {3.504f, 5.0f},      {5.0f, 7.0f},
};

// Codes start at 1 and the table at 0, so code 12 reads kPapers[11]; 0 and 13-15, which four bits
// can also hold, give null.
const PaperSize* paperOf(int code) {
  if (code < 1 || code > static_cast<int>(sizeof kPapers / sizeof kPapers[0])) return nullptr;
  return &kPapers[code - 1];
}

}  // namespace

LONG PanelReport::dpi() const {
  switch (resolutionCode) {
    case 1:
      return 75;
    case 2:
      return 150;
    case 3:
      return 300;
    case 4:
      return 600;
    default:
      return kDefaultPanelDpi;
  }
}

float PanelReport::paperWidth() const {
  const PaperSize* paper = paperOf(paperCode);
  return paper ? paper->width : 0.0f;
}

float PanelReport::paperHeight() const {
  const PaperSize* paper = paperOf(paperCode);
  return paper ? paper->height : 0.0f;
}

std::optional<PanelReport> readPanelReport(const unsigned char* bytes, DWORD length) {
  // Every field up to byte 7 is read: a shorter report has none of them.
  if (!bytes || length < kPanelReportSize) return std::nullopt;
  PanelReport report;
  report.kind = bytes[0];
  report.requestClass = bytes[1];
  // 0x23 gives resolution code 3 (300 dpi) and paper code 2.
  report.resolutionCode = bytes[2] & 0x07;
  report.paperCode = (bytes[2] >> 4) & 0x0F;
  report.code = bytes[6];
  report.appIndex = bytes[7];
  return report;
}

std::string reportText(const unsigned char* bytes, DWORD length) {
  std::string text;
  if (!bytes) return text;
  text.reserve(static_cast<std::size_t>(length) * 3);
  for (DWORD i = 0; i < length; ++i) {
    // Two digits, a blank and the terminator fill these four bytes exactly.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x ", bytes[i]);
    text += digits;
  }
  return text;
}

LONG extentOf(LONG dpi, float inches) {
  return static_cast<LONG>(static_cast<double>(dpi) * static_cast<double>(inches));
}
