// The drop target of the file view's folder tree (the folder tree pane
// registers it on its tree): files dragged from the center's file list, the
// shell or a window of another program of the root (CF_HDROP) onto a folder
// of the tree are moved there, or copied with Control held. While the
// pointer is over a folder, it is highlighted, its neighbours scroll into
// view and a closed folder opens after the tree's hover delay.
//
// The dropped list may come from another process, so it is read within its
// block and refused whole (no drop) where a name does not fit a path, where
// a file would land on its own folder or a folder on itself or inside
// itself; a name that exists in the target is replaced only after the
// tree's question.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/classlib/ole.h"

class CQZTreeCtrl;

class CFolderTreeDropTarget : public COleDropTarget {
 public:
  CFolderTreeDropTarget();
  ~CFolderTreeDropTarget() override;

  void SetTree(CQZTreeCtrl* tree) { m_pTree = tree; }

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void OnDragLeave(CWnd* window) override;

  // For the pane's tests: the effect of the last drag-over step.
  DROPEFFECT GetLastEffect() const { return m_nLastEffect; }

 private:
  // Whether the dropped block may land in the folder of `item`.
  bool mayLandOn(HGLOBAL block, HTREEITEM item) const;

  CQZTreeCtrl* m_pTree = nullptr;
  int m_bDragActive = 0;
  DROPEFFECT m_nLastEffect = DROPEFFECT_NONE;
};
