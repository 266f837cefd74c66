/*
 * Turns three exclusive modes, two check boxes and a count of quarter turns into one print layout
 * block. Showing the page resets it to no mode; choosing a mode enables the controls that mode
 * uses, then the action button, and only then asks for a preview. Preview requests are dropped
 * while that button is disabled, so this order matters. The block is never stored: it is read from
 * the controls anew for each preview and each job. The paper code from the printer's record feeds
 * both the paper text and the fit list.
 */
#include "center/app/pages/ResizePage.h"

#include "center/app/pages/LayoutPages.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/settings/AdvPrintSettings.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "ui/util/CMemDC.h"
#include "ui/util/QzvProduct.h"

#include <cstdlib>

using namespace center::pages;

namespace {

// This page's links are a shade apart from the other pages'.
constexpr COLORREF kResizeLinkColour = 0xB67A5C;
constexpr UINT kBorderlessTitle = 3861;
constexpr int kResizeTitleId = 1153;
// Enough for 400, the largest zoom; a typed 999 still fits, so the range needs its own check.
constexpr int kZoomChars = 3;

// Either code finds the text. A paper with no second code repeats its first, as in {5, 5}, so the
// second slot never matches a stray code.
struct PaperText {
  short codes[2];
  UINT text;
};
// Each paper and its borderless code share a text.
constexpr PaperText kPaperTexts[] = {
    {{1, 296}, 2099},   {{5, 5}, 2100},     {{6, 6}, 2107},     {{7, 7}, 2101},       {{9, 297}, 2104},
    {{11, 298}, 2106},  {{13, 13}, 2105},   {{257, 257}, 2102}, {{258, 301}, 2103},   {{266, 299}, 2108},
    {{271, 300}, 2109}, {{294, 304}, 2151}, {{295, 305}, 2152}, {{302, 306}, 24124}, {{303, 307}, 24125},
};

}  // namespace

IMPLEMENT_DYNAMIC(ResizePage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(ResizePage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_BN_CLICKED(kRotateLink, OnRotate)
  ON_COMMAND(kPreviewLinkId, OnPreviewLink)
  ON_BN_CLICKED(kFitPage, OnFitPage)
  ON_BN_CLICKED(kFitSize, OnFitSize)
  ON_BN_CLICKED(kZoom, OnZoom)
  ON_BN_CLICKED(kCentre, NotifySettingsChanged)
  ON_BN_CLICKED(kKeepProportions, NotifySettingsChanged)
  ON_BN_CLICKED(kPaperLink, OnPaperLink)
  ON_BN_CLICKED(kAdvancedLink, OnPaperLink)
  ON_COMMAND(kBackButtonId, OnBack)
  ON_EN_CHANGE(kZoomEdit, OnZoomEditChange)
  ON_CBN_SELCHANGE(kFitList, NotifySettingsChanged)
END_MESSAGE_MAP()

ResizePage::ResizePage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kCopyPanelSettings;
  m_nHelpId = 10;
  m_bKioskPage = FALSE;
}

ResizePage::~ResizePage() = default;

// The returned pointer owns the new task from here on.
std::unique_ptr<CAIOBaseTask> ResizePage::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

void ResizePage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  bindLayoutPageControls(exchange, *this, kResizeTitleId);
  DDX_Control(exchange, kStatusText, m_statusText);
  DDX_Control(exchange, kSizeLabel, m_sizeLabel);
  DDX_Control(exchange, kModeLabel, m_modeLabel);
  DDX_Control(exchange, kPlacementLabel, m_placementLabel);
  DDX_Control(exchange, kPaperLink, m_paperLink);
  DDX_Control(exchange, kRotateLink, m_rotateLink);
  DDX_Control(exchange, kFitList, m_fitList);
  DDX_Control(exchange, kFitSize, m_fitSize);
  DDX_Control(exchange, kFitPage, m_fitPage);
  DDX_Control(exchange, kCentre, m_centre);
  DDX_Control(exchange, kKeepProportions, m_keepProportions);
  DDX_Control(exchange, kPaperText, m_paperText);
  DDX_Control(exchange, kZoom, m_zoom);
  DDX_Control(exchange, kZoomEdit, m_zoomEdit);
  DDX_Control(exchange, kZoomSpin, m_zoomSpin);
  DDX_Control(exchange, kAdvancedLink, m_advancedLink);
}

