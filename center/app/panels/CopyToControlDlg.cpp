/*
 * Runs the copy panel's controls and dresses them for copying, printing or a print kiosk. Commands
 * arrive in OnCommand, which passes them to small handlers; these adjust the controls and usually
 * ask the main window for a new preview. Settings are read from the controls at each call of
 * GetScanSettings, GetCopySettings, GetOutputSettings or FillDevMode. While IsAdvancedInForce
 * holds, the two advanced records replace part of those values, and SyncAdvancedSettings carries
 * later changes of the controls into them. OnInitDialog has to run before the controls can be
 * used.
 */
#include "center/app/panels/CopyToControlDlg.h"

#include "center/app/panels/PanelLook.h"
#include "center/app/panels/PanelMessages.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/RightSidePropSheet.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CMemDC.h"
#include "ui/util/QzvProduct.h"

#include <cstdlib>
#include <cstring>

using center::panels::kAdvancedText;
using center::panels::kLinkColour;
using center::panels::kTransparent;
using center::panels::kWhite;
using center::panels::optionOn;
using center::panels::text;
using center::panels::kMoreMark;

namespace {

using namespace center::panels;


constexpr UINT kHeaderPicture = 169;
constexpr UINT kTitleMark = 142;
constexpr UINT kButtonNormal = 2006, kButtonPressed = 2007;
constexpr UINT kLessMark = 2078, kAdvancedMark = 2079;
constexpr UINT kCopyPicture = 2101, kKioskPictureId = 4042;

// Texts of the resource library.
constexpr UINT kTitleCopy = 15, kTitlePrint = 16, kTitleKiosk = 3930;
constexpr UINT kButtonCopy = 18, kButtonPrint = 17, kButtonKiosk = 3931;
constexpr UINT kCopiesText = 2134, kAdvancedPrintText = 221;

// Two characters keep the copies within the spin's 99. Three characters still allow a zoom of 999,
// so the zoom handlers have to enforce 400 themselves.
constexpr int kMaxCopiesChars = 2, kMaxZoomChars = 3;
constexpr int kMinZoom = 25, kMaxZoom = 400;

constexpr WORD kUsageTitleLink = 28677;

// The controls each mode shows or hides with the section's size.
int kCopyModeIds[] = {1065, 1012, 1013, 1015, 1066, 1070, 1067, 1068, 2097, 1072, 1078,
                      1079, 1071, 1011, 1073, 1075, 1077, 1076, 1017, 1069, 2075, 1016};
// Compared with the print list this adds 2165 and leaves out 1066, 1070, 1067, 1068 and 2097. A
// control that should follow the section's size needs its id in the list of each mode that uses
// it.
int kKioskModeIds[] = {1065, 1012, 1013, 1015, 2165, 1072, 1076, 1017, 1073, 1075, 1077, 1069, 2075, 1016};
int kPrintModeIds[] = {1065, 1012, 1013, 1015, 1066, 1070, 1068, 2097, 1072, 1067, 1076, 1017, 1073, 1075, 1077,
                       1069, 2075, 1016};

// Skips a control without a window, so SetPanelMode can pass its controls without testing them.
void show(CWnd& control, bool visible) {
  if (control.m_hWnd) control.ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

}  // namespace

// WM_COMMAND has no entry here: buttons, lists and edit boxes are handled in the OnCommand
// override, by notification code and id.
BEGIN_MESSAGE_MAP(CopyToControlDlg, CGUIExpandWnd)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CopyToControlDlg::CopyToControlDlg(CWnd* parent) : CGUIExpandWnd(kTemplate, parent) {}

CopyToControlDlg::~CopyToControlDlg() = default;

void CopyToControlDlg::DoDataExchange(CDataExchange* exchange) {
  CGUIExpandWnd::DoDataExchange(exchange);
  // DDX_Control attaches a member to its dialog control on the first exchange. Before that the
  // member has no window, so calls on it would fail.
  DDX_Control(exchange, kExpandLink, m_expandLink);
  DDX_Control(exchange, kCopyButton, m_copyButton);
  DDX_Control(exchange, kQuality1, m_quality1);
  DDX_Control(exchange, kQuality2, m_quality2);
  DDX_Control(exchange, kQuality3, m_quality3);
  DDX_Control(exchange, kAdvancedIndicator, m_advancedIndicator);
  DDX_Control(exchange, kAdvancedLink, m_advancedLink);
  DDX_Control(exchange, kTitleLink, m_titleLink);
  DDX_Control(exchange, kCopiesLabel, m_copiesLabel);
  DDX_Control(exchange, kContentLabel, m_contentLabel);
  DDX_Control(exchange, kBrightnessLabel, m_brightnessLabel);
  DDX_Control(exchange, kSizeLabel, m_sizeLabel);
  DDX_Control(exchange, kOriginalSizeLabel, m_originalSizeLabel);
  DDX_Control(exchange, kPaperLabel, m_paperLabel);
  DDX_Control(exchange, kPicture, m_picture);
  DDX_Control(exchange, kBrightness, m_brightness);
  DDX_Control(exchange, kCopies, m_copies);
  DDX_Control(exchange, kCopiesSpin, m_copiesSpin);
  DDX_Control(exchange, kZoom, m_zoom);
  DDX_Control(exchange, kZoomSpin, m_zoomSpin);
  DDX_Control(exchange, kContentType, m_contentType);
  DDX_Control(exchange, kOriginalSize, m_originalSize);
  DDX_Control(exchange, kFitToSize, m_fitToSize);
  DDX_Control(exchange, kPaperSize, m_paperSize);
  DDX_Control(exchange, kZoomMode, m_zoomMode);
  DDX_Control(exchange, kFitMode, m_fitMode);
  DDX_Control(exchange, kKioskNotice, m_kioskNotice);
  DDX_Control(exchange, kKioskPicture, m_kioskPicture);
}

BOOL CopyToControlDlg::OnInitDialog() {
  // Has to come first, since the data exchange that attaches the member controls belongs to the
  // dialog's base initialisation.
  CGUIExpandWnd::OnInitDialog();
  if (optionOn("IDO_AIO_VSIONLY")) m_bVsiOnly = 1;
  if (optionOn("IDO_AIO_PRINTKIOSK_SUPPORT")) m_bPrintKiosk = 1;

  InitExpandButton(&m_expandLink, 1);
  InitBmp(kHeaderPicture, kTransparent);

  m_titleFont.SetBold(TRUE);
  // The resource text holds a number that is scaled by ten: a text of 12 would give 120. A text
  // that does not start with a number gives 0.
  m_titleFont.SetHeight(std::atoi(text(10043)) * 10);
  m_titleLink.SetFont(&m_titleFont);
  m_titleLink.SetTextOffset(0, 0);
  m_titleLink.SetLinkHoverColor(0);
  m_titleLink.Initialize(kTitleMark, kTitleMark, kTitleMark, kTransparent, kWhite);
  m_titleLink.SetLinkTextColor(kWhite);
  for (transbkstatic* label : {&m_contentLabel, &m_brightnessLabel, &m_originalSizeLabel, &m_sizeLabel, &m_paperLabel})
    label->SetBold();
  m_copiesLabel.SetWindowText(text(kCopiesText));

  m_copies.LimitText(kMaxCopiesChars);
  m_copiesSpin.SetBuddy(&m_copies);
  m_copiesSpin.SetRange(1, 99);
  m_zoom.LimitText(kMaxZoomChars);
  m_zoomSpin.SetBuddy(&m_zoom);
  m_zoomSpin.SetRange(kMinZoom, kMaxZoom);

  m_copyButton.Initialize(kButtonNormal, kButtonPressed, kTransparent, 0);
  SetLinkLook(m_expandLink, kMoreMark);
  SetLinkLook(m_advancedLink, kAdvancedMark);
  m_picture.Initialize(kCopyPicture, kTransparent, CTransStaticBmp::InParent);

  m_originalSize.SetShowAutoCrop(1);
  m_originalSize.SetScanSizes();
  m_originalSize.SetCurSel(0);
  // DeviceName answers null when no device is named; the list gets an empty text instead.
  m_fitToSize.SetFriendlyName(DeviceName() ? DeviceName() : "");

  m_paperSize.m_nListKind = 1;
  m_paperSize.m_bLongNames = 1;
  m_paperSize.ModifyStyle(CBS_SORT, 0);
  m_paperSize.InitComboBox();
  // The list starts on the printer's paper. Without a DEVMODE it keeps whatever InitComboBox left
  // selected.
  if (DEVMODEA* devmode = GetDevModeHolder().RenewWorkingDevMode()) m_paperSize.SetCurSelection(devmode->dmPaperSize);

  m_zoom.SetWindowText("100");
  CheckQuality(kQuality2);
  m_zoomMode.SetCheck(BST_CHECKED);
  // Matches the checked zoom button: the fit list is usable only in fit mode. OnZoomModeChecked
  // and OnFitModeChecked keep this pairing later.
  m_fitToSize.EnableWindow(FALSE);
  m_copies.SetWindowText("1");

  m_brightness.SetColorMode(AIO_COLOR_COLOR);
  m_brightness.Init(3);

  m_quality3.SetWindowText(text(optionOn("IDO_SMBTARGET") ? 3895 : 3896));

  m_kioskNotice.ShowWindow(SW_HIDE);
  m_kioskPicture.Initialize(kKioskPictureId, kTransparent, CTransStaticBmp::InParent);
  m_kioskPicture.ShowWindow(SW_HIDE);

  // Comes after the ordinary texts, because it replaces the copies label set above.
  ApplyVsiOnlyTexts();
  // Set last: the texts put into the edit boxes above raise EN_CHANGE, and OnCommand ignores those
  // until this is true.
  m_bInitialised = true;
  return TRUE;
}

void CopyToControlDlg::SetLinkLook(CGUILink& link, UINT bitmap) {
  link.Initialize(bitmap, bitmap, bitmap, kTransparent, kWhite);
  link.SetLinkTextColor(kLinkColour);
  link.SetLinkHoverColor(kLinkColour);
  link.SetTextStart(15, 0);
}

void CopyToControlDlg::ApplyVsiOnlyTexts() {
  if (!m_bVsiOnly) return;
  m_copiesLabel.SetWindowText(text(216));
  m_contentLabel.SetWindowText(text(219));
  m_quality1.SetWindowText(text(220));
  m_advancedLink.SetWindowText(text(kAdvancedPrintText));
}

// ------------------------------------------------------------ mode and size

void CopyToControlDlg::SetPanelMode(int mode) {
  // Without a window only the mode is remembered. SetPanelSize applies it later by calling this
  // method with m_nPanelMode.
  if (!m_hWnd) {
    m_nPanelMode = mode;
    return;
  }
  UINT title = kTitleCopy, button = kButtonCopy;
  if (mode == kCopyMode) {
    for (CWnd* control : {static_cast<CWnd*>(&m_contentType), static_cast<CWnd*>(&m_originalSizeLabel),
                          static_cast<CWnd*>(&m_originalSize)})
      show(*control, true);
    show(m_kioskNotice, false);
    show(m_kioskPicture, false);
    InitIDArray(kCopyModeIds, static_cast<int>(std::size(kCopyModeIds)));
    m_copiesLabel.SetWindowText(text(kCopiesText));
  } else {
    // The choice between kiosk and print form rests on m_bPrintKiosk, which SetPanelSize changes
    // with the size; that is why SetPanelSize sets the flag first and then calls this method.
    if (m_bPrintKiosk) {
      title = kTitleKiosk;
      button = kButtonKiosk;
      show(m_kioskNotice, true);
      for (CWnd* control : {static_cast<CWnd*>(&m_kioskPicture), static_cast<CWnd*>(&m_copiesLabel),
                            static_cast<CWnd*>(&m_copies), static_cast<CWnd*>(&m_copiesSpin),
                            static_cast<CWnd*>(&m_contentType), static_cast<CWnd*>(&m_contentLabel)})
        show(*control, false);
      InitIDArray(kKioskModeIds, static_cast<int>(std::size(kKioskModeIds)));
    } else {
      title = kTitlePrint;
      button = kButtonPrint;
      show(m_kioskNotice, false);
      show(m_kioskPicture, false);
      InitIDArray(kPrintModeIds, static_cast<int>(std::size(kPrintModeIds)));
    }
    // The print form holds colours, not kinds of original; made once.
    if (m_nPanelMode == kCopyMode && !m_bPrintFormMade) {
      m_contentType.SetColorOnlyMode(1);
      m_bPrintFormMade = true;
    }
    show(m_originalSizeLabel, false);
    show(m_originalSize, false);
    m_advancedLink.SetWindowText(text(kAdvancedPrintText));
  }
  // Stored only now, because the test for kCopyMode above needs the mode being left, while
  // InitToolTips below needs the new one.
  m_nPanelMode = mode;
  InitToolTips();
  m_titleLink.SetWindowText(text(title));
  m_copyButton.SetWindowText(text(button));
}

// True for the editions and modes whose expand link speaks of printing. The kiosk part depends on
// the flag at the time of the call, so in SetPanelSize the flag is settled before the link text is
// chosen.
bool CopyToControlDlg::UsesPrintTexts() const {
  return m_bVsiOnly || (m_nPanelMode == kPrintMode && m_bPrintKiosk);
}

// Applies a new section size: sets the kiosk flag and tells the main window on a kiosk edition,
// then rebuilds the mode's look and gives the expand link its text and mark. Does nothing without
// a window.
void CopyToControlDlg::SetPanelSize(int size) {
  if (!m_hWnd) return;
  const bool kioskEdition = optionOn("IDO_AIO_PRINTKIOSK_SUPPORT");
  CWnd* main = AfxGetMainWnd();
  auto sendMain = [main](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
  };
  Invalidate(TRUE);
  UpdateVisibleControls();
  SetSize(size);
  UINT linkText = 0;
  UINT bitmap = kMoreMark;
  // The equal share turns the kiosk form on. The collapsed sizes below tell the main window the
  // same but leave m_bPrintKiosk as it was.
  if (size == EqualShare) {
    if (kioskEdition) {
      m_bPrintKiosk = 1;
      sendMain(kMsgPrintKiosk, 1, 0);
    }
    linkText = UsesPrintTexts() ? 4032 : 5;
  } else if (size == Collapsed || size == CollapsedBelowThird) {
    linkText = UsesPrintTexts() ? 230 : 4;
    if (kioskEdition) sendMain(kMsgPrintKiosk, 1, 0);
  } else {
    linkText = UsesPrintTexts() ? 218 : 61;
    // At full size the panel shows the ordinary print form even on a kiosk edition. The flag has
    // to go off before SetPanelMode reads it.
    m_bPrintKiosk = 0;
    if (kioskEdition) {
      sendMain(kMsgPrintKiosk, 0, 0);
      // Starts at 0, so when no main window answers the button is left as it is.
      int count = 0;
      sendMain(kMsgSelectedFileCount, 0, reinterpret_cast<LPARAM>(&count));
      if (count > 0 && m_copyButton.m_hWnd) {
        m_copyButton.EnableWindow(TRUE);
        RepaintControl(m_copyButton);
      }
    }
    bitmap = kLessMark;
  }
  // The mode itself does not change; the call redoes titles, button text and visible controls for
  // the kiosk flag set above.
  SetPanelMode(m_nPanelMode);
  m_expandLink.SetWindowText(text(linkText));
  m_expandLink.Initialize(bitmap, bitmap, bitmap, kTransparent, kWhite);
  m_expandLink.SetTextStart(15, 0);
  Invalidate(TRUE);
  UpdateVisibleControls();
}

// With 0 files the button is off and the link on, with 1 both are on, and with 2 or more the
// button is on but the panel cannot be expanded.
void CopyToControlDlg::OnSelectionCountChanged(int count) {
  if (!m_hWnd) return;
  m_copyButton.EnableWindow(count != 0);
  RepaintControl(m_copyButton);
  m_expandLink.EnableWindow(count <= 1);
  RepaintControl(m_expandLink);
  m_expandLink.UpdateWindow();
}

void CopyToControlDlg::UpdateControls() { ShowAdvancedState(); }

void CopyToControlDlg::EnableCopyButton() {
  if (!m_hWnd) return;
  m_fitToSize.EnableWindow(TRUE);
  m_copyButton.EnableWindow(TRUE);
  RepaintControl(m_fitToSize);
  RepaintControl(m_copyButton);
}

// Invalidates the panel under the control as well as the control, because OnEraseBkgnd draws the
// links, the button and the pictures into the panel's own background. The rectangle comes in
// screen coordinates and must be converted first.
void CopyToControlDlg::RepaintControl(CWnd& control) {
  if (!control.m_hWnd) return;
  CRect place;
  control.GetWindowRect(&place);
  ScreenToClient(&place);
  InvalidateRect(&place, TRUE);
  control.Invalidate(TRUE);
}

// ------------------------------------------------------------ tool tips

void CopyToControlDlg::InitToolTips() {
  // The tips are made once, and the mode and kiosk flag at that moment pick the texts, so
  // SetPanelMode stores the mode before it calls this.
  if (m_bToolTipsMade) return;
  // A failed creation leaves the flag off, so the next call of SetPanelMode tries again.
  if (!m_toolTip.Create(this)) return;
  m_bToolTipsMade = true;
  m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  // Setting a maximum width makes the tip wrap long texts over several lines.
  m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
  m_toolTip.Activate(TRUE);
  m_toolTip.AddTool(&m_copies, 93, nullptr, 0);
  m_toolTip.AddTool(&m_contentType, 1204, nullptr, 0);
  struct Tip {
    CWnd* tool;
    UINT print;
    UINT copy;
  };
  const UINT buttonPrint = m_bPrintKiosk ? 237 : 222;
  const Tip tips[] = {{&m_copyButton, buttonPrint, 95}, {&m_quality2, 223, 1206}, {&m_quality3, 225, 1208},
                      {&m_brightness, 226, 1210},       {&m_fitToSize, 227, 1212}, {&m_advancedLink, 228, 1213},
                      {&m_paperSize, 229, 3871}};
  const bool printTips = m_bVsiOnly || m_nPanelMode == kPrintMode;
  for (const Tip& tip : tips) m_toolTip.AddTool(tip.tool, printTips ? tip.print : tip.copy, nullptr, 0);
  m_toolTip.AddTool(&m_quality1, 1205, nullptr, 0);
  m_toolTip.AddTool(&m_originalSize, 1209, nullptr, 0);
  m_toolTip.AddTool(&m_zoom, 1211, nullptr, 0);
}

BOOL CopyToControlDlg::PreTranslateMessage(MSG* message) {
  // The tip control sees mouse messages only if they are relayed to it here, before they are
  // dispatched to the child controls.
  if (m_toolTip.m_hWnd) m_toolTip.RelayEvent(message);
  // Holding an arrow key steps the zoom without a print preview at every
  // step; letting it go brings the preview up to date.
  if (message->message == WM_KEYUP && (message->wParam == VK_UP || message->wParam == VK_DOWN) &&
      m_zoom.m_hWnd && ::GetFocus() == m_zoom.m_hWnd)
    OnZoomChange();
  return CGUIExpandWnd::PreTranslateMessage(message);
}

// ------------------------------------------------------------ commands

BOOL CopyToControlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control's id and the high word the notification code. TRUE means handled;
  // everything not matched below goes on to the base class.
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (code) {
    case BN_CLICKED:
      switch (id) {
        case kExpandLink:
        case kTitleLink:
          OnTitleLink();
          return TRUE;
        case kCopyButton:
          OnCopyNow();
          return TRUE;
        case kAdvancedLink:
          OnAdvanced();
          return TRUE;
        case kQuality1:
        case kQuality2:
        case kQuality3:
          OnQuality(id);
          return TRUE;
        case kZoomMode:
          if (m_zoomMode.GetCheck() == BST_CHECKED) OnZoomModeChecked();
          return TRUE;
        case kFitMode:
          if (m_fitMode.GetCheck() == BST_CHECKED) OnFitModeChecked();
          return TRUE;
        default:
          break;
      }
      break;
    case CBN_SELCHANGE:
      switch (id) {
        case kContentType:
          OnContentTypeChange();
          return TRUE;
        case kOriginalSize:
          NotifyAreaChanged();
          NotifySettingsChanged();
          return TRUE;
        case kPaperSize:
          // The fit list follows the paper list, so that its sizes belong to the chosen paper.
          m_fitToSize.SetPaperSize(m_paperSize.GetPaperSize(0));
          NotifySettingsChanged();
          return TRUE;
        case kFitToSize:
          NotifySettingsChanged();
          return TRUE;
        default:
          break;
      }
      break;
    case EN_CHANGE:
      if (!m_bInitialised) break;
      if (id == kCopies) {
        NotifySettingsChanged();
        return TRUE;
      }
      if (id == kZoom) {
        OnZoomChange();
        return TRUE;
      }
      break;
    case EN_KILLFOCUS:
      if (id == kCopies || id == kZoom) {
        OnEditKillFocus(id);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CGUIExpandWnd::OnCommand(wParam, lParam);
}

// The base class goes first so that the slider has its new position before the preview is asked
// for.
void CopyToControlDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  CGUIExpandWnd::OnHScroll(code, position, bar);
  NotifySettingsChanged();
}

// Posted, so the handler returns before the preview is made. The settings are therefore read after
// the whole change is complete.
void CopyToControlDlg::NotifySettingsChanged() {
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->PostMessage(kMsgPrintPreview, 0, 0);
}

// Sent, not posted: where both notices are given, the main window has dealt with the area before
// the preview request reaches it.
void CopyToControlDlg::NotifyAreaChanged() {
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->SendMessage(kMsgSettingsChanged, 1, 0);
}

// Switches between the shared view and this panel alone. It relies on the nesting sheet, page,
// panel: the sheet is the parent of the panel's parent, and if that is no RightSidePropSheet the
// click does nothing.
void CopyToControlDlg::OnTitleLink() {
  const HWND page = ::GetParent(m_hWnd);
  auto* sheet = dynamic_cast<RightSidePropSheet*>(page ? CWnd::FromHandlePermanent(::GetParent(page)) : nullptr);
  if (!sheet) return;
  const int size = GetSize();
  if (size == EqualShare || size == Collapsed || size == CollapsedBelowThird) {
    CUtilFunc::LogCATSData(kUsageTitleLink);
    sheet->ShowCopyPanel();
    NotifySettingsChanged();
    return;
  }
  sheet->ShowAllPanels();
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd || !main->SendMessage(kMsgIsFileView, 0, 0)) return;
  CString files;
  main->SendMessage(kMsgSelectedPaths, 1, reinterpret_cast<LPARAM>(&files));
  if (!::IsWindow(m_copyButton.m_hWnd)) return;
  // Back among the other panels in the file view, the button is usable only when files are chosen.
  m_copyButton.EnableWindow(!files.IsEmpty());
  RepaintControl(m_copyButton);
}

