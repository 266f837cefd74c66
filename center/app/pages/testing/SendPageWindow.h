// The send pages (e-mail, fax) as the center holds them, for their tests,
// on the host of TaskPageHost.h. The main window answers the view (1537),
// the chosen files' count (1625), paths (1531) and size (1530) and the area
// selected in the preview (1526), and records what the page sends or posts
// it (1525, 1530, 1531, 1540). Header only.
#pragma once

#include "center/app/pages/testing/TaskPageHost.h"

#include <memory>
#include <string>
#include <utility>

namespace center::pages::testing {

using PageSent = panels::testing::Sent;

class SendMainWindow : public CWnd, public SentLog {
 public:
  LRESULT fileView = 0;
  int selectedCount = 0;
  int sendSize = 0;
  // The chosen files as the file list gives them: each path ended by a zero.
  std::string selectedPaths;
  AIO_SCAN_AREA selectedArea{1.0f, 2.0f, 3.0f, 4.0f, 0};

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

template <class Page>
class SendPageWindow : public TaskPageHost<Page, SendMainWindow> {
 public:
  // `fileView` is the view the page first shows in. The main window is tall
  // enough for the sheet's hidden tabs above the whole page.
  explicit SendPageWindow(std::unique_ptr<Page> page, LRESULT fileView = 0)
      : TaskPageHost<Page, SendMainWindow>(std::move(page), fileView, {}, 480) {}
};

}  // namespace center::pages::testing
