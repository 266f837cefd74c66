/*
 * Sends a fax by printing to the printer whose driver is named in the registry. DoTask first deals
 * with fax setup, then translates the settings, finds the fax printer, and either scans pages into
 * temporary bitmaps or takes the given files; both ways meet in SendToFax. m_bSendFiles chooses
 * between them. GetFaxDriver must succeed before SendToFax, because it fills m_szFaxPrinter, which
 * both the print job and the device mode lookup use.
 */
#include "center/tasks/FaxTask.h"

#include "center/util/AIOLocale.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/IPTKInterface.h"
#include "center/util/LaunchUtil.h"
#include "center/util/PathRules.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/spooler.h"
#include "ui/util/CPrinterData.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"

#include <cstring>

namespace {

const CString kFaxUnit("FaxTask");
constexpr const char* kFaxDriver = "FaxDriver";
constexpr UINT kFaxJobName = 4041;
constexpr float kLetterLength = 11.7f;  // the longest page letter paper holds
constexpr int kDefaultFaxDpi = 200;
constexpr int kCropTolerance = 128;
constexpr int kNoFaxDriver = -17;
constexpr int kDriverChosen = 1;  // the choice dialog's answer
constexpr SHORT kMonochrome = 1;
constexpr SHORT kColour = 2;
constexpr SHORT kLegalPaper = 5;

}  // namespace

FaxTask::FaxTask() = default;

FaxTask::~FaxTask() {
  if (m_hDevMode) {
    // A block must be unlocked before it is freed; the pointer is null if the lock was never
    // obtained.
    if (m_pDevMode) GlobalUnlock(m_hDevMode);
    GlobalFree(m_hDevMode);
  }
  m_pDevMode = nullptr;
  m_hDevMode = nullptr;
}

int FaxTask::SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int promptMode, const char* printer) {
  SetScanIntentValue(intent);
  SetScanUse(use);
  SetScanAreaValue(area);
  SetPagePromptMode(promptMode);
  SetPrinterName(printer);
  return 1;
}

int FaxTask::SetTaskParams(CString& files, const char* printer) {
  SetDestinationName(files);
  m_bSendFiles = 1;
  SetPrinterName(printer);
  return 1;
}

// Replaces the caller's scan use when the product setting is 1, or when it is 0 and the current
// country matches the code below. Otherwise the value from SetTaskParams stays.
void FaxTask::ChooseFaxScanUse() {
  QzvProduct product;
  char japan[] = "00000411";
  if (product.CompareSetting("IDO_PRINTTOFAX", static_cast<DWORD>(1)) ||
      (product.CompareSetting("IDO_PRINTTOFAX", static_cast<DWORD>(0)) && CAIOLocale::IsCurrCountry(japan)))
    SetScanUse(8);  // 200 dots per inch
}

BOOL FaxTask::TranslateSettings() {
  if (!m_bSendFiles) ChooseFaxScanUse();
  return TranslateWithFileList(m_bSendFiles != 0, AIO_CREATE_SEND_INFO);
}

// TRUE means the setup dialog was shown and this run is over; FALSE lets the fax go on. A task
// with neither a scan use nor files skips the setup check.
BOOL FaxTask::PrepareFaxSetup() {
  if (m_scanUse == -1 && GetDestinationName().IsEmpty()) return FALSE;
  if (!CLaunchUtil::PreFaxSetup()) return FALSE;
  m_dlgHandler.DisplayTaskDlg(AIO_DLG_FAX_SETUP, 0);
  return TRUE;
}

int FaxTask::DoTask(CAIOReturn* result) {
  // Even after the setup dialog the run ends as a failure, so the fax has to be started again.
  if (PrepareFaxSetup()) {
    CLaunchUtil::UpdateRegForFax(0);
    return AIO_TASK_FAILURE;
  }
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  // Given files need no scanner, so its readiness is checked only for a scan.
  if (!m_bSendFiles) {
    const int ready = CheckScanReady(result);
    if (ready != AIO_TASK_SUCCESS) return ready;
  }
  if (GetFaxDriver()) return m_bSendFiles ? SendToFax(result) : ScanToFax(result);
  result->SetHResult(kNoFaxDriver);
  return AIO_TASK_FAILURE;
}

