/*
 * Runs one dialog page with two faces, a scan to be mailed and files to be mailed, by showing one
 * group of controls and hiding the other. Which face applies is not stored: the code asks the main
 * window whenever it matters, and gets the byte size, the scan area and the chosen paths from it
 * in the same way. Activation resets the choices, showing the page then picks the group and its
 * titles, and later events refresh the time estimate. Pressing the action turns the current
 * choices into a task, runs it, and lets its answer decide whether the page is left.
 */
#include "center/app/pages/EmailPage.h"

#include "center/app/pages/SendPageParts.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "ui/util/CMemDC.h"

#include <memory>

using namespace center::pages::send;

namespace {

constexpr int kOnePage = 1012, kSeveralPages = 1013, kHeading = 1134, kSecondBitmap = 2087;
constexpr int kQualityList = 1139, kIntentList = 2162, kIntentPicture = 2163, kScaleList = 1145;
constexpr int kFileTitle = 1135, kScanHeading = 1138, kScanEstimate = 2044, kFileEstimate = 2045;
// Entry i is bound to m_scanTexts[i], and kFileTextIds pairs with m_fileTexts in the same way.
// Both member arrays hold eight controls, so a longer table needs a larger array too.
constexpr int kScanTextIds[] = {1136, 1137, kScanHeading, 1140, 1141, 1144, 2164, kScanEstimate};
constexpr int kFileTextIds[] = {kFileTitle, 1142, 1143, 1146, 2046, 2165, kCountLine, kFileEstimate};
constexpr int kBoldTexts[] = {kFileTitle, 1136, 1137, kScanHeading, 1144, 1146};

// The code goes to the task when the action is pressed; the dpi goes out through GetScanSettings.
struct Quality {
  int code;
  int dpi;
};
// The position is the entry's index in the quality list, so kQualityTexts must keep the same order
// and the list must not sort. Index 2, for example, means code 8 and 200 dpi.
constexpr Quality kQualities[] = {{5, 72}, {7, 100}, {8, 200}, {9, 300}};
constexpr UINT kQualityTexts[] = {1147, 1148, 1149, 1150};
// Paired by index with kPercentTexts: entry 2 of the scale list is 50 percent.
constexpr int kPercents[] = {100, 75, 50, 25};
constexpr UINT kPercentTexts[] = {42, 3925, 3926, 3927};

// Tooltip texts.
constexpr UINT kActionTip = 1186, kQualityTip = 1183, kScaleTip = 3924, kOnePageTip = 1242, kSeveralPagesTip = 1243,
               kIntentTip = 4034;
// Captions and titles.
constexpr UINT kFileCaption = 4036, kScanCaption = 4035, kFileTitleText = 3854, kScanHeadingText = 102,
               kMinutesWord = 2138, kSecondsWord = 2139;

// The bytes per second of the two lines of the estimate: 56 and 500 kbit/s.
constexpr int kSlowBytesPerSecond = 7000, kFastBytesPerSecond = 62500;

bool isDocumentIntent(int intent) { return intent == AIO_SCAN_BW_DOCUMENT || intent == AIO_SCAN_COLOR_DOCUMENT; }

}  // namespace

IMPLEMENT_DYNAMIC(EmailPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(EmailPage, AIORSPropertyPage)
ON_WM_ERASEBKGND()
ON_CBN_SELCHANGE(kQualityList, OnQualityChanged)
ON_CBN_SELCHANGE(kIntentList, OnIntentChanged)
ON_CBN_SELCHANGE(kScaleList, OnScaleChanged)
ON_BN_CLICKED(kPreviewLink, OnPreviewLink)
ON_BN_CLICKED(kBackButton, OnBack)
END_MESSAGE_MAP()

EmailPage::EmailPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kScanPanelSettings;
  m_bKioskPage = 1;
  m_nHelpId = 14;
  m_nSelectedCount = 0;
}

void EmailPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  bindSendPageControls(exchange, *this, kHeading);
  DDX_Control(exchange, kSecondBitmap, m_secondBitmap);
  DDX_Control(exchange, kQualityList, m_qualityList);
  DDX_Control(exchange, kIntentList, m_intentList);
  DDX_Control(exchange, kOnePage, m_onePage);
  DDX_Control(exchange, kSeveralPages, m_severalPages);
  DDX_Control(exchange, kIntentPicture, m_intentPicture);
  DDX_Control(exchange, kScaleList, m_scaleList);
  for (size_t i = 0; i < std::size(kScanTextIds); ++i) DDX_Control(exchange, kScanTextIds[i], m_scanTexts[i]);
  for (size_t i = 0; i < std::size(kFileTextIds); ++i) DDX_Control(exchange, kFileTextIds[i], m_fileTexts[i]);
}

