// The drag source of a picture dragged out of a frame (the frame's
// DoDragFile): it watches the feedback, and a picture dropped where no
// target takes it, or a drag cancelled with Escape, is removed from its
// frame. A drop into another frame of the album moves it there instead.
#pragma once

#include "platform/classlib/ole.h"

class CGUIPicFrame;

class CAlbumDropSource : public COleDropSource {
 public:
  CAlbumDropSource() = default;
  ~CAlbumDropSource() override = default;
  CAlbumDropSource(const CAlbumDropSource&) = delete;
  CAlbumDropSource& operator=(const CAlbumDropSource&) = delete;

  void InitPointerToFrame(CGUIPicFrame* frame) { m_pFrame = frame; }

  SCODE GiveFeedback(DROPEFFECT effect) override;
  SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;

 private:
  CGUIPicFrame* m_pFrame = nullptr;
  BOOL m_bLastFeedbackNone = FALSE;
};
