// A tree of the PC's drives, folders and optionally files with the shell's
// small icons. Branches are read when the user opens them; a given path can
// be opened and selected; files dropped on a folder are copied there.
#pragma once

#include "platform/classlib/classlib.h"

#include <vector>

class CDirTreeCtrl : public CTreeCtrl {
 public:
  DECLARE_DYNAMIC(CDirTreeCtrl)
  ~CDirTreeCtrl() override;

  // Rebuilds the tree: the drives for an empty or null root, else the
  // root folder as the one top-level item. FALSE when the system's image
  // list or the drives cannot be had (see m_strError).
  BOOL DisplayTree(const char* root, BOOL showFiles);
  // Opens the tree down to the path and selects its last item found; FALSE
  // when the folder does not exist or its drive is not a top-level item.
  BOOL SetSelPath(const char* path);
  // The item's path without a trailing backslash.
  CString GetFullPath(HTREEITEM item);
  // The last component of a path; the text lives in one buffer shared by
  // every control and is overwritten by the next call.
  const char* GetSubPath(const char* path);
  // For drag hovering: fills and opens an unread item under the point
  // (client coordinates of the parent).
  void TryToExpand(CPoint point);

  CString m_strError;

 protected:
  void DisplayDrives();
  void DisplayPath(HTREEITEM parent, const char* path);
  HTREEITEM AddItem(HTREEITEM parent, const char* path);
  BOOL FindSubDir(const char* path);
  void ExpandItem(HTREEITEM item, UINT action);
  BOOL IsValidPath(const char* path);
  HTREEITEM SearchSiblingItem(HTREEITEM parent, const char* text);
  BOOL GetSysImgList();
  void SortStringArray(std::vector<CString>* strings);
  BOOL CompareAndSwap(int index, std::vector<CString>* strings);

  // A tree made from a template or by Create: both accept dropped files.
  void PreSubclassWindow() override;
  // Copies the files dropped on an item into its folder, asking before it
  // overwrites a file there.
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnItemexpanded(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  BOOL m_bFiles = FALSE;
  // The system's image list, attached but never owned: it serves every
  // tree of the process.
  CImageList m_imgList;
  CString m_strRoot;

 private:
  HTREEITEM insertPlaceholder(HTREEITEM parent);
  void deleteChildren(HTREEITEM item);
  bool isPlaceholder(HTREEITEM item) const;
  UINT itemState(HTREEITEM item) const;
};