// Sets all three buttons each time, so at most one is checked. An id that belongs to none, such as
// the 0 from ShowAdvancedState, clears them all.
void CopyToControlDlg::CheckQuality(int id) {
  m_quality1.SetCheck(id == kQuality1 ? BST_CHECKED : BST_UNCHECKED);
  m_quality2.SetCheck(id == kQuality2 ? BST_CHECKED : BST_UNCHECKED);
  m_quality3.SetCheck(id == kQuality3 ? BST_CHECKED : BST_UNCHECKED);
}

// A quality click ends the advanced settings. They go first, so that the preview reads the button
// just checked and not the record's quality.
void CopyToControlDlg::OnQuality(int id) {
  DropAdvancedSettings();
  CheckQuality(id);
  NotifySettingsChanged();
}

void CopyToControlDlg::OnContentTypeChange() {
  const AIO_SCAN_INTENT intent = m_contentType.GetScanIntent();
  // The intent was read beforehand because dropping the settings also removes the list's custom
  // entry. Choosing another kind while the settings are in force brings normal quality back.
  if (IsAdvancedInForce() && intent != AIO_SCAN_ADVANCED) OnQuality(kQuality2);
  // Documents select the locale's page size, the other kinds the automatic entry. Each kind also
  // gives the slider the colour mode it works in.
  switch (intent) {
    case AIO_SCAN_BW_PHOTO:
      m_brightness.SetColorMode(AIO_COLOR_GRAYSCALE);
      m_originalSize.SetCurSelScanSize(1u);
      break;
    case AIO_SCAN_BW_DOCUMENT:
      m_brightness.SetColorMode(AIO_COLOR_BLACK_WHITE);
      m_originalSize.SetLocaleDefaultScanSize();
      break;
    case AIO_SCAN_COLOR_DOCUMENT:
      m_brightness.SetColorMode(AIO_COLOR_COLOR);
      m_originalSize.SetLocaleDefaultScanSize();
      break;
    case AIO_SCAN_ADVANCED:
      // The advanced record's own colour, when it is one the slider has.
      if (IsAdvancedInForce() && m_pScanSettings->nColorIntent >= AIO_COLOR_BLACK_WHITE &&
          m_pScanSettings->nColorIntent <= AIO_COLOR_COLOR)
        m_brightness.SetColorMode(static_cast<AIO_COLOR_INTENT>(m_pScanSettings->nColorIntent));
      m_originalSize.SetCurSelScanSize(1u);
      break;
    default:
      m_brightness.SetColorMode(AIO_COLOR_COLOR);
      m_originalSize.SetCurSelScanSize(1u);
      break;
  }
  NotifyAreaChanged();
  NotifySettingsChanged();
}