BOOL ResizePage::OnInitDialog() {
  // The base goes first: dialog initialisation runs DoDataExchange, and the lines below need the
  // members attached to their windows.
  AIORSPropertyPage::OnInitDialog();
  const std::pair<CWnd*, UINT> tips[] = {
      {&m_backButton, 1172}, {&m_actionButton, 2150},  {&m_zoomEdit, 1170},        {&m_fitPage, 3869},
      {&m_fitSize, 1169},    {&m_centre, 3867},        {&m_keepProportions, 3868}, {&m_zoomSpin, 1170},
      {&m_paperLink, 3870},  {&m_rotateLink, 1171},
  };
  for (const auto& [tool, text] : tips) addToolTip(m_toolTip, *tool, text);
  QzvProduct product;
  if (product.CompareSetting("IDO_AIOBORDERLESS", CString("\x01"))) m_title.SetWindowText(resourceText(kBorderlessTitle));
  for (transbkstatic* label : {&m_statusText, &m_sizeLabel, &m_modeLabel, &m_placementLabel}) label->SetBold();
  m_zoomEdit.LimitText(kZoomChars);
  m_zoomEdit.SetWindowText("100");
  m_zoomSpin.SetBuddy(&m_zoomEdit);
  m_zoomSpin.SetRange(kMinZoom, kMaxZoom);
  for (CGUIUrlLink* link : {&m_paperLink, &m_rotateLink, &m_advancedLink}) setLinkLook(*link, kResizeLinkColour);
  // The page's own fit-to-page radio stands for that entry.
  m_fitList.m_bFitToPage = 0;
  if (const char* device = scanDeviceName()) m_fitList.SetFriendlyName(device);
  UpdatePaperText();
  return TRUE;
}

// The white fill comes first, as it would wipe out anything drawn before it; the page frame goes
// over the advanced link but under the other two. Returning TRUE tells Windows that the background
// is done, so the default brush does not paint over it.
BOOL ResizePage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kWhite);
  m_advancedLink.DrawButton(&memory);
  DrawPageFrame(&memory);
  m_paperLink.DrawButton(&memory);
  m_rotateLink.DrawButton(&memory);
  return TRUE;
}

void ResizePage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  switch (controlId) {
    case kPaperLink:
      m_paperLink.DrawItem(item);
      return;
    case kRotateLink:
      m_rotateLink.DrawItem(item);
      return;
    case kAdvancedLink:
      m_advancedLink.DrawItem(item);
      return;
    default:
      AIORSPropertyPage::OnDrawItem(controlId, item);
  }
}

// Leaving the zoom field is caught here, and the notification still goes on to the base class,
// which runs the message map. The text is thus within range before any further handling.
BOOL ResizePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kZoomEdit && HIWORD(wParam) == EN_KILLFOCUS) CheckZoomOnLeaving();
  return AIORSPropertyPage::OnCommand(wParam, lParam);
}

BOOL ResizePage::PreTranslateMessage(MSG* message) {
  // Holding an arrow steps the zoom without a preview at each step; letting
  // it go brings the preview up to date.
  if (message->message == WM_KEYUP && (message->wParam == VK_UP || message->wParam == VK_DOWN) &&
      m_zoomEdit.m_hWnd && ::GetFocus() == m_zoomEdit.m_hWnd)
    NotifySettingsChanged();
  return AIORSPropertyPage::PreTranslateMessage(message);
}

