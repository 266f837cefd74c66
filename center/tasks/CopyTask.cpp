#include "center/tasks/CopyTask.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/IPTKInterface.h"

#include <new>

namespace {

const CString kCopyUnit("CopyTask");
constexpr UINT kCopyJobNameId = 111;
constexpr int kCopyCropTolerance = 128;
// The task crops the page itself: the scan core's own crop is off.
constexpr int kCopyNoAutoCrop = -1000;
constexpr short kCopyLetterBorderless = 296;
constexpr short kCopyA4Borderless = 297;
constexpr short kCopyLetter = 1;
constexpr short kCopyA4 = 9;

}  // namespace

CopyTask::~CopyTask() {
  // The base deletes the pages handed to the job only: a copy that failed
  // after the first sheets left theirs behind.
  if (m_pFileList)
    for (int i = 0; i < m_pFileList->GetNumberOfFiles(); ++i) DeleteFileA(m_pFileList->GetFileName(i));
}

int CopyTask::SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth,
                            float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                            int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                            AIO_SCAN_AREA area, int brightness, DEVMODEA* devmode, const char* printer) {
  m_scanIntent = intent;
  m_layout =
      AIO_PRINT_LAYOUT{layoutKind, position, percentage, outputWidth,     outputHeight,  paperWidth, paperHeight,
                       rotation,   unread,   posterSize, posterCropMarks, pagesPerSheet, pageOrder,  keepPaperSize};
  m_scanArea = area;
  m_nBrightness = brightness;
  m_pDevMode = devmode;
  SetPrinterName(printer);
  return 1;
}

int CopyTask::GetCopyResolution() {
  int resolution = 200;
  if (const DEVMODEA* shown = m_pDevMode) {
    switch (shown->dmPrintQuality) {
      case -1:
        resolution = 150;
        break;
      case -2:
        resolution = m_scanIntent == AIO_SCAN_BW_DOCUMENT ? 300 : 200;
        break;
      case -3:
      case -4:
        resolution = m_scanIntent == AIO_SCAN_BW_DOCUMENT ? 600 : 300;
        break;
      default:
        break;
    }
  }
  resolution = ScaleResolution(resolution);
  return resolution > 0 ? resolution : 200;
}

int CopyTask::IsFastCopy() {
  if (!m_pCapability && GetAIOCapability(nullptr) != AIO_TASK_SUCCESS) return 0;
  if (!m_pCapability || m_pCapability->lFastCopy == 0) return 0;
  const DEVMODEA* shown = m_pDevMode;
  if (!shown || shown->dmCopies != 1 || m_layout.layoutKind != AIO_LAYOUT_PERCENTAGE || m_layout.percentage != 100)
    return 0;
  if (IsWholeBedArea(m_scanArea)) return 0;
  return m_pCapability->lFastCopy;
}

int CopyTask::CheckFitToSizeDimensionsSwap() {
  const bool wholeBed = IsWholeBedArea(m_scanArea) && m_scanArea.memoryHint == 0;
  if (wholeBed || m_scanArea.width <= m_scanArea.height || m_layout.paperWidth == m_layout.outputWidth ||
      m_scanArea.height < m_layout.paperWidth || m_scanArea.width < m_layout.paperHeight)
    return 0;
  m_logger.OutputData("CopyTask::CheckFitToSizeDimensionsSwap returning TRUE", kCopyUnit, 707);
  return 1;
}

void CopyTask::SetScanInfo() {
  ApplyScanType();
  if (m_pScanInfo) {
    m_pScanInfo->SetResolution(GetCopyResolution(), GetCopyResolution());
    m_pScanInfo->SetDeviceName(m_szPrinterName);
  }
  SetScanArea();
  int copies = 1;
  if (IsFastCopy()) copies = -1;
  else if (IsADFLoaded()) copies = 0;
  else if (const DEVMODEA* shown = m_pDevMode) copies = shown->dmCopies;
  const int pages = m_layout.layoutKind == AIO_LAYOUT_POSTER ? m_layout.posterSize * m_layout.posterSize : 1;
  SetupProgressCallbacks(copies, pages);
}