void CopyToControlDlg::OnZoomModeChecked() {
  m_zoom.EnableWindow(TRUE);
  m_zoom.SetReadOnly(FALSE);
  m_fitToSize.EnableWindow(FALSE);
  for (CWnd* control : {static_cast<CWnd*>(&m_fitToSize), static_cast<CWnd*>(&m_zoom),
                        static_cast<CWnd*>(&m_zoomSpin)})
    RepaintControl(*control);
  NotifySettingsChanged();
}

void CopyToControlDlg::OnFitModeChecked() {
  // Takes the current paper before the list is enabled. The zoom box is only disabled: its number
  // stays and counts again when the zoom button is checked.
  m_fitToSize.SetPaperSize(m_paperSize.GetPaperSize(0));
  m_zoom.EnableWindow(FALSE);
  m_zoom.SetReadOnly(TRUE);
  m_fitToSize.EnableWindow(TRUE);
  for (CWnd* control : {static_cast<CWnd*>(&m_fitToSize), static_cast<CWnd*>(&m_zoom),
                        static_cast<CWnd*>(&m_zoomSpin)})
    RepaintControl(*control);
  NotifySettingsChanged();
}

void CopyToControlDlg::OnZoomChange() {
  CString typed;
  m_zoom.GetWindowText(typed);
  const int value = std::atoi(typed);
  if (value > kMaxZoom) {
    // Changing the text raises EN_CHANGE again, so this method comes back with 400 and asks for
    // the preview then. Typing 500 thus gives one request, not two.
    m_zoom.SetWindowText("400");
    return;
  }
  // Too small a number is left alone, as it may be half typed: 150 passes through 1 and 15.
  // OnEditKillFocus corrects it when the user leaves the box.
  if (value < kMinZoom) return;
  // While an arrow key is held no preview is asked for. PreTranslateMessage calls this again on
  // the key's release, when the key no longer reads as down.
  if (::GetKeyState(VK_UP) < 0 || ::GetKeyState(VK_DOWN) < 0) return;
  NotifySettingsChanged();
}

