// Which installed family stands in for each dialog face of the system,
// chosen by measuring: at 8 points (96 dots per inch, an em of 11 pixels)
// the stand-in's letters must come closest, of the candidate families, to
// the original's widths, and the text metrics must keep the original's
// cell. The originals' figures (widths of "a".."z" and "A".."Z" in pixels,
// cell height, dialog base units):
//
//   face            a-z   A-Z   cell   base units   source of the widths
//   MS Sans Serif   120   182    13      6 x 13     the bitmap face's 8-point glyphs
//   Tahoma          142   177    13      6 x 13     the outline advances at 11 pixels
//   Verdana         160   196    13      7 x 13     the outline advances at 11 pixels
//
// The candidates are the sans serif families of the packages the build
// installs (scripts/packages.sh); their widths at this size are printed, so
// that a run shows the measurement behind the choice.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

namespace {

struct Original {
  const char* face;
  int lower;
  int upper;
  int cell;
  SIZE baseUnits;
};
constexpr Original kOriginals[] = {
    {"MS Sans Serif", 120, 182, 13, {6, 13}},
    {"Tahoma", 142, 177, 13, {6, 13}},
    {"Verdana", 160, 196, 13, {7, 13}},
};

void PrintTo(const Original& original, std::ostream* out) { *out << original.face; }

constexpr const char* kCandidates[] = {"Liberation Sans", "DejaVu Sans", "DejaVu Sans Condensed", "Carlito"};

struct Measured {
  int lower = 0;
  int upper = 0;
  TEXTMETRICA metrics{};
  int total() const { return lower + upper; }
};

Measured measure(const char* face) {
  LOGFONTA wanted{};
  wanted.lfHeight = -11;
  wanted.lfWeight = FW_NORMAL;
  std::strncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectA(&wanted);
  HGDIOBJ previous = SelectObject(dc, font);
  Measured result;
  SIZE extent{};
  GetTextExtentPoint32A(dc, "abcdefghijklmnopqrstuvwxyz", 26, &extent);
  result.lower = extent.cx;
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26, &extent);
  result.upper = extent.cx;
  GetTextMetricsA(dc, &result.metrics);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  return result;
}

class FontFit : public ::testing::TestWithParam<Original> {};

TEST_P(FontFit, TheStandInHasTheClosestWidthsOfTheCandidatesAndTheOriginalsCell) {
  const Original& original = GetParam();
  const int wanted = original.lower + original.upper;
  const Measured standIn = measure(original.face);
  std::printf("%-14s original %3d + %3d = %3d; stand-in %3d + %3d = %3d, cell %d\n", original.face, original.lower,
              original.upper, wanted, standIn.lower, standIn.upper, standIn.total(),
              static_cast<int>(standIn.metrics.tmHeight));
  for (const char* candidate : kCandidates) {
    const Measured other = measure(candidate);
    std::printf("  candidate %-22s %3d + %3d = %3d\n", candidate, other.lower, other.upper, other.total());
    EXPECT_LE(std::abs(standIn.total() - wanted), std::abs(other.total() - wanted)) << candidate << " comes closer";
  }
  // Within a twentieth of the original: a label the original fits, fits.
  EXPECT_LE(std::abs(standIn.total() - wanted) * 20, wanted);
  EXPECT_EQ(standIn.metrics.tmHeight, original.cell);
  // The system's dialog base units: half the width of two average
  // letters, rounded, and the cell height.
  const int perLetterPair = standIn.total() / 26;
  EXPECT_EQ((perLetterPair + 1) / 2, original.baseUnits.cx);
  EXPECT_EQ(standIn.metrics.tmHeight, original.baseUnits.cy);
}

INSTANTIATE_TEST_SUITE_P(DialogFaces, FontFit, ::testing::ValuesIn(kOriginals),
                         [](const ::testing::TestParamInfo<Original>& info) {
                           std::string name = info.param.face;
                           std::string out;
                           for (char c : name)
                             if (c != ' ') out += c;
                           return out;
                         });

// The shell's dialog faces follow the faces they stand for.
TEST(FontFit, TheShellDialogFacesMeasureAsTheFacesTheyStandFor) {
  const Measured sansSerif = measure("MS Sans Serif");
  const Measured tahoma = measure("Tahoma");
  EXPECT_EQ(measure("MS Shell Dlg").total(), sansSerif.total());
  EXPECT_EQ(measure("Microsoft Sans Serif").total(), sansSerif.total());
  EXPECT_EQ(measure("MS Shell Dlg 2").total(), tahoma.total());
  EXPECT_EQ(measure("MS Shell Dlg 2").metrics.tmHeight, tahoma.metrics.tmHeight);
}

}  // namespace
