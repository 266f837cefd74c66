/*
 * Asks which cartridge sits in the holder, tells the host, and compares the host's refreshed
 * answer with the kind the topic expects. The status is refreshed before the base class sets the
 * page up, since the setup reads the ink information. Next then works in a fixed order: install,
 * refresh, check, align if new, close the session, resume the job. A mismatch returns early and
 * leaves the page open for another choice.
 */
#include "ui/utility/wizards/CColorSortVerifcaionPage2.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CartFlowSteps.h"

#include <string>

namespace {

// The edition's option library holds the mismatch message's texts.
constexpr const char* kOptionLibrary = "pnqtjswr.dll";

const std::vector<CCartHolderPage::Kind> kColourSortKinds = {{48, 6331}, {50, 6332}, {49, 8030},  {80, 6333},
                                                             {82, 6334}, {81, 8031}, {112, 6335}, {32, 6336}};

// The buffer starts zeroed, so a string that is not found comes back as empty text; a text is cut
// at 511 characters.
CString LoadFrom(HINSTANCE module, UINT id) {
  char text[512] = {};
  ::LoadStringA(module, id, text, sizeof text);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CColorSortVerifcaionPage2, CCartHolderPage)

CColorSortVerifcaionPage2::CColorSortVerifcaionPage2() : CCartHolderPage(kColourSortKinds, kMissingCartridgeId) {}

CColorSortVerifcaionPage2::~CColorSortVerifcaionPage2() = default;

BOOL CColorSortVerifcaionPage2::OnInitDialog() {
  // The device's answer is fresh before the page is set up.
  if (CXKUTabDlg* window = theCXKUTabDlg) window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
  return CCartHolderPage::OnInitDialog();
}

void CColorSortVerifcaionPage2::InitializeCartSides() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window && window->m_InkInfo.InkStyle == 3) {
    m_bmpInstruction.Initialize(6277, kSkinTransparent, CTransStaticBmp::InParent);
    ShowInstruction(window->m_InkInfo.iChangedCartCount1 != 0 ? 6289 : 0);
    InitPlainText(m_OldNewLabel, 6330);
    // The holder's reported cartridge is set up only when a colour-sort topic is running.
    if (window->m_bInstallCart1 || window->m_bInstallCart2)
      InitializeCartSide(kHolder, static_cast<int>(window->m_InkInfo.iPhysCartID1));
  }
  Refresh();
}

void CColorSortVerifcaionPage2::ShowCartridge(int id) {
  switch (m_display.WhatIsIt(id)) {
    case CGUIInkTank::Black:
      // The tank is set to 100 for both kinds, whatever level the device reports.
      SetTank(CGUIInkTank::Black, 100);
      m_bmpCartridge.Initialize(6276, kSkinTransparent, CTransStaticBmp::InParent);
      break;
    case CGUIInkTank::Color:
      SetTank(CGUIInkTank::Color, 100);
      m_bmpCartridge.Initialize(6374, kSkinTransparent, CTransStaticBmp::InParent);
      break;
    default:
      m_bmpCartridge.Initialize(NoCartridgePicture(), kSkinTransparent, CTransStaticBmp::InParent);
      m_bTank = 0;
      break;
  }
}

void CColorSortVerifcaionPage2::ShowMismatch(bool colourExpected) {
  // The option library beside the utility library, by its full path.
  const std::string path = utility::FolderOfModule("pnqtutil.dll") + kOptionLibrary;
  HMODULE library = ::LoadLibraryA(path.c_str());
  if (!library) QzvMessageBox(m_hWnd, path.c_str(), "ERROR", MB_OK);
  const CString message =
      LoadFrom(library, 41) + "\n\n" + LoadFrom(library, 44) + "\n" + LoadFrom(library, colourExpected ? 46 : 45);
  const CString caption = LoadFrom(library, 61);
  // The texts are already copied into strings, so the library can be released before the box is
  // shown.
  if (library) ::FreeLibrary(library);
  const utility::LoopScope loop;
  QzvMessageBox(m_hWnd, message, caption, MB_OK);
}

void CColorSortVerifcaionPage2::OnNextbutton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  // A reference into the window, so it may be used after a callback only once the window is known
  // to be the same.
  INKINFO& ink = window->m_InkInfo;
  const int id = GetSelectedCartID(kHolder);
  ink.iLogCartID1 = id;
  const bool fresh = NewSelected();
  if (fresh) {
    // Written before the install callback so that the data it passes carries the new level. A
    // cartridge that is neither black nor CMY leaves the levels as they are.
    if (m_display.IsItBlack(id)) ink.InkPercent1 = kNewCartridgeLevel;
    else if (m_display.IsItCMY(id)) ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = kNewCartridgeLevel;
  }
  ink.iChangedCartCount1 = 0;
  ink.iChangedCartCount2 = 0;
  window->DoCallback(CBInstallCarts, &ink, 0, 0);
  if (theCXKUTabDlg != window) return;
  window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
  if (theCXKUTabDlg != window) return;
  // Read again rather than reusing id, because the refresh may have replaced the selected value
  // with the device's own.
  const int answered = static_cast<int>(ink.iLogCartID1);
  // The first flag takes precedence: with both set, only the colour check applies.
  if (window->m_bInstallCart1 && !m_display.IsItCMY(answered)) {
    ShowMismatch(true);
    return;
  }
  if (!window->m_bInstallCart1 && window->m_bInstallCart2 && !m_display.IsItBlack(answered)) {
    ShowMismatch(false);
    return;
  }
  if (fresh) {
    window->DoCallback(CBOpenSession, nullptr, 0, 0);
    RunAlignmentWizard();
    if (theCXKUTabDlg != window) return;
  }
  // Sent whether or not an alignment ran, and before the job is resumed.
  window->DoCallback(CBCloseSession, nullptr, 0, 0);
  window->DoCallback(CBResumeJob, nullptr, 0, 0);
  CloseSheet();
}