void CopyToControlDlg::OnEditKillFocus(int id) {
  CString typed;
  if (id == kCopies) {
    m_copies.GetWindowText(typed);
    // An empty box or zero copies becomes one copy. With two characters allowed, 0 and 00 are the
    // ways to type zero.
    if (typed.IsEmpty() || typed == "0" || typed == "00") m_copies.SetWindowText("1");
    return;
  }
  m_zoom.GetWindowText(typed);
  const int value = std::atoi(typed);
  if (value < kMinZoom) {
    // This also raises EN_CHANGE, so the preview follows the corrected number.
    m_zoom.SetWindowText("25");
  } else if (value > kMaxZoom) {
    m_zoom.SetWindowText("400");
  }
}

// ------------------------------------------------------------ settings

BOOL CopyToControlDlg::IsAdvancedInForce() {
  // Records alone are not enough, since a cancelled sheet leaves them behind; the shown indicator
  // marks them as accepted. The style bit is the control's own and stays set while a parent window
  // is hidden, unlike IsWindowVisible.
  return m_pScanSettings && m_pPrintSettings && m_advancedIndicator.m_hWnd &&
         (m_advancedIndicator.GetStyle() & WS_VISIBLE) != 0;
}

// A black and white document gets 150, 300 or 600 for the three quality buttons, other originals
// 150, 200 or 300. With no button checked the highest value applies.
int CopyToControlDlg::GetResolution() {
  if (IsAdvancedInForce()) return m_pScanSettings->nResolution;
  const bool document = m_contentType.GetScanIntent() == AIO_SCAN_BW_DOCUMENT;
  if (m_quality1.GetCheck() == BST_CHECKED) return 150;
  if (m_quality2.GetCheck() == BST_CHECKED) return document ? 300 : 200;
  return document ? 600 : 300;
}

