#include "center/app/panels/FolderTreePane.h"

#include "center/app/pages/FilePreviewPage.h"
#include "center/controls/QZTreeCtrl.h"
#include "center/util/UtilFunc.h"
#include "platform/user/user.h"
#include "ui/util/CMemDC.h"

namespace {

// The main window's questions: the left page (wParam 3, the file preview
// page), the pane's state (1 shown) and the pane's close.
constexpr UINT kMsgGetLeftPage = 1541, kMsgFolderPaneState = 1544, kMsgFolderPaneClosing = 1545;
constexpr WPARAM kFilePreviewPage = 3;
// The pane's own: the worker asks for the file list's folder (lParam a
// CString*, answered 1 when set) and posts the end of its fill.
constexpr UINT kMsgStartFolder = WM_APP + 0x166, kMsgFillEnded = WM_APP + 0x167;

constexpr COLORREF kGreen = RGB(0, 255, 0), kLine = RGB(98, 122, 182);

CWnd* mainWindowOf(CWnd* pane) {
  CWnd* main = AfxGetMainWnd();
  return main ? main : pane->GetParent();
}

// The pane's tree: while the pane waits for its cancelled worker, the
// messages the worker sends are answered with nothing, so it runs out at
// once instead of reading the rest of the folders.
class PaneTree : public CQZTreeCtrl {
 public:
  explicit PaneTree(const bool& refusingWorker) : refusingWorker_(refusingWorker) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (refusingWorker_ && ::InSendMessage()) return 0;
    return CQZTreeCtrl::WindowProc(message, wParam, lParam);
  }

 private:
  const bool& refusingWorker_;
};

// Waits for the thread to end while the messages sent to this thread are
// handled: the worker's steps on the tree wait for them.
void joinHandlingSent(HANDLE thread) {
  for (;;) {
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE);
    if (woke != WAIT_OBJECT_0 + 1) return;
    MSG message{};
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CFolderTreePane, CDialog)
ON_BN_CLICKED(CFolderTreePane::kCloseButton, Close)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(kMsgFillEnded, OnFillEnded)
ON_MESSAGE(kMsgStartFolder, OnStartFolder)
END_MESSAGE_MAP()

// Registered with the tree, in the root the tree tells it in.
CFolderTreePane::CFolderTreePane()
    : CDialog(kTemplate, nullptr), m_nFolderSelected(RegisterWindowMessageA("FolderSelected")) {}

LRESULT CFolderTreePane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == m_nFolderSelected && m_nFolderSelected) return OnFolderSelected(wParam, lParam);
  return CDialog::WindowProc(message, wParam, lParam);
}

CFolderTreePane::~CFolderTreePane() {
  if (m_hWnd) DestroyWindow();
  StopFill();
  delete m_pTree;
}

BOOL CFolderTreePane::OnInitDialog() {
  CDialog::OnInitDialog();
  m_title.SubclassDlgItem(kTitle, this);
  m_closeButton.SubclassDlgItem(kCloseButton, this);
  if (m_tooltip.Create(this)) {
    m_tooltip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    m_tooltip.AddTool(&m_closeButton, kCloseTip, nullptr, 0);
    m_tooltip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 256);
    m_tooltip.Activate(TRUE);
  }
  m_closeButton.Initialize(kCloseBitmap, kCloseBitmap, kCloseBitmap, kGreen, 0);

  CWnd* main = mainWindowOf(this);
  CWnd* place = main ? main->GetDlgItem(kMainPlace) : nullptr;
  if (!place) return FALSE;
  CRect rect;
  place->GetWindowRect(&rect);
  main->ScreenToClient(&rect);
  SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