// Searches both codes of each row: 296 hits the first row and gives 2099. A code in no row, such
// as 42, falls back to the user's units, 2099 when they are 1 and 2104 otherwise.
UINT ResizePage::PaperTextId(short paper) {
  for (const PaperText& entry : kPaperTexts)
    if (entry.codes[0] == paper || entry.codes[1] == paper) return entry.text;
  return CAIOLocale::GetDefaultUnits() == 1 ? 2099 : 2104;
}

void ResizePage::UpdatePaperText() {
  DEVMODEA* devmode = GetDevMode(FALSE);
  // Without a printer record the list still needs a paper: the locale's.
  const short paper = devmode ? devmode->dmPaperSize : localePaper();
  m_paperText.SetWindowText(resourceText(PaperTextId(paper)));
  m_fitList.SetPaperSize(paper);
}

// Posts only while the action button is enabled, that is, once a mode is chosen. Handlers that
// enable the button must do so before calling this, or their preview request is lost. The window
// test covers notifications that come before the button is attached.
void ResizePage::NotifySettingsChanged() {
  if (m_actionButton.m_hWnd && m_actionButton.IsWindowEnabled()) postToMain(kMsgPrintPreview);
}

void ResizePage::ApplyPaperChange() {
  UpdatePaperText();
  NotifySettingsChanged();
}

void ResizePage::RefreshPaperText(int /*resizeValue*/) {
  ApplyPaperChange();
  Repaint(m_paperText);
}

// Invalidates the control's place on the page rather than the control, so the page's own
// background is painted again beneath it.
void ResizePage::Repaint(CWnd& control) {
  if (!control.m_hWnd) return;
  const CRect place = PlaceOf(control);
  InvalidateRect(&place);
}

void ResizePage::SetZoomEditable(bool editable) {
  m_zoomEdit.EnableWindow(editable ? TRUE : FALSE);
  m_zoomEdit.SetReadOnly(editable ? FALSE : TRUE);
}

// An empty or non-numeric text gives 0, which the callers treat as a zoom below the minimum.
int ResizePage::ZoomValue() {
  CString text;
  m_zoomEdit.GetWindowText(text);
  return std::atoi(text);
}

// Setting the text of an edit control raises EN_CHANGE before SetWindowText returns, so the flag
// needs to be up just for that call. OnZoomEditChange then ignores the change instead of handling
// it a second time.
void ResizePage::SetZoomText(const char* text) {
  m_bCorrectingZoom = true;
  m_zoomEdit.SetWindowText(text);
  m_bCorrectingZoom = false;
}

// Starts from zeros, so with no mode checked the layout kind and all sizes stay 0. Only one branch
// fills the block: a zoom of 50 sets the percentage and leaves the sizes at 0, while the fitted
// modes set sizes and leave the percentage at 0.
AIO_PRINT_LAYOUT ResizePage::BuildOutputBlock() {
  AIO_PRINT_LAYOUT out{};
  const int fittedKind =
      m_keepProportions.GetCheck() == BST_CHECKED ? AIO_LAYOUT_FIT_TO_SIZE_CLIP : AIO_LAYOUT_FIT_TO_SIZE;
  if (m_zoom.GetCheck() == BST_CHECKED) {
    out.layoutKind = AIO_LAYOUT_PERCENTAGE;
    // Not clamped here: the upper limit is kept at each text change, the lower one when the field
    // loses focus.
    out.percentage = ZoomValue();
  } else if (m_fitSize.GetCheck() == BST_CHECKED) {
    out.layoutKind = fittedKind;
    const AIO_OUTPUT_SIZE size = m_fitList.GetOutputSize();
    const AIO_OUTPUT_SIZE paper = m_fitList.GetPaperOutputSize();
    out.outputWidth = size.width;
    out.outputHeight = size.height;
    out.paperWidth = paper.width;
    out.paperHeight = paper.height;
  } else if (m_fitPage.GetCheck() == BST_CHECKED) {
    out.layoutKind = fittedKind;
    const AIO_OUTPUT_SIZE paper = m_fitList.GetPaperOutputSize();
    // Fitting to the page means the output is as large as the paper, so both pairs get the same
    // numbers.
    out.outputWidth = out.paperWidth = paper.width;
    out.outputHeight = out.paperHeight = paper.height;
  }
  // The count starts at 0 and grows by 90, so the block gets 0, 90, 180 or 270; 450 becomes 90.
  out.rotation = m_nRotation % 360;
  out.position = m_centre.GetCheck() == BST_CHECKED ? AIO_POSITION_CENTER : 1;
  return out;
}

