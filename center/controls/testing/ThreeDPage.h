// The center's 3D page as its controls meet it, for their tests: a
// top-level page that holds the preview and two 3D picture frames (the
// frames' windows made by the page, then Initialize), paints the frames
// from its own painting, records what they send (1634, 2584 to 2590) and
// gives the frames' drop targets a file list as their data source. Header
// only; the page runs on its own thread, and tests call the controls
// there (onPage).
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/controls/GUIListCtrl.h"
#include "center/controls/ThreeDPicFrame.h"
#include "center/controls/ThreeDPreviewCtrl.h"
#include "center/testing/Pictures.h"
#include "platform/classlib/ole.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace center::testing {

class ThreeDHostPage : public CWnd {
 public:
  struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<CThreeDPicFrame*> frames;

  std::vector<Sent> sent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  std::vector<UINT> messages() const {
    std::vector<UINT> seen;
    for (const Sent& s : sent()) seen.push_back(s.message);
    return seen;
  }
  // Forgets what came so far, once what was posted before has come: a late
  // notice of an earlier step is not counted as the next one's.
  void forget() {
    if (m_hWnd && ::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId())
      platform::user::waitForQueueToDrain(m_hWnd, 10000);
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.clear();
  }
  // Waits until `count` messages have come since the last forget().
  bool waitForMessages(std::size_t count, DWORD milliseconds = 10000) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return sent_.size() >= count; });
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CThreeDPicFrame::kThreeDFrameClicked || (message >= 2584 && message <= 2590)) {
      std::lock_guard<std::mutex> lock(mutex_);
      sent_.push_back({message, wParam, lParam});
      arrived_.notify_all();
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      dc.FillSolidRect(&client, RGB(236, 233, 216));
      for (CThreeDPicFrame* frame : frames) frame->DrawFrame(&dc);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Sent> sent_;
};

// The preview, telling the test of each image its timer shows.
class RecordingPreview : public ThreeDPreviewCtrl {
 public:
  // Waits until the timer has shown `count` images in all; their files
  // and the tick counts when they were shown.
  bool waitForShown(std::size_t count, DWORD milliseconds = 10000) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return shown_.size() >= count; });
  }
  std::vector<std::pair<std::string, DWORD>> shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = ThreeDPreviewCtrl::WindowProc(message, wParam, lParam);
    if (message == WM_TIMER) {
      std::lock_guard<std::mutex> lock(mutex_);
      shown_.emplace_back(GetShownFile().GetString(), GetTickCount());
      changed_.notify_all();
    }
    return result;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::string, DWORD>> shown_;
};

class ThreeDPage {
 public:
  // The preview at (10, 10) of `preview` size; the frames of `frameSize`
  // beside it, one above the other.
  // With `listFolder`, the file list below the preview shows that folder.
  explicit ThreeDPage(SIZE preview = SIZE{300, 200}, SIZE frameSize = SIZE{120, 120},
                      const std::string& listFolder = {}) {
    thread_ = std::make_unique<platform::user::testing::WindowThread>([&] {
      AfxOleInit();
      const int framesLeft = 20 + preview.cx + 20;
      host_.CreateEx(0, nullptr, "3D", WS_POPUP | WS_VISIBLE,
                     CRect(0, 0, framesLeft + frameSize.cx + 20,
                           std::max(preview.cy + (listFolder.empty() ? 0 : 210), 2 * frameSize.cy + 10) + 40),
                     nullptr, 0);
      preview_.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 10 + preview.cx, 10 + preview.cy), &host_,
                      300);
      if (listFolder.empty()) {
        list_.Create(WS_CHILD | LVS_ICON, CRect(0, 0, 10, 10), &host_, 301);
      } else {
        list_.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS,
                     CRect(10, 20 + preview.cy, 10 + preview.cx, 220 + preview.cy), &host_, 301);
        list_.Initialize();
        std::string folder = listFolder;
        list_.SetCurrentDir(folder.data());
      }
      for (int i = 0; i < 2; ++i) {
        const int top = 10 + i * (frameSize.cy + 10);
        frames_[i].CButton::Create("", WS_CHILD | WS_VISIBLE,
                                   CRect(framesLeft, top, framesLeft + frameSize.cx, top + frameSize.cy), &host_,
                                   400 + i);
        initialized_[i] = frames_[i].Initialize(&host_);
        frames_[i].GetDropTarget()->SetDataSourceContainer(&list_);
        host_.frames.push_back(&frames_[i]);
      }
      host_.UpdateWindow();
    });
  }
  ~ThreeDPage() {
    onPage([&] {
      for (auto& frame : frames_) frame.DestroyWindow();
      preview_.DestroyWindow();
      list_.DestroyWindow();
      host_.DestroyWindow();
    });
    thread_.reset();
  }
  ThreeDPage(const ThreeDPage&) = delete;
  ThreeDPage& operator=(const ThreeDPage&) = delete;

  void onPage(const std::function<void()>& work) const {
    ASSERT_TRUE(platform::user::runOnWindowThread(host_.m_hWnd, work, 10000));
  }
  template <typename T>
  T read(const std::function<T()>& what) const {
    T value{};
    onPage([&] { value = what(); });
    return value;
  }
  RecordingPreview& preview() { return preview_; }
  CThreeDPicFrame& frame(int index) { return frames_[index]; }
  HWND frameWindow(int index) const { return frames_[index].m_hWnd; }
  HWND previewWindow() const { return preview_.m_hWnd; }
  HWND host() const { return host_.m_hWnd; }
  HWND listWindow() const { return list_.m_hWnd; }
  // The list item's centre in the list's client coordinates.
  POINT centreOfItem(int item) {
    return read<POINT>([&] {
      CRect bounds;
      list_.GetItemRect(item, &bounds, LVIR_ICON);
      return POINT(bounds.CenterPoint());
    });
  }
  ThreeDHostPage& page() { return host_; }
  int initialized(int index) const { return initialized_[index]; }

 private:
  ThreeDHostPage host_;
  RecordingPreview preview_;
  CGUIListCtrl list_;
  CThreeDPicFrame frames_[2];
  int initialized_[2] = {0, 0};
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
};

}  // namespace center::testing
