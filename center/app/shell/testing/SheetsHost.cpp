/*
 * Runs a modal dialog holding both side sheets on its own thread, while a test thread sends it
 * work and reads what it recorded. The run's constructor starts that thread and waits: the end of
 * the dialog's initialisation hands back the window through a condition variable, and a failed
 * start wakes the waiter too. The recorded messages have a mutex of their own, so they can be read
 * while the dialog runs. Destruction ends the dialog, joins the thread and only then frees the
 * resource library.
 */
#include "center/app/shell/testing/SheetsHost.h"

#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <stdexcept>
#include <string>

namespace center::testing {

namespace {

constexpr UINT kHostTemplate = 9800;
constexpr int kLeftPlace = 1000;
constexpr int kRightPlace = 1001;

bool isPageMessage(UINT message) {
  return message == AIO_MSG_PAGE_CHANGED || message == AIO_MSG_PRINT_KIOSK || message == AIO_MSG_IS_FILE_VIEW;
}

// The center's resource library of the program's folder, as start-up loads it.
HMODULE loadCenterResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  // The cut keeps the last backslash. Without one, rfind gives npos, npos + 1 wraps to 0 and the
  // path becomes relative.
  file = file.substr(0, file.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
  return LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

SheetsHost::SheetsHost() : CDialog(kHostTemplate) {}

std::vector<SheetsHost::Message> SheetsHost::messages() const {
  std::lock_guard guard(mutex_);
  return messages_;
}

std::vector<UINT> SheetsHost::messageNumbers() const {
  std::vector<UINT> numbers;
  for (const Message& each : messages()) numbers.push_back(each.message);
  return numbers;
}

void SheetsHost::forget() {
  std::lock_guard guard(mutex_);
  messages_.clear();
}

// The sheets as the main dialog makes them: children with the keyboard
// reaching into their pages, tab rows hidden, on the two places, with the
// windows of the pages it needs at once made by activating them.
BOOL SheetsHost::OnInitDialog() {
  CDialog::OnInitDialog();
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_leftSheet.Create(this, child, 0);
  m_leftSheet.ModifyStyle(0, WS_TABSTOP);
  m_leftSheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_rightSheet.SetLeftSheet(&m_leftSheet);
  m_rightSheet.Create(this, child, 0);
  m_rightSheet.ModifyStyle(0, WS_TABSTOP);
  m_rightSheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_leftSheet.SetOwner(&m_rightSheet);
  for (CPropertySheet* sheet : {static_cast<CPropertySheet*>(&m_leftSheet), static_cast<CPropertySheet*>(&m_rightSheet)})
    if (CTabCtrl* tabs = sheet->GetTabControl()) tabs->ShowWindow(SW_HIDE);
  for (const auto& [sheet, place] : {std::pair<CWnd*, int>{&m_leftSheet, kLeftPlace}, {&m_rightSheet, kRightPlace}}) {
    CRect rect;
    GetDlgItem(place)->GetWindowRect(&rect);
    // The place's rectangle comes in screen coordinates, but a child window is positioned in its
    // parent's client coordinates.
    ScreenToClient(&rect);
    sheet->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  for (int page : {1, 0, 1}) m_leftSheet.SetActivePage(page);
  for (int page : {0, 1}) m_rightSheet.SetActivePage(page);
  m_leftSheet.ShowPage(0);
  m_rightSheet.ShowPage(0);
  // Comes last, so a thread woken by it finds both sheets created, placed and on page 0.
  if (m_ready) m_ready(m_hWnd);
  return TRUE;
}

LRESULT SheetsHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (isPageMessage(message)) {
    {
      std::lock_guard guard(mutex_);
      // The page is noted on arrival, since it may change before a test reads the record; -1
      // stands for a right sheet without a window yet.
      messages_.push_back({message, wParam, m_rightSheet.m_hWnd ? m_rightSheet.GetActiveIndex() : -1});
    }
    return message == AIO_MSG_IS_FILE_VIEW ? m_bFileView.load() : 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

SheetsHostRun::SheetsHostRun(const std::function<void()>& beforeCreate) {
  host_.m_ready = [this](HWND window) {
    std::lock_guard guard(mutex_);
    window_ = window;
    started_ = true;
    shown_.notify_all();
  };
  thread_ = std::thread([this, beforeCreate] {
    CWinThread program;
    program.m_pMainWnd = &host_;
    resources_ = loadCenterResources();
    // Must precede DoModal, which looks up the dialog template through this handle.
    if (resources_) AfxSetResourceHandle(resources_);
    if (beforeCreate) beforeCreate();
    const INT_PTR result = resources_ ? host_.DoModal() : -1;
    program.m_pMainWnd = nullptr;
    AfxSetResourceHandle(AfxGetInstanceHandle());
    std::lock_guard guard(mutex_);
    window_ = nullptr;
    // When the dialog failed before calling m_ready, started_ is still false and the constructor
    // would wait forever; window_ stays null, so ready() is false.
    if (!started_ || result < 0) {
      started_ = true;
      shown_.notify_all();
    }
  });
  std::unique_lock lock(mutex_);
  shown_.wait(lock, [this] { return started_; });
}

SheetsHostRun::~SheetsHostRun() {
  HWND window = nullptr;
  {
    std::lock_guard guard(mutex_);
    // Only the copy is made under the lock: the host's thread needs this mutex after DoModal, so
    // holding it through the join would deadlock.
    window = window_;
  }
  if (window) platform::user::runOnWindowThread(window, [this] { host_.EndDialog(IDCANCEL); }, 30000);
  thread_.join();
  if (resources_) FreeLibrary(resources_);
}

void SheetsHostRun::onHost(const std::function<void()>& work) const {
  if (!window_ || !platform::user::runOnWindowThread(window_, work, 30000))
    throw std::runtime_error("the sheets' host did not answer");
}

bool pressWithControlHeld(const platform::user::testing::UiDriver& ui, HWND target, UINT key) {
  platform::user::setAsyncKeyState(VK_CONTROL, true);
  // The result is kept so that Ctrl is released even when the key press fails.
  const bool pressed = ui.pressKey(target, key);
  platform::user::setAsyncKeyState(VK_CONTROL, false);
  return pressed;
}

bool coversSheet(CWnd& page, CWnd& sheet) {
  CRect sheetRect;
  sheet.GetClientRect(&sheetRect);
  CRect pageRect;
  page.GetWindowRect(&pageRect);
  // Brings both rectangles to one origin: with the sheet's client area at screen (50,80) and 300
  // by 400, a covering page becomes (0,0)-(300,400).
  sheet.ScreenToClient(&pageRect);
  return ::EqualRect(&pageRect, &sheetRect) != FALSE;
}

}  // namespace center::testing