AIO_COLOR_INTENT CopyToControlDlg::ColourIntent() { return m_contentType.GetColorIntent(); }

int CopyToControlDlg::Brightness(AIO_COLOR_INTENT colour) {
  // The slider reads a colour of no row of its own (the custom one) in the
  // colour row and takes that mode: the mode stays, or the advanced
  // record's brightness would drift from one job to the next.
  const AIO_COLOR_INTENT mode = m_brightness.GetColorMode();
  const int value = m_brightness.GetBrightLevel(colour);
  m_brightness.SetColorMode(mode);
  return value;
}

int CopyToControlDlg::ZoomPercent() {
  CString typed;
  m_zoom.GetWindowText(typed);
  return std::atoi(typed);
}

// An empty box reads as 0 until OnEditKillFocus puts 1 back.
int CopyToControlDlg::CopiesCount() {
  CString typed;
  m_copies.GetWindowText(typed);
  return std::atoi(typed);
}

// No name is given as null, not as an empty string; the copy task takes null to mean that no
// device is named.
const char* CopyToControlDlg::DeviceName() const {
  const char* name = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  return name[0] ? name : nullptr;
}

void CopyToControlDlg::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                       AIO_SCAN_AREA* area) {
  // Without a window the caller's values stay as they are, so they should be set before the call.
  if (!m_hWnd) return;
  const bool advanced = IsAdvancedInForce();
  if (advanced) {
    SyncAdvancedSettings();
    *colour = m_pScanSettings->nColorIntent;
    *brightness = m_pScanSettings->nBrightness;
  } else {
    *colour = ColourIntent();
    *brightness = Brightness(static_cast<AIO_COLOR_INTENT>(*colour));
  }
  *resolution = GetResolution();
  *area = m_originalSize.GetCurSelScanArea();
  *intent = m_contentType.GetScanIntent();
  switch (*intent) {
    case AIO_SCAN_BW_DOCUMENT:
    case AIO_SCAN_COLOR_DOCUMENT:
      *level = 0;
      break;
    case AIO_SCAN_ADVANCED:
      // The level comes from the record only while it is in force; otherwise the caller's value is
      // kept.
      if (advanced) *level = m_pScanSettings->nAutoCropTolerance;
      break;
    default:
      *level = 128;
      break;
  }
}

