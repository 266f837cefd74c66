/*
 * Shows the single holder's cartridge and ink level and, on Next, passes the user's choice to the
 * host. The data is the utility window's own INKINFO: InitializeCartSides settles its ids and
 * picks an instruction, ShowCartridge turns an id into a picture and tank level, and OnNextbutton
 * writes the chosen id and new levels back. Callbacks and the alignment wizard may end the utility
 * window, so OnNextbutton compares theCXKUTabDlg with its saved pointer before going on.
 */
#include "ui/utility/wizards/CSingleCartVerifcaionPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CartFlowSteps.h"

namespace {

// Ids 48 to 50 get the black tank in ShowCartridge and 80 to 82 the colour tank. A kind added here
// needs a branch there too, or it is shown with the no-cartridge picture.
const std::vector<CCartHolderPage::Kind> kSingleCartKinds = {{48, 6331}, {50, 6332}, {49, 8030}, {80, 6333},
                                                             {82, 6334}, {81, 8031}, {32, 6336}};

}  // namespace

IMPLEMENT_DYNAMIC(CSingleCartVerifcaionPage2, CCartHolderPage)

CSingleCartVerifcaionPage2::CSingleCartVerifcaionPage2() : CCartHolderPage(kSingleCartKinds, kInvalidCartridgeId) {}

CSingleCartVerifcaionPage2::~CSingleCartVerifcaionPage2() = default;

// The same flag makes ShowCartridge show a full tank, so the preselected answer and the level
// agree. Without a utility window the answer is 0.
int CSingleCartVerifcaionPage2::OldNewDefault() { return theCXKUTabDlg && theCXKUTabDlg->m_bPromptNewCart1 ? 1 : 0; }

void CSingleCartVerifcaionPage2::InitializeCartSides() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  // A reference, so the ids replaced below change for every later reader of the window's data. The
  // replacement must come before GetCarrierState and the holder setup, which work from these ids.
  INKINFO& ink = window->m_InkInfo;
  // The generic ids stand for the edition's standard cartridges.
  if (ink.iPhysCartID1 == 80) ink.iPhysCartID1 = utility::OptionNumber("IDO_DEFAULT_COLORCART");
  if (ink.iPhysCartID2 == 48) ink.iPhysCartID2 = utility::OptionNumber("IDO_DEFAULT_BLACKCART");
  if (ink.iPhysCartID2 == 80) ink.iPhysCartID2 = utility::OptionNumber("IDO_DEFAULT_COLORCART");
  if (ink.iPhysCartID1 == 48) ink.iPhysCartID1 = utility::OptionNumber("IDO_DEFAULT_BLACKCART");
  m_carrier.GetCarrierState(ink);
  UINT instruction = 0;
  switch (m_carrier.m_CarrierState) {
    case SINGLEHEAD_MISSING:
      instruction = 6361;
      break;
    case SINGLEHEAD_INVALID:
      instruction = 6375;
      break;
    case SINGLEHEAD_K:
    case SINGLEHEAD_CMY:
      // With no changed cartridge the instruction stays 0, the value also used below to show none.
      if (ink.iChangedCartCount1 != 0) instruction = 6362;
      break;
    default:
      break;
  }
  ShowInstruction(instruction);
  m_bmpInstruction.Initialize(6277, kSkinTransparent, CTransStaticBmp::InParent);
  // On this port type the reported id is not used: the holder starts with the edition's colour
  // cartridge, and the instruction chosen above is withdrawn.
  if (window->m_PortInfo.iPortType == 9) {
    InitializeCartSide(kHolder, utility::OptionNumber("IDO_DEFAULT_COLORCART"));
    ShowInstruction(0);
  } else {
    InitializeCartSide(kHolder, static_cast<int>(ink.iPhysCartID1));
  }
  // Must follow the holder setup, since it reads the holder's selected id.
  UpdateNextButton();
  Refresh();
}