void ResizePage::OnFitPage() {
  if (m_fitPage.GetCheck() != BST_CHECKED) return;
  m_fitList.EnableWindow(FALSE);
  m_zoomSpin.EnableWindow(FALSE);
  SetZoomEditable(false);
  EnableButton(&m_paperLink);
  EnableButton(&m_rotateLink);
  m_centre.EnableWindow(TRUE);
  m_keepProportions.EnableWindow(TRUE);
  // Must come before ApplyPaperChange, whose preview request is dropped while this button is
  // disabled.
  EnableButton(&m_actionButton);
  ApplyPaperChange();
}

void ResizePage::OnFitSize() {
  DisableButton(&m_paperLink);
  m_zoomSpin.EnableWindow(FALSE);
  SetZoomEditable(false);
  m_fitList.EnableWindow(TRUE);
  EnableButton(&m_rotateLink);
  m_centre.EnableWindow(TRUE);
  m_keepProportions.EnableWindow(TRUE);
  EnableButton(&m_actionButton);
  NotifySettingsChanged();
  Repaint(m_paperText);
}

void ResizePage::OnZoom() {
  DisableButton(&m_paperLink);
  m_fitList.EnableWindow(FALSE);
  // A percentage scales both sides alike, and the block ignores this box in zoom mode.
  m_keepProportions.EnableWindow(FALSE);
  SetZoomEditable(true);
  m_zoomSpin.EnableWindow(TRUE);
  m_centre.EnableWindow(TRUE);
  EnableButton(&m_rotateLink);
  EnableButton(&m_actionButton);
  Repaint(m_paperText);
  NotifySettingsChanged();
}

void ResizePage::OnRotate() {
  // Unwrapped: the block takes it modulo 360.
  m_nRotation += 90;
  NotifySettingsChanged();
}

// Serves the paper link and the advanced link alike. The advanced link also works before a mode is
// chosen; the paper text then changes, but no preview is asked for.
void ResizePage::OnPaperLink() {
  DEVMODEA* devmode = GetDevMode(FALSE);
  if (!devmode) return;
  // Copied before the sheet runs, since the sheet may change the record itself. Going from 1 to 11
  // refreshes the page; a change of media type alone does not.
  const short before = devmode->dmPaperSize;
  if (OnAdvancedSettings(3, 0) == 1 && m_pPrintSettings && m_pPrintSettings->devMode.dmPaperSize != before)
    ApplyPaperChange();
}

// A typed 999 becomes 400 at once and asks for a preview. A typed 5 is left alone without a
// preview, as it may be the start of 50.
void ResizePage::OnZoomEditChange() {
  if (m_bCorrectingZoom) return;
  int value = ZoomValue();
  if (value > kMaxZoom) {
    SetZoomText("400");
    m_zoomEdit.UpdateWindow();
    value = kMaxZoom;
  }
  // A negative key state means the key is down. The preview then waits for the key release seen in
  // PreTranslateMessage.
  const bool arrowHeld = (::GetKeyState(VK_UP) < 0) || (::GetKeyState(VK_DOWN) < 0);
  if (value >= kMinZoom && !arrowHeld) NotifySettingsChanged();
}

// The lower limit can be enforced only now that typing is over: 5 or an empty text becomes 25.
void ResizePage::CheckZoomOnLeaving() {
  const int value = ZoomValue();
  if (value > kMaxZoom) {
    SetZoomText("400");
  } else if (value < kMinZoom) {
    SetZoomText("25");
  }
}

