/*
 * Gives a sheet's pages a common look and common answers, touching a control just when a derived
 * page has bound it to a window. OnInitDialog sets the bound controls up, and the derived page's
 * background painting calls DrawPageFrame to show them. Settings queries climb from the page to
 * its parent sheet and down again to a main page's panels, so they need the page's window to
 * exist. GetDevMode instead starts from a renewed working DEVMODE and lays the accepted advanced
 * record over it. Activation and deactivation tell the main window about the print-kiosk
 * selection.
 */
#include "center/app/pages/AIORSPropertyPage.h"

#include "center/app/pages/MainRightSidePage.h"
#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/settings/AdvPropSheet.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/util/AIOLocale.h"
#include "center/util/LaunchUtil.h"
#include "ui/util/QzvProduct.h"

#include <cstdlib>

namespace {

// COLORREF puts red in the low byte, so this is pure green, and 0xB67A62 below is red 98, green
// 122, blue 182.
constexpr COLORREF kTransparent = 0x00FF00;
constexpr COLORREF kFrameColour = 0xB67A62;
constexpr int kBackButtonId = 1010;
constexpr int kActionButtonId = 1011;
constexpr char kCenterHelpFile[] = "pnqtsccp.hlp";

// The program's main window's answer; 0 without one.
LRESULT askMainWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  // The 0 for a missing window also reads as "not the file view", so callers then take their scan
  // view branch.
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

}  // namespace

// The map below leaves out Back and the preview link: a derived page that has them must enter
// OnBack and OnPreviewLink in its own map.
IMPLEMENT_DYNAMIC(AIORSPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(AIORSPropertyPage, CPropertyPage)
  ON_WM_DRAWITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HELPINFO()
  ON_COMMAND(kActionButtonId, OnActionButton)
END_MESSAGE_MAP()

AIORSPropertyPage::AIORSPropertyPage(UINT templateId) : CPropertyPage(templateId) {}

// Defined here because the header merely declares AIO_ADV_PRINT_SETTINGS, and the unique_ptr
// member needs the complete type to delete it.
AIORSPropertyPage::~AIORSPropertyPage() = default;

BOOL AIORSPropertyPage::OnInitDialog() {
  // Must come before the Exists checks: in MFC this call runs the data exchange that subclasses
  // the controls a page binds through DDX.
  CPropertyPage::OnInitDialog();
  if (Exists(m_title)) {
    CString points;
    points.LoadString(10043);
    // A string of "12" gives 120; text that does not start with a number gives 0.
    m_title.SetSize(std::atoi(points) * 10);
    m_title.SetBold();
  }
  if (Exists(m_backButton)) m_backButton.Initialize(2077, 2081, kTransparent, 0);
  if (Exists(m_actionButton)) {
    m_actionButton.Initialize(2077, 2081, kTransparent, 0);
    m_actionButton.SetDisabledBitmap(2080, kTransparent);
  }
  if (Exists(m_headerBitmap)) m_headerBitmap.Initialize(169, kTransparent, CTransStaticBmp::InParent);
  if (Exists(m_secondBitmap)) m_secondBitmap.Initialize(2105, kTransparent, CTransStaticBmp::InParent);
  if (Exists(m_previewLink)) {
    m_previewLink.Initialize(142, 142, 142, kTransparent, 0xFFFFFF);
    m_previewLink.SetLinkTextColor(kFrameColour);
    m_previewLink.SetLinkHoverColor(kFrameColour);
    m_previewLink.SetTextBold();
    if (m_previewLink.GetStyle() & 0x2000) m_previewLink.SetTextAlignmentFlags(DT_VCENTER);
  }
  // If creation fails, m_hWnd stays null and PreTranslateMessage skips the relay. Setting a
  // maximum width also lets long tips wrap over several lines.
  if (m_toolTip.Create(this)) {
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
    m_toolTip.Activate(TRUE);
  }
  return TRUE;
}

BOOL AIORSPropertyPage::PreTranslateMessage(MSG* message) {
  // Relayed before the base sees the message, since the base may consume it and the tooltip would
  // then miss mouse moves.
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  return CPropertyPage::PreTranslateMessage(message);
}

void AIORSPropertyPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kBackButtonId && Exists(m_backButton)) {
    m_backButton.DrawItem(item);
  } else if (controlId == kActionButtonId && Exists(m_actionButton)) {
    m_actionButton.DrawItem(item);
  } else {
    // Default passes on the message being handled, so controls other than the two buttons, the
    // preview link included, get the standard treatment.
    Default();
  }
}

CRect AIORSPropertyPage::PlaceOf(CWnd& control) {
  CRect place;
  control.GetWindowRect(&place);
  ScreenToClient(&place);
  return place;
}

HBRUSH AIORSPropertyPage::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // The style test comes first, so a list box with bit 0x800 gets the shadow colour, not black.
  // Other controls keep the text colour already in the DC. The brush is a stock object and needs
  // no deleting.
  if (control && control->m_hWnd && (control->GetStyle() & 0x800)) {
    dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
  } else if (kind == CTLCOLOR_LISTBOX) {
    dc->SetTextColor(RGB(0, 0, 0));
  }
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

