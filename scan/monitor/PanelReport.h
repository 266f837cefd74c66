// The 8-byte report an operator panel sends, read field by field with every
// value bounded: a report comes from a device and may hold anything.
//
//   byte 0  kind (1: a panel request)
//   byte 1  request class (0, 1: a scan; 2: a network session request)
//   byte 2  bits 0-2 resolution code, bits 4-7 paper size code
//   byte 6  request code
//   byte 7  index in the panel's application list
#pragma once

#include "platform/base/base.h"

#include <optional>
#include <string>

inline constexpr BYTE kPanelRequestKind = 1;
inline constexpr DWORD kPanelReportSize = 8;

// Request codes the monitor acts on.
inline constexpr int kRequestColourScan = 1;
inline constexpr int kRequestGreyScan = 2;
inline constexpr int kRequestPhotoPrint = 7;
inline constexpr int kRequestEndSession = 153;

// Resolution when the panel names none.
inline constexpr LONG kDefaultPanelDpi = 150;

struct PanelReport {
  BYTE kind = 0;
  BYTE requestClass = 0;
  int code = 0;
  int appIndex = 0;
  int resolutionCode = 0;
  int paperCode = 0;

  // Dots per inch of the resolution code: 75, 150, 300, 600 for codes 1-4,
  // otherwise kDefaultPanelDpi.
  LONG dpi() const;
  // The paper's width and height in inches (32-bit floats, as the device
  // states them); 0 x 0 for any code but 1-12: the whole bed.
  float paperWidth() const;
  float paperHeight() const;
};

// The report's fields; none when the report is not a whole 8-byte report.
std::optional<PanelReport> readPanelReport(const unsigned char* bytes, DWORD length);

// Each byte as two lower-case hexadecimal digits followed by a blank.
std::string reportText(const unsigned char* bytes, DWORD length);

// Pixels of `inches` at `dpi`, truncated toward zero; the float size is
// multiplied in double precision.
LONG extentOf(LONG dpi, float inches);
