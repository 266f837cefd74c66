#include "center/tasks/TaskProgress.h"

#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "ui/util/CRegistry.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr DWORD kIdleWait = 2000;

// How long the start waits for the status program to be ready for input:
// two seconds, unless the root's setting "StatusProgramIdleMs" gives another
// bound (a loaded machine starts programs slowly); the wait ends as soon as
// the program is ready either way.
DWORD idleWait() {
  const long read = std::strtol(platform::rootSetting("StatusProgramIdleMs").c_str(), nullptr, 10);
  return read > 0 && read <= 600000 ? static_cast<DWORD>(read) : kIdleWait;
}

HWND mainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

CTaskProgress::CTaskProgress() = default;

CTaskProgress::~CTaskProgress() = default;

long CTaskProgress::Now() {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

void CTaskProgress::GeneralTaskProgress(int percent) {
  if (m_hStatusWnd) {
    if (percent < 0) {
      JSWCancelScan();
    } else if (percent >= 1 && percent <= 100) {
      UpdateDORA(percent);
      if (percent == 100) {
        SendDORAMessage(JSW_DATA_FINISHED);
        m_hStatusWnd = nullptr;
      }
    }
    ProcessMainWndMsg();
    return;
  }
  if (percent < 1 || percent > 99) return;
  // The program is started once per task; while its window is not found
  // later progress only looks again (a start and a two-second wait at
  // every percent would stall the scan).
  if (!m_bLaunched) {
    m_bLaunched = true;
    if (!LaunchDORA()) return;
  }
  if (FindDORAWindow()) {
    InitDORA();
    SetForegroundWindow(m_hStatusWnd);
  }
}

int CTaskProgress::TaskCallback(CTaskProgress* progress, int percent) {
  if (progress) progress->GeneralTaskProgress(percent);
  return m_nCancelResult;
}

int CTaskProgress::WrapperCallback(int percent, void* object) {
  auto* progress = static_cast<CTaskProgress*>(object);
  return progress ? progress->TaskCallback(progress, percent) : 0;
}

void CTaskProgress::PreviewTaskProgress(int) {
  ProcessMainWndMsg();
  m_waitCursor.Show();
}

void CTaskProgress::ProcessMainWndMsg() {
  MSG message;
  if (HWND main = mainWindow()) {
    UpdateWindow(main);
    if (PeekMessageA(&message, main, 0, 0, PM_REMOVE)) {
      if (message.message == JSW_MSG_CANCEL_REQUEST) m_nCancelResult = AIO_PROGRESS_CANCELLED;
      // Clicks and copied data meant for the main window wait until the scan ends.
      if (message.message != WM_COPYDATA && message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONDBLCLK) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }
  if (m_hNotifyWnd && PeekMessageA(&message, m_hNotifyWnd, 0, 0, PM_REMOVE) &&
      message.message == JSW_MSG_CANCEL_REQUEST)
    m_nCancelResult = AIO_PROGRESS_CANCELLED;
}

void CTaskProgress::JSWCancelScan() {
  if (m_hStatusWnd) SendMessageA(m_hStatusWnd, JSW_MSG_CANCELLED, 0, 0);
  m_hStatusWnd = nullptr;
}

CString CTaskProgress::StatusProgramFolder() {
  char system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length == 0 || length >= sizeof system) return CString();
  CString folder(system);
  if (CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X) return folder + "\\";
  folder += "\\spool\\drivers\\w32x86\\";
  folder += CRegistry::GetOSVer() == CRegistry::OS_NT4 ? "2\\" : "3\\";
  return folder;
}

int CTaskProgress::LaunchDORA() {
  // The device's name is one argument of its own: a name with a quote
  // could end it early and add arguments of its choosing, so it is refused.
  if (m_strFriendlyName.Find('"') >= 0) return 0;
  const CString folder = StatusProgramFolder();
  if (folder.IsEmpty()) return 0;
  const CString program = folder + center::tasks::kJobStatusProgram;
  CString commandLine;
  commandLine.Format("\"%s\" \"/F=%s\" /C=%d", static_cast<LPCSTR>(program), static_cast<LPCSTR>(m_strFriendlyName),
                     m_nStyle);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  std::string line(static_cast<LPCSTR>(commandLine));
  if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 0;
  WaitForInputIdle(process.hProcess, idleWait());
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 1;
}

HWND CTaskProgress::FindDORAWindow() {
  CString title(center::tasks::kPrefix);
  title.MakeUpper();
  title += "DORA - ";
  title += m_strFriendlyName;
  if (m_nStyle >= 0) title += " Scan";
  m_hStatusWnd = FindWindowA(nullptr, title);
  return m_hStatusWnd;
}

void CTaskProgress::InitDORA() {
  m_hNotifyWnd = mainWindow();
  if (!m_hNotifyWnd) m_hNotifyWnd = center::tasks::hiddenWindow().CreateHiddenWnd();
  m_block.totalPages = m_nTotalPages;
  m_block.one = 1;
  m_block.notifyWindow = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_hNotifyWnd));
  m_lStartTime = Now();
  SendDORAMessage(JSW_DATA_INIT);
}

void CTaskProgress::UpdateDORA(int percent) {
  const long elapsed = Now() - m_lStartTime;
  m_block.percent = static_cast<DWORD>(percent);
  m_block.secondsLeft = static_cast<DWORD>((elapsed % 3600) * (100 - percent) / percent);
  SendDORAMessage(JSW_DATA_UPDATE);
}

void CTaskProgress::SendDORAMessage(unsigned long id) {
  COPYDATASTRUCT data{};
  data.dwData = id;
  data.cbData = sizeof m_block;
  data.lpData = &m_block;
  SendMessageA(m_hStatusWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}
