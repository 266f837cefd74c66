// The copy panel's jobs: Copy Now scans the glass and prints it through a
// copy task; in the file view the button prints the chosen files through a
// print task, or on a print-kiosk edition hands them to the photo printing
// program. Both run on the panel's thread and end before the handler does.
// Also the exchange with the advanced settings sheet over the panel's two
// records.
#include "center/app/panels/CopyToControlDlg.h"

#include "center/app/panels/PanelMessages.h"
#include "center/app/settings/AdvPropSheet.h"
#include "center/app/settings/AdvScanSettings.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOLogger.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/util/LaunchUtil.h"
#include "center/util/UtilFunc.h"
#include "ui/util/QzvProduct.h"

#include <new>

namespace {

using namespace center::panels;

constexpr WORD kUsageCopyButton = 28675;
constexpr WORD kUsageAdvancedLink = 28679;
constexpr WORD kUsageNotFullSize = 28680;
constexpr WORD kUsageCollate = 28681;
constexpr WORD kUsageReverseOrder = 28682;

// Answers 0 without a main window, so the kMsgIsFileView question then reads as no and the button
// copies. Because it sends and does not post, the message has been handled on return, which is
// what lets callers pass the address of a local in lParam.
LRESULT sendMain(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? main->SendMessage(message, wParam, lParam) : 0;
}

// Compares exactly, with no tolerance; a difference in memoryHint alone makes two areas different.
bool sameArea(const AIO_SCAN_AREA& a, const AIO_SCAN_AREA& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
         a.memoryHint == b.memoryHint;
}

}  // namespace

// The caller owns the task, so it is deleted on every way out of the handler. The result can be
// null, and OnCopyNow tests for that.
std::unique_ptr<CAIOBaseTask> CopyToControlDlg::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

int CopyToControlDlg::RunSheet(AIO_ADV_SCAN_SETTINGS* scan, AIO_ADV_PRINT_SETTINGS* print) {
  CAdvPropSheet sheet(scan, print);
  return static_cast<int>(sheet.DoModal());
}

void CopyToControlDlg::OnCopyNow() {
  CAIOLogger logger;
  CAIOReturn result;
  const AIO_PRINT_LAYOUT output = GetOutputSettings();
  const bool advanced = IsAdvancedInForce() != FALSE;
  // The user may have changed the area, brightness or paper since the sheet closed, so the records
  // are brought up to date before a task gets them.
  if (advanced) SyncAdvancedSettings();

  // Null when the printer has no DEVMODE: FillDevMode then does nothing and the task still runs,
  // with a null DEVMODE.
  DEVMODEA* devmode = GetDevModeHolder().RenewWorkingDevMode();
  CUtilFunc::LogCATSData(kUsageCopyButton);
  FillDevMode(devmode);

  int colour = ColourIntent();
  const int brightness = Brightness(static_cast<AIO_COLOR_INTENT>(colour));
  const char* device = DeviceName();
  const AIO_PRINT_LAYOUT& o = output;

  if (sendMain(kMsgIsFileView, 0, 0)) {
    if (advanced) colour = m_contentType.GetLastColorIntent();
    // No task is made here and nothing is posted back. The paths are asked for with wParam 1,
    // where the print task below asks with 0.
    if (m_bPrintKiosk) {
      CString files;
      sendMain(kMsgSelectedPaths, 1, reinterpret_cast<LPARAM>(&files));
      logger.OutputData("Glyphen Application Launched", CString(__FILE__), __LINE__);
      CLaunchUtil::LaunchGlyphen(files);
      return;
    }
    CString files;
    sendMain(kMsgSelectedPaths, 0, reinterpret_cast<LPARAM>(&files));
    std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_PRINT);
    if (!task) return;
    task->SetTaskParams(colour, o.layoutKind, o.position, o.percentage, o.outputWidth, o.outputHeight, o.paperWidth,
                        o.paperHeight, o.rotation, o.unread, o.posterSize, o.posterCropMarks, o.pagesPerSheet,
                        o.pageOrder, o.keepPaperSize, files, brightness, devmode, device);
    if (advanced) {
      // The record gets the same colour as the task's parameters, so the two agree.
      m_pScanSettings->nColorIntent = colour;
      task->SetAdvancedSettingsRecord(m_pScanSettings.get());
    }
    task->DoTask(&result);
    return;
  }

  // Logged unless the zoom button is checked at exactly 100. Zoom at 50 logs it, and so does fit
  // mode with 100 still standing in the zoom box.
  if (!(m_zoomMode.GetCheck() == BST_CHECKED && o.percentage == 100)) CUtilFunc::LogCATSData(kUsageNotFullSize);
  if (o.pageOrder) CUtilFunc::LogCATSData(kUsageReverseOrder);
  QzvProduct product;
  if (product.CompareSetting("IDO_AIOCOLLATESUPPORT", CString("\x01")) && devmode && devmode->dmCollate)
    CUtilFunc::LogCATSData(kUsageCollate);

  const int intent = m_contentType.GetScanIntent();
  // What the main window chooses; the list's area when none answers.
  AIO_SCAN_AREA area = m_originalSize.GetCurSelScanArea();
  sendMain(kMsgGetSelectedScanArea, 1, reinterpret_cast<LPARAM>(&area));
  std::unique_ptr<CAIOBaseTask> task = NewTask(AIO_TASK_COPY);
  // Stays a failure when no task could be made, so the main window still hears of a result.
  int answer = AIO_TASK_FAILURE;
  if (task) {
    task->SetTaskParams(intent, o.layoutKind, o.position, o.percentage, o.outputWidth, o.outputHeight, o.paperWidth,
                        o.paperHeight, o.rotation, o.unread, o.posterSize, o.posterCropMarks, o.pagesPerSheet,
                        o.pageOrder, o.keepPaperSize, area, brightness, devmode, device);
    if (advanced) {
      // SyncAdvancedSettings wrote the list's area; the main window's choice replaces it, so
      // record and parameters name one area.
      m_pScanSettings->area = area;
      task->SetAdvancedSettingsRecord(m_pScanSettings.get());
    }
    answer = task->DoTask(&result);
  }
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    main->PostMessage(kMsgJobResult, static_cast<WPARAM>(answer), 0);
}

