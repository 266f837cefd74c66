// The send pages (e-mail, fax) as the center holds them, for their tests:
// on a thread of their own with a message loop, page 1 of a right-side
// sheet (page 0 the main right side page) on a window that is the
// program's main window. That window answers the view (1537), the chosen
// files' count (1625), paths (1531) and size (1530) and the area selected
// in the preview (1526), and records what the page sends or posts it
// (1525, 1530, 1531, 1540). A test drives the page with the test driver and
// reads or calls it on its thread (onPage). Header only.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/controls/ControlsModule.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace center::pages::testing {

struct PageSent {
  UINT message;
  WPARAM wParam;
  bool operator==(const PageSent&) const = default;
};

class SendMainWindow : public CWnd {
 public:
  LRESULT fileView = 0;
  int selectedCount = 0;
  int sendSize = 0;
  // The chosen files as the file list gives them: each path ended by a zero.
  std::string selectedPaths;
  AIO_SCAN_AREA selectedArea{1.0f, 2.0f, 3.0f, 4.0f, 0};
  std::vector<PageSent> sent;

  std::vector<PageSent> of(UINT message) const {
    std::vector<PageSent> found;
    for (const PageSent& each : sent)
      if (each.message == message) found.push_back(each);
    return found;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case AIO_MSG_IS_FILE_VIEW:
        return fileView;
      case 1625:
        if (lParam) *reinterpret_cast<int*>(lParam) = selectedCount;
        return 0;
      case 1526:
        if (lParam) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = selectedArea;
        return 0;
      case 1530:
        sent.push_back({message, wParam});
        if (lParam) *reinterpret_cast<int*>(lParam) = sendSize;
        return 0;
      case 1531:
        sent.push_back({message, wParam});
        if (lParam)
          *reinterpret_cast<CString*>(lParam) = CString(selectedPaths.data(), static_cast<int>(selectedPaths.size()));
        return 0;
      case 1525:
      case 1540:
        sent.push_back({message, wParam});
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

class SendSheet : public CPropertySheet, public AIORSSheetLink {
 public:
  int goBackCalls = 0;
  void GoBack() override { ++goBackCalls; }
};

template <class Page>
class SendPageWindow {
 public:
  // `fileView` is the view the page first shows in.
  explicit SendPageWindow(std::unique_ptr<Page> page, LRESULT fileView = 0) : page_(std::move(page)) {
    InitControlsDLL();
    thread_ = std::make_unique<platform::user::testing::WindowThread>([this, fileView] {
      program_ = std::make_unique<CWinThread>();
      // Tall enough for the sheet's hidden tabs above the whole page.
      if (!main_.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 480), nullptr, 0)) return;
      program_->m_pMainWnd = &main_;
      main_.fileView = fileView;
      sheet_.AddPage(&mainPage_);
      sheet_.AddPage(page_.get());
      if (!sheet_.Create(&main_, WS_CHILD | WS_VISIBLE)) return;
      if (CTabCtrl* tabs = sheet_.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      sheet_.SetActivePage(1);
      if (!page_->m_hWnd) return;
      page_->OnPageShown();
      window_ = page_->m_hWnd;
    });
    if (!window_) throw std::runtime_error("the page could not be made");
  }
  ~SendPageWindow() {
    platform::user::runOnWindowThread(
        window_,
        [this] {
          sheet_.DestroyWindow();
          main_.DestroyWindow();
          program_.reset();
        },
        120000);
    thread_.reset();
  }
  SendPageWindow(const SendPageWindow&) = delete;
  SendPageWindow& operator=(const SendPageWindow&) = delete;

  HWND window() const { return window_; }
  HWND mainWindow() const { return main_.m_hWnd; }
  HWND control(int id) const { return ::GetDlgItem(window_, id); }
  Page& page() { return *page_; }
  SendMainWindow& main() { return main_; }
  SendSheet& sheet() { return sheet_; }
  // The page shown again as the sheet shows it: activated, then prepared.
  void show() {
    onPage([this] {
      sheet_.SetActivePage(0);
      sheet_.SetActivePage(1);
      page_->OnPageShown();
    });
  }
  void onPage(const std::function<void()>& work) const {
    if (!platform::user::runOnWindowThread(window_, work, 120000)) throw std::runtime_error("the page did not answer");
  }
  template <class Result>
  Result read(const std::function<Result()>& work) const {
    Result result{};
    onPage([&] { result = work(); });
    return result;
  }
  std::vector<PageSent> sentOf(UINT message) const {
    return read<std::vector<PageSent>>([&] { return main_.of(message); });
  }

 private:
  SendMainWindow main_;
  std::unique_ptr<CWinThread> program_;
  SendSheet sheet_;
  MainRightSidePage mainPage_;
  std::unique_ptr<Page> page_;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
  HWND window_ = nullptr;
};

}  // namespace center::pages::testing
