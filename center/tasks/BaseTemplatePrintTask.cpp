#include "center/tasks/BaseTemplatePrintTask.h"

namespace {

const CString kBaseTemplateUnit("BaseTemplatePrintTask");

}  // namespace

BOOL BaseTemplatePrintTask::SetTemplateSendInfo() {
  if (!m_pSendInfo || !m_szPrinterName[0]) return FALSE;
  m_pSendInfo->SetPrintSizeMode(SC_PRINT_PERCENTAGE);
  m_pSendInfo->SetPrintSizePercentage(100);
  m_pSendInfo->SetSendDestination(DDS_PRINTER);
  m_pSendInfo->SetPrintJobName(center::tasks::ResourceText(center::tasks::kPrintJobNameId));
  m_pSendInfo->SetPrinterName(m_szPrinterName);
  return TRUE;
}

int BaseTemplatePrintTask::PrintTemplateImage(CAIOReturn* result, HGLOBAL image) {
  if (!image) return AIO_TASK_FAILURE;
  if (!m_pSendInfo || !m_pScanCore) {
    GlobalFree(image);
    return AIO_TASK_FAILURE;
  }
  m_pSendInfo->SetDevMode(m_pDevMode);
  m_logger.OutputData(m_pSendInfo, kBaseTemplateUnit, 104);
  LogPrintQuality();
  m_pSendInfo->SetImage(image);
  HGLOBAL page = image;
  WatchPrintJobs();
  const int code = m_pScanCore->SendImage(&page, nullptr, nullptr, m_pSendInfo);
  m_pSendInfo->SetImage(nullptr);
  GlobalFree(image);
  if (result) result->SetHResult(code);
  return FollowPrintJobs(code == SC_OK ? AIO_TASK_SUCCESS : AIO_TASK_FAILURE, result);
}
