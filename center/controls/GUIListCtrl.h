// The center's file list: the image files and sub-folders of one folder as
// thumbnails of four sizes (44, 66, 114, 260 pixels) or as a details list
// (zoom 4), with optional check boxes for choosing several files, tool tips
// and the view settings kept in the center key; and the file operations on
// what is chosen (copy, cut and paste through the clipboard, dragging out,
// dropping in, renaming in place, deleting to the recycle folder, opening
// in the photo editor). The center's file pages own it; the folder tree and
// the album and frame drop targets hold a pointer to it.
//
// Threads: a worker of its own (CItemImageThread) makes the thumbnails. It
// never touches items, records or the image list itself: every item step
// reads and sets through messages sent to the list window, handled on the
// user-interface thread, while it holds the mutex. GetLockForMain waits
// for the mutex (handling those sent messages meanwhile) and sets the
// main-busy flag, which ends the worker's pass at its next step; so
// between GetLockForMain and ReleaseLock nothing of the worker's reaches
// the items. The worker is stopped and joined when the window is destroyed
// (or, without a window, by the destructor).
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/ole.h"
#include "platform/classlib/storage.h"
#include "platform/shell/shell.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

class CIPTKInterface;
class CItemImageThread;
class CThumbNail;

// One list item's record, owned by the list and stored as the item's data.
struct tagLVDATA {
  int nItem;       // position in the list
  int nImage;      // 0 folder, 1 placeholder, 2 and up a thumbnail slot
  char szType[20];  // first word of the shell's type name (details view)
  int bRedraw;     // 1 while the thumbnail still has to be made
  int bChecked;    // 1 when chosen
  CFileStatus status;
  char szDisplayPath[MAX_PATH];  // a file's full path; a folder's root + display name
};

class CGUIListCtrl : public CListCtrl {
 public:
  // To the parent: wParam the number of chosen images.
  static constexpr UINT kSelectedCountMessage = WM_USER + 800;
  static constexpr UINT_PTR kScrollTimer = 888;
  static constexpr UINT kToolId = 2237;
  // Bitmaps of the resource library.
  static constexpr UINT kFolderBitmap = 24050, kCheckBitmap = 24055, kPlaceholderBitmap = 24069;
  // Strings: the overwrite question and the invalid-name texts.
  static constexpr UINT kReplaceQuestion = 24068, kReplaceCaption = 65, kBadFileName = 24039,
                        kBadFileNameCaption = 3890, kBadFolderName = 3891, kBadFolderNameCaption = 2181;
  // Item steps of the worker, sent to the list window.
  static constexpr UINT kWorkerReadItem = WM_APP + 0x300, kWorkerSetImage = WM_APP + 0x301;

  CGUIListCtrl();
  ~CGUIListCtrl() override;

  BOOL Create(DWORD style, CRect rect, CWnd* parent, UINT id);
  BOOL PreTranslateMessage(MSG* message) override;
  void PostNcDestroy() override {}

  // ------------------------------------------------------ set-up and view
  void Initialize();
  // A folder of at most MAX_PATH - 1 characters that exists replaces the
  // current one (a longer or missing one is refused: nothing changes).
  const char* SetCurrentDir(char* dir);
  const char* GetCurrentDir() const { return m_szCurrentDir; }
  void SetDefaultDir(CString dir) { m_strDefaultDir = dir; }
  UINT GetZoomLevel() const { return m_nZoomLevel; }
  int ZoomLevel(UINT zoom);
  int GetShowExts() const { return m_bShowExts; }
  void ShowExtensions(int show);
  int GetTipsState() const { return m_nToolTips; }
  void ShowToolTips(int mode) { m_nToolTips = mode; }
  DWORD GetViewType() const { return GetStyle() & LVS_TYPEMASK; }
  void SetViewType(DWORD view);
  void SetInitializationNeeded(int needed) { m_bReInit = needed; }
  void SetReNameInProgress(int renaming) { m_bRenameInProgress = renaming; }
  // The next folder change tells the main dialog's folder tree (0 and up),
  // or not (-1).
  void SetTreeNotifyIndex(int index) { m_nTreeNotifyIndex = index; }
  int IsDragSource() const { return m_bDragSource; }
  static int IsDraggingFolderOnly() { return m_bDraggingFolderOnly; }
  CIPTKInterface* GetIptk() { return m_pIptk.get(); }
  int GetWorkingItem() const { return m_nWorkingItem; }
  int GetSelectedIndex() const { return m_nSelectedIndex; }
  int GetClickPosition() const { return m_nClickPosition; }
  static char* GetFileNameFromPath(char* path);
  void SetRedrawItem(int item, int value);
  int IsRecycling() const { return m_bRecycle; }
  int GetImageListCapacity() const { return m_nCapacity; }
  int GetPageSize() const { return m_nPage; }