// Offers the three modes with none chosen; the remaining controls wait for a mode's handler. The
// action button is left to the caller.
void ResizePage::EnableModes() {
  for (CButton* radio : {&m_fitPage, &m_fitSize, &m_zoom}) {
    radio->EnableWindow(TRUE);
    radio->SetCheck(BST_UNCHECKED);
  }
  m_centre.EnableWindow(FALSE);
  m_keepProportions.EnableWindow(FALSE);
  DisableButton(&m_rotateLink);
  DisableButton(&m_paperLink);
  m_fitList.EnableWindow(FALSE);
  m_zoomSpin.EnableWindow(FALSE);
  SetZoomEditable(false);
  m_centre.SetCheck(BST_CHECKED);
  m_keepProportions.SetCheck(BST_CHECKED);
}

void ResizePage::DisableAll() {
  DisableButton(&m_rotateLink);
  DisableButton(&m_paperLink);
  m_fitList.EnableWindow(FALSE);
  m_zoomSpin.EnableWindow(FALSE);
  SetZoomEditable(false);
  for (CButton* radio : {&m_fitPage, &m_fitSize, &m_zoom}) {
    radio->SetCheck(BST_UNCHECKED);
    radio->EnableWindow(FALSE);
  }
  m_centre.EnableWindow(FALSE);
  m_keepProportions.EnableWindow(FALSE);
}

void ResizePage::ResetControls(BOOL enable) {
  // Disabled first, so nothing in the reset below can ask for a preview.
  DisableButton(&m_actionButton);
  if (enable) {
    EnableModes();
  } else {
    DisableAll();
  }
  m_nRotation = 0;
  SetZoomText("100");
  UpdatePaperText();
  // Selecting by code sends no CBN_SELCHANGE, so this does not count as a user's choice.
  m_fitList.SetCurSel(0);
}

void ResizePage::EnableButtons() {
  // Must run first, as it disables most of what the lines below enable.
  EnableModes();
  EnableButton(&m_rotateLink);
  m_centre.EnableWindow(TRUE);
  m_keepProportions.EnableWindow(TRUE);
  EnableButton(&m_actionButton);
  EnableButton(&m_paperLink);
  m_zoomSpin.EnableWindow(TRUE);
  m_zoomEdit.EnableWindow(TRUE);
}

void ResizePage::OnPageShown() {
  ResetControls(showLayoutPageView(*this, m_statusText, &m_fitPage, true) ? TRUE : FALSE);
}

void ResizePage::OnPreviewDone() { ResetControls(TRUE); }

void ResizePage::OnSelectionCountChanged(int count) {
  if (count < 1) {
    DisableAll();
    return;
  }
  sendToMain(kMsgPreviewSelectedFile);
  EnableModes();
  m_statusText.SetWindowText(resourceText(kChosenText));
  Repaint(m_statusText);
}

BOOL ResizePage::OnKillActive() {
  leaveLayoutPage(*this);
  return AIORSPropertyPage::OnKillActive();
}

void ResizePage::GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                                  DEVMODEA** devmode) {
  // The base class fills its values first; the block and the record then replace what it put in
  // those two. Either pointer may be null.
  AIORSPropertyPage::GetPrintSettings(colour, brightness, area, out, devmode);
  if (out) *out = BuildOutputBlock();
  if (devmode) *devmode = GetDevMode(FALSE);
}

void ResizePage::OnPrintNow() {
  // Taken once before the job starts, so the job works from the settings as they stood at the
  // press.
  const AIO_PRINT_LAYOUT out = BuildOutputBlock();
  // A job without the printer's record would print on whatever paper the
  // driver guesses: it stops and the page stays.
  runLayoutJob(*this, [this](AIO_TASK_TYPE type) { return NewTask(type); }, out, GetDevMode(FALSE), 0, "ResizePage",
               false);
}