void CopyToControlDlg::OnAdvanced() {
  CUtilFunc::LogCATSData(kUsageAdvancedLink);
  // After a first sheet is cancelled its records stay in the members, but they are not in force,
  // because only ShowAdvancedState shows the indicator that IsAdvancedInForce looks for.
  if (RunAdvancedSheet() != 1) return;
  ShowAdvancedState();
  NotifyAreaChanged();
  NotifySettingsChanged();
}

// Stores the records only when both are complete, so a failure at any step leaves both members
// null.
bool CopyToControlDlg::MakeRecords(const AIO_SCAN_AREA& area) {
  // Records of a cancelled sheet were never in force: fresh ones replace them.
  m_pScanSettings.reset();
  // With the records gone IsAdvancedInForce is false, so the calls below read the panel's own
  // controls. The best quality button with a photo selected gives resolution 300 and print quality
  // -3.
  m_pPrintSettings.reset();
  const int colour = ColourIntent();
  const int brightness = Brightness(static_cast<AIO_COLOR_INTENT>(colour));
  const int resolution = GetResolution();
  std::unique_ptr<AIO_ADV_SCAN_SETTINGS> scan(new (std::nothrow) AIO_ADV_SCAN_SETTINGS{});
  std::unique_ptr<AIO_ADV_PRINT_SETTINGS> print(new (std::nothrow) AIO_ADV_PRINT_SETTINGS{});
  if (!scan || !print) return false;
  *scan = center::settings::makeCopyPanelScanSettings(colour, area, resolution, brightness,
                                                      m_nPanelMode == kPrintMode ? 1 : 0);
  DEVMODEA* devmode = GetDevModeHolder().RenewWorkingDevMode();
  if (!devmode) return false;
  FillDevMode(devmode);
  // Set after FillDevMode, which leaves collation alone when no record is in force; the sheet thus
  // opens with collation on.
  devmode->dmCollate = 1;
  if (center::settings::makeCopyPanelPrintSettings(GetOutputSettings(), devmode,
                                                   GetDevModeHolder().GetWorkingDevModeSize(),
                                                   *print) != ERROR_SUCCESS)
    return false;
  m_pScanSettings = std::move(scan);
  m_pPrintSettings = std::move(print);
  return true;
}

// Answers 1 for OK. Missing records give 2, the same as Cancel, and no sheet is shown.
int CopyToControlDlg::RunAdvancedSheet() {
  // Kept from before the sheet, since the sheet edits the record's area and the comparison below
  // needs the old one.
  const AIO_SCAN_AREA before = m_originalSize.GetCurSelScanArea();
  if (!IsAdvancedInForce() && !MakeRecords(before)) return 2;
  SyncAdvancedSettings();
  const int answer = RunSheet(m_pScanSettings.get(), m_pPrintSettings.get());
  if (answer != 1) return answer;

  const AIO_ADV_SCAN_SETTINGS& scan = *m_pScanSettings;
  if (scan.nColorIntent >= AIO_COLOR_BLACK_WHITE && scan.nColorIntent <= AIO_COLOR_COLOR)
    m_brightness.SetColorMode(static_cast<AIO_COLOR_INTENT>(scan.nColorIntent));
  // The mode is set first, so the level goes to the row of the colour just chosen.
  m_brightness.SetBrightLevel(scan.nBrightness);
  const short paper = m_pPrintSettings->devMode.dmPaperSize;
  m_paperSize.SetCurSelection(paper);
  m_fitToSize.SetPaperSize(paper);
  // The list moves only on a real change: Letter changed to A4 without auto-crop selects A4, while
  // auto-crop turned on over a chosen size goes back to the automatic entry.
  if (!sameArea(before, scan.area) && scan.bAutoCrop == 0) {
    m_originalSize.SetCurSelScanSize(scan.area);
  } else if (!IsWholeBedArea(before) && scan.bAutoCrop == 1) {
    m_originalSize.SetCurSelScanSize(1u);
  }
  return answer;
}