AIO_PRINT_LAYOUT CopyToControlDlg::GetOutputSettings() {
  AIO_PRINT_LAYOUT output{};
  // The record supplies the fields the panel has no control for, such as the page order. Size,
  // layout and zoom are then overwritten from the controls.
  if (IsAdvancedInForce()) output = m_pPrintSettings->output;
  const AIO_OUTPUT_SIZE size = m_fitToSize.GetOutputSize();
  output.outputWidth = size.width;
  output.outputHeight = size.height;
  // A checked zoom button with 50 in the box gives the percentage layout at 50. The paper's width
  // and height are filled in only for the fit layouts.
  if (m_zoomMode.GetCheck() == BST_CHECKED) {
    output.layoutKind = AIO_LAYOUT_PERCENTAGE;
    output.percentage = ZoomPercent();
  } else {
    output.layoutKind = m_fitToSize.IsFitToPageSelected() ? AIO_LAYOUT_FIT_TO_PAGE : AIO_LAYOUT_FIT_TO_SIZE;
    const AIO_OUTPUT_SIZE paper = m_fitToSize.GetPaperOutputSize();
    output.paperWidth = paper.width;
    output.paperHeight = paper.height;
  }
  return output;
}

void CopyToControlDlg::FillDevMode(DEVMODEA* devmode) {
  if (!devmode) return;
  // Quality, media and collation come from the record, while paper and copies are read from the
  // panel in both cases. With no quality button checked the DEVMODE keeps the quality it came
  // with.
  if (IsAdvancedInForce()) {
    devmode->dmPrintQuality = m_pPrintSettings->devMode.dmPrintQuality;
    devmode->dmMediaType = m_pPrintSettings->devMode.dmMediaType;
    devmode->dmCollate = m_pPrintSettings->devMode.dmCollate;
  } else if (m_quality1.GetCheck() == BST_CHECKED) {
    devmode->dmPrintQuality = -1;
  } else if (m_quality2.GetCheck() == BST_CHECKED) {
    devmode->dmPrintQuality = -2;
  } else if (m_quality3.GetCheck() == BST_CHECKED) {
    devmode->dmPrintQuality = -3;
  }
  devmode->dmPaperSize = m_paperSize.GetPaperSize(0);
  devmode->dmCopies = static_cast<short>(CopiesCount());
}

