// The scan panel as the center holds it, for the panel's tests: on a
// thread of its own with a message loop, expanded on a window that is the
// program's main window and the panel's page at once. That window answers
// the selected scan area (1526), records what the panel sends and posts it
// (1525, 1526, 1540), the views it asks its page for and the files it has
// shown in the file view. The controls' resource library is linked in as
// the center's start links it. A test drives the panel with the test driver and
// reads or calls it on its thread (onPanel). Header only.
#pragma once

#include "center/app/panels/ScanToControlDlg.h"
#include "center/controls/ControlsModule.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace center::panels::testing {

struct Sent {
  UINT message;
  WPARAM wParam;
  bool operator==(const Sent&) const = default;
};

class MainWindowDouble : public CWnd, public ScanPanelHost, public ScannedFileViewer {
 public:
  AIO_SCAN_AREA selectedArea{1.0f, 2.0f, 3.0f, 4.0f, 0};
  std::vector<Sent> sent;
  std::vector<std::string> views;
  std::vector<std::string> filesShown;  // "<folder>|<name>"

  std::vector<Sent> of(UINT message) const {
    std::vector<Sent> found;
    for (const Sent& each : sent)
      if (each.message == message) found.push_back(each);
    return found;
  }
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

// The user's locale ("00000409" English, "00000411" Japanese ...).
inline void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

template <class Panel>
class ScanPanelWindow {
 public:
  explicit ScanPanelWindow(std::unique_ptr<Panel> panel) : panel_(std::move(panel)) {
    // The controls' texts and pictures, as the center's start links them in.
    InitControlsDLL();
    thread_ = std::make_unique<platform::user::testing::WindowThread>([this] {
      program_ = std::make_unique<CWinThread>();
      if (!main_.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 440), nullptr, 0)) return;
      program_->m_pMainWnd = &main_;
      if (!panel_->Create(ScanToControlDlg::kTemplate, &main_)) return;
      CRect expanded;
      panel_->GetWindowRect(&expanded);
      main_.ScreenToClient(&expanded);
      panel_->Init(CRect(0, 0, expanded.Width(), 26), CRect(0, 0, expanded.Width(), 146), expanded);
      panel_->SetPanelSize(1);
      window_ = panel_->m_hWnd;
    });
    if (!window_) throw std::runtime_error("the scan panel could not be made");
  }
  ~ScanPanelWindow() {
    platform::user::runOnWindowThread(
        window_,
        [this] {
          panel_->DestroyWindow();
          main_.DestroyWindow();
          program_.reset();
        },
        120000);
    thread_.reset();
  }
  ScanPanelWindow(const ScanPanelWindow&) = delete;
  ScanPanelWindow& operator=(const ScanPanelWindow&) = delete;

  HWND window() const { return window_; }
  HWND control(int id) const { return ::GetDlgItem(window_, id); }
  Panel& panel() { return *panel_; }
  MainWindowDouble& main() { return main_; }
  // Runs `work` on the panel's thread and waits for it.
  void onPanel(const std::function<void()>& work) const {
    if (!platform::user::runOnWindowThread(window_, work, 120000)) throw std::runtime_error("the panel did not answer");
  }
  template <class Result>
  Result read(const std::function<Result()>& work) const {
    Result result{};
    onPanel([&] { result = work(); });
    return result;
  }
  std::vector<Sent> sentOf(UINT message) const {
    return read<std::vector<Sent>>([&] { return main_.of(message); });
  }

 private:
  MainWindowDouble main_;
  std::unique_ptr<CWinThread> program_;
  std::unique_ptr<Panel> panel_;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
  HWND window_ = nullptr;
};

}  // namespace center::panels::testing
