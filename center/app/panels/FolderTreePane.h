// The folder tree of the center's file view: a child dialog (template 2127)
// that the main dialog lays over its right sheet at the main window's
// control 2088 while the user browses folders. It holds a title, a close
// button and the shell folder tree, which shows the file list's folder,
// tells the main dialog the folder the user picks ("FolderSelected") and
// takes files dropped onto a folder.
//
// The tree is filled on a worker thread at the pane's first show or hide;
// until that has ended the pane keeps the last show or hide it was asked
// for and the tree stays hidden (a first show gives the empty pane at
// once). The worker's end is posted to the user-interface thread, which
// marks the pane filled and applies that last request, so the two threads
// share only the cancel flag. Every step of the fill that touches the tree
// is a message handled on the user-interface thread: destruction sets the
// cancel flag and waits for the worker to end while handling its messages
// (which the tree then answers with nothing), before the tree window and
// object go.
#pragma once

#include "center/app/panels/FolderTreeDropTarget.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

#include <atomic>

class CQZTreeCtrl;

class CFolderTreePane : public CDialog {
 public:
  static constexpr UINT kTemplate = 2127;
  static constexpr int kTitle = 2115, kCloseButton = 1010, kTreePlace = 2094, kMainPlace = 2088;
  static constexpr UINT kCloseBitmap = 2241, kCloseTip = 3886;

  CFolderTreePane();
  ~CFolderTreePane() override;

  // SW_SHOW or SW_HIDE: the previous visibility, or 0 when the request was
  // only kept for the end of the fill. The first call makes the tree and
  // starts its fill.
  int ShowWindow(int cmd);
  // The filled tree; null before its fill has ended (the fill owns it).
  CQZTreeCtrl* GetTree() const { return m_bPopulated ? m_pTree : nullptr; }
  BOOL IsPopulated() const { return m_bPopulated; }
  // Whether the fill's worker runs (user-interface thread only).
  BOOL IsFilling() const { return m_pWorker != nullptr; }
  CFolderTreeDropTarget& GetDropTarget() { return m_dropTarget; }

  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { Close(); }
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  // The tree's "FolderSelected": to the parent with wParam 0.
  LRESULT OnFolderSelected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFillEnded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStartFolder(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  static UINT PopulateThread(LPVOID parameter);
  // Close button and Escape: the main dialog hides a shown pane through its
  // folder toggle; the focus goes to the main window.
  void Close();
  // Cancels the fill and waits for its worker, handling the messages it
  // sends meanwhile.
  void StopFill();

  const UINT m_nFolderSelected;
  CFolderTreeDropTarget m_dropTarget;
  transbkstatic m_title;
  CGUIButton m_closeButton;
  QzvToolTipCtrl m_tooltip;
  CQZTreeCtrl* m_pTree = nullptr;
  CWinThread* m_pWorker = nullptr;
  int m_bPopulated = 0;
  // The last SW_SHOW or SW_HIDE asked for during the fill; -1 for none.
  int m_nPendingShow = -1;
  std::atomic<bool> m_cancelled{false};
  // True while destruction waits for the cancelled worker.
  bool m_bRefusingWorker = false;
};
