// The scan panel as the center holds it, for the panel's tests, on a host
// of WindowOnThread.h: expanded on a window that is the program's main
// window and the panel's page at once. That window answers the selected
// scan area (1526), records what the panel sends and posts it (1525, 1526,
// 1540), the views it asks its page for and the files it has shown in the
// file view. A test reads or calls the panel on its thread (onPanel).
#pragma once

#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/panels/testing/WindowOnThread.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::panels::testing {

class MainWindowDouble : public CWnd, public SentLog, public ScanPanelHost, public ScannedFileViewer {
 public:
  AIO_SCAN_AREA selectedArea{1.0f, 2.0f, 3.0f, 4.0f, 0};
  std::vector<std::string> views;
  std::vector<std::string> filesShown;  // "<folder>|<name>"

  void ShowScanPanel() override { views.push_back("scan"); }
  void ShowAllPanels() override { views.push_back("all"); }
  BOOL ShowFileInFileView(CString folder, CString file) override {
    filesShown.push_back(std::string(folder.GetString()) + "|" + file.GetString());
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 1525 || message == 1540) {
      sent.push_back({message, wParam});
      return 0;
    }
    if (message == 1526) {
      sent.push_back({message, wParam});
      if (lParam) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = selectedArea;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

template <class Panel>
class ScanPanelWindow : public WindowOnThread<MainWindowDouble> {
 public:
  explicit ScanPanelWindow(std::unique_ptr<Panel> panel) : WindowOnThread("scan panel"), panel_(std::move(panel)) {
    start(CRect(0, 0, 300, 440), [this]() -> HWND {
      if (!panel_->Create(ScanToControlDlg::kTemplate, &main())) return nullptr;
      CRect expanded;
      panel_->GetWindowRect(&expanded);
      main().ScreenToClient(&expanded);
      panel_->Init(CRect(0, 0, expanded.Width(), 26), CRect(0, 0, expanded.Width(), 146), expanded);
      panel_->SetPanelSize(1);
      return panel_->m_hWnd;
    });
  }
  ~ScanPanelWindow() {
    stop([this] { panel_->DestroyWindow(); });
  }

  Panel& panel() { return *panel_; }
  void onPanel(const std::function<void()>& work) const { onThread(work); }

 private:
  std::unique_ptr<Panel> panel_;
};

}  // namespace center::panels::testing
