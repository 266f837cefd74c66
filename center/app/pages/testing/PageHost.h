// The right-side pages as the main dialog holds them, for the pages' tests:
// the center's resources of the program's folder, a main window that
// answers the file-view question and records what the pages send it, and a
// right-side sheet of the test's own (tab-less, a child of that window) with
// the main right side page as page 0.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/pages/MainRightSidePage.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "platform/base/base.h"
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace center::pages::testing {

struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Sent&) const = default;
};

// The program's main window: answers 1537 with `fileView` and 1625 with
// `selectedFiles`, records 1525, 1533 and the preview command.
class MainWindowDouble : public CWnd, public panels::testing::MessageLog<Sent> {
 public:
  LRESULT fileView = 0;
  int selectedFiles = 0;
  // Whether the preview link was enabled while the preview command ran.
  std::vector<bool> linkEnabledAtPreview;
  HWND previewLink = nullptr;

  static constexpr UINT kSelectedFileCount = 1625;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == AIO_MSG_IS_FILE_VIEW) return fileView;
    if (message == kSelectedFileCount) {
      if (lParam) *reinterpret_cast<int*>(lParam) = selectedFiles;
      return 0;
    }
    if (message == AIO_MSG_PAGE_CHANGED || message == AIO_MSG_PRINT_KIOSK ||
        (message == WM_COMMAND && LOWORD(wParam) == 1020)) {
      sent.push_back({message, wParam, lParam});
      if (message == WM_COMMAND) linkEnabledAtPreview.push_back(::IsWindowEnabled(previewLink) != FALSE);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A right-side sheet: page 0 the main right side page, then the test's own.
class SheetDouble : public CPropertySheet, public AIORSSheetLink {
 public:
  int goBackCalls = 0;
  void GoBack() override { ++goBackCalls; }
};

// The help topics opened so far, as the system's help recorded them.
inline std::vector<std::string> helpTopicsOpened() {
  std::vector<std::string> topics;
  std::ifstream log(platform::rootPath() + "/user/help.log");
  for (std::string line; std::getline(log, line);) {
    const size_t file = line.find('\t');
    const size_t topic = line.rfind('\t');
    if (file == std::string::npos || line.substr(0, file).find("pnqtsccp.hlp") == std::string::npos) continue;
    topics.push_back(line.substr(topic + 1));
  }
  return topics;
}

// The main window with a right-side sheet of its size and the main right
// side page at index 0; the test adds its pages before Create.
class PageHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The panels' lists take their texts from the controls' resources,
    // which are Chinese (PRC).
    platform::setRootSetting("codepage", "936");
    ASSERT_NE(InitControlsDLL(), 0);
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 440), nullptr, 0));
    program = std::make_unique<CWinThread>();
    program->m_pMainWnd = &main;
    sheet.AddPage(&mainPage);
  }
  void TearDown() override {
    if (sheet.m_hWnd) sheet.DestroyWindow();
    main.DestroyWindow();
    program.reset();
  }
  // The sheet made as the main dialog makes it: a tab-less child.
  void CreateSheet() {
    ASSERT_TRUE(sheet.Create(&main, WS_CHILD | WS_VISIBLE));
    if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
  }
  CRect PlaceInPage(CWnd& window, CWnd& page) {
    CRect rect;
    window.GetWindowRect(&rect);
    page.ScreenToClient(&rect);
    return rect;
  }

  center::testing::CenterResources resources;
  MainWindowDouble main;
  std::unique_ptr<CWinThread> program;
  SheetDouble sheet;
  MainRightSidePage mainPage;
};

}  // namespace center::pages::testing