  void RefreshListContent();
  void RedrawIconItems();
  void RefreshImages() { RunImageThreads(); }
  void SetRedrawFlag(CString name);
  tagLVDATA* CreateImageFileData(const char* path);

  // ------------------------------------------- selection and check boxes
  void EnableCheckBoxes(int on);
  int GetCheckBoxMode() const { return m_bCheckBoxes; }
  int Select(int item);
  void SelectAll();
  void DeselectAll();
  int GetSelectedItemCount(int any);
  int GetCheckboxedSelectedCount();
  int GetSelectedItemType();
  int IsFolder(int item);
  int IsFolder();
  void GetSelectedItemIndex(CWordArray& items);
  void SetSelectedItemIndex(CWordArray& items);
  void GetSelectedFolderIndex(CWordArray& items);
  int DeSelectFolders();
  int IsAnyFilesSelected();
  int IsSelectedFileInDir();
  int GetSelectedPathNames(CString& out, int filesOnly);
  CString GetSelectedFilePath(int n);
  const char* GetSelectedPath(int n);
  int FindImageItem(LVFINDINFOA* find);
  static const char* MakeShortString(CDC* dc, const char* text, int width, int margin);
  static int LastDB(char* text);
  // The details view's size and date columns: "%ld KB" rounded up, and the
  // date with a 12-hour clock (hour 0 is 12 AM, hour 12 is 12 PM).
  static CString SizeText(ULONGLONG size);
  static CString TimeText(const CTime& time);
  tagLVDATA* GetItemRecord(int item) const;

  // ------------------------------------------------------ the worker
  void GetLockForMain();
  void ReleaseLock();
  void GetLockForImageThread() {}
  void RunImageThreads();
  void LoadImageThreadFunc();
  // Work signals since Initialize (a details view signals none).
  int GetWorkSignalCount() const { return m_nWorkSignals; }
  // Set each time a pass ends (for whoever waits on the thumbnails).
  HANDLE GetPassEndedEvent() const { return m_passEnded; }