BOOL FaxTask::GetFaxDriver() {
  if (ReadFaxDriver()) return TRUE;
  if (m_dlgHandler.DisplayTaskDlg(AIO_DLG_FAX_DRIVER, 0) != kDriverChosen) return FALSE;
  // The dialog's answer alone is not enough: the registry is read again, and the driver must match
  // an installed printer.
  return ReadFaxDriver();
}

BOOL FaxTask::ReadFaxDriver() {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  char driver[MAX_PATH + 1] = {};
  try {
    if (!registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS)) return FALSE;
    // One byte less than the zeroed buffer, so the text stays terminated even when the value fills
    // the whole size.
    DWORD size = MAX_PATH;
    DWORD type = 0;
    registry.Read(reinterpret_cast<BYTE*>(driver), &size, &type, kFaxDriver);
  } catch (CRegistryException* error) {
    // The exception is thrown as a pointer, so the handler has to release it.
    error->Delete();
    return FALSE;
  }
  registry.Close();
  // The registry names a driver, but printing needs a printer name, so the installed printers are
  // searched for one that uses it.
  return FindPrinterForDriver(driver);
}

BOOL FaxTask::FindPrinterForDriver(const char* driver) {
  if (!driver || !driver[0]) return FALSE;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0;
  DWORD count = 0;
  // The first call passes no buffer and only learns the size. Zero means there is nothing to list.
  EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &count);
  if (needed == 0) return FALSE;
  HANDLE heap = GetProcessHeap();
  auto* buffer = static_cast<BYTE*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, needed));
  if (!buffer) return FALSE;
  BOOL found = FALSE;
  // If the list grows between the two calls, this one fails and the result stays FALSE.
  if (EnumPrintersA(flags, nullptr, 2, buffer, needed, &needed, &count)) {
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer);
    for (DWORD i = 0; i < count && !found; ++i) {
      if (!printers[i].pDriverName || !printers[i].pPrinterName) continue;
      if (CString(printers[i].pDriverName).CompareNoCase(driver) != 0) continue;
      // The names point into the buffer, so the match is copied before the buffer is freed. The
      // first printer with the driver wins.
      std::memset(m_szFaxPrinter, 0, sizeof m_szFaxPrinter);
      std::memcpy(m_szFaxPrinter, printers[i].pPrinterName,
                  strnlen(printers[i].pPrinterName, sizeof m_szFaxPrinter - 1));
      found = TRUE;
    }
  }
  HeapFree(heap, 0, buffer);
  return found;
}

int FaxTask::ScanToFax(CAIOReturn* result) {
  const int scanned = ScanFaxPages(result);
  return scanned == AIO_TASK_SUCCESS ? SendToFax(result) : scanned;
}

int FaxTask::ScanFaxPages(CAIOReturn* result) {
  m_pSendInfo->SetSendDestination(DDS_FILE);
  // One sheet per call, so that each page gets its own file and the loop decides when to stop.
  m_pSendInfo->SetNumOfADFPages(1);
  // Remembered from before the first page: a feeder that runs empty ends the scan instead of
  // turning to the flatbed question. Three sheets give three scans, with the check after each
  // answering yes, yes, no.
  const DWORD feeder = IsADFLoaded();
  int scanned = AIO_TASK_FAILURE;
  for (;;) {
    CString page;
    if (!CFileUtilFunc::GetTempFilePath(page, CString("bmp"))) {
      m_logger.OutputData("Fail to create a temp file", kFaxUnit, 597);
      return AIO_TASK_FAILURE;
    }
    // Listed at once: the page files are removed with the task however the run ends.
    m_pFileList->Add(page);
    m_pSendInfo->SetImageOutFile(page);
    scanned = SinglePageScan(result, kFaxUnit, 608, 1);
    if (scanned != AIO_TASK_SUCCESS) break;
    if (feeder) {
      if (!IsADFLoaded()) break;
      continue;
    }
    if (m_nPagePromptMode == AIO_PROMPT_SINGLE_PAGE) break;
    const int answer = AskForNextPage();
    if (answer == AIO_DLG_NO) break;
    // Unlike the e-mail task, a question that could not be shown fails the run, so an incomplete
    // fax is not sent.
    if (answer == AIO_DLG_NOTHING_SHOWN) {
      scanned = AIO_TASK_FAILURE;
      break;
    }
  }
  // The page lists of a failed run still name every file made.
  if (scanned != AIO_TASK_SUCCESS) CreateDestinationFileList();
  return scanned;
}

