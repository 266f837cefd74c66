#include "ui/utility/wizards/CartChangePath.h"

#include "ui/util/CGUIInkDisplay.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr DWORD kMissing = 32;
constexpr DWORD kInvalid = 16;
constexpr DWORD kStandardColour = 80;
constexpr DWORD kStandardBlack = 48;

void logFlag(const char* flag, bool value, int caseNumber) {
  CString line;
  line.Format("*****CartChangePathDetermination() %s set to %s (%d)", flag, value ? "TRUE" : "FALSE", caseNumber);
  g_XkuSpy.OutputData(line);
}

void logText(const char* text) { g_XkuSpy.OutputData(CString(text)); }

// One cartridge position as steps of the decision see it.
struct Position {
  DWORD changedCount;
  DWORD& phys;
  DWORD& log;
  BOOL& align;
  BOOL& promptNew;
  BOOL& install;
  DWORD replacementId;
  const char* alignName;
  const char* newName;
};

void examinePosition(CGUIInkDisplay& ids, Position p, BOOL fromPostInstall) {
  const int phys = static_cast<int>(p.phys);
  const bool valid = ids.IsItValid(phys) != 0;
  const bool missing = ids.IsItMissing(phys) != 0;
  const bool same = p.phys == p.log;
  if (p.changedCount != 0) {
    if (valid && same) {
      p.align = 0;
      logFlag(p.alignName, false, 1);
    } else if (valid) {
      // Another good cartridge is only news during the first installation.
      if (fromPostInstall) {
        p.align = 1;
        logFlag(p.alignName, true, 2);
        p.promptNew = 1;
        logFlag(p.newName, true, 1);
        p.log = p.phys;
      }
    } else if (missing) {
      p.align = 1;
      logFlag(p.alignName, true, 3);
      p.install = 1;
      p.log = p.phys;
    } else if (same) {
      p.align = 1;
      logFlag(p.alignName, true, 4);
      p.promptNew = 1;
      logFlag(p.newName, true, 2);
      p.install = 1;
    } else {
      p.phys = p.replacementId;
      p.log = p.replacementId;
    }
    return;
  }
  if (valid) {
    if (same) {
      p.align = 0;
      logFlag(p.alignName, false, 5);
    } else if (!ids.IsItValid(static_cast<int>(p.log))) {
      p.align = 1;
      logFlag(p.alignName, true, 6);
      p.promptNew = 1;
      logFlag(p.newName, true, 3);
      p.log = p.phys;
    }
  } else if (missing) {
    p.align = 1;
    logFlag(p.alignName, true, 7);
    p.install = 1;
    p.log = p.phys;
  } else if (same) {
    p.align = 1;
    logFlag(p.alignName, true, 8);
    p.promptNew = 1;
    logFlag(p.newName, true, 4);
    p.install = 1;
  } else {
    p.align = 1;
    logFlag(p.alignName, true, 9);
    p.install = 1;
  }
}

}  // namespace

