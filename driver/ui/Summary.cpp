/*
 * Turns a devmode into the string and picture ids that the document page's summary shows. The
 * value strings come from small value-to-id tables, with separate rules where one field does not
 * settle the answer. The pictures come from switches, and the layout picture falls back on a base
 * picture chosen from duplex, paper kind and mirroring. Everything here only reads the record and
 * keeps no state, so the functions can be called in any order.
 */
#include "driver/ui/Summary.h"

namespace driver::ui {
namespace {

constexpr int kUnnamed = 196;

struct Pair {
  int value;
  int id;
};

// Scans the table in order and returns the first match. A caller that must tell "not in the table"
// from a real id passes its own fallback, as the layout case does with 0.
template <std::size_t N>
int lookUp(const Pair (&table)[N], int value, int fallback = kUnnamed) {
  for (const Pair& pair : table)
    if (pair.value == value) return pair.id;
  return fallback;
}

constexpr Pair kQualityStrings[] = {{-99, 504}, {-4, 516}, {-3, 516}, {-2, 320}, {-1, 33}};
constexpr Pair kCollateStrings[] = {{0, 30}, {1, 29}};
// 257 is left out because its string depends on a second field; SummaryValueString answers it
// before it looks here.
constexpr Pair kMediaStrings[] = {{1, 108},   {2, 311},   {3, 109},   {258, 312}, {259, 323}, {260, 322},
                                  {261, 113}, {262, 319}, {263, 424}, {265, 542}, {266, 543}};
constexpr Pair kOrientationStrings[] = {{1, 21}, {2, 20}};
constexpr Pair kLayoutStrings[] = {{1, 326}, {2, 325}, {3, 322}, {4, 321}, {5, 324}, {7, 505}};
constexpr Pair kDuplexStrings[] = {{1, 30}, {2, 327}, {3, 328}};

bool landscape(const DriverDevmode& record) { return record.pub.dmOrientation == DMORIENT_LANDSCAPE; }
DWORD paperKind(const DriverDevmode& record) { return PaperRowOf(record.pub.dmPaperSize).kind; }

// The order of the tests is the priority: duplex hides the paper kind, and the paper kind hides
// mirroring. Orientation swaps the two duplex pictures, so dmDuplex 2 in landscape and dmDuplex 3
// in portrait both give 5166.
int basePicture(const DriverDevmode& record) {
  const bool wide = landscape(record);
  if (record.pub.dmDuplex == 2) return wide ? 5166 : 5167;
  if (record.pub.dmDuplex == 3) return wide ? 5167 : 5166;
  if (paperKind(record) & PAPER_BORDERLESS) return wide ? 5390 : 5391;
  if (paperKind(record) & PAPER_BANNER) return wide ? 5159 : 5160;
  if (record.tz.dmMirror == 1) return 5164;
  return 0;
}

}  // namespace

int SummaryValueString(int control, const DriverDevmode& record) {
  switch (control) {
    case kQualityValue:
      // The cast lets a 16-bit id match the negative keys: 0xFFFF is looked up as -1 and gives 33.
      return lookUp(kQualityStrings, static_cast<SHORT>(record.dmQualityId));
    case kCollateValue:
      return lookUp(kCollateStrings, record.pub.dmCollate);
    case kMediaValue:
      if (record.pub.dmMediaType == 257) return record.dmAutoMediaList.present ? 492 : 108;
      return lookUp(kMediaStrings, static_cast<int>(record.pub.dmMediaType));
    case kPaperValue:
      return PaperRowOf(record.pub.dmPaperSize).nameString;
    case kOrientationValue:
      return lookUp(kOrientationStrings, record.pub.dmOrientation);
    case kLayoutValue: {
      // The fallback 0 means that the option has no string of its own, and then paper kind and
      // mirroring decide. Option 6 on banner paper is not in the table and so gives 322.
      const int named = lookUp(kLayoutStrings, static_cast<int>(record.tz.dmJFOption), 0);
      if (named) return named;
      if (paperKind(record) & PAPER_BORDERLESS) return 505;
      if (paperKind(record) & PAPER_BANNER) return 322;
      if (record.tz.dmMirror == 1) return 324;
      return 320;
    }
    case kDuplexValue:
      return lookUp(kDuplexStrings, record.pub.dmDuplex);
    default:
      return kUnnamed;
  }
}

int QualityPicture(const DriverDevmode& record) {
  const bool colour = record.pub.dmColor == DMCOLOR_COLOR;
  switch (static_cast<SHORT>(record.dmQualityId)) {
    case -99:
      return 5386;
    case -4:
      return colour ? 5321 : 5322;
    case -3:
      return colour ? 5074 : 5078;
    case -2:
      return colour ? 5073 : 5077;
    case -1:
      return colour ? 5076 : 5075;
    default:
      return 0;
  }
}

int PaperPicture(const DriverDevmode& record) {
  const PaperRow& row = PaperRowOf(record.pub.dmPaperSize);
  return landscape(record) ? row.landscapePicture : row.portraitPicture;
}

// Options that have no picture, and page or poster counts outside their switches, end at the base
// picture. Example: option 1 with 4 pages, dmDuplex 3 and portrait takes column 2 of kLongEdge,
// which is 5153.
int LayoutPicture(const DriverDevmode& record) {
  const bool wide = landscape(record);
  const int base = basePicture(record);
  const int duplex = record.pub.dmDuplex;
  switch (record.tz.dmJFOption) {
    case 1: {
      int column = -1;
      switch (record.tz.dmNupPages) {
        case 2: column = 0; break;
        case 3: column = 1; break;
        case 4: column = 2; break;
        case 8: column = 3; break;
        default: return base;
      }
      static constexpr int kSingle[] = {5155, 5156, 5157, 5158};
      static constexpr int kLongEdge[] = {5151, 5152, 5153, 5154};
      static constexpr int kShortEdge[] = {5163, 5148, 5149, 5150};
      if ((duplex == 2 && wide) || (duplex == 3 && !wide)) return kLongEdge[column];
      if ((duplex == 2 && !wide) || (duplex == 3 && wide)) return kShortEdge[column];
      return kSingle[column];
    }
    case 2:
      return 5165;
    case 3:
      return wide ? 5159 : 5160;
    case 4:
      switch (record.tz.dmPosterRows) {
        case 2: return 5161;
        case 3: return 5162;
        case 4: return 5147;
        default: return base;
      }
    case 5:
      return 5164;
    case 7:
      return wide ? 5390 : 5391;
    default:
      return base;
  }
}

}  // namespace driver::ui
