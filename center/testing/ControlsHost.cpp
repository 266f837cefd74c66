#include "center/testing/ControlsHost.h"

#include "center/testing/Pictures.h"
#include "platform/gdi/gdi.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"

#include <algorithm>
#include <stdexcept>

namespace center::testing {

namespace {

// The numbered messages the controls send their page.
bool isControlsMessage(UINT message) {
  return message == 1543 || message == 1627 || message == 1634 || message == 1824 ||
         (message >= 2584 && message <= 2590) || (message >= 0xC000 && message <= 0xFFFF);
}

}  // namespace

ControlsHost::ControlsHost(UINT templateId, Attach attach) : CDialog(templateId), attach_(std::move(attach)) {}

std::vector<ControlsHost::Notification> ControlsHost::notifications() const {
  std::lock_guard guard(mutex_);
  return notifications_;
}

int ControlsHost::commands(int id, UINT code) const {
  std::lock_guard guard(mutex_);
  int count = 0;
  for (const Notification& each : notifications_)
    if (each.message == WM_COMMAND && each.id == id && each.code == code) ++count;
  return count;
}

void ControlsHost::forget() {
  std::lock_guard guard(mutex_);
  notifications_.clear();
}

void ControlsHost::record(const Notification& notification) {
  std::lock_guard guard(mutex_);
  notifications_.push_back(notification);
}

BOOL ControlsHost::OnInitDialog() {
  CDialog::OnInitDialog();
  if (attach_) attach_(*this);
  return TRUE;
}

LRESULT ControlsHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam) {
    record({message, wParam, lParam, LOWORD(wParam), HIWORD(wParam)});
  } else if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    record({message, wParam, lParam, static_cast<int>(header->idFrom), header->code});
  } else if (isControlsMessage(message)) {
    record({message, wParam, lParam, 0, 0});
  }
  if (painter_ && message == WM_ERASEBKGND) return TRUE;
  if (painter_ && message == WM_PAINT) {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    painter_(dc);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

HostedPage::HostedPage(UINT templateId, ControlsHost::Attach attach)
    : host_(std::make_unique<ControlsHost>(templateId, std::move(attach))) {
  thread_ = std::make_unique<platform::user::testing::WindowThread>([this, templateId] {
    if (host_->Create(templateId)) {
      window_ = host_->GetSafeHwnd();
      ::SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
  });
  if (!window_) throw std::runtime_error("the host page could not be made");
}

HostedPage::~HostedPage() {
  if (window_) onPage([this] { host_->DestroyWindow(); });
  thread_.reset();
}

void HostedPage::onPage(const std::function<void()>& work) const {
  if (!platform::user::runOnWindowThread(window_, work, 30000)) throw std::runtime_error("the page did not answer");
}

bool HostedPage::keepWithDroppedList(int comboId, const std::string& name) const {
  HWND combo = control(comboId);
  onPage([&] { ::SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0); });
  platform::user::testing::UiDriver ui;
  HWND list = ui.waitFor(platform::user::testing::Query::ofClass("ComboLBox"));
  bool kept = false;
  if (list) {
    onPage([&] {
      RECT page{}, dropped{};
      ::GetWindowRect(window_, &page);
      ::GetWindowRect(list, &dropped);
      RECT whole{std::min(page.left, dropped.left), std::min(page.top, dropped.top),
                 std::max(page.right, dropped.right), std::max(page.bottom, dropped.bottom)};
      HDC screen = ::GetDC(nullptr);
      HDC memory = ::CreateCompatibleDC(screen);
      HBITMAP picture = ::CreateCompatibleBitmap(screen, whole.right - whole.left, whole.bottom - whole.top);
      HGDIOBJ previous = ::SelectObject(memory, picture);
      RECT all{0, 0, whole.right - whole.left, whole.bottom - whole.top};
      ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      // Each window printed on its own, then laid where it shows.
      for (const auto& [window, at] : {std::pair{window_, page}, std::pair{list, dropped}}) {
        const int width = at.right - at.left, height = at.bottom - at.top;
        HDC own = ::CreateCompatibleDC(screen);
        HBITMAP shot = ::CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ before = ::SelectObject(own, shot);
        ::PrintWindow(window, own, 0);
        ::BitBlt(memory, at.left - whole.left, at.top - whole.top, width, height, own, 0, 0, SRCCOPY);
        ::SelectObject(own, before);
        ::DeleteObject(shot);
        ::DeleteDC(own);
      }
      ::SelectObject(memory, previous);
      ::DeleteDC(memory);
      ::ReleaseDC(nullptr, screen);
      kept = keepForGallery(picture, name);
      ::DeleteObject(picture);
      ::SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    });
  }
  return kept;
}

}  // namespace center::testing