CartChangePath DecideCartChangePath(INKINFO& ink, DWORD portType, BOOL fromPostInstall, DWORD printStyle,
                                    DWORD headFormat) {
  CartChangePath path;
  logText("*****CartChangePathDetermination() default m_bPromptInstallAlignment to FALSE");
  logText("*****CartChangePathDetermination() default m_bPromptNewCart2 to FALSE");
  logText("*****CartChangePathDetermination() default m_bPromptNewCart1 to FALSE");

  CGUIInkDisplay ids;
  ids.SetInkInfo(&ink, nullptr);
  if (ink.iPhysCartID1 == 0) ink.iPhysCartID1 = kMissing;
  if (ink.iPhysCartID2 == 0) ink.iPhysCartID2 = kMissing;

  examinePosition(ids,
                  {ink.iChangedCartCount1, ink.iPhysCartID1, ink.iLogCartID1, path.alignCart1, path.promptNewCart1,
                   path.installCart1, kStandardColour, "m_bPromptAlignmentCart1", "m_bPromptNewCart1"},
                  fromPostInstall);
  // A one-cartridge device has no second position.
  if (ink.InkStyle != 3)
    examinePosition(ids,
                    {ink.iChangedCartCount2, ink.iPhysCartID2, ink.iLogCartID2, path.alignCart2, path.promptNewCart2,
                     path.installCart2, kStandardBlack, "m_bPromptAlignmentCart2", "m_bPromptNewCart2"},
                    fromPostInstall);

  const int phys1 = static_cast<int>(ink.iPhysCartID1);
  const int phys2 = static_cast<int>(ink.iPhysCartID2);
  // A cartridge in the other's place.
  if (printStyle != 1 && printStyle != 2 && (headFormat == 1 || headFormat == 2)) {
    const int caseNumber = headFormat == 1 ? 10 : 11;
    if (ids.IsItBlack(phys1) || ids.IsItKCM(phys1)) {
      path.alignCart1 = 1;
      logFlag("m_bPromptAlignmentCart1", true, caseNumber);
      path.installCart1 = 1;
    }
    if (ids.IsItCMY(phys2)) {
      path.alignCart2 = 1;
      logFlag("m_bPromptAlignmentCart2", true, caseNumber);
      path.installCart2 = 1;
    }
  }

  // A printer that cannot be reached is taken to hold the standard set.
  if (portType == kPortTypeUnreachable) {
    ink.iPhysCartID1 = ink.iLogCartID1 = kStandardColour;
    path.installCart1 = 1;
    if (printStyle != 1) {
      ink.iPhysCartID2 = ink.iLogCartID2 = kStandardBlack;
      path.installCart2 = 1;
    }
  }

  if (printStyle == 2) {
    // Both cartridges are handled together.
    path.promptCartVerify = path.installCart1 && path.installCart2;
    if (!(path.promptCartVerify && path.alignCart1 && path.alignCart2)) {
      if (ink.iPhysCartID1 == kInvalid) ink.iPhysCartID1 = ink.iLogCartID1 = kMissing;
      if (ink.iPhysCartID2 == kInvalid) ink.iPhysCartID2 = ink.iLogCartID2 = kMissing;
    }
    const int p1 = static_cast<int>(ink.iPhysCartID1);
    const int p2 = static_cast<int>(ink.iPhysCartID2);
    if (ids.IsItBlack(p1) || ids.IsItKCM(p1)) {
      logText("*****CartChangePathDetermination() m_bPromptAlignment set to TRUE (20)");
      path.promptCartVerify = 1;
    }
    if (ids.IsItCMY(p2)) {
      logText("*****CartChangePathDetermination() m_bPromptAlignment set to TRUE (21)");
      path.promptCartVerify = 1;
    }
    if (ids.IsItKCM(p2) && ids.IsItMissing(p1)) path.promptCartVerify = 1;
  } else {
    path.promptCartVerify = path.installCart1 || path.installCart2;
    logText("*****CartChangePathDetermination() m_bPromptAlignment set to (below)");
    g_XkuSpy.OutputData(static_cast<int>(path.alignCart1 || path.alignCart2));
  }

  // Low ink decides the new-cartridge prompts on these heads, whatever the
  // ids said.
  if (headFormat == 1 || headFormat == 2) {
    const int low = headFormat == 1 ? 5 : 7;
    const bool colourLow = ink.InkPercent1 < 13;
    path.promptNewCart2 = colourLow;
    logFlag("m_bPromptNewCart2", colourLow, colourLow ? low : low + 1);
    const bool blackLow = ink.InkPercent2 < 13 || ink.InkPercent3 < 13 || ink.InkPercent4 < 13;
    path.promptNewCart1 = blackLow;
    logFlag("m_bPromptNewCart1", blackLow, blackLow ? low : low + 1);
  }

  logText("*****Set m_bPromptAlignment b/c of Align recommendation");
  const auto asked = [](DWORD required) { return required == 1 || required == 2; };
  path.promptAlignment = asked(ink.iCart1AlignRequired) || asked(ink.iCart2AlignRequired);
  g_XkuSpy.OutputData(static_cast<int>(path.promptAlignment));
  return path;
}

void CartChangePathDetermination() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return;
  DWORD printStyle = 0;
  DWORD headFormat = 0;
  g_XkuProduct.GetSetting("IDO_PRINTSTYLE", printStyle);
  g_XkuProduct.GetSetting("IDO_PRINTHEADFORMAT", headFormat);
  const CartChangePath path = DecideCartChangePath(window->m_InkInfo, window->m_PortInfo.iPortType,
                                                   window->m_bInstallPathFlag, printStyle, headFormat);
  window->m_bPromptNewCart1 = path.promptNewCart1;
  window->m_bPromptNewCart2 = path.promptNewCart2;
  window->m_bPromptCartVerification = path.promptCartVerify;
  window->m_bPromptAlignment = path.promptAlignment;
  window->m_bPromptInstallAlignment = 0;
}
