// The window's status and topic update, and the home page's status lines
// that the window's build writes too.
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUHomePage.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/CXKUTabSheet.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <algorithm>
#include <vector>

namespace {


bool Live(CWnd* child) { return child && ::IsWindow(child->m_hWnd); }

bool InstallOnly() { return !g_XkuProduct.CompareSetting("IDO_PRINTER_CART_INSTALL_ONLY", static_cast<DWORD>(0)); }

// Does nothing for a line whose control has not been created. The text starts empty, so an id
// without a string blanks the line and does not keep the old words.
void SetLine(transbkstatic& line, UINT id) {
  if (!line.m_hWnd) return;
  CString text;
  text.LoadString(id);
  line.SetWindowText(text);
  line.Invalidate();
}

void HideLine(transbkstatic& line) {
  if (!line.m_hWnd) return;
  line.ShowWindow(SW_HIDE);
  line.Invalidate();
}

// Hiding and showing makes the control paint anew with what lies behind it. The line ends up
// visible even if it was hidden before the call.
void Reshow(transbkstatic& line) {
  if (!line.m_hWnd) return;
  line.ShowWindow(SW_HIDE);
  line.ShowWindow(SW_SHOW);
}

// Compares the seven ink percentages and nothing else, and one difference is enough. A changed
// cartridge id goes unnoticed here, so OnUpdate compares the ids separately.
bool PercentsDiffer(const INKINFO& a, const INKINFO& b) {
  return a.InkPercent1 != b.InkPercent1 || a.InkPercent2 != b.InkPercent2 || a.InkPercent3 != b.InkPercent3 ||
         a.InkPercent4 != b.InkPercent4 || a.InkPercent5 != b.InkPercent5 || a.InkPercent6 != b.InkPercent6 ||
         a.InkPercent7 != b.InkPercent7;
}

}  // namespace

// Maps a printer state to its text and says whether the error's own text goes with it, which is so
// for 4 and 9. States 3 and 5 share a text, and a state not listed gets 6019, so there is always
// something to show.
StatusLine StatusLineFor(int state) {
  switch (state) {
    case 1:
      return {6016, false};
    case 2:
      return {6017, false};
    case 3:
    case 5:
      return {6018, false};
    case 4:
      return {6157, true};
    case 6:
      return {6315, false};
    case 7:
      return {6316, false};
    case 8:
      return {6346, false};
    case 9:
      return {6363, true};
    case 10:
      return {6514, false};
    default:
      return {6019, false};
  }
}

// A zero id means that there is no text for this media. WriteMediaLines tests for it and leaves
// the line as it stands, so an unknown code does not blank what is shown.
MediaLines MediaLinesFor(int media) {
  switch (media) {
    case 0:
      return {6518, 6519, 6029};
    case 1:
      return {6530, 6531, 6035};
    case 2:
      return {6520, 6521, 6030};
    case 3:
      return {6522, 6523, 6551};
    case 4:
      return {6524, 6525, 6032};
    case 5:
      return {6532, 6533, 6036};
    case 255:
      return {6556, 6557, 6555};
    default:
      return {0, 0, 0};
  }
}

// CartridgeNameId gives 0 for an id it has no name for, and 6347 is shown in its place.
// RefreshCartridge asks for the 0 itself when it decides whether to report the id.
UINT CartridgeNameFor(DWORD id) {
  const UINT name = CXKUHomePage::CartridgeNameId(id);
  return name ? name : 6347;
}