void CopyTask::SetImageInfo() {
  SetScanIntent(m_scanIntent, &m_scanArea);
  if (!m_pImageInfo) return;
  int brightness = m_nBrightness;
  m_pImageInfo->SetBrightness(&brightness);
  if (m_layout.rotation > 0) {
    int rotation = m_layout.rotation;
    m_pImageInfo->SetRotateAngle(&rotation);
  }
}

void CopyTask::SetSendInfo() {
  CBaseScanTask::SetSendInfo();
  if (!m_pSendInfo) return;
  m_pSendInfo->SetSendDestination(DDS_COPY);
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  m_pSendInfo->SetPrintJobName(center::tasks::ResourceText(kCopyJobNameId));
  m_pSendInfo->SetDoFastPathCopy(IsFastCopy() ? TRUE : FALSE);
}

BOOL CopyTask::TranslateSettings() {
  const BOOL made =
      CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO | AIO_CREATE_SEND_INFO | AIO_CREATE_PROGRESS);
  if (made) {
    SetScanInfo();
    SetImageInfo();
    SetSendInfo();
    SetAdvancedSettings();
  }
  ApplyPrintSettings();
  CAIOFileList* list = new (std::nothrow) CAIOFileList;
  if (!list) return FALSE;
  SetFileList(list);
  return m_bAreaAccepted ? made : FALSE;
}

int CopyTask::DoTask(CAIOReturn* result) {
  const int prepared = PrepareScan(result);
  if (prepared != AIO_TASK_SUCCESS) return prepared;
  if (!IsWholeBedArea(m_scanArea)) {
    m_borderless.SetScanAreaRect(
        FRECT{m_scanArea.left, m_scanArea.top, m_scanArea.left + m_scanArea.width, m_scanArea.top + m_scanArea.height});
    AdjustBorderlessPaper();
    if (m_pSendInfo) m_pSendInfo->SetDevMode(m_pDevMode);
    LogPrintQuality();
    WatchPrintJobs();
    return FollowPrintJobs(SinglePageScan(result, kCopyUnit, 149, 0), result);
  }
  m_logger.OutputData(m_pScanInfo, kCopyUnit, 113);
  m_logger.OutputData(m_pImageInfo, kCopyUnit, 114);
  m_logger.OutputData(m_pSendInfo, kCopyUnit, 115);
  return IsADFLoaded() ? CopyFromFeeder(result) : CopyFromGlass(result);
}

int CopyTask::AcquireCroppedPage(HGLOBAL& image, CAIOReturn* result) {
  if (!m_pScanCore) return AIO_TASK_FAILURE;
  const int resolution = GetCopyResolution();
  for (;;) {
    const int code = m_pScanCore->AcquireImage(&image, m_pScanInfo, m_pImageInfo, 0);
    if (code == SC_OK && image) break;
    if (result) result->SetHResult(code);
    const int status = CheckDeviceStatus(result, 0);
    int handled = HandleScanResult(code, status, 0);
    if (image) GlobalFree(image);
    image = nullptr;
    // A scan that failed never counts as a page.
    if (handled == AIO_TASK_SUCCESS) handled = AIO_TASK_FAILURE;
    if (handled != AIO_TASK_SCAN_AGAIN) return handled;
  }
  int tolerance = kCopyCropTolerance;
  if (m_pAdvSettings && m_pAdvSettings->bAutoCrop) tolerance = m_pAdvSettings->nAutoCropTolerance;
  RECT sheet{};
  if (m_pScanCore->GetCropRect(image, tolerance, &sheet) != SC_OK) {
    m_logger.OutputData("Fail getting the autocrop area, continue to send copy job.", kCopyUnit, 816);
    return AIO_TASK_SUCCESS;
  }
  CIPTKInterface toolkit;
  void* trimmed = image;
  if (toolkit.TrimImage(trimmed, CRect(sheet))) image = static_cast<HGLOBAL>(trimmed);
  const float dpi = static_cast<float>(resolution);
  const float length = m_fBedLength;
  m_borderless.SetScanAreaRect(
      FRECT{static_cast<float>(sheet.left) / dpi, length - static_cast<float>(sheet.bottom) / dpi,
            static_cast<float>(sheet.right) / dpi, length - static_cast<float>(sheet.top) / dpi});
  AdjustBorderlessPaper();
  return AIO_TASK_SUCCESS;
}

