/*
 * Decides if a job needs a borderless paper and swaps the caller's paper code for the borderless
 * one. The print check and the copy check run in the same order: the on/off flag, the printable
 * area in printer pixels, the geometry test, and last the table lookup, which alone writes
 * `paper`. The overload that takes a printer name asks that printer's papers instead of the table.
 * SetScanAreaRect must come before a copy check: the area starts as all zeros, which counts as
 * content in the top left corner.
 */
#include "center/util/AIOBorderless.h"

namespace {

// An ordinary paper, its borderless code and the option that offers it.
struct BorderlessPaper {
  short paper;
  short borderless;
  const char* option;
};

// No borderless code appears as an ordinary one, so a code already swapped finds no row: checking
// 296 again answers 0 and leaves 296 in place.
constexpr BorderlessPaper kBorderlessPapers[] = {
    {1, 296, "IDO_E2ES_LETTER"},   {5, 308, "IDO_E2ES_LEGAL"},   {9, 297, "IDO_E2ES_A4"},   {11, 298, "IDO_E2ES_A5"},
    {258, 301, "IDO_E2ES_4X6"},    {266, 299, "IDO_E2ES_A6"},    {294, 304, "IDO_E2ES_L"},  {295, 305, "IDO_E2ES_2L"},
    {300, 271, "IDO_E2ES_HAGAKI"}, {306, 302, "IDO_E2ES_312X5"}, {307, 303, "IDO_E2ES_5X7"}};

// Content this close to a corner of the page (printer pixels) prints only
// without borders.
constexpr int kCornerPixels = 8;

// Printable sizes as CPrinterData gives them.
int printableWidth(const CRect& printable) { return printable.right; }
// Height() would be wrong here: bottom is already a height, so a letter area of (75, 75, 4950,
// 6450) would lose its offset and give 6375.
int printableHeight(const CRect& printable) { return printable.bottom; }

CString withNumber(const char* text, int number) {
  CString line;
  line.Format("%s%d", text, number);
  return line;
}

}  // namespace

CAIOBorderless::CAIOBorderless() = default;

CAIOBorderless::~CAIOBorderless() = default;

void CAIOBorderless::SetScanAreaRect(FRECT area) { m_ScanArea = area; }

void CAIOBorderless::SetBorderless(int borderless) { m_bBorderless = borderless; }

void CAIOBorderless::Log(const CString& text) { m_Spy.OutputData(text); }

// The edition's option can only clear the flag. Offering borderless again does not set it; that
// takes a call of SetBorderless.
int CAIOBorderless::IsBorderlessAvailable() {
  if (m_Product.CompareSetting("IDO_AIOBORDERLESS", DWORD{0})) {
    Log("Printer does not support borderless");
    m_bBorderless = 0;
  }
  if (!m_bBorderless) Log("Borderless printing is turned off");
  return m_bBorderless;
}

int CAIOBorderless::CheckForBorderlessSize(short& paper) {
  Log("CAIOBorderless::CheckForBorderlessSize");
  if (!IsBorderlessAvailable()) return 0;
  for (const BorderlessPaper& row : kBorderlessPapers) {
    if (row.paper != paper) continue;
    // The first row for the paper settles the answer, so an option other than 1 ends the search.
    if (!m_Product.CompareSetting(row.option, DWORD{1})) return 0;
    paper = row.borderless;
    return 1;
  }
  return 0;
}

int CAIOBorderless::CheckForBorderlessSize(char* printer, short& paper) {
  Log("CAIOBorderless::CheckForBorderlessSize");
  if (!IsBorderlessAvailable()) return 0;
  CRect area;
  CPoint dpi;
  if (!m_PrinterData.GetPrintableArea(printer, paper, area, dpi)) return 0;
  // The lookup works on a copy, so a failure leaves the caller's code untouched.
  short borderless = paper;
  if (!m_PrinterData.GetBorderlessPaperSize(printer, borderless, area)) return 0;
  paper = borderless;
  return 1;
}

