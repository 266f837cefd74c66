#include "center/tasks/ScanToFileTask.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/QzvFileDialog.h"
#include "platform/commdlg/commdlg.h"

namespace {

const CString kFileUnit("ScanToFileTask");

bool isTextType(const CString& extension) {
  return extension.CompareNoCase("RTF") == 0 || extension.CompareNoCase("TXT") == 0 ||
         extension.CompareNoCase("PDF") == 0;
}

}  // namespace

ScanToFileTask::ScanToFileTask() = default;

ScanToFileTask::~ScanToFileTask() = default;

int ScanToFileTask::SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int promptMode) {
  SetScanIntentValue(intent);
  SetScanUse(use);
  SetScanAreaValue(area);
  SetPrinterName(printer);
  SetPagePromptMode(promptMode);
  m_bPdfOnly = 0;
  return 1;
}

int ScanToFileTask::SetTaskParams(AIO_SCAN_AREA area, int multiPage, const char* printer) {
  SetScanAreaValue(area);
  m_bMultiPage = multiPage;
  SetPrinterName(printer);
  SetScanIntentValue(AIO_SCAN_COLOR_DOCUMENT);
  SetScanUse(6);  // 300 dots per inch
  m_bPdfOnly = 1;
  return 1;
}

void ScanToFileTask::ChooseFileTypes(int feederLoaded, CString& extension, CString& filter) const {
  extension = "jpg";
  filter = kAllTypesFilter;
  if (m_bPdfOnly) {
    extension = "pdf";
    filter = kPdfOnlyFilter;
    return;
  }
  // Each rule may override the one before.
  if ((m_pAdvSettings && m_pAdvSettings->bExtraOption) || m_nPagePromptMode == AIO_PROMPT_YES_NO || feederLoaded) {
    extension = "tif";
    filter = kMultiPageTypesFilter;
  }
  if (m_pAdvSettings && (m_pAdvSettings->bOcr & 0xFF)) {
    extension = "rtf";
    filter = kTextTypesFilter;
  }
  if (m_scanIntent == AIO_SCAN_COLOR_DOCUMENT || m_scanIntent == AIO_SCAN_BW_DOCUMENT) {
    extension = "rtf";
    filter = kTextTypesFilter;
  }
  if (m_scanIntent == AIO_SCAN_COLOR_PHOTO || m_scanIntent == AIO_SCAN_BW_PHOTO) {
    extension = feederLoaded ? "tif" : "jpg";
    filter = feederLoaded ? kMultiPageImagesFilter : kImageTypesFilter;
  }
}

int ScanToFileTask::ShowSaveDialog(CString& path, const CString& extension, const CString& filter, CWnd* parent) {
  CQzvFileDialog dialog(FALSE, extension, nullptr, kSaveDialogFlags, filter, parent, 1);
  if (dialog.DoModal() != IDOK) return 0;
  path = dialog.GetPathName();
  return path.IsEmpty() ? 0 : 1;
}

int ScanToFileTask::ChooseOutputFile(CString& path, int feederLoaded) {
  CString extension;
  CString filter;
  ChooseFileTypes(feederLoaded, extension, filter);
  return ShowSaveDialog(path, extension, filter, AfxGetMainWnd());
}

int ScanToFileTask::SetFileSendInfo(CString path) {
  if (!m_pSendInfo || path.IsEmpty()) return 0;
  CString extension;
  if (!CFileUtilFunc::GetFileExtension(path, extension)) return 0;
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  m_pSendInfo->SetImageOutFile(path);
  m_pSendInfo->SetDoOCR(isTextType(extension) ? TRUE : FALSE);
  m_pSendInfo->SetSendDestination(DDS_FILE);
  return 1;
}

int ScanToFileTask::DoTask(CAIOReturn* result) {
  const int prepared = PrepareScan(result);
  if (prepared == AIO_TASK_SIZE_WARNING_ALTERNATIVE) return prepared;
  if (prepared != AIO_TASK_SUCCESS) return AIO_TASK_FAILURE;
  const int feederLoaded = (result->GetDeviceStatus() & AIO_DEVICE_STATUS_FEEDER) ? 1 : 0;
  CString path;
  if (!ChooseOutputFile(path, feederLoaded)) return AIO_TASK_FAILURE;
  if (!SetFileSendInfo(path)) return AIO_TASK_FAILURE;
  const bool multiPage = m_bPdfOnly ? m_bMultiPage != 0
                                    : (m_pAdvSettings && m_pAdvSettings->bExtraOption) ||
                                          m_nPagePromptMode == AIO_PROMPT_YES_NO;
  const int scanned = multiPage ? ScanMultiPageToFile(result) : SinglePageScan(result, kFileUnit, 126, 1);
  if (scanned == AIO_TASK_SUCCESS) result->SetFilePath(path);
  return scanned;
}

int ScanToFileTask::ScanMultiPageToFile(CAIOReturn* result) {
  CString extension;
  if (result && CFileUtilFunc::GetFileExtension(result->GetFilePath(), extension) &&
      extension.CompareNoCase("TIF") == 0)
    return MultiPageScan(result, kFileUnit, 201);
  if (!m_pSendInfo) return AIO_TASK_FAILURE;
  // Pages collect in a TIFF of their own, converted into the destination's
  // type once the last one is in.
  const CString destination(m_pSendInfo->GetImageOutFile());
  CString temporary;
  if (!CFileUtilFunc::GetTempFilePath(temporary, CString("tif"))) return AIO_TASK_FAILURE;
  m_pSendInfo->SetImageOutFile(temporary);
  int scanned = MultiPageScan(result, kFileUnit, 214);
  if (scanned == AIO_TASK_SUCCESS) {
    m_pSendInfo->SetInFile(temporary);
    m_pSendInfo->SetImageOutFile(destination);
    scanned = SendScannedImage(result, kFileUnit, 220);
  }
  DeleteFileA(temporary);
  return scanned;
}
