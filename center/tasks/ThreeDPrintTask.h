// ThreeDPrintTask (task type 35): renders a motion, 3D or morph effect of
// two or more album pages at print resolution into a temporary picture and
// prints it as the print task prints a file, at its own size on the paper
// the print size names.
#pragma once

#include "center/tasks/PrintTask.h"
#include "center/tasks/ThreeDTaskBase.h"

class ThreeDPrintTask : public PrintTask, public CThreeDTaskBase {
 public:
  ThreeDPrintTask();
  ~ThreeDPrintTask() override;

  // The 3D print: effect kind (1, 3 or 5), album pages (borrowed), the
  // picture path the files are named after, the devmode, the print size in
  // inches, the 3D picture's bounds and area, the printer.
  int SetTaskParams(int effectKind, CFilledTemplateList* pages, CString basePath, DEVMODEA* devmode, float printWidth,
                    float printHeight, RECT bounds, RECT area, const char* printer) override;
  using PrintTask::SetTaskParams;

  // 1, or 5 for another kind, fewer than two pages or no path.
  virtual int ValidateThreeDPrint();
  // The send record alone: the rendered picture is printed as it is.
  BOOL TranslateSettings() override;
  // 1, 2, 5, or the print's result.
  int DoTask(CAIOReturn* result) override;

 private:
  // The effect into `output`; the library's result.
  int RenderEffect(CStringList& pictures, CString& output);
  int PrintOutput(CAIOReturn* result, const CString& output);

  CString m_strPrinter;
};
