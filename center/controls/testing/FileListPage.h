// The file list on a host page, over a folder of real pictures in the
// root, for the file list's tests: the page runs on its own thread; the
// list is made and initialised there as the center's file pages do
// (Create, DragAcceptFiles, Initialize, SetCurrentDir). Header only.
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/controls/GUIListCtrl.h"
#include "center/testing/ControlsHost.h"
#include "center/testing/Pictures.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

inline constexpr int kFileList = 9400;

// A BMP photo of width x height in the root; false when it cannot be written.
inline bool writePhoto(const std::string& path, int width = 120, int height = 90) {
  HGLOBAL dib = makePhotoDib(width, height, 96);
  const bool written = writeBmp(path, dib);
  GlobalFree(dib);
  return written;
}

inline bool writeText(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

inline bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class FileListPage {
 public:
  // `before` runs on the page's thread before Initialize (a zoom to set,
  // say).
  explicit FileListPage(const std::string& folder, const std::function<void(CGUIListCtrl&)>& before = {},
                        SIZE size = SIZE{640, 480}) {
    page_ = std::make_unique<HostedPage>(kPreviewPage, [&](ControlsHost& host) {
      host.SetWindowPos(nullptr, 0, 0, size.cx + 20, size.cy + 40, SWP_NOMOVE | SWP_NOZORDER);
      list_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_EDITLABELS | LVS_SHOWSELALWAYS,
                   CRect(4, 4, 4 + size.cx, 4 + size.cy), &host, kFileList);
      ::DragAcceptFiles(list_.GetSafeHwnd(), TRUE);
      if (before) before(list_);
      list_.Initialize();
      if (!folder.empty()) {
        std::string dir = folder;
        list_.SetCurrentDir(dir.data());
      }
    });
    window_ = page_->control(kFileList);
  }

  HWND window() const { return window_; }
  HostedPage& page() { return *page_; }
  ControlsHost& host() { return page_->host(); }
  // Runs on the page's thread.
  void on(const std::function<void(CGUIListCtrl&)>& work) {
    page_->onPage([&] { work(list_); });
  }
  template <typename Result>
  Result ask(const std::function<Result(CGUIListCtrl&)>& question) {
    Result result{};
    page_->onPage([&] { result = question(list_); });
    return result;
  }
  // Waits, on pass ends, until every file item shows its thumbnail.
  bool waitForThumbnails(DWORD milliseconds = 30000) {
    const HANDLE ended = ask<HANDLE>([](CGUIListCtrl& list) { return list.GetPassEndedEvent(); });
    const DWORD start = GetTickCount();
    while (!thumbnailsShown()) {
      if (GetTickCount() - start > milliseconds) return false;
      WaitForSingleObject(ended, 1000);
    }
    return true;
  }
  bool thumbnailsShown() {
    return ask<bool>([](CGUIListCtrl& list) {
      for (int item = 0; item < list.GetItemCount(); ++item) {
        const tagLVDATA* record = list.GetItemRecord(item);
        if (!(record->status.m_attribute & 0x10) && record->nImage < 2) return false;
      }
      return true;
    });
  }
  // The 1824 notifications the page received, oldest first.
  std::vector<int> counts() const {
    std::vector<int> seen;
    for (const auto& notification : page_->host().notifications())
      if (notification.message == CGUIListCtrl::kSelectedCountMessage) seen.push_back(static_cast<int>(notification.wParam));
    return seen;
  }
  // The item's centre in the list's client coordinates.
  POINT centreOf(int item) {
    return ask<POINT>([item](CGUIListCtrl& list) {
      CRect bounds;
      list.GetItemRect(item, &bounds, LVIR_ICON);
      return bounds.CenterPoint();
    });
  }
  int itemNamed(const std::string& text) {
    const std::vector<std::string> shown = ui.items(window_);
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == text) return static_cast<int>(i);
    return -1;
  }

  platform::user::testing::UiDriver ui;

 private:
  CGUIListCtrl list_;
  std::unique_ptr<HostedPage> page_;
  HWND window_ = nullptr;
};

}  // namespace center::testing