// Returns without a trace when the tab sheet or the home page's window is not there yet. With
// state 4 the line shows 6157 and the detail line shows the text made from the error. With state 1
// the detail line is hidden but keeps its old text.
void CXKUTabDlg::WriteStatusLine(int state, STATUSERROR* error) {
  CXKUHomePage* home = m_pTabSheet ? m_pTabSheet->m_pHomePage.get() : nullptr;
  if (!home || !home->m_hWnd) return;
  const StatusLine line = StatusLineFor(state);
  SetLine(home->m_StatusLine, line.text);
  if (line.detail) {
    home->m_DetailLine.SetWindowText(GetAlertText(error));
    home->m_DetailLine.Invalidate();
    home->m_bDetailShown = 1;
  } else {
    home->m_bDetailShown = 0;
  }
  home->m_DetailLine.ShowWindow(home->m_bDetailShown ? SW_SHOW : SW_HIDE);
}

// Writes the media texts that do not depend on what is loaded. A printer with two trays uses both
// lines, while one with a single tray uses the second line and hides the first.
void CXKUTabDlg::WriteGenericMedia() {
  CXKUHomePage* home = m_pTabSheet ? m_pTabSheet->m_pHomePage.get() : nullptr;
  if (!home || !home->m_hWnd) return;
  if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSEDUALTRAY", 1)) {
    SetLine(home->m_MediaLine1, 6534);
    SetLine(home->m_MediaLine2, 6535);
  } else {
    SetLine(home->m_MediaLine2, 6247);
    HideLine(home->m_MediaLine1);
  }
}

void CXKUTabDlg::WriteMediaLines(int media, int media2) {
  CXKUHomePage* home = m_pTabSheet ? m_pTabSheet->m_pHomePage.get() : nullptr;
  if (!home || !home->m_hWnd) return;
  if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSEDUALTRAY", 1)) {
    // The trays are looked up independently. With media 1 and a second code of 9, the first line
    // is written and the second keeps its text, because 9 has no entry.
    if (const UINT id = MediaLinesFor(media).twoTrays1) SetLine(home->m_MediaLine1, id);
    if (const UINT id = MediaLinesFor(media2).twoTrays2) SetLine(home->m_MediaLine2, id);
  } else {
    if (const UINT id = MediaLinesFor(media).oneTray) {
      SetLine(home->m_MediaLine2, id);
      HideLine(home->m_MediaLine1);
    }
  }
}

// Writes the home page's lines without comparing them with earlier values. A network port gets the
// generic media text first, which the media lines may then replace. For an unreachable port the
// function returns before it reads the status; in other cases the pointer must not be null.
void CXKUTabDlg::WriteHomeStatus(STATUSINFO* status, bool alsoMedia) {
  const DWORD port = m_PortInfo.iPortType;
  if (IsNetworkPort(port)) WriteGenericMedia();
  if (port == kPortTypeUnreachable) {
    CXKUHomePage* home = m_pTabSheet ? m_pTabSheet->m_pHomePage.get() : nullptr;
    if (home && home->m_hWnd) SetLine(home->m_StatusLine, 6246);
    WriteGenericMedia();
    return;
  }
  WriteStatusLine(status->iStatus, status->lpStatusError);
  if (alsoMedia && g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1)) {
    m_PrinterRegistry.SetFriendlyName(PrinterKeyName(m_sPrinterName));
    if (!m_bBidi) WriteGenericMedia();
    else WriteMediaLines(status->iMedia, status->iMedia2);
  }
}

void CXKUTabDlg::RefreshGauges(STATUSINFO* status) {
  if (m_pTabSheet) m_pTabSheet->UpdateInkLevels(status->lpInk);
}

