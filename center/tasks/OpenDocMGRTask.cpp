/*
 * Passes an existing document to the document manager through the scan core's send. SetTaskParams
 * has to come first, because DoTask refuses an empty path; the send record filled in
 * TranslateSettings is what DoTask then sends.
 */
#include "center/tasks/OpenDocMGRTask.h"

#include "center/util/FileUtilFunc.h"

namespace {

const CString kDocMgrUnit("OpenDocMGRTask");

}  // namespace

OpenDocMGRTask::OpenDocMGRTask() = default;

OpenDocMGRTask::~OpenDocMGRTask() = default;

int OpenDocMGRTask::SetTaskParams(CString& documentPath) {
  m_logger.OutputData(m_strDocumentPath, kDocMgrUnit, 49);
  m_strDocumentPath = documentPath;
  return 1;
}

BOOL OpenDocMGRTask::TranslateSettings() {
  const BOOL made = CreateScanObjects(AIO_CREATE_SEND_INFO);
  if (made) {
    m_pSendInfo->SetOutFileType(0);
    m_pSendInfo->SetAppName(kDocumentManagerPath);
    m_pSendInfo->SetSendDestination(DDS_APPLICATION);
    m_pSendInfo->SetNumOfImages(1);
    m_pSendInfo->SetInFile(m_strDocumentPath);
    m_pSendInfo->SetDoOCR(FALSE);
  }
  return made;
}

int OpenDocMGRTask::DoTask(CAIOReturn* result) {
  // Program and document are both checked before any settings are translated; this exit leaves the
  // result record untouched.
  if (!CFileUtilFunc::IsFileExist(CString(kDocumentManagerPath)) || m_strDocumentPath.IsEmpty() ||
      !CFileUtilFunc::IsFileExist(m_strDocumentPath))
    return AIO_TASK_FAILURE;
  const int translated = CheckAndTranslate(result);
  if (translated != AIO_TASK_SUCCESS) return translated;
  m_logger.OutputData(m_pSendInfo, kDocMgrUnit, 78);
  const int code = m_pScanCore->SendImage(nullptr, nullptr, nullptr, m_pSendInfo);
  // The code is recorded on failure too, so the caller can see why the send failed.
  result->SetHResult(code);
  return code == SC_OK ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE;
}