void CopyToControlDlg::GetCopySettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                                       DEVMODEA** devmode) {
  if (!m_hWnd) return;
  if (IsAdvancedInForce()) {
    SyncAdvancedSettings();
    *colour = m_pScanSettings->nColorIntent;
    *brightness = m_pScanSettings->nBrightness;
  } else {
    *colour = ColourIntent();
    *brightness = Brightness(static_cast<AIO_COLOR_INTENT>(*colour));
  }
  *area = m_originalSize.GetCurSelScanArea();
  *out = GetOutputSettings();
  // The caller may pass null when it wants no DEVMODE; a pointer to a null one is handled by
  // FillDevMode.
  if (devmode) FillDevMode(*devmode);
}

void CopyToControlDlg::SyncAdvancedSettings() {
  // Asks only whether the records exist, not whether they are in force, because RunAdvancedSheet
  // also syncs new records before the indicator is shown.
  if (!m_pScanSettings || !m_pPrintSettings) return;
  const AIO_SCAN_AREA area = m_originalSize.GetCurSelScanArea();
  m_pScanSettings->area = area;
  // The whole bed stands for automatic cropping, so a chosen size such as Letter turns it off.
  m_pScanSettings->bAutoCrop = IsWholeBedArea(area) ? 1 : 0;
  // Uses the slider's present mode, so the record gets the level the user sees and not that of the
  // custom colour's row.
  m_pScanSettings->nBrightness = Brightness(m_brightness.GetColorMode());
  m_pPrintSettings->devMode.dmPaperSize = m_paperSize.GetPaperSize(0);
}