// Position 1 means the first cartridge and any other value the second. Picture, gauges and name
// are renewed together so that they show the same cartridge, and the window is then invalidated as
// a whole.
void CXKUTabDlg::RefreshCartridge(int position, DWORD id) {
  CXKUHomePage* home = m_pTabSheet ? m_pTabSheet->m_pHomePage.get() : nullptr;
  if (!home || !home->m_hWnd) return;
  CTransStaticBmp& picture = position == 1 ? home->m_Cart1Picture : home->m_Cart2Picture;
  transbkstatic& name = position == 1 ? home->m_Cart1Name : home->m_Cart2Name;
  picture.Initialize(CartIdToBitmapId(static_cast<int>(id)), kSkinTransparent, CTransStaticBmp::Position(2));
  // Id 32 has a picture of its own for each position, 6375 for the first and 6378 for the second.
  // This has to follow the general call above, whose picture it replaces.
  if (id == 32) picture.Initialize(position == 1 ? 6375 : 6378, kSkinTransparent, CTransStaticBmp::Position(2));
  // Id 16 is left out because OnUpdate assigns it on purpose to a changed cartridge. Other ids
  // without a name are reported, and the name line then shows 6347.
  if (CXKUHomePage::CartridgeNameId(id) == 0 && id != 16) CXKUHomePage::ReportInvalidCartridge(this, "", position, id);
  RefreshGauges(&m_InfoStruct);
  SetLine(name, CartridgeNameFor(id));
  name.SetBold();
  if (position == 1) name.SetTextAlignmentFlags(2);
  Invalidate();
}

