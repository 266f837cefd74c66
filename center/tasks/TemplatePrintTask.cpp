/*
 * Prints an album page by page through one devmode owned by the caller: once the inherited check
 * succeeds, DoTask renders a page, rewrites the devmode from its template and hands the image to
 * the print step.
 */
#include "center/tasks/TemplatePrintTask.h"

#include "center/util/templates/FilledTemplateList.h"

int TemplatePrintTask::SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, const char* printer) {
  m_pTemplateData = pages;
  m_pDevMode = devmode;
  SetPrinterName(printer);
  return 1;
}

BOOL TemplatePrintTask::TranslateSettings() {
  if (!CreateScanObjects(AIO_CREATE_SEND_INFO)) return FALSE;
  const BOOL ready = SetTemplateSendInfo();
  ApplyAdvancedSettings();
  return ready;
}

int TemplatePrintTask::DoTask(CAIOReturn* result) {
  int printed = CheckAndTranslate(result);
  if (printed != AIO_TASK_SUCCESS) return printed;
  CFilledTemplateList* pages = Pages();
  DEVMODEA* shown = m_pDevMode;
  const int count = pages ? static_cast<int>(pages->GetCount()) : 0;
  for (int i = 0; i < count; ++i) {
    const QZVTemplate* t = pages->GetTemplateAt(i);
    if (!t || !shown) return AIO_TASK_FAILURE;
    if (!pages->GetFilledTemplateDIB(i)) return AIO_TASK_FAILURE;
    // Orientation 1 becomes 2, landscape in a devmode, and any other value becomes 1, portrait.
    shown->dmOrientation = t->iOrientation == 1 ? 2 : 1;
    shown->dmPaperSize = static_cast<SHORT>(t->iPaperSize);
    // The page is PrintTemplateImage's to free from here on.
    printed = PrintTemplateImage(result, pages->ReleaseDIB());
    if (printed != AIO_TASK_SUCCESS) break;
  }
  // An empty list gets here with the check's success; a missing list or devmode fails.
  if (!pages || !shown) return AIO_TASK_FAILURE;
  return printed;
}
