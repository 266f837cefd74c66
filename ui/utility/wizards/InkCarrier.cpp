/*
 * Reduces the two cartridge ids of an ink record to a single carrier state. GetCarrierState reads
 * two product settings and hands them to CarrierStateFor, which picks one id per position, sorts
 * each into a Kind and lets InkStyle choose the two-cartridge or one-cartridge rules. The result
 * is kept in m_CarrierState and logged with its name.
 */
#include "ui/utility/wizards/InkCarrier.h"

#include "ui/util/CGUIInkDisplay.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

enum class Kind { Black, Colour, Photo, Missing, Invalid, Other };

// The first matching check wins, so missing and invalid are ruled out before any colour is
// considered. An id that no check claims becomes Other.
Kind kindOf(DWORD id) {
  CGUIInkDisplay ids;
  const int value = static_cast<int>(id);
  if (ids.IsItMissing(value)) return Kind::Missing;
  if (ids.IsItInvalid(value)) return Kind::Invalid;
  if (ids.IsItBlack(value)) return Kind::Black;
  if (ids.IsItCMY(value)) return Kind::Colour;
  if (ids.IsItKCM(value)) return Kind::Photo;
  return Kind::Other;
}

// A reported change means the physical id is news; an invalid logical id
// says nothing either.
DWORD positionId(DWORD changed, DWORD logical, DWORD physical) {
  // The || binds tighter than the ?:, so either condition selects the physical id. With logical 80
  // and physical 48, a change count of 0 gives 80 and a count of 1 gives 48.
  return changed != 0 || logical == 16 ? physical : logical;
}

// The order of the tests carries meaning: once the Invalid branches are passed neither kind is
// Invalid, and after the Missing branches neither is Missing. Colour belongs in the first position
// and black in the second.
CarrierState twoCartridges(Kind first, Kind second, DWORD printStyle, DWORD headFormat) {
  // Without head format 1 or 2 only three results remain: both missing, both invalid, or a photo
  // cartridge beside one that is neither.
  const bool format = headFormat == 1 || headFormat == 2;
  using K = Kind;
  if (first == K::Missing && second == K::Missing) return DUALHEAD_MISSING_AND_MISSING;
  if (first == K::Invalid && second == K::Invalid) return DUALHEAD_INVALID_AND_INVALID;
  if (first == K::Invalid) {
    if (!format) return UNKNOWN;
    if (second == K::Black) return DUALHEAD_INVALID_AND_K;
    // Colour in the second position is misplaced, so it counts as invalid too.
    if (second == K::Colour) return DUALHEAD_INVALID_AND_INVALID;
    if (second == K::Missing) return DUALHEAD_INVALID_AND_MISSING;
    return UNKNOWN;
  }
  if (second == K::Invalid) {
    if (!format) return UNKNOWN;
    if (first == K::Black) return DUALHEAD_INVALID_AND_INVALID;
    if (first == K::Colour) return DUALHEAD_COLOR_AND_INVALID;
    if (first == K::Missing) return DUALHEAD_MISSING_AND_INVALID;
    return UNKNOWN;
  }
  // Print style 2 turns an empty first position beside black into K_ONLY instead of MISSING_AND_K,
  // and accepts no photo cartridge there.
  if (first == K::Missing && printStyle == 2) {
    if (!format) return UNKNOWN;
    if (second == K::Black) return DUALHEAD_K_ONLY;
    if (second == K::Colour) return DUALHEAD_MISSING_AND_INVALID;
    return UNKNOWN;
  }
  if (second == K::Missing && printStyle == 2) {
    if (!format) return UNKNOWN;
    if (first == K::Black) return DUALHEAD_INVALID_AND_MISSING;
    if (first == K::Colour) return DUALHEAD_CMY_ONLY;
    return UNKNOWN;
  }
  if (first == K::Missing) {
    if (!format) return UNKNOWN;
    // A photo cartridge stands in for black only with head format 2; with format 1 the same pair
    // is UNKNOWN.
    if (second == K::Black || (headFormat == 2 && second == K::Photo)) return DUALHEAD_MISSING_AND_K;
    if (second == K::Colour) return DUALHEAD_MISSING_AND_INVALID;
    return UNKNOWN;
  }
  if (second == K::Missing) {
    if (!format) return UNKNOWN;
    if (first == K::Black) return DUALHEAD_INVALID_AND_MISSING;
    if (first == K::Colour) return DUALHEAD_CMY_AND_MISSING;
    return UNKNOWN;
  }
  // Must stay ahead of the format check, because this pair is recognised with any head format and
  // in either order.
  if (first == K::Photo || second == K::Photo) return DUALHEAD_CMY_AND_KCM;
  if (!format) return UNKNOWN;
  if (first == K::Colour && second == K::Black) return DUALHEAD_CMY_AND_K;
  // Swapped or doubled cartridges: the wrong one counts as invalid.
  if (first == K::Black && second == K::Colour) return DUALHEAD_INVALID_AND_INVALID;
  if (first == K::Black && second == K::Black) return DUALHEAD_INVALID_AND_K;
  if (first == K::Colour && second == K::Colour) return DUALHEAD_COLOR_AND_INVALID;
  // Reached only when at least one kind is Other.
  return UNKNOWN;
}