int FaxTask::SendToFax(CAIOReturn* result) {
  if (m_bSendFiles && !m_pFileList->CreateFileList(GetDestinationName())) return AIO_TASK_FAILURE;
  // Builds m_ppPageFiles from the file list; both SetInFileList and HasLongPage below depend on
  // it.
  if (!CreateDestinationFileList()) return AIO_TASK_FAILURE;
  m_pSendInfo->SetSendDestination(DDS_PRINTER);
  CString jobName;
  jobName.LoadString(kFaxJobName);
  m_pSendInfo->SetPrintJobName(jobName);
  m_pSendInfo->SetPrinterName(m_szFaxPrinter);
  m_pSendInfo->SetInFileList(m_ppPageFiles, m_nPageFiles);
  m_pSendInfo->SetPrintSizeMode(SC_PRINT_PERCENTAGE);
  m_pSendInfo->SetPrintSizePercentage(100);
  const BOOL longPage = HasLongPage();
  if (!m_pDevMode) GetFaxDevMode();
  if (m_pDevMode) {
    DEVMODEA* fields = m_pDevMode;
    fields->dmColor = m_nColorClass == 0 ? kMonochrome : kColour;
    // The setting applies to the whole job, so one long page puts every page on legal paper.
    if (longPage) fields->dmPaperSize = kLegalPaper;
    m_pSendInfo->SetDevMode(m_pDevMode);
  } else {
    // The fax still goes out, but without the colour and paper choices.
    m_logger.OutputData("Fail to get devmode", kFaxUnit, 550);
  }
  return SendScannedImage(result, kFaxUnit, 553);
}

BOOL FaxTask::GetFaxDevMode() {
  CPrinterData printer;
  HGLOBAL handle = nullptr;
  if (!printer.GetPrinterDevMode(m_szFaxPrinter, &handle, nullptr) || !handle) return FALSE;
  m_hDevMode = handle;
  // Stays locked for the life of the task, so m_pDevMode remains valid; the destructor unlocks and
  // frees it.
  m_pDevMode = static_cast<DEVMODEA*>(GlobalLock(m_hDevMode));
  return m_pDevMode != nullptr;
}

// Compares the image height first and loads only tall images, to see whether content really
// reaches past letter length. At 200 dpi, content ending at row 2400 is 12 inches and counts as
// long; row 2200 is 11 inches and does not.
BOOL FaxTask::HasLongPage() {
  CIPTKInterface toolkit;
  for (int i = 0; i < m_nPageFiles; ++i) {
    if (!m_ppPageFiles || !m_ppPageFiles[i]) continue;
    float width = 0;
    float height = 0;
    int xDpi = kDefaultFaxDpi;
    int yDpi = kDefaultFaxDpi;
    toolkit.GetImageFileDimensions(m_ppPageFiles[i], width, height, xDpi, yDpi);
    if (height <= kLetterLength) continue;
    void* image = toolkit.LoadDIBFromFile(m_ppPageFiles[i]);
    if (!image) continue;
    RECT content{};
    bool longPage = false;
    // If the content area cannot be found, the page counts as not long.
    if (!m_pScanCore || m_pScanCore->GetCropRect(static_cast<HGLOBAL>(image), kCropTolerance, &content) != SC_OK) {
      m_logger.OutputData("Fail to get autocrop area", kFaxUnit, 742);
    } else if (yDpi > 0) {
      // The rectangle counts from the top-left: the content ends at its bottom.
      longPage = static_cast<float>(content.bottom) / static_cast<float>(yDpi) > kLetterLength;
    }
    // The loaded image is freed before the early return, so a long page does not leak it.
    GlobalFree(static_cast<HGLOBAL>(image));
    if (longPage) return TRUE;
  }
  return FALSE;
}
