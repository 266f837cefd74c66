/*
 * Copies several pages onto one sheet, the number being chosen with radio buttons. OnInitDialog
 * styles the controls, and OnPageShown puts the choice back to the first radio on each showing.
 * OnPrintNow gathers the layout from BuildOutputBlock, the scan area from LocaleScanArea and the
 * device mode and scan settings from the page base, runs a multipage copy task with them and
 * reports the answer to the main window. The radios, their ids and their page counts are matched
 * by index alone.
 */
#include "center/app/pages/NupPage.h"

#include "center/app/pages/LayoutPages.h"
#include "center/app/shell/AIOGuiLog.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "ui/util/CMemDC.h"

using namespace center::pages;

namespace {

constexpr UINT kPictureBitmap = 2119;
constexpr UINT kNoticeText = 3837;
constexpr int kNupTitleId = 2055;
// The radios in the order they are tested, and the originals on a sheet.
constexpr int kRadios[] = {NupPage::kTwoPerSheet, NupPage::kThreePerSheet, NupPage::kFourPerSheet,
                           NupPage::kEightPerSheet, NupPage::kSixteenPerSheet};
// Runs parallel to kRadios: index 3 is kEightPerSheet there and 8 here. A new choice needs the
// same position in both lists and a button in m_perSheet.
constexpr int kPagesPerSheet[] = {2, 3, 4, 8, 16};

}  // namespace

IMPLEMENT_DYNAMIC(NupPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(NupPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_COMMAND(kBackButtonId, OnBack)
  ON_BN_CLICKED(kAdvancedLink, OnAdvancedLink)
END_MESSAGE_MAP()

NupPage::NupPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kCopyPanelSettings;
  m_nHelpId = 502;
}

NupPage::~NupPage() = default;

// The caller owns the task; OnPrintNow treats a null one as a failed copy.
std::unique_ptr<CAIOBaseTask> NupPage::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

void NupPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBackButtonId, m_backButton);
  DDX_Control(exchange, kActionButtonId, m_actionButton);
  DDX_Control(exchange, kHeaderBitmapId, m_headerBitmap);
  DDX_Control(exchange, kLabel1, m_label1);
  DDX_Control(exchange, kLabel2, m_label2);
  DDX_Control(exchange, kNotice, m_notice);
  DDX_Control(exchange, kLabel3, m_label3);
  for (size_t i = 0; i < std::size(kRadios); ++i) DDX_Control(exchange, kRadios[i], m_perSheet[i]);
  DDX_Control(exchange, kPicture, m_picture);
  DDX_Control(exchange, kNupTitleId, m_title);
  DDX_Control(exchange, kAdvancedLink, m_advancedLink);
}

BOOL NupPage::OnInitDialog() {
  AIORSPropertyPage::OnInitDialog();
  m_picture.Initialize(kPictureBitmap, kTransparent, CTransStaticBmp::InParent);
  for (transbkstatic* label : {&m_label1, &m_label2, &m_label3}) label->SetBold();
  m_notice.SetBold();
  m_notice.SetWindowText(resourceText(kNoticeText));
  // One radio has to be checked from the start, or BuildOutputBlock would find no page count.
  m_perSheet[0].SetCheck(BST_CHECKED);
  addToolTip(m_toolTip, m_backButton, 1172);
  addToolTip(m_toolTip, m_actionButton, 2150);
  for (CButton& radio : m_perSheet) addToolTip(m_toolTip, radio, 4006);
  setLinkLook(m_advancedLink, kLinkColour);
  return TRUE;
}

BOOL NupPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kWhite);
  DrawPageFrame(&memory);
  m_picture.DrawBmp(&memory);
  m_advancedLink.DrawButton(&memory);
  // TRUE keeps Windows from erasing over what was just drawn.
  return TRUE;
}

void NupPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kAdvancedLink) {
    m_advancedLink.DrawItem(item);
  } else {
    AIORSPropertyPage::OnDrawItem(controlId, item);
  }
}

// Letter or A4 only: the N-up layout is made for those two.
void NupPage::OnAdvancedLink() { OnAdvancedSettings(2, 0); }

void NupPage::OnPageShown() {
  sendToMain(kMsgPreviewState, 1, 0);
  // Setting a check from code does not clear the other radios of the group, so each one is set
  // explicitly.
  for (size_t i = 0; i < std::size(m_perSheet); ++i) m_perSheet[i].SetCheck(i == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_perSheet[0].SetFocus();
}

BOOL NupPage::OnKillActive() {
  // The record stays for the next acceptance to replace; only the flag goes.
  m_bAdvancedInForce = FALSE;
  // TRUE lets the sheet leave the page.
  return TRUE;
}

AIO_PRINT_LAYOUT NupPage::BuildOutputBlock() {
  // The braces zero the whole record, so pagesPerSheet stays 0 if no radio is checked. With the
  // third radio checked, the loop stops at index 2 and stores 4.
  AIO_PRINT_LAYOUT out{};
  out.layoutKind = AIO_LAYOUT_PAGES_PER_SHEET;
  for (size_t i = 0; i < std::size(m_perSheet); ++i) {
    if (m_perSheet[i].GetCheck() == BST_CHECKED) {
      out.pagesPerSheet = kPagesPerSheet[i];
      break;
    }
  }
  return out;
}

AIO_SCAN_AREA NupPage::LocaleScanArea() {
  // Both areas are in inches: 8.5 by 11 is Letter, and the other is A4, 210 / 25.4 = 8.2677 by 297
  // / 25.4 = 11.6929. Units other than 1 give A4.
  if (CAIOLocale::GetDefaultUnits() == 1) return AIO_SCAN_AREA{0.0f, 0.0f, 8.5f, 11.0f, 0};
  return AIO_SCAN_AREA{0.0f, 0.0f, 8.2677f, 11.6929f, 0};
}

void NupPage::OnPrintNow() {
  CAIOGuiLog log;
  CAIOReturn result;
  const AIO_PRINT_LAYOUT out = BuildOutputBlock();
  DEVMODEA* devmode = GetDevMode(TRUE);
  // Without a device mode no copy is tried: the page stays open and no job result is posted.
  if (!devmode) {
    log.Write("NupPage::OnPrintNow() failed to get DevMode.");
    return;
  }
  int intent = 0, colour = 0, brightness = 0, level = 0, resolution = 0;
  AIO_SCAN_AREA area{};
  // The area read here does not go to the copy, which takes the one from LocaleScanArea.
  GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  // Starts as failure, so a task that could not be made is reported like a copy that failed.
  int answer = AIO_TASK_FAILURE;
  if (std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_MULTIPAGE_COPY))
    answer = runCopy(*task, intent, out, LocaleScanArea(), brightness, devmode, scanDeviceName(), result);
  postToMain(kMsgJobResult, static_cast<WPARAM>(answer));
  if (answer == AIO_TASK_FAILURE) {
    log.Write("NupPage::OnPrintNow() copy failed.");
    // Failure and success both leave the page; only AIO_TASK_SIZE_WARNING_ALTERNATIVE keeps it
    // open, with the chosen radio still set.
    OnBack();
  } else if (answer != AIO_TASK_SIZE_WARNING_ALTERNATIVE) {
    OnBack();
  }
}
