/*
 * Carries a scan from a temporary file to a destination picked after the scan. ChooseOutputFile
 * notes the page type and the temporary path; DoTask runs the base scan, then asks for the
 * destination and hands both paths to ProcessTempFile, which moves the file or has ConvertTempFile
 * write it in the other type. The type noted first also decides what the later dialog offers, so
 * ChooseDestinationFile relies on ChooseOutputFile having run. Removing the temporary file is
 * split: DoTask does it until ProcessTempFile is entered, which from then on decides the file's
 * fate.
 */
#include "center/tasks/NetworkScanToFileTask.h"

#include "center/util/FileUtilFunc.h"
#include "platform/files/files.h"

namespace {

const CString kNetworkUnit("NetworkScanToFileTask");

}  // namespace

CNetworkScanToFileTask::CNetworkScanToFileTask() = default;

CNetworkScanToFileTask::~CNetworkScanToFileTask() = default;

int CNetworkScanToFileTask::ChooseOutputFile(CString& path, int feederLoaded) {
  m_bNetworkMultiPage = feederLoaded ? 1 : 0;
  if (!CFileUtilFunc::GetTempFilePath(path, CString(m_bNetworkMultiPage ? "tif" : "jpg"))) {
    path.Empty();
    return 0;
  }
  m_strTempFile = path;
  return 1;
}

int CNetworkScanToFileTask::ChooseDestinationFile(CString& path) {
  const char* extension = m_bNetworkMultiPage ? "tif" : "jpg";
  const char* filter = m_bNetworkMultiPage ? kMultiPageImagesFilter : kAllTypesFilter;
  if (!ShowSaveDialog(path, extension, filter, nullptr)) {
    path.Empty();
    return 0;
  }
  return 1;
}

int CNetworkScanToFileTask::DoTask(CAIOReturn* result) {
  int done = AIO_TASK_FAILURE;
  // Turns true once ProcessTempFile has had the file, whatever it returned, which keeps the
  // cleanup below away from it.
  bool processed = false;
  CString destination;
  if (m_pRequest && result && ScanToFileTask::DoTask(result) == AIO_TASK_SUCCESS) {
    const CString temporary = result->GetFilePath();
    if (CFileUtilFunc::IsFileExist(temporary) && ChooseDestinationFile(destination)) {
      done = ProcessTempFile(temporary, destination, result);
      processed = true;
    }
  }
  if (done != AIO_TASK_SUCCESS) {
    // Also the empty file of a scan that failed before filling it; a scan
    // whose move failed stays where it is rather than being lost.
    if (!processed && !m_strTempFile.IsEmpty()) DeleteFileA(m_strTempFile);
    m_logger.OutputData("CNetworkScanToFileTask::DoTask failed\n", kNetworkUnit, 96);
    return AIO_TASK_FAILURE;
  }
  // Replaces the temporary path in the record. The pointer is non-null here, since success needs
  // the branch that tested it.
  result->SetFilePath(destination);
  return AIO_TASK_SUCCESS;
}

int CNetworkScanToFileTask::ProcessTempFile(CString temporary, CString destination, CAIOReturn* result) {
  int done = AIO_TASK_FAILURE;
  // Equal types need no conversion, so the page keeps its bytes. The copy flag lets the move cross
  // volumes, as when the temporary folder is on another drive.
  if (CFileUtilFunc::IsSameFileType(temporary, destination)) {
    // The user has agreed to replace an existing destination: the move
    // replaces it rather than failing and stranding the scan.
    if (MoveFileExA(temporary, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return AIO_TASK_SUCCESS;
    m_logger.OutputData("CNetworkScanToFileTask::ProcessTempFile: move file failed", kNetworkUnit, 133);
  } else {
    done = ConvertTempFile(temporary, destination, result);
    // The temporary file goes whether or not the conversion worked; a failed delete is logged and
    // leaves the outcome as it was.
    if (!DeleteFileA(temporary)) {
      CString text;
      text.Format("%s %s %s", "Delete temporary scan result file from", static_cast<LPCSTR>(temporary), "failed.\n");
      m_logger.OutputData(text, kNetworkUnit, 142);
    }
    if (done == AIO_TASK_SUCCESS) return done;
  }
  CString text;
  text.Format("%s %s %s %s %s", "Copy/Convert scan result file from", static_cast<LPCSTR>(temporary), "to",
              static_cast<LPCSTR>(destination), "failed.\n");
  m_logger.OutputData(text, kNetworkUnit, 151);
  return done;
}

int CNetworkScanToFileTask::ConvertTempFile(CString temporary, CString destination, CAIOReturn* result) {
  CString extension;
  if (!CFileUtilFunc::GetFileExtension(destination, extension)) return AIO_TASK_FAILURE;
  if (!m_pSendInfo || !m_pScanCore) return AIO_TASK_FAILURE;
  SetOutFileTypeFromExt(extension);
  m_pSendInfo->SetInFile(temporary);
  m_pSendInfo->SetImageOutFile(destination);
  m_logger.OutputData(m_pSendInfo, kNetworkUnit, 168);
  return SendScannedImage(result, kNetworkUnit, 169);
}
