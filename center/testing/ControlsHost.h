// A page of a program that hosts the center's controls (the center, the
// TWAIN user interface, the task dialogs), as the controls meet it: a
// dialog made from a template of ControlsHost.rc whose controls a test
// takes over with the controls' classes from the page's OnInitDialog, as
// the center's pages do, and which records every notification the
// controls send it. The program's own resources the controls ask for
// (texts 65, 85, 103, 104, 109, 110, 2144; bitmaps 24005 and 24008) are in
// the same resource file. The page double of a program without text 65,
// the name of the controls' private drag format, holds only the album page
// (ControlsHostWithoutFormat.rc, center_controls_host_without_format).
//
// HostedPage runs such a page modeless on a thread of its own with a
// message loop, so that a test drives it with the test driver and reads
// or calls the controls on the page's thread (onPage).
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/user/testing/WindowThread.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace center::testing {

// Templates of ControlsHost.rc. Each holds its controls at the ids below.
inline constexpr UINT kSettingsPage = 9100;  // the settings combos and slider
// The settings page's controls: drop-down lists and a slider.
inline constexpr int kSizeCombo = 9101, kQualityCombo = 9102, kIntentCombo = 9103, kBrightnessSlider = 9104,
                     kPaperCombo = 9105, kFitCombo = 9106, kSpareCombo = 9107;
// The application controls of the scan pages and the application-list
// dialogs: an extended combo, a list box and a report-view list.
inline constexpr UINT kApplicationsPage = 9200;
inline constexpr int kAppCombo = 9201, kAppListBox = 9202, kAppEditor = 9203;
// The line under a scan preview.
inline constexpr UINT kPreviewPage = 9300;
inline constexpr int kPreviewDetails = 9301;
// The album page: the album over a button area.
inline constexpr UINT kAlbumPage = 9500;
inline constexpr int kAlbumArea = 9501;

class ControlsHost : public CDialog {
 public:
  // What reached the page: the message, its wParam and lParam, and for
  // WM_COMMAND and WM_NOTIFY the control's id and the notification code.
  struct Notification {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int id = 0;
    UINT code = 0;
  };
  using Attach = std::function<void(ControlsHost&)>;

  // `attach` runs in OnInitDialog, after the base, with the page's controls
  // created from the template.
  ControlsHost(UINT templateId, Attach attach);

  // From any thread.
  std::vector<Notification> notifications() const;
  // The WM_COMMAND notifications `code` from control `id`.
  int commands(int id, UINT code) const;
  void forget();
  // Paints the page's background as the center's pages do, with the
  // controls that paint from it (the album and its frames); set in attach.
  void paintWith(std::function<void(CDC&)> painter) { painter_ = std::move(painter); }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void record(const Notification& notification);

  Attach attach_;
  std::function<void(CDC&)> painter_;
  mutable std::mutex mutex_;
  std::vector<Notification> notifications_;
};

// The page on its own thread: made visible at the screen's top-left.
class HostedPage {
 public:
  HostedPage(UINT templateId, ControlsHost::Attach attach);
  ~HostedPage();
  HostedPage(const HostedPage&) = delete;
  HostedPage& operator=(const HostedPage&) = delete;

  HWND window() const { return window_; }
  ControlsHost& host() { return *host_; }
  // Runs `work` on the page's thread and waits for it.
  void onPage(const std::function<void()>& work) const;
  // A control of the page.
  HWND control(int id) const { return ::GetDlgItem(window_, id); }
  // With PNQT_GALLERY set, keeps a picture of the page with the list of
  // combo `comboId` dropped over it as "<name>.png" (the list is a window
  // of its own, which a picture of the page alone leaves out); the list is
  // closed again. False when the list did not show or the picture could
  // not be kept.
  bool keepWithDroppedList(int comboId, const std::string& name) const;

 private:
  std::unique_ptr<ControlsHost> host_;
  HWND window_ = nullptr;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
};

}  // namespace center::testing