// Showing the indicator is what puts existing records in force. The quality buttons are cleared
// since the record's quality now counts.
void CopyToControlDlg::ShowAdvancedState() {
  if (!m_hWnd) return;
  m_advancedIndicator.SetWindowText(text(kAdvancedText));
  m_advancedIndicator.ShowWindow(SW_SHOW);
  m_advancedIndicator.SetCheck(BST_CHECKED);
  CheckQuality(0);
  m_contentType.SetAdvancedSettings(1);
}

void CopyToControlDlg::DropAdvancedSettings() {
  // The records go before the window test, so they are dropped even when the panel has no window.
  m_pScanSettings.reset();
  m_pPrintSettings.reset();
  if (!m_hWnd) return;
  m_advancedIndicator.SetCheck(BST_UNCHECKED);
  m_advancedIndicator.ShowWindow(SW_HIDE);
  m_contentType.SetAdvancedSettings(0);
}

// ------------------------------------------------------------ drawing

BOOL CopyToControlDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Everything is drawn into memory and reaches the screen in one step when this object goes out
  // of scope, which avoids flicker. The white fill must come before the pictures and links.
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kWhite);
  DrawControl(&memory);
  m_titleLink.DrawButton(&memory);
  m_copyButton.DrawButton(static_cast<CDC*>(&memory));
  m_expandLink.DrawButton(&memory);
  m_advancedLink.DrawButton(&memory);
  m_picture.DrawBmp(&memory);
  // The kiosk picture is drawn only in the print form at equal share; in other states it would
  // show through where other controls stand.
  if (m_bPrintKiosk && m_nPanelMode == kPrintMode && GetSize() == EqualShare) m_kioskPicture.DrawBmp(&memory);
  return TRUE;
}

// The button and links are drawn by their own classes; an owner-drawn control not listed here
// falls to the base class.
void CopyToControlDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  switch (controlId) {
    case kCopyButton:
      m_copyButton.DrawItem(item);
      return;
    case kTitleLink:
      m_titleLink.DrawItem(item);
      return;
    case kExpandLink:
      m_expandLink.DrawItem(item);
      return;
    case kAdvancedLink:
      m_advancedLink.DrawItem(item);
      return;
    default:
      CGUIExpandWnd::OnDrawItem(controlId, item);
  }
}

HBRUSH CopyToControlDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // As the task pages colour theirs: white, read-only texts grey.
  if (control && control->m_hWnd && (control->GetStyle() & ES_READONLY)) {
    dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
  } else if (kind == CTLCOLOR_LISTBOX) {
    dc->SetTextColor(RGB(0, 0, 0));
  }
  // A stock brush belongs to the system, so returning it at each paint needs no deletion.
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}