BOOL AIORSPropertyPage::OnHelpInfo(HELPINFO* info) {
  ShowPageHelp();
  return CPropertyPage::OnHelpInfo(info);
}

void AIORSPropertyPage::ShowPageHelp() { CLaunchUtil::LaunchHelp(m_nHelpId, CString(kCenterHelpFile)); }

BOOL AIORSPropertyPage::OnSetActive() {
  // A sheet deactivates the old page before it activates the new one, so when both send a switch,
  // the arriving page's is the last.
  SwitchPrintKiosk(true);
  return CPropertyPage::OnSetActive();
}

BOOL AIORSPropertyPage::OnKillActive() {
  SwitchPrintKiosk(false);
  return CPropertyPage::OnKillActive();
}

void AIORSPropertyPage::SwitchPrintKiosk(bool entering) {
  // Only the file view selects files for printing.
  if (!askMainWindow(AIO_MSG_IS_FILE_VIEW)) return;
  QzvProduct product;
  const bool kioskEdition = product.CompareSetting("IDO_AIO_PRINTKIOSK_SUPPORT", CString("\x01")) != FALSE;
  // Both flags are reduced to bool because they are compared with each other below; a BOOL of 2
  // would otherwise differ from TRUE.
  const bool kioskPage = m_bKioskPage != FALSE;
  // A kiosk page on an edition without the kiosk turns the selection on
  // while it shows; any other page on a kiosk edition turns it off.
  if (kioskPage == kioskEdition) return;
  // A kiosk page sends 1 on entering (true == true) and 0 on leaving; another page sends 0 on
  // entering (false != true) and 1 on leaving, which restores the edition's selection.
  const WPARAM on = (kioskPage == entering) ? 1 : 0;
  askMainWindow(AIO_MSG_PRINT_KIOSK, on, 0);
}

CPropertySheet* AIORSPropertyPage::GetRightSideSheet() const {
  if (!m_hWnd) return nullptr;
  // The permanent map yields the sheet's own C++ object or null, never a temporary wrapper. The
  // casts need that real object, because AIORSSheetLink is no base of CWnd and is reached across
  // the sheet's class.
  CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  if (!dynamic_cast<AIORSSheetLink*>(parent)) return nullptr;
  return dynamic_cast<CPropertySheet*>(parent);
}

void AIORSPropertyPage::OnBack() {
  // The buttons dropped their pressed look on the release that clicked.
  CPropertySheet* sheet = GetRightSideSheet();
  if (!sheet) return;
  // Cannot give null: GetRightSideSheet returns a sheet only after this same cast has succeeded.
  dynamic_cast<AIORSSheetLink*>(sheet)->GoBack();
}

void AIORSPropertyPage::OnPreviewLink() {
  if (!Exists(m_previewLink)) return;
  // SendMessage returns after the main window has handled the command, so the link is disabled for
  // just that time. The handling may destroy the link's window, hence the IsWindow test
  // afterwards.
  m_previewLink.EnableWindow(FALSE);
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->SendMessage(WM_COMMAND, 1020, 0);
  if (::IsWindow(m_previewLink.m_hWnd)) m_previewLink.EnableWindow(TRUE);
}

void AIORSPropertyPage::SetButtonEnabled(CGUIButton* button, bool enable) {
  if (!button || !button->m_hWnd) return;
  const bool disabled = (button->GetStyle() & WS_DISABLED) != 0;
  // Equal values mean work to do: disabled and asked to enable (true, true), or enabled and asked
  // to disable (false, false). Otherwise the state is already right and nothing is repainted.
  if (disabled != enable) return;
  // Changing the style bit directly sends no WM_ENABLE and causes no repaint, so the button's
  // place on the page is invalidated below.
  button->ModifyStyle(enable ? WS_DISABLED : 0, enable ? 0 : WS_DISABLED);
  CRect place;
  button->GetWindowRect(&place);
  ScreenToClient(&place);
  InvalidateRect(&place);
}

void AIORSPropertyPage::EnableButton(CGUIButton* button) { SetButtonEnabled(button, true); }

void AIORSPropertyPage::DisableButton(CGUIButton* button) { SetButtonEnabled(button, false); }

void AIORSPropertyPage::DrawPageFrame(CDC* dc) {
  CRect page;
  GetWindowRect(&page);
  ScreenToClient(&page);
  int header = 0;
  if (Exists(m_headerBitmap)) {
    CRect bitmap;
    m_headerBitmap.GetWindowRect(&bitmap);
    header = bitmap.Height();
  }
  CPen pen(PS_SOLID, 1, kFrameColour);
  CPen* previous = dc->SelectObject(&pen);
  // LineTo leaves out its end point. With a header 26 high the right line aims at y = 25, so its
  // last pixel is at 26, level with the start of the left line.
  dc->MoveTo(page.left, page.top + header);
  dc->LineTo(page.left, page.bottom - 1);
  dc->LineTo(page.right - 1, page.bottom - 1);
  dc->LineTo(page.right - 1, page.top + header - 1);
  // The pen must leave the DC before its destructor runs, as GDI does not delete a selected pen.
  dc->SelectObject(previous);
  if (Exists(m_backButton)) m_backButton.DrawButton(dc);
  if (Exists(m_actionButton)) m_actionButton.DrawButton(dc);
  if (Exists(m_headerBitmap)) m_headerBitmap.DrawBmp(dc);
  if (Exists(m_previewLink)) m_previewLink.DrawButton(dc);
  if (Exists(m_secondBitmap) && askMainWindow(AIO_MSG_IS_FILE_VIEW) == 0) m_secondBitmap.DrawBmp(dc);
}

