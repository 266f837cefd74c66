/*
 * Scans sheets one at a time into temporary JPEG files, then sends the collected files to the
 * printer as a single job. DoTask runs translation, the scanner check, ScanPages and PrintPages in
 * that order, and the first stage that does not succeed ends the run with its own code. The scan
 * and print stages share the file list and one send record, which is pointed at a file for each
 * page and switched to the printer afterwards. The page files must outlive the print step, so they
 * are deleted only in the destructor.
 */
#include "center/tasks/MultiPageCopyTask.h"

#include "center/util/FileUtilFunc.h"

#include <new>

namespace {

const CString kMultiPageUnit("MultiPageCopyTask");
constexpr UINT kMultiPageJobNameId = 111;

}  // namespace

MultiPageCopyTask::~MultiPageCopyTask() {
  // Every page scanned, printed or not.
  if (m_pFileList)
    for (int i = 0; i < m_pFileList->GetNumberOfFiles(); ++i) DeleteFileA(m_pFileList->GetFileName(i));
}

int MultiPageCopyTask::SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth,
                                     float outputHeight, float paperWidth, float paperHeight, int rotation,
                                     int unread, int posterSize, int posterCropMarks, int pagesPerSheet,
                                     int pageOrder, int keepPaperSize, AIO_SCAN_AREA area, int brightness,
                                     DEVMODEA* devmode, const char* printer) {
  m_scanIntent = intent;
  // The values are matched to the fields by position, so a change in the order of AIO_PRINT_LAYOUT
  // has to be repeated here; two swapped integers would still compile.
  m_layout = AIO_PRINT_LAYOUT{layoutKind,      position,      percentage, outputWidth, outputHeight,
                              paperWidth,      paperHeight,   rotation,   unread,      posterSize,
                              posterCropMarks, pagesPerSheet, pageOrder,  keepPaperSize};
  m_scanArea = area;
  m_nBrightness = brightness;
  m_pDevMode = devmode;
  SetPrinterName(printer);
  return 1;
}

BOOL MultiPageCopyTask::TranslateSettings() {
  const BOOL made =
      CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_SEND_INFO | AIO_CREATE_PROGRESS);
  if (!made) return FALSE;
  CBaseScanTask::SetScanInfo();
  CBaseScanTask::SetImageInfo();
  CAIOFileList* list = new (std::nothrow) CAIOFileList;
  if (!list) return FALSE;
  SetFileList(list);
  SetAdvancedSettings();
  m_pSendInfo->SetNumOfADFPages(1);
  // Having the objects is not enough: a scan area that was not accepted also fails the
  // translation.
  return m_bAreaAccepted ? made : FALSE;
}

int MultiPageCopyTask::DoTask(CAIOReturn* result) {
  int r = CheckAndTranslate(result);
  if (r != AIO_TASK_SUCCESS) return r;
  r = CheckScanReady(result);
  if (r != AIO_TASK_SUCCESS) {
    m_logger.OutputData("Fail to InitScanner.", kMultiPageUnit, 186);
    return r;
  }
  r = ScanPages(result);
  if (r == AIO_TASK_SUCCESS) return PrintPages(result);
  m_logger.OutputData("Fail to AcquireImage.", kMultiPageUnit, 194);
  return r;
}

int MultiPageCopyTask::ScanPages(CAIOReturn* result) {
  m_pSendInfo->SetSendDestination(DDS_FILE);
  // Read once before the first page, this decides how the loop ends: with a loaded feeder it runs
  // until the feeder is empty, otherwise the person is asked after each sheet.
  const DWORD feeder = IsADFLoaded();
  int r = AIO_TASK_FAILURE;
  // The device is checked before every page. Any other answer leaves the loop as the return value,
  // so DoTask prints nothing, even when earlier pages were scanned.
  while ((r = CheckDeviceStatus(result, 0)) == AIO_TASK_SUCCESS) {
    // A page file of its own: never a user's file, never another copy's.
    CString page;
    if (!CFileUtilFunc::GetTempFilePath(page, "jpg")) {
      m_logger.OutputData("Fail to create a temp file", kMultiPageUnit, 280);
      return AIO_TASK_FAILURE;
    }
    m_pSendInfo->SetImageOutFile(page);
    r = SinglePageScan(result, kMultiPageUnit, 288, 0);
    // The destructor deletes listed files only, so a page that failed to scan or could not be
    // listed is deleted here.
    if (r != AIO_TASK_SUCCESS || !m_pFileList->Add(page)) {
      DeleteFileA(page);
      if (r == AIO_TASK_SUCCESS) r = AIO_TASK_FAILURE;
      break;
    }
    ++m_nPageCount;
    if (feeder) {
      if (!IsADFLoaded()) break;
      continue;
    }
    const int answer = m_dlgHandler.DisplayTaskDlg(AIO_DLG_NEXT_PAGE, 0);
    // r still holds the success of the last scan, so the pages go on to print. Answers Yes, Yes,
    // No give three pages.
    if (answer == AIO_DLG_NO) break;
    // Without a dialog nobody can say No, so the copy fails instead of scanning on without end.
    if (answer == AIO_DLG_NOTHING_SHOWN) {
      r = AIO_TASK_FAILURE;
      break;
    }
  }
  return r;
}

int MultiPageCopyTask::PrintPages(CAIOReturn* result) {
  if (!CreateDestinationFileList()) return AIO_TASK_FAILURE;
  if (!m_szPrinterName[0]) return AIO_TASK_FAILURE;
  m_pSendInfo->SetSendDestination(DDS_PRINTER);
  m_pSendInfo->SetPrintJobName(center::tasks::ResourceText(kMultiPageJobNameId));
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  m_pSendInfo->SetInFileList(m_ppPageFiles, m_nPageFiles);
  ApplyPrintSettings();
  m_pSendInfo->SetDevMode(m_pDevMode);
  m_logger.OutputData(m_pSendInfo, kMultiPageUnit, 375);
  LogPrintQuality();
  // Watching starts before the send, and FollowPrintJobs then gets the send's outcome to work
  // from.
  WatchPrintJobs();
  const int code = m_pScanCore->SendImage(nullptr, nullptr, nullptr, m_pSendInfo);
  if (result) result->SetHResult(code);
  return FollowPrintJobs(code == SC_OK ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE, result);
}