// Searches both id tables. An id in neither gives the first file text, the title, so a mistyped id
// changes the title instead of failing.
transbkstatic& EmailPage::Text(int id) {
  for (size_t i = 0; i < std::size(kScanTextIds); ++i)
    if (kScanTextIds[i] == id) return m_scanTexts[i];
  for (size_t i = 0; i < std::size(kFileTextIds); ++i)
    if (kFileTextIds[i] == id) return m_fileTexts[i];
  return m_fileTexts[0];
}

BOOL EmailPage::OnInitDialog() {
  // The controls are bound through DoDataExchange during this call, so it must come before
  // anything that touches them.
  AIORSPropertyPage::OnInitDialog();
  m_toolTip.AddTool(&m_backButton, kBackTip, nullptr, 0);
  m_toolTip.AddTool(&m_actionButton, kActionTip, nullptr, 0);
  m_toolTip.AddTool(&m_qualityList, kQualityTip, nullptr, 0);
  m_toolTip.AddTool(&m_scaleList, kScaleTip, nullptr, 0);
  m_toolTip.AddTool(&m_onePage, kOnePageTip, nullptr, 0);
  m_toolTip.AddTool(&m_severalPages, kSeveralPagesTip, nullptr, 0);
  m_toolTip.AddTool(&m_intentList, kIntentTip, nullptr, 0);
  for (int id : kBoldTexts) Text(id).SetBold();
  m_nIntentBitmap = 2073;
  m_intentPicture.Initialize(m_nIntentBitmap, kTransparent, CTransStaticBmp::InParent);
  // ShowGroup(FALSE) below leaves this text as it is, so it has to be hidden here.
  Text(kScanEstimate).ShowWindow(SW_HIDE);
  m_qualityList.ResetContent();
  for (UINT id : kQualityTexts) m_qualityList.AddString(loaded(id));
  m_qualityList.SetCurSel(0);
  m_scaleList.ResetContent();
  for (UINT id : kPercentTexts) m_scaleList.AddString(loaded(id));
  m_scaleList.SetCurSel(0);
  ShowGroup(FALSE);
  return TRUE;
}

// SetCurSel sends no CBN_SELCHANGE, so these resets run neither OnQualityChanged nor
// OnScaleChanged. The intent keeps its selection.
BOOL EmailPage::OnSetActive() {
  m_qualityList.SetCurSel(0);
  m_scaleList.SetCurSel(0);
  m_onePage.SetCheck(BST_CHECKED);
  m_severalPages.SetCheck(BST_UNCHECKED);
  return AIORSPropertyPage::OnSetActive();
}

BOOL EmailPage::OnKillActive() {
  RefreshEstimate();
  return AIORSPropertyPage::OnKillActive();
}

bool EmailPage::IsFileView() const { return askMainWindow(kMsgIsFileView) != 0; }

void EmailPage::ShowGroup(BOOL fileMode) {
  const int scanShow = fileMode ? SW_HIDE : SW_SHOW, fileShow = fileMode ? SW_SHOW : SW_HIDE;
  for (CWnd* control : std::initializer_list<CWnd*>{&m_qualityList, &m_intentList, &m_onePage, &m_severalPages,
                                                    &m_intentPicture, &m_previewLink})
    control->ShowWindow(scanShow);
  // The intent picture is drawn by the page: its static stays hidden.
  m_intentPicture.ShowWindow(SW_HIDE);
  // An estimate shows only where the estimate's refresh put one.
  for (size_t i = 0; i < std::size(kScanTextIds); ++i)
    if (kScanTextIds[i] != kScanEstimate || fileMode) m_scanTexts[i].ShowWindow(scanShow);
  m_scaleList.ShowWindow(fileShow);
  // Entering the file view leaves its estimate untouched, while entering the scan view hides it.
  // The loop over the scan texts mirrors this.
  for (size_t i = 0; i < std::size(kFileTextIds); ++i)
    if (kFileTextIds[i] != kFileEstimate || !fileMode) m_fileTexts[i].ShowWindow(fileShow);
  // The intent picture belongs to the background and appears in the scan view only, so a switch
  // must repaint the page.
  if (m_hWnd) Invalidate();
}

void EmailPage::OnPageShown() {
  const bool fileMode = IsFileView();
  CString caption, title;
  if (fileMode) {
    caption = loaded(kFileCaption);
    title = loaded(kFileTitleText);
    Text(kCountLine).ShowWindow(SW_SHOW);
    ShowGroup(TRUE);
    takeKioskSelection(*this);
  } else {
    caption = loaded(kScanCaption);
    title = loaded(GetDevModeHolder().GetPreviewImage() ? kPreviewedTitle : kUnpreviewedTitle);
    // In the file view an empty selection disables this button. A scan needs no selection, so it
    // is enabled again here.
    EnableButton(&m_actionButton);
    Text(kScanHeading).SetWindowText(loaded(kScanHeadingText));
    ShowGroup(FALSE);
  }
  Text(kFileTitle).SetWindowText(title);
  m_actionButton.SetWindowText(caption);
  Invalidate();
}

