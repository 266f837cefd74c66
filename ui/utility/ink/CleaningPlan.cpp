/*
 * Turns a carrier state into what its cleaning needs, through two separate switches over the same
 * states: one gives the file suffix and usage records, the other the picture. A state added to one
 * must be added to the other too. The file name is built from the plan, so both agree on which
 * states have no cleaning.
 */
#include "ui/utility/ink/CleaningPlan.h"

#include "ui/utility/wizards/InkCarrier.h"

namespace {

constexpr const char* kProductPrefix = "pnqt";
// High byte: the cartridge kind; low byte 0x2E: a cleaning.
constexpr WORD kColourCleaned = 0x202E;
constexpr WORD kBlackCleaned = 0x302E;
constexpr WORD kPhotoCleaned = 0x402E;

}  // namespace

CleaningPlan CleaningPlanFor(int carrierState) {
  switch (carrierState) {
    case DUALHEAD_CMY_AND_K:
    case DUALHEAD_K_AND_CMY:
      return {"cln.out", {kColourCleaned, kBlackCleaned}};
    case DUALHEAD_CMY_AND_KCM:
      return {"phcl.out", {kColourCleaned, kPhotoCleaned}};
    case DUALHEAD_K_ONLY:
      return {"cln.out", {kBlackCleaned, 0}};
    case DUALHEAD_CMY_ONLY:
      return {"cln.out", {kColourCleaned, 0}};
    case SINGLEHEAD_K:
      return {"kcln.out", {kBlackCleaned, 0}};
    case SINGLEHEAD_CMY:
      return {"ccln.out", {kColourCleaned, 0}};
    default:
      return {nullptr, {0, 0}};
  }
}

std::string CleaningFileFor(int carrierState) {
  const CleaningPlan plan = CleaningPlanFor(carrierState);
  // The null test must come first, since appending a null pointer to a std::string is undefined.
  // DUALHEAD_CMY_AND_KCM gives "pnqt" + "phcl.out".
  return plan.suffix ? std::string(kProductPrefix) + plan.suffix : std::string();
}

UINT CleaningPictureFor(int carrierState, DWORD inkStyle) {
  switch (carrierState) {
    case DUALHEAD_CMY_AND_K:
    case DUALHEAD_K_AND_CMY:
      return 6359;
    case DUALHEAD_CMY_AND_KCM:
      return 6415;
    case DUALHEAD_K_ONLY:
      return 6356;
    case DUALHEAD_CMY_ONLY:
      return 6358;
    case SINGLEHEAD_K:
      return 6357;
    case SINGLEHEAD_CMY:
      return 6360;
    default:
      // Only here does the ink style count: 2 gives the picture of a colour and black pair, other
      // styles that of SINGLEHEAD_CMY.
      return inkStyle == 2 ? 6359 : 6360;
  }
}
