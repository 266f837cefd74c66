// A right-side task page as the main dialog holds it, for the pages' tests,
// on a host of WindowOnThread.h: page 1 of a tab-less right-side sheet of
// the test's own (the main right side page at index 0) on a main window of
// type `Main` that is the program's main window and answers the view (1537)
// with its `fileView`. The sheet counts Back. A test drives the page with
// the test driver and reads or calls it on its thread (onPage). Header only.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/panels/testing/WindowOnThread.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace center::pages::testing {

using panels::testing::SentLog;

class BackCountingSheet : public CPropertySheet, public AIORSSheetLink {
 public:
  int goBackCalls = 0;
  void GoBack() override { ++goBackCalls; }
};

template <class Page, class Main>
class TaskPageHost : public panels::testing::WindowOnThread<Main> {
  using Base = panels::testing::WindowOnThread<Main>;

 public:
  // `prepare` runs on the page's thread, with the main window made, before
  // the page is; the main window is `height` tall.
  TaskPageHost(std::unique_ptr<Page> page, LRESULT fileView, const std::function<void(Main&, Page&)>& prepare = {},
               int height = 460)
      : Base("page"), page_(std::move(page)) {
    Base::start(CRect(0, 0, 300, height), [this, fileView, prepare]() -> HWND {
      Main& main = Base::main();
      main.fileView = fileView;
      if (prepare) prepare(main, *page_);
      sheet_.AddPage(&mainPage_);
      sheet_.AddPage(page_.get());
      if (!sheet_.Create(&main, WS_CHILD | WS_VISIBLE)) return nullptr;
      if (CTabCtrl* tabs = sheet_.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      if (!sheet_.SetActivePage(page_.get()) || !page_->m_hWnd) return nullptr;
      page_->OnPageShown();
      return page_->m_hWnd;
    });
  }
  ~TaskPageHost() {
    Base::stop([this] { sheet_.DestroyWindow(); });
  }

  Page& page() { return *page_; }
  const Page& page() const { return *page_; }
  BackCountingSheet& sheet() { return sheet_; }
  MainRightSidePage& mainPage() { return mainPage_; }
  void onPage(const std::function<void()>& work) const { Base::onThread(work); }
  // Leaves the page for the main page and shows it again, as the sheet does.
  void showAgain() {
    onPage([this] {
      sheet_.SetActivePage(0);
      sheet_.SetActivePage(page_.get());
      page_->OnPageShown();
    });
  }
  int goBackCalls() const {
    return Base::template read<int>([&] { return sheet_.goBackCalls; });
  }

 private:
  BackCountingSheet sheet_;
  MainRightSidePage mainPage_;
  std::unique_ptr<Page> page_;
};

}  // namespace center::pages::testing
