/*
 * Turns ink style, logical cartridge ids and the automatic flags into page lists, a print plan and
 * a page index, without touching the device or the window. The result numbers tie the functions
 * together: PlanAlignmentPrint picks one, and AlignmentPageIndex reads it as a position in the
 * list AlignmentPageSet built. Reordering the automatic list therefore means changing the results
 * as well.
 */
#include "ui/utility/wizards/AlignmentPlan.h"

#include "ui/util/CGUIInkDisplay.h"

namespace {

using Ids = CGUIInkDisplay;

}  // namespace

std::optional<AlignPage> AlignmentValuePage(const INKINFO& ink) {
  Ids ids;
  const int first = static_cast<int>(ink.iLogCartID1);
  const int second = static_cast<int>(ink.iLogCartID2);
  switch (ink.InkStyle) {
    case 1:
      return AlignPage::Style1Values1;
    case 2:
      // Missing is tested before photo: a photo cartridge beside an empty slot gets the
      // single-cartridge page, not the photo page.
      if (ids.IsItMissing(first) || ids.IsItMissing(second)) return AlignPage::SingleCartValues;
      if (ids.IsItKCM(first) || ids.IsItKCM(second)) return AlignPage::PhotoCartValues;
      return AlignPage::CartValues;
    case 3:
      return AlignPage::SingleCartValues;
    default:
      return std::nullopt;
  }
}

std::vector<AlignPage> AlignmentPageSet(const INKINFO& ink, bool automaticAlignment) {
  // The order is fixed by the print results: 1 is AutoFinish, 2 CartValues, 3 SingleCartValues, 4
  // PhotoCartValues. Ink style plays no part here.
  if (automaticAlignment)
    return {AlignPage::Auto1, AlignPage::AutoFinish, AlignPage::CartValues, AlignPage::SingleCartValues,
            AlignPage::PhotoCartValues};
  const std::optional<AlignPage> values = AlignmentValuePage(ink);
  if (!values) return {};
  if (*values == AlignPage::Style1Values1)
    return {AlignPage::Manual1, AlignPage::Style1Values1, AlignPage::Style1Values2};
  return {AlignPage::Manual1, *values};
}

AlignmentPrint PlanAlignmentPrint(const INKINFO& ink, BOOL automaticAlignment, BOOL autoAlignCheck, DWORD printStyle) {
  Ids ids;
  const int first = static_cast<int>(ink.iLogCartID1);
  const int second = static_cast<int>(ink.iLogCartID2);
  AlignmentPrint print;
  // Both flags are needed for an automatic pattern. The result keeps its default of 1, which is
  // AutoFinish in the automatic set.
  if (automaticAlignment && autoAlignCheck) {
    // The pairs come before the lone black test, since colour with black would also satisfy
    // IsItBlack(second) and lose its colour event.
    if (ids.IsItCMY(first) && ids.IsItBlack(second)) {
      print.fileOption = "IDO_XKU_AUTOALIGNMENT_DUALHEAD_CMYCART";
      print.usageEvents = {kUsageColourAligned, kUsageBlackAligned};
    } else if (ids.IsItCMY(first) && ids.IsItKCM(second)) {
      print.fileOption = "IDO_XKU_AUTOALIGNMENT_DUALHEAD_KCMCART";
      print.usageEvents = {kUsageColourAligned, kUsagePhotoAligned};
    } else if (ids.IsItBlack(second)) {
      print.fileOption = "IDO_XKU_AUTOALIGNMENT_SINGLEHEAD_KCART";
      print.usageEvents = {kUsageBlackAligned};
    } else {
      print.fileOption = "IDO_XKU_AUTOALIGNMENT_SINGLEHEAD_CMYCART";
      print.usageEvents = {kUsageColourAligned};
    }
    return print;
  }
  const bool missing = ids.IsItMissing(first) || ids.IsItMissing(second);
  switch (ink.InkStyle) {
    case 1:
      print.fileOption = "IDO_XKU_ALIGNMENT_BIDIANDUNI";
      break;
    // In the automatic wizard a missing cartridge counts only with print style 2. Colour beside an
    // empty slot thus gives result 2 at print style 0, but 3 at print style 2; a manual wizard
    // gives 3 for both.
    case 2: {
      // One cartridge of the two is aligned alone.
      const bool single = automaticAlignment ? printStyle == 2 && missing : missing;
      if (single) {
        print.result = 3;
        if (ids.IsItBlack(second)) {
          print.fileOption = "IDO_XKU_ALIGNMENT_DUALHEADSINGLE_KCART";
          print.usageEvents = {kUsageBlackAligned};
        } else {
          print.fileOption = "IDO_XKU_ALIGNMENT_DUALHEADSINGLE_CMYCART";
          print.usageEvents = {kUsageColourAligned};
        }
      } else if (ids.IsItKCM(first) || ids.IsItKCM(second)) {
        print.result = 4;
        print.fileOption = "IDO_XKU_ALIGNMENT_DUALHEAD_KCMCART";
        // The photo event is certain here; the partner cartridge decides whether colour or black
        // goes with it.
        const bool colour = ids.IsItCMY(first) || ids.IsItCMY(second);
        print.usageEvents = {kUsagePhotoAligned, colour ? kUsageColourAligned : kUsageBlackAligned};
      } else {
        print.result = 2;
        print.fileOption = "IDO_XKU_ALIGNMENT_DUALHEAD_CMYCART";
        print.usageEvents = {kUsageColourAligned, kUsageBlackAligned};
      }
      break;
    }
    case 3:
      // Set before the cartridge is looked at, so an id that is neither black nor colour still
      // yields 3, with a null file option.
      print.result = 3;
      if (ids.IsItBlack(first)) {
        print.fileOption = "IDO_XKU_ALIGNMENT_SINGLEHEAD_KCART";
        print.usageEvents = {kUsageBlackAligned};
      } else if (ids.IsItCMY(first)) {
        print.fileOption = "IDO_XKU_ALIGNMENT_SINGLEHEAD_CMYCART";
        print.usageEvents = {kUsageColourAligned};
      }
      break;
    default:
      break;
  }
  return print;
}

int AlignmentPageIndex(const std::vector<AlignPage>& pages, int result) {
  if (result <= 0 || pages.empty()) return -1;
  // Result and index coincide in the automatic set; with five pages, 4 is the last valid result
  // and 5 gives -1.
  if (pages.front() == AlignPage::Auto1) return result < static_cast<int>(pages.size()) ? result : -1;
  return pages.size() > 1 ? 1 : -1;
}