  // ------------------------------------------------------- operations
  void DoCopy();
  void DoCut();
  void DoGlobalClipboardOp();
  BOOL CanPaste(CWnd* wnd, CString path);
  void DoPaste();
  int DoFileOperation(const char* source);
  int FileOperation(const char* from, UINT func, UINT flags);
  int FileOperationToSubDir(const char* from, UINT func, UINT flags, const char* to);
  int DoPendingDelete();
  void FreeClipboardData();
  void CleanClipBoardAndGlobal();
  int FillGlobalBuffer(void** block, int all, int item);
  long CopyDataIntoGlobalBuffer(void* block, char* path, long offset);
  BOOL IsFileDropAllowed(char* path);
  int ShellFileOperation(CString to, CString from, UINT func);
  int RenameFiles(const char* oldPath, const char* newPath);
  int DeleteSelectedItems(int confirm);
  void RefreshAfterDeletetion() { RunImageThreads(); }
  void DoEdit();
  void LaunchApp(char* file, char* parameters);
  static void GetUtiltyDir(CString& dir);
  UINT GetClipboardOperation() const { return m_nClipboardOp; }
  // The rename as the end of a label edit takes it (the edit's text).
  void RenameItem(int item, const char* text);

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg LRESULT OnDrawClipboard(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeCbChain(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWorkerReadItem(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWorkerSetImage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  afx_msg void OnInsertItem(NMHDR* header, LRESULT* result);
  afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result);
  afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
  afx_msg void OnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CItemImageThread;
  struct WorkerItem;

  void LoadRegistrySettings();
  void WriteRegistrySettings();
  void applyZoomTable();
  int rebuildView();
  void CreateImageLists();
  void CreateImageLists(int count);
  void DeleteImageLists();
  void SetImageIconList();
  void CreateColumns();
  void CreateToolTipCtrl();
  void loadPictures();
  void setView();
  void insertItems();
  void ResetImageIndexToDefault();
  int GetItemTopIndex();
  int ScrollResetImageIndex();
  int ReplaceImageItem(int item, HBITMAP thumbnail, int currentImage);
  HBITMAP GetThumbNail(CThumbNail& maker, CDC* dc, const char* path, int zoom);
  HBITMAP GetCenteredBitmap(HBITMAP bitmap, CSize size, int zoom, int frame);
  HBITMAP StretchBitmap(HBITMAP bitmap, int size);
  void PostSelectedImageCount();
  void freeRecords();
  void redrawAll();
  void stopWorker();
  bool waitHandlingSent(HANDLE object, DWORD milliseconds);
  void displayText(tagLVDATA* record, int subItem, char* out, int size);
  void detailsTexts(int item, tagLVDATA* record);
  CString itemName(const tagLVDATA* record) const;
  void drawCheckBoxItem(NMLVCUSTOMDRAW* draw, LRESULT* result);
  void dropOntoFolder(const CStringArray& paths, int item, bool copy);
  void dropIntoCurrentFolder(const CStringArray& paths, bool copy);
  HGLOBAL makeDropBlock(HGLOBAL paths);
  static bool wideBuffers();
  bool askReplace(const char* shownPath);
  void lockMutex();

  // The records, in the order the folder was read.
  CTypedPtrList<CPtrList, tagLVDATA*> m_ItemList;
  char m_szCurrentDir[MAX_PATH] = {};
  CString m_strDefaultDir;
  UINT m_nZoomLevel = 114;
  int m_nCapacity = 100;
  int m_nPage = 9;
  int m_bRecycle = 0;
  int m_bShowExts = 0;
  int m_nToolTips = 2;
  int m_bCheckBoxes = 0;
  int m_bListFolders = 1;
  int m_bLastClickChecked = 1;
  int m_nColumnWidths[4] = {125, 50, 50, 125};
  int m_nSelectedIndex = -1;
  int m_nClickPosition = -1;
  int m_nWorkingItem = -1;
  int m_nDragStartItem = -1;
  int m_nPreviousTop = 0;
  int m_bRenameInProgress = 0;
  int m_bDragSource = 0;
  int m_bBusy = 0;
  int m_bReInit = 1;
  int m_nTreeNotifyIndex = -1;
  int m_nTipItem = -1;
  int m_nWorkSignals = 0;
  bool m_bInitialized = false;

  // The worker's protocol: the mutex guards the main-busy flag and each
  // item step.
  CMutex m_mutex;
  std::atomic<int> m_bMainBusy{0};
  CItemImageThread* m_pImageThread = nullptr;
  HANDLE m_stop = nullptr;
  HANDLE m_work = nullptr;
  HANDLE m_done = nullptr;
  HANDLE m_cancel = nullptr;
  HANDLE m_passEnded = nullptr;

  CImageList m_ImageList;
  CImageList m_StateImageList;
  CToolTipCtrl m_ToolTip;
  // Folder (0) and placeholder (1) pictures in the four sizes 260, 114, 66, 44.
  HBITMAP m_hPictures[2][4] = {};
  HWND m_hNextViewer = nullptr;
  bool m_bInViewerChain = false;
  std::unique_ptr<CIPTKInterface> m_pIptk;

  // Names as the icon views show them (cut to the zoom), made once per
  // record, zoom and extension setting: a list repaints its page after
  // every thumbnail.
  struct ShownName {
    UINT zoom = 0;
    int extensions = 0;
    std::string text;
  };
  std::map<const tagLVDATA*, ShownName> m_shownNames;

  // Operations.
  HGLOBAL m_hClipboardBuffer = nullptr;
  UINT m_nClipboardOp = 2;
  int m_bPastedHere = 0;
  int m_bClipboardChanged = 0;
  // The list a drag started from, while it runs (shared by all lists).
  static CGUIListCtrl* m_pDragSourceList;
  static int m_bDraggingFolderOnly;
};
