#include "center/testing/TestScanTask.h"

namespace center::testing {

int TestScanTask::destroyed = 0;

int TestScanTask::SetTaskParams(int intent, int use, AIO_SCAN_AREA area, const char* printer, int promptMode) {
  SetScanIntentValue(intent);
  SetScanUse(use);
  SetScanAreaValue(area);
  SetPrinterName(printer);
  SetPagePromptMode(promptMode);
  return 1;
}

int TestScanTask::DoTask(CAIOReturn* result) {
  const int prepared = PrepareScan(result);
  if (prepared != AIO_TASK_SUCCESS) return prepared;
  CString extension;
  const int point = m_strOutputFile.ReverseFind('.');
  if (point >= 0) extension = m_strOutputFile.Mid(point + 1);
  m_pSendInfo->SetSendDestination(DDS_FILE);
  m_pSendInfo->SetImageOutFile(m_strOutputFile);
  SetOutFileTypeFromExt(extension);
  const int scanned = GetPagePromptMode() == AIO_PROMPT_SINGLE_PAGE ? SinglePageScan(result, "TestScanTask", 37, 1)
                                                                    : MultiPageScan(result, "TestScanTask", 38);
  if (scanned == AIO_TASK_SUCCESS) result->SetFilePath(m_strOutputFile);
  result->SetTaskType(AIO_TASK_SCAN_TO_FILE);
  return scanned;
}

}  // namespace center::testing
