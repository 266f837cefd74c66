/*
 * Renders album pages into a numbered series of preview pictures and reports their names to the
 * caller. StartEffect saves the pages as temporary pictures and opens the progress window, the
 * library makes the frames and gives their count, and DoTask then rebuilds the names from that
 * count. The parameters from SetThreeDParams have to be in place before DoTask.
 */
#include "center/tasks/ThreeDTask.h"

#include "center/util/FileUtilFunc.h"
#include "center/util/ThreeDInterface.h"

namespace {

// The library's preview settings: its own (speed, width and height).
constexpr int kPreviewA = 100;
constexpr int kPreviewB = 75;
constexpr int kPreviewC = 75;

}  // namespace

ThreeDTask::ThreeDTask() = default;

ThreeDTask::~ThreeDTask() = default;

void ThreeDTask::SetThreeDParams(int effectKind, CFilledTemplateList* pages, CString basePath, RECT bounds, RECT area) {
  m_nEffectKind = effectKind;
  m_pPages = pages;
  m_strBasePath = basePath;
  m_rcBounds = bounds;
  m_rcArea = area;
}

int ThreeDTask::ValidateThreeDParams() { return ValidateEffect(false); }

int ThreeDTask::DoTask(CAIOReturn* result) {
  CStringList pictures;
  const int started = StartEffect(ValidateThreeDParams(), result, pictures);
  if (started != AIO_TASK_SUCCESS) return started;
  int done = AIO_TASK_FAILURE;
  int count = 0;
  {
    CThreeDInterface threeD;
    // With an error code set, the switch is skipped and done stays a failure, yet the cleanup
    // below still runs.
    if (!threeD.GetErrorCode()) {
      CString out = MakeOutputBase();
      CString first;
      CString second;
      const int pair = GetPairNames(pictures, first, second);
      switch (m_nEffectKind) {
        case AIO_THREE_D_MOTION_PREVIEW:
          done = threeD.DoMotionPreview(pictures, out, &count, kPreviewA, kPreviewB, kPreviewC);
          break;
        case AIO_THREE_D_3D_PREVIEW:
          done = pair ? threeD.Do3DPreview(first, second, out, &count, kPreviewA, kPreviewB, kPreviewC, m_rcBounds,
                                           m_rcArea)
                      : AIO_TASK_NO_RESULT_RECORD;
          break;
        case AIO_THREE_D_MORPH_PREVIEW:
          done = pair ? threeD.DoMorphPreview(first, second, out, &count, kPreviewA, kPreviewB, kPreviewC)
                      : AIO_TASK_NO_RESULT_RECORD;
          break;
        default:
          done = AIO_TASK_NO_RESULT_RECORD;
          break;
      }
    }
  }
  CFileUtilFunc::DeleteFiles(&pictures);
  if (done == AIO_TASK_SUCCESS) {
    // The result needs no null test here, as StartEffect has already refused a null one.
    result->SetTaskType(AIO_TASK_THREE_D);
    CStringList frames;
    // Numbering starts at 0: for page.jpg and a count of 3 the names are page0.jpg, page1.jpg and
    // page2.jpg.
    MakeNumberedNames(frames, count);
    result->SetFileList(&frames);
    if (m_nEffectKind == AIO_THREE_D_3D_PREVIEW) result->SetAutoCropRect(CRect(m_rcBounds));
  }
  ShowProgress(0);
  return done;
}