void EmailPage::OnSelectionCountChanged(int count) {
  // Stored first because RefreshEstimate reads it; with a count of zero the refresh hides the
  // estimate shown just before.
  m_nSelectedCount = count;
  showChosenCount(*this, Text(kCountLine), count);
  m_scaleList.EnableWindow(count > 0);
  Text(kFileEstimate).ShowWindow(SW_SHOW);
  RefreshEstimate();
}

CString EmailPage::FormatSendTime(int bytes) {
  const CString minutes = loaded(kMinutesWord), seconds = loaded(kSecondsWord);
  // Whole seconds, rounded down: 1400000 bytes give 200 s and 22 s, shown as 3 minutes 20 seconds
  // and 0 minutes 22 seconds. Anything below 7000 bytes shows as zero on both lines. Minutes do
  // not roll over into hours, so 50000000 bytes read 119 minutes 2 seconds on the slow line.
  const int slow = bytes / kSlowBytesPerSecond, fast = bytes / kFastBytesPerSecond;
  CString first, second;
  first.Format("%d %s %d %s \n", slow / 60, minutes.GetString(), slow % 60, seconds.GetString());
  second.Format("%d %s %d %s", fast / 60, minutes.GetString(), fast % 60, seconds.GetString());
  return first + second;
}

int EmailPage::ScaledSize(int bytes, int percent) {
  // A selection above about 42 MB wraps a 32-bit product at 50 percent.
  const long long scaled = static_cast<long long>(bytes) * percent / 100;
  // The cast back cannot overflow for percentages from 0 to 100: 2147483647 bytes at 25 percent
  // become 536870911.
  return static_cast<int>(scaled);
}

int EmailPage::QualityCode(int index) {
  // GetCurSel gives -1 when nothing is selected; that and any other index outside the table fall
  // back to the first entry, code 5.
  return index >= 0 && index < static_cast<int>(std::size(kQualities)) ? kQualities[index].code : kQualities[0].code;
}

int EmailPage::QualityResolution(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kQualities)) ? kQualities[index].dpi : kQualities[0].dpi;
}

int EmailPage::SelectedPercent() {
  const int index = m_scaleList.GetCurSel();
  // Without a valid selection the files count at full size.
  return index >= 0 && index < static_cast<int>(std::size(kPercents)) ? kPercents[index] : 100;
}

void EmailPage::RefreshEstimate() {
  // The end of a preview or a change of area may be reported before this page has a window, when
  // there are no controls to update.
  if (!m_hWnd) return;
  const bool fileMode = IsFileView();
  transbkstatic& scanEstimate = Text(kScanEstimate);
  transbkstatic& fileEstimate = Text(kFileEstimate);
  if ((fileMode && m_nSelectedCount <= 0) ||
      (!fileMode && (!GetDevModeHolder().GetPreviewImage() || isDocumentIntent(m_intentList.GetScanIntent())))) {
    // Both are hidden whichever view is active, so no outdated time stays behind in the other one.
    scanEstimate.ShowWindow(SW_HIDE);
    fileEstimate.ShowWindow(SW_HIDE);
    return;
  }
  // Starts at zero so that an unanswered request shows a time of zero rather than a random one.
  int bytes = 0;
  askMainWindow(kMsgGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
  transbkstatic& estimate = fileMode ? fileEstimate : scanEstimate;
  estimate.SetWindowText(FormatSendTime(bytes));
  estimate.ShowWindow(SW_SHOW);
  estimate.Invalidate();
}

// Only this handler applies the percentage to the shown time; RefreshEstimate shows the full size.
// With 50 percent selected, 1400000 bytes read 1 minutes 40 seconds here, and 3 minutes 20 seconds
// again once the selection changes.
void EmailPage::OnScaleChanged() {
  int bytes = 0;
  askMainWindow(kMsgGetSendSize, 0, reinterpret_cast<LPARAM>(&bytes));
  transbkstatic& estimate = Text(kFileEstimate);
  estimate.SetWindowText(FormatSendTime(ScaledSize(bytes, SelectedPercent())));
  estimate.Invalidate();
}

void EmailPage::OnQualityChanged() {
  // Without a preview image there is nothing the new quality could make outdated. An intent
  // change, by contrast, is posted in either case.
  if (GetDevModeHolder().GetPreviewImage()) postMainWindow(kMsgSettingsChanged, 0);
}

void EmailPage::OnIntentChanged() {
  // What an intent brings along: its picture and an index into the quality list, where 0 is 72 dpi
  // and 3 is 300 dpi.
  struct Look {
    UINT bitmap;
    int quality;
  };
  // Stands for colour documents and for any intent the switch does not name.
  Look look{2072, 3};
  switch (m_intentList.GetScanIntent()) {
    case AIO_SCAN_BW_PHOTO:
      look = {3926, 0};
      break;
    case AIO_SCAN_BW_DOCUMENT:
      look = {2057, 3};
      break;
    case AIO_SCAN_COLOR_PHOTO:
      look = {2073, 0};
      break;
    default:
      break;
  }
  m_nIntentBitmap = look.bitmap;
  m_intentPicture.Initialize(m_nIntentBitmap, kTransparent, CTransStaticBmp::InParent);
  // Raises no selection message, so OnQualityChanged stays out of it and the main window gets a
  // single notice, posted at the end.
  m_qualityList.SetCurSel(look.quality);
  // The static is hidden and cannot repaint itself, so the page invalidates the area it covers and
  // OnEraseBkgnd draws the new picture there.
  CRect place = PlaceOf(m_intentPicture);
  InvalidateRect(&place);
  postMainWindow(kMsgSettingsChanged, 0);
}

void EmailPage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                AIO_SCAN_AREA* area) {
  // Brightness and level stay as the base sets them; the other four values are overwritten below.
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  const AIO_SCAN_INTENT chosen = m_intentList.GetScanIntent();
  *intent = chosen;
  *colour = m_intentList.GetColorIntent();
  *resolution = QualityResolution(m_qualityList.GetCurSel());
  *area = isDocumentIntent(chosen) ? wholePage() : AIO_SCAN_AREA{-1.0f, -1.0f, -1.0f, -1.0f, 0};
}

