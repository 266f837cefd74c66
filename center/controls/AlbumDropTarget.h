// The album's drop target: files from the shell or the file list (CF_HDROP)
// and pictures dragged between the album's frames (the private format the
// host's string 65 names) land on the picture frame under the pointer; a
// drag over a text frame or the page around the frames is refused. The
// blocks may come from another process, so their names are read within
// the block and a name too long for a frame is skipped.
#pragma once

#include "platform/classlib/ole.h"

class CGUIListCtrl;

class CAlbumDropTarget : public COleDropTarget {
 public:
  CAlbumDropTarget() = default;
  ~CAlbumDropTarget() override = default;
  CAlbumDropTarget(const CAlbumDropTarget&) = delete;
  CAlbumDropTarget& operator=(const CAlbumDropTarget&) = delete;

  void SetOwner(CWnd* owner) { m_pOwner = owner; }
  void SetDataSourceContainer(CGUIListCtrl* list) { m_pContainer = list; }
  // The private format, 0 until registered (never without string 65).
  UINT GetFileDragFormat() const { return m_cfFileDrag; }

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 private:
  void registerFormat();

  CWnd* m_pOwner = nullptr;
  UINT m_cfFileDrag = 0;
  CGUIListCtrl* m_pContainer = nullptr;
};
