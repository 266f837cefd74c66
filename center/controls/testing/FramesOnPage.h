// Frames of one kind on a page, in the album's place, for the frames'
// tests: a top-level page that paints the frames from its own painting (as
// the album's host does), and over it an album stand-in that owns the
// frames, keeps one of them active and records what they send. The page
// runs on its own thread, and tests call the frames there (onPage).
// FramesPage (picture frames) and TextFramesPage (text frames) build on it.
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/controls/GUIFrameCtrl.h"
#include "center/controls/GUIFrameOwner.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace center::testing {

// The album's side of frames of the kind `Frame`.
template <typename Frame>
class FramesAlbumStandIn : public CWnd, public CGUIFrameOwner {
 public:
  std::vector<std::unique_ptr<Frame>> frames;
  struct Sent {
    UINT message;
    LPARAM lParam;
  };
  std::vector<Sent> sent;

  void MakeActiveFrame(CGUIFrameCtrl* frame, int notify) override {
    for (auto& other : frames)
      if (other.get() != frame) other->MakeActive(0, notify);
    if (frame) frame->MakeActive(1, notify);
  }
  int count(UINT message) const {
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.message == message; }));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CGUIFrameCtrl::kFrameFilledMessage || message == CGUIFrameCtrl::kFrameEmptiedMessage ||
        message == CGUIFrameCtrl::kFrameModifiedMessage)
      sent.push_back({message, lParam});
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      BeginPaint(m_hWnd, &paint);
      EndPaint(m_hWnd, &paint);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The window that paints the frames: white, each frame at its place.
template <typename Album>
class FramesHost : public CWnd {
 public:
  Album* album = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      dc.FillSolidRect(&client, RGB(255, 255, 255));
      if (album)
        for (auto& frame : album->frames) frame->DrawFrame(&dc);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The page: the album stand-in of `albumSize` at (10, 10) of the host, one
// template unit a pixel; the page's own class makes its frames (start).
template <typename Album>
class FramesOnPage {
 public:
  FramesOnPage() = default;
  ~FramesOnPage() {
    onPage([&] {
      album_.frames.clear();
      host_.DestroyWindow();
    });
    thread_.reset();
  }
  FramesOnPage(const FramesOnPage&) = delete;
  FramesOnPage& operator=(const FramesOnPage&) = delete;

  void onPage(const std::function<void()>& work) const {
    ASSERT_TRUE(platform::user::runOnWindowThread(host_.m_hWnd, work, 10000));
  }
  auto& frame(std::size_t index) { return *album_.frames.at(index); }
  HWND frameWindow(std::size_t index) { return album_.frames.at(index)->m_hWnd; }
  Album& album() { return album_; }
  HWND host() const { return host_.m_hWnd; }
  int created(std::size_t index) const { return created_.at(index); }
  template <typename T>
  T read(const std::function<T()>& what) {
    T value{};
    onPage([&] { value = what(); });
    return value;
  }

 protected:
  // Makes the windows on the page's thread, then runs `fill` there; the
  // page's constructor calls it once its own members are made.
  void start(SIZE albumSize, const std::function<void()>& fill) {
    thread_ = std::make_unique<platform::user::testing::WindowThread>([&] {
      host_.album = &album_;
      host_.CreateEx(0, nullptr, "相册", WS_POPUP | WS_VISIBLE, CRect(0, 0, albumSize.cx + 20, albumSize.cy + 20),
                     nullptr, 0);
      album_.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + albumSize.cx, 10 + albumSize.cy),
                      &host_, 100);
      fill();
      host_.UpdateWindow();
    });
  }

  FramesHost<Album> host_;
  Album album_;
  std::vector<int> created_;

 private:
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
};

}  // namespace center::testing