void CXKUTabDlg::BringToFront() {
  // Making the window topmost lifts it over the others, and taking that back afterwards leaves it
  // in front without pinning it there. The zeros are ignored because the flags keep position and
  // size.
  SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(SW_RESTORE);
  SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Brings the tab buttons in line with the page and then shows the page. Buttons without a window
// are passed over, so a tab that was not created does no harm to the loop. RaiseButton is told
// whether the home page is the one being shown.
void CXKUTabDlg::SelectPage(int page, bool repaintPrevious) {
  if (!m_pTabSheet) return;
  for (int other = 0; other < 6; ++other) {
    CXKUButton* button = TabButton(other);
    if (!button->m_hWnd) continue;
    if (other == page) button->LowerButton(FALSE);
    else button->RaiseButton(page == 0);
  }
  if (CXKUButton* lowered = TabButton(page); lowered && lowered->m_hWnd) lowered->Invalidate();
  // Has to come before ShowPageNumber, while the page being left is still the active one.
  // Afterwards the call would concern the new page.
  if (repaintPrevious) InvalidateActiveTab();
  m_pTabSheet->ShowPageNumber(page);
}

// Takes in a new status, renews what has changed on the home page, carries out the topic and
// finally remembers what was shown. A null status changes nothing and gives 0. Without a window
// the drawing and the topic are skipped, but the status is still stored and the result is 1.
int CXKUTabDlg::OnUpdate(int topic, STATUSINFO* status) {
  if (!status) return 0;
  SetInfoStruct(status);
  CGUIInkDisplay display;
  display.SetInkInfo(status->lpInk, nullptr);
  // Fronting the window or changing the page can move the keyboard focus, so its holder is noted
  // here and gets it back near the end if it still exists.
  HWND focus = ::GetFocus();
  bool statusShown = false;
  bool mediaChanged = false;
  if (::IsWindow(m_hWnd)) {
    // Ink: the pictures and names follow the shown cartridges.
    INKINFO* ink = status->lpInk;
    const DWORD style = m_InkInfo.InkStyle;
    if (ink && style == 1) {
      if (PercentsDiffer(m_InkInfo, m_PrevInkInfo)) RefreshGauges(status);
    } else if (ink && style == 3) {
      // With a change counted, the physical id takes the place of the logical one. It is written
      // through the status pointer, so the caller's ink data changes too.
      if (ink->iChangedCartCount1 != 0) ink->iLogCartID1 = ink->iPhysCartID1;
      m_InkInfo.iLogCartID1 = ink->iLogCartID1;
      if (ink->iLogCartID1 != m_PrevInkInfo.iLogCartID1 || PercentsDiffer(*ink, m_PrevInkInfo))
        RefreshCartridge(1, ink->iLogCartID1);
    } else if (ink && style == 2) {
      const bool headFormat = g_XkuProduct.CompareSetting("IDO_PRINTHEADFORMAT", 1) ||
                              g_XkuProduct.CompareSetting("IDO_PRINTHEADFORMAT", 2);
      // With a print-head format of 1 or 2, a changed first cartridge that counts as black or KCM
      // is shown as id 16. If the physical id is 9, the logical id becomes 9 and is then
      // overwritten by 16, and RefreshCartridge receives 16.
      if (ink->iChangedCartCount1 != 0) {
        ink->iLogCartID1 = ink->iPhysCartID1;
        if (headFormat && (display.IsItBlack(CGUIInkDisplay::Logical, CGUIInkDisplay::FirstCart) ||
                           display.IsItKCM(CGUIInkDisplay::Logical, CGUIInkDisplay::FirstCart)))
          ink->iLogCartID1 = 16;
      }
      if (ink->iChangedCartCount2 != 0) {
        ink->iLogCartID2 = ink->iPhysCartID2;
        if (headFormat && display.IsItCMY(CGUIInkDisplay::Logical, CGUIInkDisplay::SecondCart)) ink->iLogCartID2 = 16;
      }
      // The gauges are drawn from the window's copy, taken before the ids
      // above changed: it names the cartridges shown now.
      m_InkInfo.iLogCartID1 = ink->iLogCartID1;
      m_InkInfo.iLogCartID2 = ink->iLogCartID2;
      // The percentages must match both the previous status and the values last shown. If either
      // differs, both cartridges are redrawn below; if both match, only a cartridge whose id
      // changed is.
      const bool percentsSame = !PercentsDiffer(*ink, m_PrevInkInfo) && !PercentsDiffer(*ink, m_ShownInkInfo);
      if (ink->iLogCartID1 != m_PrevInkInfo.iLogCartID1 || !percentsSame) RefreshCartridge(1, ink->iLogCartID1);
      if (ink->iLogCartID2 != m_PrevInkInfo.iLogCartID2 || !percentsSame) RefreshCartridge(2, ink->iLogCartID2);
    }

    // Status and media lines.
    CXKUHomePage* home = m_pTabSheet ? m_pTabSheet->m_pHomePage.get() : nullptr;
    if (m_PortInfo.iPortType == kPortTypeUnreachable) {
      // The unreachable texts are written when the port changes to that state. Later updates in
      // the same state leave the lines alone, and both flags stay false.
      if (m_PrevPortInfo.iPortType != kPortTypeUnreachable) {
        if (m_pTabSheet) m_pTabSheet->RefreshTroubleshooting();
        if (home && home->m_hWnd) SetLine(home->m_StatusLine, 6246);
        WriteGenericMedia();
        statusShown = true;
        mediaChanged = true;
      }
    } else {
      if (m_pTabSheet) m_pTabSheet->RefreshTroubleshooting();
      statusShown = true;
      WriteStatusLine(status->iStatus, &m_StatusError);
      // Unlike the status line, which is rewritten on each reachable update, the media lines are
      // touched only when one of the two codes differs from the previous status.
      if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1) &&
          (status->iMedia != m_PrevInfoStruct.iMedia || status->iMedia2 != m_PrevInfoStruct.iMedia2)) {
        mediaChanged = true;
        m_PrinterRegistry.SetFriendlyName(PrinterKeyName(m_sPrinterName));
        if (!m_bBidi) WriteGenericMedia();
        else WriteMediaLines(status->iMedia, status->iMedia2);
      }
    }

    if (m_bBringToFront) BringToFront();
    m_bInstallPathFlag = 0;

    const int active = m_pTabSheet ? m_pTabSheet->GetCurrentPage() : 0;
    // With page 2 open, topic 102 equals 2 + 100 and needs no change of page. Topic 100 is left
    // out of the shortcut, so it goes through SelectPage even when the home page is showing.
    if (topic == active + 100 && topic != 100) {
      // The page shown already: the refresh above is all.
    } else {
      bool returnAtOnce = false;
      const int result = CarryOutTopic(topic, returnAtOnce);
      // Leaves before the focus is given back and before the shown values are stored. An action
      // chooses this when its result has to reach the caller directly.
      if (returnAtOnce) return result;
    }

    // Read again because the topic may have changed the page. The lines are reshown only if the
    // home page is in front now.
    const int now = m_pTabSheet ? m_pTabSheet->GetCurrentPage() : 0;
    if (now == 0 && home && home->m_hWnd && (statusShown || mediaChanged)) {
      Reshow(home->m_StatusLine);
      if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1)) Reshow(home->m_MediaLine1);
      if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSEDUALTRAY", 1)) Reshow(home->m_MediaLine2);
    }
  }
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
  // What was shown, for the next update to compare with.
  m_ShownInfoStruct.iStatus = m_InfoStruct.iStatus;
  m_ShownInfoStruct.iMedia = m_InfoStruct.iMedia;
  m_ShownInfoStruct.iMedia2 = m_InfoStruct.iMedia2;
  // The next update compares its percentages with this copy, so it has to be taken after the
  // gauges were drawn.
  m_ShownInkInfo = m_InkInfo;
  m_ShownAlignInfo = m_AlignInfo;
  m_ShownPortInfo = m_PortInfo;
  return 1;
}

