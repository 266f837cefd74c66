#include "center/tasks/ScanToAppTask.h"

#include "center/util/AppUtil.h"
#include "center/util/FileUtilFunc.h"

#include <cstring>

namespace {

const CString kAppUnit("ScanToAppTask");
constexpr const char* kPhotoEditor = "nuvelpe.exe";

}  // namespace

ScanToAppTask::ScanToAppTask() = default;

ScanToAppTask::~ScanToAppTask() = default;

int ScanToAppTask::SetTaskParams(int intent, int use, tagVIEWAPPINFO* application, AIO_SCAN_AREA area,
                                 const char* printer, int promptMode) {
  SetScanIntentValue(intent);
  SetScanUse(use);
  SetApplication(application);
  SetScanAreaValue(area);
  SetPrinterName(printer);
  SetPagePromptMode(promptMode);
  return 1;
}

BOOL ScanToAppTask::TranslateSettings() {
  const BOOL made = CBaseScanTask::TranslateSettings();
  if (made && m_pAdvSettings) {
    // The application's kind wins over the record's recognition flag.
    const int text = CAppUtil::DoesAppSupportText(m_pAppInfo);
    const int image = CAppUtil::DoesAppSupportImage(m_pAppInfo);
    if (!text) m_pSendInfo->SetDoOCR(FALSE);
    else if (!image) m_pSendInfo->SetDoOCR(TRUE);
  }
  return made;
}

void ScanToAppTask::SetSendInfo() {
  if (!m_pSendInfo) return;
  SetAppSendInfo();
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  if (m_pAppInfo && WantsTextRecognition(m_scanIntent)) {
    m_pSendInfo->SetDoOCR(TRUE);
  } else {
    m_pSendInfo->SetDoOCR(FALSE);
    if (m_pSendInfo->GetOutFileType() == 13) {
      m_pSendInfo->SetOutFileType(0);
      m_logger.OutputData("ScanToAppTask::SetSendInfo special case of send image to word", kAppUnit, 163);
    }
  }
  AddPhotoEditorSwitch();
}

void ScanToAppTask::AddPhotoEditorSwitch() {
  if (!m_pSendInfo) return;
  const CString program(m_pSendInfo->GetAppName() ? m_pSendInfo->GetAppName() : "");
  CString lower(program);
  lower.MakeLower();
  if (lower.Find(kPhotoEditor) >= 0) {
    // Quoted first: the sender splits the command by the system's rules,
    // and a path with blanks must stay one program.
    CString command = program.GetLength() > 0 && program[0] == '"' ? program : "\"" + program + "\"";
    command += " -s";
    m_pSendInfo->SetAppName(command);
  }
}

int ScanToAppTask::DoTask(CAIOReturn* result) {
  const int prepared = PrepareScan(result);
  if (prepared != AIO_TASK_SUCCESS) return prepared;
  if (m_pAppInfo) {
    const CString program(m_pAppInfo->szAppPath,
                          static_cast<int>(strnlen(m_pAppInfo->szAppPath, sizeof m_pAppInfo->szAppPath)));
    if (CFileUtilFunc::IsDocMgrApp(program)) return AIO_TASK_DOC_MGR_CHOSEN;
  }
  const bool multiPage = (m_pAdvSettings && m_pAdvSettings->bExtraOption) || m_nPagePromptMode == AIO_PROMPT_YES_NO ||
                         (result->GetDeviceStatus() & AIO_DEVICE_STATUS_FEEDER);
  if (multiPage && m_pAppInfo) {
    if (CAppUtil::DoesAppSupportMultiPage(m_pAppInfo)) {
      CString type(m_pAppInfo->szFileTypes, static_cast<int>(strnlen(m_pAppInfo->szFileTypes, 3)));
      if (CAppUtil::IsSingleImageFileType(type)) m_pSendInfo->SetOutFileType(0);
      return ScanMultiPageToApp(result);
    }
    if (m_dlgHandler.DisplayTaskDlg(AIO_DLG_SINGLE_PAGE_APP, 0) != AIO_DLG_GO_ON) return AIO_TASK_FAILURE;
  }
  m_pSendInfo->SetNumOfADFPages(1);
  return SinglePageScan(result, kAppUnit, 262, 1);
}

int ScanToAppTask::ScanMultiPageToApp(CAIOReturn* result) {
  CString temporary;
  if (!CFileUtilFunc::GetTempFilePath(temporary, CString("tif"))) return AIO_TASK_FAILURE;
  m_pSendInfo->SetSendDestination(DDS_FILE);
  m_pSendInfo->SetImageOutFile(temporary);
  int scanned = MultiPageScan(result, kAppUnit, 290);
  if (scanned == AIO_TASK_SUCCESS) {
    m_pSendInfo->SetSendDestination(DDS_APPLICATION);
    m_pSendInfo->SetInFile(temporary);
    m_pSendInfo->SetImageOutFile("");
    scanned = SendScannedImage(result, kAppUnit, 297);
  }
  // The application gets a file the sender makes of the pages: the
  // collecting TIFF is not its, whether the send went through or not.
  DeleteFileA(temporary);
  return scanned;
}
