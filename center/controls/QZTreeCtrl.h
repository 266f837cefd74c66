// The folder tree beside the center's file list: the shell's name space
// from the Desktop down (My Computer and its drives, the desktop folder's
// own folders, My Network Places with the user's NetHood places and the
// Windows network's servers and shares), read folder by folder as the user
// opens or selects them, with the system's small icons. It tells its
// parent the folder chosen ("FolderSelected", lParam the path during the
// call), finds and selects the item of any path (a drive's, the desktop
// folder's, a NetHood place's, a UNC path's), follows the file system's
// changes that the page passes on (RefreshTreeCtrl with the shell's change
// codes), takes files dropped on a folder from the page's drop target, and
// offers Paste (of the file list's copied files) on a folder's context
// menu. The center's file browsing and file preview pages own it.
//
// Never shown: files, hidden folders, the Recycle Bin (and the recycled
// folder of string 24079), the Internet, the Control Panel and the Fonts
// folder. User-interface thread only.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/shell/shell.h"
#include "ui/util/CShellPidl.h"

class CGUIListCtrl;

// The data of every tree item, from the shell's allocator: the parent's
// folder (one reference; none for the Desktop root), the item's list
// relative to it and its absolute list.
struct tagTVITEMDATA {
  LPSHELLFOLDER lpsfParent;
  LPITEMIDLIST lpi;
  LPITEMIDLIST lpifq;
};

class CQZTreeCtrl : public CTreeCtrl, public CShellPidl {
 public:
  static constexpr UINT kControlId = 2087;
  static constexpr UINT kPasteCommand = 2589;
  // Strings of the resource chain: the overwrite question and its caption,
  // the paste entry and the recycled folder's name.
  static constexpr UINT kReplaceQuestion = 24068, kReplaceCaption = 65, kPasteText = 24078, kRecycledName = 24079;
  // Drag-over calls on one item before it opens.
  static constexpr int kHoverCallsToExpand = 30;

  CQZTreeCtrl();
  ~CQZTreeCtrl() override;

  // Creates the window (id 2087); a failed creation is tried again after a
  // second, seven more times at most.
  BOOL Create(const RECT& rect, CWnd* parent);
  void InitTreeCtrl();
  // The Desktop as the only root, then the start folder: "DefaultDir" of
  // the center key when it names an existing folder of fewer than
  // MAX_PATH characters, else `startFolder`. With `quiet`, the first
  // selection is not told.
  void PopulateTreeCtrlAndExpand(CString& startFolder, int quiet);
  void PopulateTree();
  BOOL FillTreeView(IShellFolder* folder, ITEMIDLIST* parentAbsolute, HTREEITEM parent);
  void GetNormalAndSelectedIcons(ITEMIDLIST* absolute, TVITEMA* item);
  BOOL GetSelectedFolderPath(CString& out, HTREEITEM item = nullptr);
  LPSHELLFOLDER GetParentShellFolder(HTREEITEM item);
  LPITEMIDLIST GetRelativeIDLIST(HTREEITEM item);
  LPITEMIDLIST GetFullyQualifiedID(HTREEITEM item);
  HTREEITEM GetMyCompNodeItem();
  BOOL IsPathExist(CString path);

  // ---- finding items
  HTREEITEM ExpandAndGetTreeItem(CString& path);
  void TunnelTree(CString& path);
  HTREEITEM GetItemFromFolderPath(CString path, int mode, int csidl);
  int SelectTreeItem(CString path, int amongChildren);
  BOOL CheckExistanceOfNetworkItem(const CString& path);
  HTREEITEM ChkForNetHoodAndExpand(char* path);
  HTREEITEM GetItemFromFriendlyName(HTREEITEM parent, char* name);
  HTREEITEM ExpandToNetPathAndGetTreeItem(char* path);
  BOOL GetDomainName(char* path);
  void ChkForNetworkItem(HTREEITEM item);
  void GetNetworkProviderName();
  void GetMyNetworkPlacesFriendlyName();