void CSingleCartVerifcaionPage2::ShowCartridge(int id) {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  const INKINFO& ink = window->m_InkInfo;
  const bool fresh = window->m_bPromptNewCart1 != 0;
  m_bmpCartridge.Initialize(CartIdToBitmapId(id), kSkinTransparent, CTransStaticBmp::InParent);
  if (id >= 48 && id <= 50) {
    SetTank(CGUIInkTank::Black, fresh ? 100 : static_cast<int>(ink.InkPercent1));
  } else if (id >= 80 && id <= 82) {
    // One cartridge holds three inks but has one tank picture, so the three levels are reduced to
    // one. For id 81 a new cartridge shows 100, an old one the LowestLevel result.
    SetTank(CGUIInkTank::Color, fresh ? 100 : LowestLevel(ink.InkPercent2, ink.InkPercent3, ink.InkPercent4));
  } else if ((id >= 112 && id <= 114) || id == 127) {
    SetTank(CGUIInkTank::Photo, fresh ? 100 : LowestLevel(ink.InkPercent5, ink.InkPercent6, ink.InkPercent7));
  } else if (id == kInvalidCartridgeId) {
    m_bTank = 0;
  } else {
    // An id outside the known ranges replaces the picture set above and shows no tank.
    m_bmpCartridge.Initialize(NoCartridgePicture(), kSkinTransparent, CTransStaticBmp::InParent);
    m_bTank = 0;
  }
}

void CSingleCartVerifcaionPage2::UpdateNextButton() {
  const int id = GetSelectedCartID(kHolder);
  SetNextLook(id != kMissingCartridgeId && id != kInvalidCartridgeId);
  Refresh();
}

void CSingleCartVerifcaionPage2::OnNextbutton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  INKINFO& ink = window->m_InkInfo;
  const int id = GetSelectedCartID(kHolder);
  // Stored before CBInstallCarts, which hands this structure to the host.
  ink.iLogCartID1 = id;
  bool fresh = false;
  bool freshButMissing = false;
  if (NewSelected()) {
    if (id == kMissingCartridgeId) {
      freshButMissing = true;
    } else {
      fresh = true;
      // Black resets one level and colour all three. Another kind leaves the levels alone but
      // still counts as fresh for the alignment below.
      if (m_display.IsItBlack(id)) ink.InkPercent1 = kNewCartridgeLevel;
      else if (m_display.IsItCMY(id)) ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = kNewCartridgeLevel;
    }
  }
  // With the alignment wizard off, "new" with no cartridge present keeps the page open and tells
  // the host nothing.
  if (window->m_bNoAlignWizard && freshButMissing) return;
  ink.iChangedCartCount1 = 0;
  ink.iChangedCartCount2 = 0;
  window->DoCallback(CBInstallCarts, &ink, 0, 0);
  if (theCXKUTabDlg != window) return;
  if (window->m_bNoAlignWizard) {
    window->DoCallback(CBCloseSession, nullptr, 0, 0);
    CloseSheet();
    return;
  }
  // A colour-sort topic expects its kind; the chosen id decides silently.
  if ((window->m_bInstallCart1 && !m_display.IsItCMY(static_cast<int>(ink.iLogCartID1))) ||
      (!window->m_bInstallCart1 && window->m_bInstallCart2 && !m_display.IsItBlack(static_cast<int>(ink.iLogCartID1))))
    return;
  if (fresh && window->m_bPromptAlignment && !window->m_bPromptInstallAlignment) {
    // A cartridge change still running is cancelled before alignment opens its own session; the
    // flag set here brings up the problem dialog afterwards.
    if (window->m_bCartChangeRunning) {
      window->DoCallback(CBCancelJob, nullptr, 0, 0);
      window->m_bShowCartProblemDlg = 1;
    }
    window->DoCallback(CBOpenSession, nullptr, 0, 0);
    RunAlignmentWizard();
    if (theCXKUTabDlg != window) return;
  }
  if (window->m_bShowCartProblemDlg) {
    RunCartProblemDialog();
    // Cleared once shown, so the same notice does not come up again.
    window->m_bShowCartProblemDlg = 0;
  }
  window->DoCallback(CBCloseSession, nullptr, 0, 0);
  CloseSheet();
}
