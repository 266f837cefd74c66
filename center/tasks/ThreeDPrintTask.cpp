/*
 * Turns album pages into one rendered effect picture and prints that picture through the inherited
 * print task. DoTask has StartEffect save the pages as temporary pictures and open the progress
 * window, RenderEffect combine them into a temporary output, and PrintOutput send it.
 * SetTaskParams has to run first, since the kind, pages and devmode it stores drive these steps.
 */
#include "center/tasks/ThreeDPrintTask.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/ThreeDInterface.h"
#include "platform/shell/shell.h"

#include <string>

namespace {

// The library's print settings: its own (speed, dots per inch of the
// picture, of the printer).
constexpr int kPrintA = 100;
constexpr int kPrintB = 200;
constexpr int kPrintC = 600;
// The driver's media and quality of a 3D print.
constexpr short kThreeDMedia = 269;
constexpr short kMediumQuality = -3;  // DMRES_MEDIUM

}  // namespace

ThreeDPrintTask::ThreeDPrintTask() = default;

ThreeDPrintTask::~ThreeDPrintTask() = default;

int ThreeDPrintTask::SetTaskParams(int effectKind, CFilledTemplateList* pages, CString basePath, DEVMODEA* devmode,
                                   float printWidth, float printHeight, RECT bounds, RECT area, const char* printer) {
  m_nEffectKind = effectKind;
  m_pPages = pages;
  m_strBasePath = basePath;
  m_pDevMode = devmode;
  m_fPrintWidth = printWidth;
  m_fPrintHeight = printHeight;
  m_rcBounds = bounds;
  m_rcArea = area;
  m_strPrinter = printer ? printer : "";
  return 1;
}

int ThreeDPrintTask::ValidateThreeDPrint() { return ValidateEffect(true); }

BOOL ThreeDPrintTask::TranslateSettings() {
  if (!CreateScanObjects(AIO_CREATE_SEND_INFO) || !SetSendInfo()) return FALSE;
  // Clearing the pointer after the destroy keeps later code from using the dead record.
  if (m_pImageInfo && m_pfnDestroySCObject) m_pfnDestroySCObject(SC_OBJECT_IMAGE_INFO, m_pImageInfo);
  m_pImageInfo = nullptr;
  return TRUE;
}

int ThreeDPrintTask::RenderEffect(CStringList& pictures, CString& output) {
  CThreeDInterface threeD;
  CString first;
  CString second;
  // The pair is 0 with fewer than two pictures; the motion case ignores it because it takes the
  // whole list.
  const int pair = GetPairNames(pictures, first, second);
  switch (m_nEffectKind) {
    case AIO_THREE_D_MOTION_PRINT:
      return threeD.DoMotionPrint(pictures, output, kPrintA, kPrintB, kPrintC);
    case AIO_THREE_D_3D_PRINT:
      return pair ? threeD.DO3DPrint(first, second, output, kPrintA, kPrintB, kPrintC, m_rcBounds, m_rcArea)
                  : AIO_TASK_NO_RESULT_RECORD;
    case AIO_THREE_D_MORPH_PRINT:
      return pair ? threeD.DoMorphPrint(first, second, output, kPrintA, kPrintB, kPrintC) : AIO_TASK_NO_RESULT_RECORD;
    default:
      return AIO_TASK_NO_RESULT_RECORD;
  }
}

int ThreeDPrintTask::PrintOutput(CAIOReturn* result, const CString& output) {
  if (DEVMODEA* shown = m_pDevMode) {
    shown->dmMediaType = kThreeDMedia;
    shown->dmPrintQuality = kMediumQuality;
  }
  const std::string printer = static_cast<LPCSTR>(m_strPrinter);
  // Output and paper get the same size, so a 4 by 3 print is laid out at 100 percent on 4 by 3
  // paper.
  PrintTask::SetTaskParams(2, AIO_LAYOUT_PERCENTAGE, 1, 100, m_fPrintWidth, m_fPrintHeight, m_fPrintWidth,
                           m_fPrintHeight, 0, 1, 0, 0, 0, 0, 1, output, 0, m_pDevMode, printer.c_str());
  // The class name is needed: a plain DoTask call would come back to this class's override and
  // recurse.
  return PrintTask::DoTask(result);
}

int ThreeDPrintTask::DoTask(CAIOReturn* result) {
  CStringList pictures;
  // A failed start leaves no page pictures and no progress window behind, so returning here needs
  // no cleanup.
  const int started = StartEffect(ValidateThreeDPrint(), result, pictures);
  if (started != AIO_TASK_SUCCESS) return started;
  CString output;
  const int rendered = MakeTempFile(output) ? RenderEffect(pictures, output) : AIO_TASK_FAILURE;
  CFileUtilFunc::DeleteFiles(&pictures);
  ShowProgress(0);
  const int done = rendered == AIO_TASK_SUCCESS ? PrintOutput(result, output) : rendered;
  // The output is removed whatever became of the print.
  if (!output.IsEmpty() && !CFileUtilFunc::ShellFileOperation(CString(), output, FO_DELETE)) DeleteFileA(output);
  return done;
}