void AIORSPropertyPage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                        AIO_SCAN_AREA* area) {
  CPropertySheet* sheet = GetRightSideSheet();
  // Also needed for the default values: without a MainRightSidePage at index 0 the caller's
  // variables stay as they were.
  if (!sheet || sheet->GetPageCount() <= kMainPageIndex) return;
  auto* mainPage = dynamic_cast<MainRightSidePage*>(sheet->GetPage(kMainPageIndex));
  if (!mainPage) return;
  switch (m_nPageKind) {
    case kCopyPanelSettings:
      if (CopyToControlDlg* copy = mainPage->GetCopyPanel())
        copy->GetScanSettings(intent, colour, brightness, level, resolution, area);
      break;
    case kScanPanelSettings:
      // The scan panel is given no intent pointer, so *intent keeps the caller's value for this
      // kind.
      mainPage->GetScanPanel().GetScanSettings(colour, brightness, level, resolution, area);
      break;
    default:
      *intent = AIO_SCAN_COLOR_PHOTO;
      *colour = AIO_COLOR_COLOR;
      *brightness = 0;
      *level = 128;
      *resolution = 150;
      *area = AIO_SCAN_AREA{-1, -1, -1, -1, 0};
      break;
  }
}

void AIORSPropertyPage::GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                                         DEVMODEA** devmode) {
  CPropertySheet* sheet = GetRightSideSheet();
  if (!sheet) return;
  const int source = askMainWindow(AIO_MSG_IS_FILE_VIEW) ? kFileMainPageIndex : kMainPageIndex;
  if (sheet->GetPageCount() <= source) return;
  // Cast to the base, so a page of another class may stand here; GetCopyPanel then decides, and
  // null leaves the outputs alone.
  auto* page = dynamic_cast<AIORSPropertyPage*>(sheet->GetPage(source));
  if (!page) return;
  if (CopyToControlDlg* copy = page->GetCopyPanel()) copy->GetCopySettings(colour, brightness, area, out, devmode);
}

DEVMODEA* AIORSPropertyPage::GetDevMode(BOOL defaultPaper) {
  // Each call renews the copy, so edits made through an earlier pointer are lost.
  DEVMODEA* devmode = GetDevModeHolder().RenewWorkingDevMode();
  if (!devmode) return nullptr;
  if (defaultPaper) devmode->dmPaperSize = CAIOLocale::GetDefaultUnits() == 1 ? AIO_PAPER_LETTER : AIO_PAPER_A4;
  // Applied after the default paper so that it wins: Letter for the locale and an accepted paper
  // of 11 give 11.
  if (m_bAdvancedInForce && m_pPrintSettings) {
    devmode->dmPaperSize = m_pPrintSettings->devMode.dmPaperSize;
    devmode->dmMediaType = m_pPrintSettings->devMode.dmMediaType;
    devmode->dmPrintQuality = m_pPrintSettings->devMode.dmPrintQuality;
  }
  return devmode;
}

int AIORSPropertyPage::OnAdvancedSettings(int kind, short paperSize) {
  // Earlier accepted settings are already in this copy, so a new sheet opens with them.
  DEVMODEA* devmode = GetDevMode(FALSE);
  if (!devmode) return 2;
  // The sheet works on a record of its own: the one in force stays until
  // the sheet accepts.
  auto record = std::make_unique<AIO_ADV_PRINT_SETTINGS>();
  if (center::settings::makePageBasePrintSettings(devmode, GetDevModeHolder().GetWorkingDevModeSize(), paperSize, kind,
                                                  *record) != ERROR_SUCCESS)
    return 2;
  // A paper the page chose is the working copy's too, as the jobs read it.
  if (paperSize != 0) devmode->dmPaperSize = paperSize;
  const int answer = RunAdvancedSheet(record.get());
  if (answer == 1) {
    // The previous record is freed here, and the flag is set together with the pointer that
    // GetDevMode reads.
    m_pPrintSettings = std::move(record);
    m_bAdvancedInForce = TRUE;
  } else if (!m_bAdvancedInForce) {
    m_pPrintSettings.reset();
  }
  return answer;
}

int AIORSPropertyPage::RunAdvancedSheet(AIO_ADV_PRINT_SETTINGS* record) {
  // The record stays owned by the caller, which must keep it alive until DoModal returns.
  CAdvPropSheet sheet(nullptr, record);
  return static_cast<int>(sheet.DoModal());
}