// The update's table for the window that is open: the topics that show a
// page, and those that act, each row with its topics; a topic of no row
// shows the home page.
struct WindowTopics {
  struct Call {
    CXKUTabDlg& window;
    int topic;
    // Set by an action whose result ends the update at once.
    bool& returnAtOnce;
  };
  using Action = int (*)(const Call&);
  struct PageRow {
    std::vector<int> topics;
    int page;
    bool repaintPrevious;
  };
  struct Row {
    std::vector<int> topics;
    Action action;
  };

  static const std::vector<PageRow>& Pages();
  static const std::vector<Row>& Rows();

  static bool Named(const std::vector<int>& topics, int topic) {
    return std::find(topics.begin(), topics.end(), topic) != topics.end();
  }

  // Sets the flag and hands the result through, so that an action can end the update within its
  // return statement. An action that returns without it lets OnUpdate finish and give 1, whatever
  // number it returned.
  static int AtOnce(const Call& call, int result) {
    call.returnAtOnce = true;
    return result;
  }

  static int LibraryHelp(const Call&) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(219, HELP_CONTEXT);
    return 1;
  }

  // These topics open the service tag dialog when there is no window. Here they show the ink page
  // and open the reorder dialog beside it, unless one is already there.
  static int Supplies(const Call& call) {
    CXKUTabDlg& window = call.window;
    window.SelectPage(3, false);
    if (!window.m_pReorderDlg) {
      auto* dialog = new CInkReorderDlg(nullptr);
      dialog->m_bModal = 0;
      window.OpenModeless(window.m_pReorderDlg, dialog);
    }
    return 1;
  }

  static int InkPage(const Call& call) {
    call.window.SelectPage(3, false);
    return 1;
  }

  // The ink page's own command, as if its link were pressed: install (the
  // sheet topics), align (304) or clean (305).
  static int InkPageTask(const Call& call) {
    CXKUTabDlg& window = call.window;
    window.SelectPage(3, false);
    const int topic = call.topic;
    // Topic 304 presses 6072, 305 presses 6073, and the remaining topics of the row, such as 206,
    // press 6070. The page is selected first because the button belongs to it.
    if (window.m_pTabSheet) window.m_pTabSheet->PressInkPageButton(topic == 304 ? 6072 : topic == 305 ? 6073 : 6070);
    return 1;
  }

  static int InstallFromInkPage(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (!window.EnsurePrinterReady()) return 1;
    window.SelectPage(3, false);
    const DWORD style = window.m_InkInfo.InkStyle;
    // Ink tanks install through the page's own command; the update goes on.
    if (style == 1 && window.m_pTabSheet) window.m_pTabSheet->PressInkPageButton(6074);
    // Styles 2 and 3 go on to the cartridge sheet. For other styles the update carries on as
    // usual, since the flag is not set.
    if (style != 2 && style != 3) return 1;
    if (Live(window.m_pCartWizard)) return AtOnce(call, 0);
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(1, nullptr);
    // The slot is filled before the modal loop starts, so a topic that arrives meanwhile finds the
    // sheet and ends with 0. It is cleared before ExitXKU is called.
    window.m_pCartWizard = sheet;
    sheet->NoTabs();
    if (sheet->m_pCartVerifyPage1) sheet->m_pCartVerifyPage1->m_bShowNextButton = 0;
    sheet->m_nModal = 1;
    sheet->DoModal();
    delete sheet;
    window.m_pCartWizard = nullptr;
    window.m_bCartChangeRunning = 0;
    window.ExitXKU(kCloserCartVerification);
    return AtOnce(call, 1);
  }

  static int PrinterHelp(const Call& call) {
    call.window.ShowPrinterHelp();
    call.window.ExitXKU(kCloserNothing);
    return AtOnce(call, 0);
  }

  static int CartInstallDialog(const Call& call) {
    call.window.RunCartInstallDialog();
    return AtOnce(call, 1);
  }

  // The ink page is shown whether or not an alignment wizard was waiting, so the result of
  // EndAlignmentWizard is not needed.
  static int Aligned(const Call& call) {
    call.window.SelectPage(3, false);
    call.window.EndAlignmentWizard();
    return 1;
  }

  static int QualityDialog(const Call& call) {
    call.window.RunQualityDialog();
    call.window.ExitXKU(kCloserMediaQuality);
    return AtOnce(call, 1);
  }

  // One cartridge by its colour: 313 and 315 the colour holder, 314 and
  // 316 the black one.
  static int CartridgeByColour(const Call& call) {
    CXKUTabDlg& window = call.window;
    const int topic = call.topic;
    if (Live(window.m_pCartWizard)) return AtOnce(call, 0);
    (topic == 313 || topic == 315 ? window.m_bInstallCart1 : window.m_bInstallCart2) = 1;
    window.DoCallback(CBOpenSession, nullptr, 0, 0);
    CartChangePathDetermination();
    auto* sheet = new CCartVerificationSheet(4, nullptr);
    sheet->NoTabs();
    if (topic >= 315) sheet->m_bSheetInitialized = 0;
    // The sheet is modeless here, so the action returns while it is still open and does not call
    // ExitXKU. The dispatcher's action for the same topics waits for the sheet and then ends the
    // session.
    window.OpenModeless(window.m_pCartWizard, sheet);
    return AtOnce(call, 1);
  }

  static int InstallWithInstructions(const Call& call) {
    CXKUTabDlg& window = call.window;
    window.m_bCartChangeRunning = 0;
    if (Live(window.m_pCartWizard)) return AtOnce(call, 0);
    // The running-change flag has been cleared by now, but a printer that is not ready opens no
    // session and no sheet. The update then goes on normally.
    if (!window.EnsurePrinterReady()) return 1;
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    window.SelectPage(3, false);
    auto* sheet = new CCartVerificationSheet(1, nullptr);
    sheet->NoTabs();
    if (sheet->m_pCartVerifyPage1AIO) sheet->m_pCartVerifyPage1AIO->m_bShowNextButton = 1;
    if (sheet->m_pCartVerifyPage1) sheet->m_pCartVerifyPage1->m_bShowNextButton = 1;
    window.OpenModeless(window.m_pCartWizard, sheet);
    return AtOnce(call, 1);
  }

  static int DevicesChange(const Call& call) {
    CXKUTabDlg& window = call.window;
    if (Live(window.m_pCartWizard)) return AtOnce(call, 0);
    // Marked after the test for an open sheet, so a repeated topic does not alter the flag. It is
    // cleared once the modal sheet has closed, and the window stays open because ExitXKU is not
    // called.
    window.m_bCartChangeRunning = 1;
    if (!InstallOnly()) window.DoCallback(CBOpenSession, nullptr, 0, 0);
    window.SelectPage(3, false);
    auto* sheet = new CCartVerificationSheet(2, nullptr);
    window.m_pCartWizard = sheet;
    sheet->NoTabs();
    sheet->m_bSheetInitialized = 0;
    sheet->m_nModal = 1;
    sheet->DoModal();
    delete sheet;
    window.m_pCartWizard = nullptr;
    window.m_bCartChangeRunning = 0;
    return AtOnce(call, 1);
  }

  static int CatsWizard(const Call& call) { return AtOnce(call, call.window.OpenCatsWizard(call.topic)); }

  static int OrderInk(const Call& call) {
    CXKUTabDlg& window = call.window;
    // Set at the top so that all three ways out end the update with their own result.
    call.returnAtOnce = true;
    if (window.OrderInkWithoutDialog(call.topic)) return 1;
    if (window.m_pReorderDlg) return 0;
    window.m_pReorderDlg = new CInkReorderDlg(nullptr);
    // The dialog is modal here, where the dispatcher opens it modeless. The slot stays filled
    // while it runs, so a second order topic gives 0.
    window.m_pReorderDlg->DoModal();
    delete window.m_pReorderDlg;
    window.m_pReorderDlg = nullptr;
    return 1;
  }

  static int Privacy(const Call& call) {
    call.window.OpenPrivacyPage();
    call.window.ExitXKU(kCloserNothing);
    return AtOnce(call, 1);
  }
};