CarrierState oneCartridge(Kind first) {
  switch (first) {
    case Kind::Black:
      return SINGLEHEAD_K;
    case Kind::Colour:
      return SINGLEHEAD_CMY;
    case Kind::Missing:
      return SINGLEHEAD_MISSING;
    // Photo, Invalid and Other all end here, so a single-cartridge carrier never yields UNKNOWN.
    default:
      return SINGLEHEAD_INVALID;
  }
}

// Indexed by the numeric CarrierState, so the order must match the enum entry for entry.
constexpr const char* kNames[] = {
    "DUALHEAD_MISSING_AND_MISSING",
    "DUALHEAD_INVALID_AND_INVALID",
    "DUALHEAD_INVALID_AND_K",
    "DUALHEAD_INVALID_AND_MISSING",
    "DUALHEAD_INVALID_AND_COLOR",
    "DUALHEAD_K_AND_INVALID",
    "DUALHEAD_COLOR_AND_INVALID",
    "DUALHEAD_MISSING_AND_INVALID",
    "DUALHEAD_CMY_AND_K",
    "DUALHEAD_K_AND_CMY",
    "DUALHEAD_CMY_AND_KCM",
    "DUALHEAD_K_ONLY",
    "DUALHEAD_CMY_ONLY",
    "DUALHEAD_INVALID_ONLY",
    "DUALHEAD_MISSING_AND_K",
    "DUALHEAD_MISSING_AND_CMY",
    "DUALHEAD_K_AND_MISSING",
    "DUALHEAD_CMY_AND_MISSING",
    "SINGLEHEAD_K",
    "SINGLEHEAD_CMY",
    "SINGLEHEAD_MISSING",
    "SINGLEHEAD_INVALID",
    "UNKNOWN",
};

}  // namespace

CarrierState CarrierStateFor(const INKINFO& ink, DWORD printStyle, DWORD headFormat) {
  const Kind first = kindOf(positionId(ink.iChangedCartCount1, ink.iLogCartID1, ink.iPhysCartID1));
  const Kind second = kindOf(positionId(ink.iChangedCartCount2, ink.iLogCartID2, ink.iPhysCartID2));
  if (ink.InkStyle == 2) return twoCartridges(first, second, printStyle, headFormat);
  if (ink.InkStyle == 3) return oneCartridge(first);
  return UNKNOWN;
}

const char* CarrierStateName(int state) {
  // UNKNOWN is the highest state and so serves as the upper bound: -1 and 23 both give "UNKNOWN"
  // without touching the table.
  if (state < 0 || state > UNKNOWN) return "UNKNOWN";
  return kNames[state];
}

void InkCarrier::GetCarrierState(INKINFO ink) {
  DWORD printStyle = 0;
  DWORD headFormat = 0;
  g_XkuProduct.GetSetting("IDO_PRINTSTYLE", printStyle);
  g_XkuProduct.GetSetting("IDO_PRINTHEADFORMAT", headFormat);
  m_CarrierState = CarrierStateFor(ink, printStyle, headFormat);
  CString line;
  line.Format("InkCarrier::GetCarrierState() %d %s", m_CarrierState, CarrierStateName(m_CarrierState));
  g_XkuSpy.OutputData(line);
}