int CAIOBorderless::CheckForBorderlessPrint(char* printer, short& paper, float width, float height, int scale,
                                            float outWidth, float outHeight) {
  Log("CAIOBorderless::CheckForBorderlessPrint");
  if (!IsBorderlessAvailable()) return 0;
  CRect printable;
  CPoint dpi;
  if (!m_PrinterData.GetPrintableArea(printer, paper, printable, dpi)) {
    Log("Can't get printable area. Fail to check borderless.");
    return 0;
  }
  // One missing output side is enough to drop both and fall back on the scale: 4 x 6 inches at 200
  // percent becomes 8 x 12.
  if (outWidth == 0 || outHeight == 0) {
    outWidth = width * static_cast<float>(scale) * 0.01f;
    outHeight = height * static_cast<float>(scale) * 0.01f;
  }
  // Both sides must be strictly smaller than the printable area to keep the borders; a picture
  // that just fills one side goes on to the lookup.
  if (static_cast<int>(outWidth * static_cast<float>(dpi.x)) < printableWidth(printable) &&
      static_cast<int>(outHeight * static_cast<float>(dpi.y)) < printableHeight(printable))
    return 0;
  Log("Borderless should be used if available");
  return CheckForBorderlessSize(paper);
}

void CAIOBorderless::GetSelectedAreaInPels(CPoint dpi, CRect& area) {
  const float x = static_cast<float>(dpi.x);
  const float y = static_cast<float>(dpi.y);
  area.SetRect(static_cast<int>(m_ScanArea.left * x), static_cast<int>(m_ScanArea.top * y),
               static_cast<int>(m_ScanArea.right * x), static_cast<int>(m_ScanArea.bottom * y));
}

// All rectangles and sizes are in printer pixels of one resolution. A corner counts only when the
// content is near both of its edges; content along a single edge is left to the size test below.
// On a page 5100 pixels wide, near the right edge means beyond 5092.
int CAIOBorderless::TestBorderlessCopyRules(CRect printable, CRect selected, CRect page, float scale, int outWidth,
                                            int outHeight) {
  const bool nearLeft = selected.left < kCornerPixels;
  const bool nearTop = selected.top < kCornerPixels;
  const bool nearRight = selected.right > page.right - kCornerPixels;
  const bool nearBottom = selected.bottom > page.bottom - kCornerPixels;
  if (nearLeft && nearTop) {
    Log("Content detected in top left corner");
    return 1;
  }
  if (nearRight && nearTop) {
    Log("Content detected in top right corner");
    return 1;
  }
  if (nearLeft && nearBottom) {
    Log("Content detected in bottom corner");
    return 1;
  }
  if (nearRight && nearBottom) {
    Log("Content detected in bottom right corner");
    return 1;
  }
  float width = static_cast<float>(outWidth);
  float height = static_cast<float>(outHeight);
  if (outWidth == 0 || outHeight == 0) {
    width = static_cast<float>(selected.Width()) * scale;
    height = static_cast<float>(selected.Height()) * scale;
  }
  // Rounds to the nearest pixel, since multiplying by a scale such as 0.01f can land just under a
  // whole number. A selection 1200 pixels wide at 450 percent gives 5400, which exceeds a
  // printable width of 4950.
  const int wide = static_cast<int>(width + 0.5f);
  const int high = static_cast<int>(height + 0.5f);
  return printableWidth(printable) <= wide || printableHeight(printable) <= high ? 1 : 0;
}

int CAIOBorderless::CheckForBorderlessCopy(char* printer, short& paper, float width, float height, int scale,
                                           float outWidth, float outHeight, CPoint& dpi, CRect& printable) {
  Log("CAIOBorderless::CheckForBorderlessCopy");
  if (!IsBorderlessAvailable()) return 0;
  // A caller that passes its own area must pass the matching `dpi` too, because every size below
  // is multiplied by it.
  if (printable.IsRectEmpty() && !m_PrinterData.GetPrintableArea(printer, paper, printable, dpi)) {
    Log("Can't get printable area. Fail to check borderless.");
    return 0;
  }
  CRect selected;
  GetSelectedAreaInPels(dpi, selected);
  const float x = static_cast<float>(dpi.x);
  const float y = static_cast<float>(dpi.y);
  const CRect page(0, 0, static_cast<int>(width * x), static_cast<int>(height * y));
  const int outX = static_cast<int>(outWidth * x);
  const int outY = static_cast<int>(outHeight * y);
  if (!TestBorderlessCopyRules(printable, selected, page, static_cast<float>(scale) * 0.01f, outX, outY)) return 0;
  Log("Borderless needed if size is supported");
  // Logged before the lookup, which overwrites `paper` when it succeeds.
  Log(withNumber("User selected paper size: ", paper));
  const int found = CheckForBorderlessSize(paper);
  Log(found ? withNumber("Supported Borderless size found: ", paper) : CString("No supported borderless size found!"));
  return found;
}