// Topics that do no more than show a page. 225 goes to page 2 like 102, but without repainting the
// page being left.
const std::vector<WindowTopics::PageRow>& WindowTopics::Pages() {
  static const std::vector<PageRow> pages = {
      {{100, 302}, 0, true}, {{101}, 1, true},      {{102, 224, 301}, 2, true}, {{103}, 3, true},
      {{104}, 4, true},      {{105, 223}, 5, true}, {{225}, 2, false},
  };
  return pages;
}

// Topics 214, 222 and 900 have an action that does nothing, which keeps them from falling through
// to the home page. No topic here also stands in the page table.
const std::vector<WindowTopics::Row>& WindowTopics::Rows() {
  static const std::vector<Row> rows = {
      {{201, 202, 219}, LibraryHelp},
      {{203, 205, 208, 211, 213, 215, 217, 220, 303}, Supplies},
      {{204, 207, 210}, InkPage},
      {{206, 209, 212, 304, 305}, InkPageTask},
      {{214, 222, 900}, [](const Call&) { return 1; }},
      {{216, 221}, InstallFromInkPage},
      {{218}, PrinterHelp},
      {{306}, CartInstallDialog},
      {{307}, Aligned},
      {{308}, QualityDialog},
      {{313, 314, 315, 316}, CartridgeByColour},
      {{404}, InstallWithInstructions},
      {{405}, DevicesChange},
      {{651, 652}, CatsWizard},
      {{700, 701}, OrderInk},
      {{800}, Privacy},
  };
  return rows;
}

// Looks in the page table first and then among the actions. Topic 400 has an action in the
// dispatcher but no row here, so with the window open it shows the home page. The flag is left as
// the caller set it unless an action sets it.
int CXKUTabDlg::CarryOutTopic(int topic, bool& returnAtOnce) {
  for (const WindowTopics::PageRow& row : WindowTopics::Pages())
    if (WindowTopics::Named(row.topics, topic)) {
      SelectPage(row.page, row.repaintPrevious);
      return 1;
    }
  for (const WindowTopics::Row& row : WindowTopics::Rows())
    if (WindowTopics::Named(row.topics, topic)) return row.action({*this, topic, returnAtOnce});
  SelectPage(0, false);
  return 1;
}
