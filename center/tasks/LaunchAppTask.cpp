/*
 * Sends one existing image file to an application, or to the clipboard when none is set, by
 * filling the send info and passing it to SendScannedImage. SetTaskParams must run before DoTask.
 */
#include "center/tasks/LaunchAppTask.h"

#include "center/util/IPTKInterface.h"

namespace {

const CString kLaunchUnit("LaunchAppTask");

}  // namespace

LaunchAppTask::LaunchAppTask() { m_strImagePath.Empty(); }

LaunchAppTask::~LaunchAppTask() = default;

int LaunchAppTask::SetTaskParams(tagVIEWAPPINFO* application, CString& imagePath, int ocr) {
  SetApplication(application);
  m_strImagePath = imagePath;
  m_bOcr = ocr;
  return 1;
}

BOOL LaunchAppTask::TranslateSettings() {
  const BOOL made = CreateScanObjects(AIO_CREATE_SEND_INFO);
  if (made) SetSendInfo();
  return made;
}

void LaunchAppTask::SetSendInfo() {
  if (!m_pSendInfo) return;
  SetAppSendInfo();
  m_pSendInfo->SetNumOfImages(1);
  m_pSendInfo->SetInFile(m_strImagePath);
  // The text branch leaves the output file type as it stands; setting 0 there would lose the type
  // for RTF or TXT.
  if (m_pAppInfo && m_bOcr && WantsTextRecognition(AIO_SCAN_NO_SELECTION)) {
    m_pSendInfo->SetDoOCR(TRUE);
  } else {
    m_pSendInfo->SetOutFileType(0);
    m_pSendInfo->SetDoOCR(FALSE);
  }
}

BOOL LaunchAppTask::IsImageFileSupported() {
  CIPTKInterface toolkit;
  if (!toolkit.GetIPTK()) return FALSE;
  return toolkit.IsValidImageFile(m_strImagePath) ? TRUE : FALSE;
}

int LaunchAppTask::DoTask(CAIOReturn* result) {
  int done = CheckAndTranslate(result);
  if (done == AIO_TASK_SUCCESS) {
    done = AIO_TASK_NOT_IMAGE_OR_PROGRAM;
    // The program path is checked only when there is an application. If either check fails, the
    // code set above is returned and nothing is sent.
    if (IsImageFileSupported() && (!m_pAppInfo || CheckProgramPath())) done = SendScannedImage(result, kLaunchUnit, 82);
  }
  m_logger.OutputData(m_pSendInfo, kLaunchUnit, 90);
  return done;
}