int CFolderTreePane::ShowWindow(int cmd) {
  if (m_pTree && !m_bPopulated) {
    m_nPendingShow = cmd;
    return 0;
  }
  const int previous = CWnd::ShowWindow(cmd);
  // Shown, it paints its background (the line under the title) at once.
  if (cmd == SW_SHOW) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_pTree) return previous;

  CRect rect;
  if (CWnd* place = GetDlgItem(kTreePlace)) {
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  CWnd* main = mainWindowOf(this);
  auto* page = main ? reinterpret_cast<FilePreviewPage*>(main->SendMessage(kMsgGetLeftPage, kFilePreviewPage, 0))
                    : nullptr;
  // Without the page there is no list to follow; a later show asks again
  // (a tree kept unfilled would hold every later request for good).
  if (!page) return previous;
  auto* tree = new PaneTree(m_bRefusingWorker);
  tree->SetFileListPtr(&page->GetFileList());
  if (!tree->Create(rect, this)) {
    delete tree;
    return previous;
  }
  m_pTree = tree;
  // Shown once filled: until then the pane is empty.
  m_pTree->ShowWindow(SW_HIDE);
  m_dropTarget.Register(m_pTree);
  m_dropTarget.SetTree(m_pTree);
  m_cancelled = false;
  m_pWorker = AfxBeginThread(&CFolderTreePane::PopulateThread, this, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
  if (m_pWorker) {
    m_pWorker->m_bAutoDelete = FALSE;
    m_pWorker->ResumeThread();
  } else {
    // No thread: the tree is filled here, as the worker would.
    PopulateThread(this);
    MSG ended{};
    ::PeekMessageA(&ended, m_hWnd, kMsgFillEnded, kMsgFillEnded, PM_REMOVE);
    OnFillEnded(0, 0);
  }
  if (m_pTree && cmd == SW_SHOW) m_pTree->SetFocus();
  return previous;
}

UINT CFolderTreePane::PopulateThread(LPVOID parameter) {
  auto* pane = static_cast<CFolderTreePane*>(parameter);
  if (!pane) return 0;
  CString folder;
  CUtilFunc::GetDefaultDirectory(folder);
  // The list's folder is read where the list lives.
  CString listed;
  if (!pane->m_cancelled.load() &&
      ::SendMessageA(pane->m_hWnd, kMsgStartFolder, 0, reinterpret_cast<LPARAM>(&listed)) && !listed.IsEmpty())
    folder = listed;
  if (!pane->m_cancelled.load()) pane->m_pTree->InitTreeCtrl();
  if (!pane->m_cancelled.load()) pane->m_pTree->PopulateTreeCtrlAndExpand(folder, 1);
  ::PostMessageA(pane->m_hWnd, kMsgFillEnded, 0, 0);
  return 0;
}

LRESULT CFolderTreePane::OnStartFolder(WPARAM, LPARAM lParam) {
  auto* folder = reinterpret_cast<CString*>(lParam);
  CWnd* main = mainWindowOf(this);
  if (!folder || m_cancelled.load() || !main) return 0;
  auto* page = reinterpret_cast<FilePreviewPage*>(main->SendMessage(kMsgGetLeftPage, kFilePreviewPage, 0));
  if (!page || !page->GetFileList().m_hWnd) return 0;
  *folder = page->GetFileList().GetCurrentDir();
  return 1;
}

LRESULT CFolderTreePane::OnFillEnded(WPARAM, LPARAM) {
  if (m_pWorker) {
    // The post was the worker's last step.
    joinHandlingSent(m_pWorker->m_hThread);
    delete m_pWorker;
    m_pWorker = nullptr;
  }
  if (m_cancelled.load() || !m_pTree || m_bPopulated) return 0;
  m_bPopulated = 1;
  m_pTree->ShowWindow(SW_SHOW);
  const int pending = m_nPendingShow;
  m_nPendingShow = -1;
  if (pending >= 0) ShowWindow(pending);
  // A pane shown gives its tree the focus, as a first show does at once
  // once the tree exists.
  if (IsWindowVisible()) m_pTree->SetFocus();
  return 0;
}

void CFolderTreePane::StopFill() {
  if (!m_pWorker) return;
  m_cancelled = true;
  // Not bounded: the cancelled worker has at most the folder in hand left
  // to read, and freeing the tree before it ends is what must not happen.
  // Only the messages handled during the wait are refused: the tree's own
  // end afterwards frees its items.
  m_bRefusingWorker = true;
  joinHandlingSent(m_pWorker->m_hThread);
  m_bRefusingWorker = false;
  delete m_pWorker;
  m_pWorker = nullptr;
}

void CFolderTreePane::OnDestroy() {
  StopFill();
  m_dropTarget.Revoke();
  CDialog::OnDestroy();
}

void CFolderTreePane::OnClose() { Close(); }

void CFolderTreePane::Close() {
  CWnd* main = mainWindowOf(this);
  if (!main) return;
  if (main->SendMessage(kMsgFolderPaneState, 0, 0) == 1) main->SendMessage(kMsgFolderPaneClosing, 0, 0);
  main->SetFocus();
}

BOOL CFolderTreePane::PreTranslateMessage(MSG* message) {
  if (m_tooltip.m_hWnd) m_tooltip.RelayEvent(message);
  if (message->message == WM_KEYDOWN) {
    if (message->wParam == VK_ESCAPE) {
      Close();
      return TRUE;
    }
    if (message->wParam == VK_RETURN) return TRUE;
  }
  return CDialog::PreTranslateMessage(message);
}

LRESULT CFolderTreePane::OnFolderSelected(WPARAM, LPARAM lParam) {
  if (CWnd* parent = GetParent()) parent->SendMessage(m_nFolderSelected, 0, lParam);
  return 0;
}

BOOL CFolderTreePane::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  if (m_closeButton.m_hWnd) m_closeButton.DrawButton(static_cast<CDC*>(&memory));
  if (m_title.m_hWnd) {
    CRect title;
    m_title.GetWindowRect(&title);
    ScreenToClient(&title);
    CPen pen(PS_SOLID, 1, kLine);
    CPen* old = memory.SelectObject(&pen);
    memory.MoveTo(client.left, title.bottom);
    memory.LineTo(client.right, title.bottom);
    memory.SelectObject(old);
  }
  return TRUE;
}

HBRUSH CFolderTreePane::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CFolderTreePane::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kCloseButton && m_closeButton.m_hWnd) {
    m_closeButton.DrawItem(item);
  } else {
    Default();
  }
}
