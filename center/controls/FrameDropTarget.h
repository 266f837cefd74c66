// The drop target of a 3D picture frame: takes one picture file dragged
// from the center's file list or from the shell (CF_HDROP), lights the
// frame while the pointer is over it and hands the first dropped name to
// the frame. A drag of folders only from the file list, and any drag while
// no file list is set as the data source, is refused. Names from another process are read
// within their block and never cut.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/classlib/ole.h"

class CGUIListCtrl;

class CFrameDropTarget : public COleDropTarget {
 public:
  CFrameDropTarget();
  ~CFrameDropTarget() override;

  void SetDataSourceContainer(CGUIListCtrl* list) { m_pContainer = list; }
  UINT GetFileDragFormat() const { return m_cfFileDrag; }

  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 private:
  void registerFormat();

  UINT m_cfFileDrag = 0;
  CGUIListCtrl* m_pContainer = nullptr;
};
