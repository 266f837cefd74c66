/*
 * Scans a page to a file through one task and hands the saved file's path to a second task that
 * opens it. The two radio buttons hold the page's only choice: activation resets them, their click
 * handlers keep them opposite, and OnPrintNow reads them when it sets up the scan. GetScanSettings
 * separately reports fixed scan values to whoever asks for them.
 */
#include "center/app/pages/ScanToDocMgrPage.h"

#include "center/app/pages/TextFilePageParts.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "ui/util/CMemDC.h"

#include <memory>

using namespace center::pages::text_file;

namespace {

constexpr int kDocMgrPreviewLink = 3996, kDocMgrTitle = 3997, kDocMgrInstruction = 3998, kSavingLabel = 3999;
constexpr UINT kDocMgrActionTip = 4003, kThroughTifTip = 4004, kDirectTip = 4005;

}  // namespace

IMPLEMENT_DYNAMIC(ScanToDocMgrPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(ScanToDocMgrPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kBackButton, OnBack)
  ON_BN_CLICKED(kThroughTif, OnThroughTif)
  ON_BN_CLICKED(kDirect, OnDirect)
  ON_BN_CLICKED(kDocMgrPreviewLink, OnPreviewLink)
END_MESSAGE_MAP()

ScanToDocMgrPage::ScanToDocMgrPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kScanPanelSettings;
  m_nHelpId = 1002;
  m_bKioskPage = FALSE;
}

void ScanToDocMgrPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBackButton, m_backButton);
  DDX_Control(exchange, kActionButton, m_actionButton);
  DDX_Control(exchange, kHeaderBitmap, m_headerBitmap);
  DDX_Control(exchange, kSecondBitmap, m_secondBitmap);
  DDX_Control(exchange, kDocMgrPreviewLink, m_previewLink);
  DDX_Control(exchange, kDocMgrTitle, m_title);
  DDX_Control(exchange, kDocMgrInstruction, m_instruction);
  DDX_Control(exchange, kSavingLabel, m_savingLabel);
  DDX_Control(exchange, kThroughTif, m_throughTif);
  DDX_Control(exchange, kDirect, m_direct);
}

BOOL ScanToDocMgrPage::OnInitDialog() {
  AIORSPropertyPage::OnInitDialog();
  // Tips can be added only once the tooltip control has a window.
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_backButton, kBackTip, nullptr, 0);
    m_toolTip.AddTool(&m_actionButton, kDocMgrActionTip, nullptr, 0);
    m_toolTip.AddTool(&m_throughTif, kThroughTifTip, nullptr, 0);
    m_toolTip.AddTool(&m_direct, kDirectTip, nullptr, 0);
  }
  m_instruction.SetBold();
  m_savingLabel.SetBold();
  return TRUE;
}

BOOL ScanToDocMgrPage::OnSetActive() {
  // Reset here and not in OnInitDialog, which runs once per created dialog, while a sheet can
  // activate the same page many times.
  m_throughTif.SetCheck(BST_UNCHECKED);
  m_direct.SetCheck(BST_CHECKED);
  return AIORSPropertyPage::OnSetActive();
}

// Sets both buttons itself, so that exactly one stays checked; OnDirect is the mirror case.
void ScanToDocMgrPage::OnThroughTif() {
  m_throughTif.SetCheck(BST_CHECKED);
  m_direct.SetCheck(BST_UNCHECKED);
}

void ScanToDocMgrPage::OnDirect() {
  m_throughTif.SetCheck(BST_UNCHECKED);
  m_direct.SetCheck(BST_CHECKED);
}

void ScanToDocMgrPage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                       AIO_SCAN_AREA* area) {
  // The base must run first: called last, it could overwrite the four values set below.
  AIORSPropertyPage::GetScanSettings(intent, colour, brightness, level, resolution, area);
  *intent = AIO_SCAN_COLOR_DOCUMENT;
  *colour = AIO_COLOR_COLOR;
  *resolution = 300;
  *area = wholePage();
}

// OnPrintNow gets both its tasks here, so an override replaces the scan and the opening alike.
CAIOBaseTask* ScanToDocMgrPage::NewTask(AIO_TASK_TYPE type) { return CAIOTask::NewTask(type); }

void ScanToDocMgrPage::OnPrintNow() {
  CAIOReturn result;
  AIO_SCAN_AREA area{0, 0, 0, 0, 0};
  // Searches ids 4000 to 4001: 4000 checked gives 1; 4001, or 0 for none checked, gives 0.
  const int throughTif = GetCheckedRadioButton(kThroughTif, kDirect) == kThroughTif ? 1 : 0;
  askMainWindow(AIO_MSG_GET_SELECTED_SCAN_AREA, 0, reinterpret_cast<LPARAM>(&area));
  const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  if (!*device) device = nullptr;

  // Starts as failure, so a null scan task skips the opening but still reaches OnBack.
  int answer = AIO_TASK_FAILURE;
  // The scan task is deleted at the end of this if; the path outlives it in result.
  if (std::unique_ptr<CAIOBaseTask> scan(NewTask(AIO_TASK_SCAN_TO_FILE)); scan) {
    scan->SetTaskParams(area, throughTif, device);
    answer = scan->DoTask(&result);
  }
  if (answer == AIO_TASK_SUCCESS) {
    std::unique_ptr<CAIOBaseTask> open(NewTask(AIO_TASK_OPEN_DOC_MGR));
    CString path = result.GetFilePath();
    if (open && !path.IsEmpty()) {
      open->SetTaskParams(path);
      CAIOReturn opened;
      // The answer is ignored: the file is already saved, and the page goes back either way.
      open->DoTask(&opened);
    }
  }
  OnBack();
}

BOOL ScanToDocMgrPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  // TRUE tells Windows the background is done, so it needs no further erasing.
  return TRUE;
}
