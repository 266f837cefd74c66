// ThreeDTask (task type 36): the center's 3D page previews a motion
// sequence, a 3D picture or a morph of two or more album pages as a
// numbered series of low-resolution pictures made by the 3D effects
// library; their names come back in the result record's file list.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/ThreeDTaskBase.h"

class ThreeDTask : public CAIOBaseTask, public CThreeDTaskBase {
 public:
  ThreeDTask();
  ~ThreeDTask() override;

  // The effect kind (0, 2 or 4), the album pages (borrowed), the picture
  // path the frames are named after, and the 3D picture's bounds and area
  // (all-zero bounds: the library computes them from the second page).
  virtual void SetThreeDParams(int effectKind, CFilledTemplateList* pages, CString basePath, RECT bounds, RECT area);
  // 1, or 5 for another kind, fewer than two pages or no path.
  virtual int ValidateThreeDParams();

  // 1, 2 (a page could not be saved, the library is missing or failed), 5,
  // or the library's lack of memory.
  int DoTask(CAIOReturn* result) override;
};
