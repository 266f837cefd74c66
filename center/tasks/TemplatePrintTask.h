// TemplatePrintTask (task type 26): prints the filled pages of an album,
// one page after the other, each with its template's orientation and paper.
#pragma once

#include "center/tasks/BaseTemplatePrintTask.h"

class TemplatePrintTask : public BaseTemplatePrintTask {
 public:
  TemplatePrintTask() = default;

  // "Template Print Task!": the page list and the devmode stay the caller's.
  int SetTaskParams(CFilledTemplateList* pages, DEVMODEA* devmode, const char* printer) override;
  using CAIOBaseTask::SetTaskParams;

  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

 private:
  CFilledTemplateList* Pages() const { return static_cast<CFilledTemplateList*>(m_pTemplateData); }
};
