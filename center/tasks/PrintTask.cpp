/*
 * Sends an image file or an image held in memory to a printer through the scan core. SetTaskParams
 * stores the settings and one of the two sources, and TranslateSettings copies them into the send
 * and image info. DoTask then adjusts the paper size, hands over the devmode, sends, and follows
 * the print jobs. The image handle belongs to the task until it is replaced or the task is
 * destroyed, so it stays valid during the send.
 */
#include "center/tasks/PrintTask.h"

#include "center/util/IPTKInterface.h"

#include <cstring>

namespace {

const CString kPrintTaskUnit("PrintTask");

// Inches of an image file; 0 when its size cannot be read.
int printImageFileSize(const CString& file, float& width, float& height) {
  width = height = 0;
  // The longest path accepted has MAX_PATH - 1 characters, so the zeroed buffer keeps its last
  // byte as terminator. A longer path counts as unreadable instead of being cut.
  if (file.IsEmpty() || file.GetLength() >= static_cast<int>(MAX_PATH)) return 0;
  char path[MAX_PATH] = {};
  std::strncpy(path, file, MAX_PATH - 1);
  int xdpi = 0;
  int ydpi = 0;
  CIPTKInterface toolkit;
  if (toolkit.GetImageFileDimensions(path, width, height, xdpi, ydpi)) return 1;
  width = height = 0;
  return 0;
}

}  // namespace

PrintTask::PrintTask() { m_nColorClass = 2; }

PrintTask::~PrintTask() {
  if (m_hImage) GlobalFree(m_hImage);
}

int PrintTask::SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                             float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                             int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                             CString imagePath, int brightness, DEVMODEA* devmode, const char* printer) {
  m_nColorClass = colorClass;
  m_layout = AIO_PRINT_LAYOUT{layoutKind,      position,      percentage, outputWidth, outputHeight,
                              paperWidth,      paperHeight,   rotation,   unread,      posterSize,
                              posterCropMarks, pagesPerSheet, pageOrder,  keepPaperSize};
  m_strImagePath = imagePath;
  m_nBrightness = brightness;
  m_pDevMode = devmode;
  SetPrinterName(printer);
  return 1;
}

int PrintTask::SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                             float outputHeight, float paperWidth, float paperHeight, int rotation, int unread,
                             int posterSize, int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize,
                             int brightness, DEVMODEA* devmode, HGLOBAL image, const char* printer) {
  // The empty path matters: SetSendInfo prefers a path to the handle, so one left from an earlier
  // call would be printed in place of this image.
  SetTaskParams(colorClass, layoutKind, position, percentage, outputWidth, outputHeight, paperWidth, paperHeight,
                rotation, unread, posterSize, posterCropMarks, pagesPerSheet, pageOrder, keepPaperSize, CString(),
                brightness, devmode, printer);
  if (m_hImage && m_hImage != image) GlobalFree(m_hImage);
  m_hImage = image;
  return 1;
}

BOOL PrintTask::SetSendInfo() {
  if (!m_strImagePath.IsEmpty())
    m_pSendInfo->SetInFile(m_strImagePath);
  else if (m_hImage)
    m_pSendInfo->SetImage(m_hImage);
  else
    return FALSE;
  ApplyPrintSettings();
  m_pSendInfo->SetSendDestination(DDS_PRINTER);
  m_pSendInfo->SetPrintJobName(center::tasks::ResourceText(center::tasks::kPrintJobNameId));
  if (!m_szPrinterName[0]) return FALSE;
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  return TRUE;
}

void PrintTask::SetImageInfo() {
  int mode = SC_COLOR_RGB;
  // A class other than 0 or 1 stays RGB, including the 2 set by the constructor.
  if (m_nColorClass == 0) {
    mode = SC_COLOR_THRESHOLD;
    int threshold = GetBWThreshold();
    m_pImageInfo->SetThreshold(&threshold);
  } else if (m_nColorClass == 1) {
    mode = SC_COLOR_GRAYSCALE;
  }
  m_pImageInfo->SetColorMode(&mode);
  int brightness = m_nBrightness;
  m_pImageInfo->SetBrightness(&brightness);
}

BOOL PrintTask::TranslateSettings() {
  if (!CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SEND_INFO)) return FALSE;
  // Kept instead of returned at once: the image and advanced settings are applied even when the
  // source or the printer is missing, and FALSE is reported afterwards.
  const BOOL ready = SetSendInfo();
  SetImageInfo();
  ApplyAdvancedSettings();
  return ready;
}

int PrintTask::CheckFitToSizeDimensionsSwap() {
  float width = 0;
  float height = 0;
  // A file that cannot be read leaves 0 x 0, which the first test below turns into no swap. With
  // paper 8.5 x 11 and output width 8, a 12 x 9 picture returns 1 and a 10 x 8 one returns 0.
  printImageFileSize(m_strImagePath, width, height);
  if (width <= height || m_layout.paperWidth == m_layout.outputWidth || height < m_layout.paperWidth ||
      width < m_layout.paperHeight)
    return 0;
  m_logger.OutputData("CopyTask::CheckFitToSizeDimensionsSwap returning TRUE", kPrintTaskUnit, 707);
  return 1;
}

// Changes the caller's own devmode, and DoTask runs it before giving that devmode to the send
// info.
void PrintTask::AdjustBorderlessPaper() {
  DEVMODEA* shown = m_pDevMode;
  if (!shown || m_layout.keepPaperSize) return;
  short paper = shown->dmPaperSize;
  int changed = 0;
  if (m_layout.layoutKind == AIO_LAYOUT_FIT_TO_PAGE) {
    changed = m_borderless.CheckForBorderlessSize(paper);
  } else if (m_layout.layoutKind == AIO_LAYOUT_PERCENTAGE) {
    float width = 0;
    float height = 0;
    // A percentage needs the picture's own size, so the paper stays unchanged when none can be
    // read, as with the empty path of an image in memory.
    if (printImageFileSize(m_strImagePath, width, height))
      changed = m_borderless.CheckForBorderlessPrint(m_szPrinterName, paper, width, height, m_layout.percentage, 0, 0);
  } else {
    changed = m_borderless.CheckForBorderlessPrint(m_szPrinterName, paper, 0, 0, 100, m_layout.outputWidth,
                                                   m_layout.outputHeight);
  }
  if (changed) shown->dmPaperSize = paper;
}

int PrintTask::DoTask(CAIOReturn* result) {
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  AdjustBorderlessPaper();
  m_pSendInfo->SetDevMode(m_pDevMode);
  m_logger.OutputData(m_pImageInfo, kPrintTaskUnit, 220);
  m_logger.OutputData(m_pSendInfo, kPrintTaskUnit, 221);
  LogPrintQuality();
  // The watch has to start before the send, because it follows only jobs queued after its start.
  // The send's result alone is not final: FollowPrintJobs receives it and gives the task's
  // outcome.
  WatchPrintJobs();
  const int code = m_pScanCore->SendImage(nullptr, nullptr, m_pImageInfo, m_pSendInfo);
  result->SetHResult(code);
  return FollowPrintJobs(code == SC_OK ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE, result);
}