void CopyTask::AdjustBorderlessPaper() {
  DEVMODEA* shown = m_pDevMode;
  if (!shown) return;
  if (m_pPrivate && m_pPrivate->dmJFOption == 4) {
    // A poster's tiles print on the ordinary paper.
    if (shown->dmPaperSize == kCopyLetterBorderless) shown->dmPaperSize = kCopyLetter;
    if (shown->dmPaperSize == kCopyA4Borderless) shown->dmPaperSize = kCopyA4;
    return;
  }
  if (m_layout.keepPaperSize) return;
  short paper = shown->dmPaperSize;
  int changed = 0;
  if (m_layout.layoutKind == AIO_LAYOUT_FIT_TO_PAGE) {
    changed = m_borderless.CheckForBorderlessSize(paper);
  } else {
    const bool byPercent = m_layout.layoutKind == AIO_LAYOUT_PERCENTAGE;
    CPoint dpi(0, 0);
    CRect printable(0, 0, 0, 0);
    changed = m_borderless.CheckForBorderlessCopy(
        m_szPrinterName, paper, m_fBedWidth, m_fBedLength, byPercent ? m_layout.percentage : 100,
        byPercent ? 0.0f : m_layout.outputWidth, byPercent ? 0.0f : m_layout.outputHeight, dpi, printable);
  }
  if (changed) shown->dmPaperSize = paper;
}

int CopyTask::CopyFromGlass(CAIOReturn* result) {
  if (m_pImageInfo) {
    int off = kCopyNoAutoCrop;
    m_pImageInfo->SetAutoCrop(&off);
  }
  HGLOBAL image = nullptr;
  int copied = AcquireCroppedPage(image, result);
  if (copied == AIO_TASK_SUCCESS) {
    if (m_pSendInfo) m_pSendInfo->SetDevMode(m_pDevMode);
    LogPrintQuality();
    WatchPrintJobs();
    const int code = m_pScanCore->SendImage(&image, m_pScanInfo, nullptr, m_pSendInfo);
    if (result) result->SetHResult(code);
    if (code != SC_OK) {
      copied = CheckDeviceStatus(result, 0);
      // The print failed, whatever the device says now.
      if (copied == AIO_TASK_SUCCESS) copied = AIO_TASK_FAILURE;
    } else {
      copied = FollowPrintJobs(copied, result);
    }
  }
  if (image) GlobalFree(image);
  return copied;
}

int CopyTask::CopyFromFeeder(CAIOReturn* result) {
  if (m_pImageInfo) {
    int off = kCopyNoAutoCrop;
    m_pImageInfo->SetAutoCrop(&off);
  }
  int acquired = AIO_TASK_FAILURE;
  for (;;) {
    HGLOBAL image = nullptr;
    acquired = AcquireCroppedPage(image, result);
    if (acquired != AIO_TASK_SUCCESS) break;
    if (!SavePageToTempFile(image)) return AIO_TASK_FAILURE;
    if (!IsADFLoaded()) return PrintSavedPages(result);
  }
  return acquired;
}

int CopyTask::SavePageToTempFile(HGLOBAL image) {
  int saved = 0;
  CString path;
  if (!CFileUtilFunc::GetTempFilePath(path, "jpg")) {
    m_logger.OutputData("Fail to create a temp file", kCopyUnit, 856);
  } else {
    CIPTKInterface toolkit;
    if (!toolkit.SaveDIBToFile(image, path, 0, 125)) {
      m_logger.OutputData("Fail to save to a temporary file", kCopyUnit, 850);
      DeleteFileA(path);
    } else if (m_pFileList) {
      saved = m_pFileList->Add(path);
      if (!saved) DeleteFileA(path);
    }
  }
  if (image) GlobalFree(image);
  return saved;
}

int CopyTask::PrintSavedPages(CAIOReturn* result) {
  if (!CreateDestinationFileList() || !m_pSendInfo) return AIO_TASK_FAILURE;
  m_pSendInfo->SetPrintJobName(center::tasks::ResourceText(center::tasks::kPrintJobNameId));
  m_pSendInfo->SetSendDestination(DDS_PRINTER);
  m_pSendInfo->SetInFileList(m_ppPageFiles, m_nPageFiles);
  m_pSendInfo->SetDevMode(m_pDevMode);
  LogPrintQuality();
  WatchPrintJobs();
  return FollowPrintJobs(SendScannedImage(result, kCopyUnit, 898), result);
}