// The caller owns the task; both callers hold it in a unique_ptr.
CAIOBaseTask* EmailPage::NewTask(AIO_TASK_TYPE type) { return CAIOTask::NewTask(type); }

void EmailPage::OnPrintNow() {
  std::unique_ptr<CAIOBaseTask> task(NewTask(AIO_TASK_EMAIL));
  CAIOReturn result;
  AIO_SCAN_AREA area{0, 0, 0, 0, 0};
  askMainWindow(kMsgGetScanArea, 0, reinterpret_cast<LPARAM>(&area));
  const int intent = m_intentList.GetScanIntent();
  const int quality = QualityCode(m_qualityList.GetCurSel());
  const char* device = sendDevice();
  if (!task) return;

  if (IsFileView()) {
    CString files;
    askMainWindow(kMsgGetSelectedPaths, 1, reinterpret_cast<LPARAM>(&files));
    // Nothing chosen: the task is dropped without running, no result is posted and the page stays.
    if (files.IsEmpty()) return;
    // The paths go to the task as the list gave them, one after another
    // each ended by a zero.
    task->SetTaskParams(files, SelectedPercent(), device);
  } else {
    // 2 asks for several pages, 1 for a single one.
    const int option = m_severalPages.GetCheck() == BST_CHECKED ? 2 : 1;
    task->SetTaskParams(intent, quality, area, option, device);
  }
  int answer = task->DoTask(&result);
  // Released before the fallback creates its own task, so the two do not exist together.
  task.reset();
  // The fallback's answer replaces the first one and is handled as if the e-mail task had given
  // it: a file scan that answers 1 leaves the page and posts 1.
  if (answer == AIO_TASK_EMAIL_NOT_POSSIBLE) answer = ScanToFileInstead(intent, quality, area, device);
  // This answer is reported without going back, so the page and its choices remain for another
  // attempt.
  if (answer == AIO_TASK_SIZE_WARNING_ALTERNATIVE) {
    postMainWindow(kMsgJobResult, static_cast<WPARAM>(answer));
    return;
  }
  OnBack();
  postMainWindow(kMsgJobResult, static_cast<WPARAM>(answer));
}

int EmailPage::ScanToFileInstead(int intent, int quality, const AIO_SCAN_AREA& area, const char* device) {
  std::unique_ptr<CAIOBaseTask> task(NewTask(AIO_TASK_SCAN_TO_FILE));
  if (!task) return AIO_TASK_FAILURE;
  // The closing 1 asks for a single page, even when several pages are checked for the e-mail.
  task->SetTaskParams(intent, quality, area, device, 1);
  CAIOReturn result;
  return task->DoTask(&result);
}

// Paints back to front: white, then the frame, then the intent picture in the scan view. Returning
// TRUE tells Windows the background is done, so it does not erase over this.
BOOL EmailPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  if (!IsFileView()) m_intentPicture.DrawBmp(&memory);
  return TRUE;
}