  // ---- following the file system (event: a SHCNE_ code)
  void RefreshTreeCtrl(CString path1, CString path2, int event);
  void UpdateDir(CString path);
  void AddTreeNode(CString path, int mode);
  void DeleteTreeNode(CString& path);
  void DeleteAllSubItems(HTREEITEM item);
  void SetPlusButtonState(HTREEITEM item, int on);

  // ---- dropping (the page's drop target calls these)
  // Point in the tree's client coordinates; effect DROPEFFECT_MOVE moves.
  void DropFiles(HDROP drop, CPoint point, DWORD effect);
  BOOL IsDropAllowed(HTREEITEM item);
  BOOL IsSelf(HDROP drop, HTREEITEM item);
  void WaitAndExpand(HTREEITEM item);
  int ShellFileOperation(CString to, CString from, UINT func);

  void SetFileListPtr(CGUIListCtrl* list) { m_pFileList = list; }
  void DestroyPopupMenu();

  // For the page and its tests.
  HTREEITEM GetSelectedTreeItem() const { return m_hSelectedItem; }
  const CString& GetSelectedPath() const { return m_strSelectedFolderPath; }
  const CString& GetServerName() const { return m_strServerName; }
  const CString& GetDomain() const { return m_strDomainName; }
  HTREEITEM GetNetworkItem() const { return m_hNetworkItem; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
  afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result);
  afx_msg void OnItemExpanding(NMHDR* header, LRESULT* result);
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnRClick(NMHDR* header, LRESULT* result);
  afx_msg void OnPaste();
  afx_msg LRESULT OnChildWithText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  tagTVITEMDATA* dataOf(HTREEITEM item) const;
  // The item's own folder (the Desktop for the root), one reference for
  // the caller; null when it cannot be bound.
  LPSHELLFOLDER bindFolder(HTREEITEM item);
  BOOL fillChildren(HTREEITEM item);
  // Inserts a folder's item with its data (which takes `absolute`); null
  // when it cannot, `outOfMemory` when the data could not be made. Its
  // icons come from `fileAttributes` when these were read.
  HTREEITEM insertFolderItem(LPSHELLFOLDER folder, LPITEMIDLIST item, LPITEMIDLIST absolute, HTREEITEM parent,
                             HTREEITEM after, char* name, ULONG attributes, bool& outOfMemory,
                             DWORD fileAttributes = INVALID_FILE_ATTRIBUTES);
  void sortChildren(HTREEITEM item);
  void expandItem(HTREEITEM item) { Expand(item, TVE_EXPAND); }
  UINT stateOf(HTREEITEM item, UINT mask) const;
  void setState(HTREEITEM item, UINT state, UINT mask);
  // The child whose text equals `text` (without case); null for none.
  HTREEITEM childWithText(HTREEITEM parent, const CString& text) const;
  void selectQuietly(HTREEITEM item);
  // Selects the item again so that its folder is told once more.
  void reselect(HTREEITEM item);
  void selectStartFolder();
  CString desktopPath() const;

  HTREEITEM m_hSelectedItem = nullptr;
  CString m_strSelectedFolderPath;
  int m_bQuiet = 0;
  char m_szStartFolder[MAX_PATH] = {};
  CString m_strLastPath1;
  CString m_strLastPath2;
  int m_nLastEvent = -1;
  CMenu m_PopupMenu;
  CString m_strPasteTarget;
  HTREEITEM m_hNetworkItem = nullptr;
  HTREEITEM m_hProviderItem = nullptr;
  HTREEITEM m_hProviderParent = nullptr;
  char m_szNetworkPlaces[MAX_PATH] = {};
  char m_szProviderName[MAX_PATH] = {};
  CGUIListCtrl* m_pFileList = nullptr;
  CString m_strServerName;
  CString m_strDomainName;
  CString m_strServerItemText;
  HTREEITEM m_hHoverItem = nullptr;
  int m_nHoverCalls = 0;
  UINT m_nFolderSelected = 0;
};
