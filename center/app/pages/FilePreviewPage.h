// FilePreviewPage: page 1 of the main dialog's left-side sheet, the file
// browser of the center's file view. It shows one folder at a time in the
// thumbnail file list, the folder's name above it, the links and buttons of
// the file commands (new folder, rename, delete, edit, select and deselect
// all, the folder pane), a zoom slider, and Back and Home with a history of
// up to 20 folders. The right-side pages and the main dialog take the
// chosen files from it; two context menus (the list's items, the Home
// button) offer the commands and the folder the list starts in.
//
// The file operations themselves are the list's; the page decides when
// they are offered and what happens around them. Everything runs on the
// user-interface thread.
#pragma once

#include "center/controls/GUIListCtrl.h"
#include "center/controls/YvqSliderCtrl.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

// What the page asks of the main dialog of the file view; the page finds
// it among its windows' ancestors (else as the program's main window).
class FilePreviewOwner {
 public:
  // Shows (TRUE) or hides the folder tree pane.
  virtual void ShowFolderPane(BOOL show) = 0;
  // The page is about to delete files from the list: shell notifications
  // stay off the list until they settle, and come back on by themselves
  // afterwards (the deletion's own notifications may not come at all).
  virtual void SuspendShellEvents() = 0;

 protected:
  ~FilePreviewOwner() = default;
};

class FilePreviewPage : public CPropertyPage {
 public:
  static constexpr int kHistorySize = 20;
  // The list's count of chosen images, to the page.
  static constexpr UINT kSelectedCountMessage = CGUIListCtrl::kSelectedCountMessage;
  // The commands of the Home button's menu.
  static constexpr UINT kSetDefaultFolder = 232, kStartInLastFolder = 233;

  FilePreviewPage();
  ~FilePreviewPage() override;
  FilePreviewPage(const FilePreviewPage&) = delete;
  FilePreviewPage& operator=(const FilePreviewPage&) = delete;

  // Lets the list show `path` (empty or null: the list keeps its folder)
  // and returns the list's folder; unless in check-box mode or the right
  // sheet shows page 2 or 3, item 0 becomes selected and focused.
  const char* SetCurrentDir(const char* path);
  // The title (root and display name) and the folder name for `path`.
  void ShowFileInfo(const CString& path);
  // Shows a folder; `notifyTree` lets the list tell the main dialog's
  // folder tree. Returns the list's folder.
  CString OnFolderChanged(const CString& path, BOOL notifyTree);
  // The chosen paths (each ended by a zero byte, a second zero after the
  // last when several); folders left out with a non-zero `flag`.
  void GetSelectedFiles(CString& files, int flag);
  // Follows the main dialog's folder pane (message 1544): TRUE when the
  // pane is hidden, so that the link offers to show it.
  BOOL UpdateFolderPaneLink();
  void OnFolderPaneLink();
  // The print-kiosk check boxes: select all and deselect all instead of
  // rename, edit and delete.
  void EnableCheckBoxes(BOOL on);
  void UpdateLinks();
  static void EnableLink(CGUIUrlLink* link);
  static void DisableLink(CGUIUrlLink* link);

  // The commands.
  void OnNewFolder();
  void OnRename();
  void OnDelete();
  void OnEdit();
  void OnBack();
  void OnHome();
  void OpenSelectedFolder();
  void OnSetDefaultFolder();
  void OnStartInLastFolder();
  void ShowItemContextMenu(CPoint point);
  void ShowHomeButtonMenu(CPoint point);

  // Slider positions and the list's zoom levels.
  static UINT ZoomOfPosition(int position);
  static int PositionOfZoom(UINT zoom);

  CGUIListCtrl& GetFileList() { return m_fileList; }
  int GetHistoryCount() const { return m_nHistoryCount; }
  CString GetHistoryEntry(int index) const {
    return index >= 0 && index < m_nHistoryCount ? m_history[index] : CString();
  }

  // The right-side sheet, given by the left-side sheet's SetOwner.
  CPropertySheet* m_pRightSheet = nullptr;
  CString m_strCurrentFolder;
  CString m_strLastSetFolder;
  int m_bCheckBoxMode = 0;
  int m_bInitialLoadPending = 1;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg LRESULT OnSelectedCount(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void PushHistory(const CString& path);
  // Selects and focuses item 0 with selection mark 0.
  void SelectFirstItem();
  // The right sheet shows page 2 or 3 (a folder change then selects nothing).
  BOOL RightSheetOnPosterOrResize() const;
  void AddTip(CWnd& control, UINT textId);
  void SetLinkTips(UINT textId);
  void Repaint(CWnd& control);
  CWnd* MainDialog() const;
  FilePreviewOwner* Owner() const;
  LRESULT TellMainDialog(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void ApplyZoomPosition(int position);

  transbkstatic m_title;
  transbkstatic m_folderName;
  transbkstatic m_caption;
  CGUIUrlLink m_newFolderLink;
  CGUIUrlLink m_renameLink;
  CGUIUrlLink m_deleteLink;
  CGUIUrlLink m_editLink;
  CGUIUrlLink m_folderPaneLink;
  CGUIUrlLink m_selectAllLink;
  CGUIUrlLink m_deselectAllLink;
  CGUIButton m_backButton;
  CGUIButton m_homeButton;
  CGUIButton m_folderPaneButton;
  CGUIButton m_newFolderButton;
  CGUIButton m_refreshButton;
  CGUIListCtrl m_fileList;
  CTransStaticBmp m_listPicture;
  CTransStaticBmp m_zoomPicture;
  CYvqSliderCtrl m_zoomSlider;
  QzvToolTipCtrl m_toolTip;

  CString m_history[kHistorySize];
  int m_nHistoryCount = 0;
  int m_bRecordHistory = 1;
};
