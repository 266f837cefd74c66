/*
 * Shows a white notice in front of other windows and builds the application list from a timer that
 * fires once. The timer asks a query task for the panel's kind, passes the answer to the list
 * builder and then ends the dialog, so the modal call returns after the build.
 */
#include "center/app/shell/AppListNoticeDlg.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/QueryTask.h"
#include "center/util/AppMgr.h"

BEGIN_MESSAGE_MAP(CAppListNoticeDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_TIMER()
END_MESSAGE_MAP()

CAppListNoticeDlg::CAppListNoticeDlg() : CDialog(kTemplate, nullptr) {}

BOOL CAppListNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_message.SubclassDlgItem(kMessage, this);
  m_secondText.SubclassDlgItem(kSecondText, this);
  m_clip.SubclassDlgItem(kClip, this);
  CString text;
  text.LoadString(kMessage);
  m_message.SetWindowText(text);
  m_message.UpdateText(text);
  m_message.SetBold();
  m_clip.Open(kClipResource);
  // From frame 0 to 0xFFFF, which stands for the last frame, repeated without end.
  m_clip.Play(0, 0xFFFF, static_cast<UINT>(-1));
  if (!m_bNoTimer) SetTimer(kBuildTimer, kBuildDelay);
  return TRUE;
}

// The notice is not closed by the keyboard: it ends when the list is built.
BOOL CAppListNoticeDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CAppListNoticeDlg::OnEraseBkgnd(CDC* dc) {
  // Started before any other window of the center, it stays in front.
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

HBRUSH CAppListNoticeDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CAppListNoticeDlg::OnTimer(UINT_PTR id) {
  if (id != kBuildTimer) return;
  // Stopped before the work because a timer repeats: a message loop run during the task could
  // otherwise start a second build.
  KillTimer(kBuildTimer);
  const CString device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
  CAIOReturn result;
  CAIOTask task(AIO_TASK_QUERY);
  // Without a task the result keeps its initial state, and the list is still built from that.
  if (task.operator->()) {
    task->SetTaskParams(static_cast<int>(AIO_QUERY_DBCS_PANEL), device.IsEmpty() ? nullptr : device.GetString());
    task->DoTask(&result);
  }
  CAppMgr().CreateAppList(result.IsDBCSOPPanel());
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EndDialog(1);
}
