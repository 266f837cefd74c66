// Text frames on a page, in the album's place, for the text frames' tests:
// a top-level page that paints the frames from its own painting (as the
// album's host does), and over it an album stand-in that owns the frames,
// gives them the paper (one screen pixel a pixel of text: 96 dots per inch
// over a page of the album's size) and records what they send. Header
// only; the page runs on its own thread, and tests call the frames there.
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/controls/GUITextFrame.h"
#include "center/controls/GUITextFrameOwner.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

class TextAlbumStandIn : public CWnd, public CGUIFrameOwner, public CGUITextFrameOwner {
 public:
  std::vector<std::unique_ptr<CGUITextFrame>> frames;
  std::vector<UINT> sent;
  float paperWidth = 0, paperHeight = 0;

  void MakeActiveFrame(CGUIFrameCtrl* frame, int notify) override {
    for (auto& other : frames)
      if (other.get() != frame) other->MakeActive(0, notify);
    if (frame) frame->MakeActive(1, notify);
  }
  int GetShowFullImage() override { return 1; }
  void PostFrameSelected() override {}
  void ClearLastFileDropStr() override {}
  void GetPaperSize(float& width, float& height) override {
    width = paperWidth;
    height = paperHeight;
  }
  int count(UINT message) const { return static_cast<int>(std::count(sent.begin(), sent.end(), message)); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CGUIFrameCtrl::kFrameFilledMessage || message == CGUIFrameCtrl::kFrameEmptiedMessage ||
        message == CGUIFrameCtrl::kFrameModifiedMessage)
      sent.push_back(message);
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
class TextFramesHost : public CWnd {
 public:
  TextAlbumStandIn* album = nullptr;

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

// A text item at `place` (album pixels, one template unit each), holding
// `text` in `points` of `face` when a text is given.
struct TextItem {
  FRECT place{};
  std::string text;
  int points = 12;
  std::string face = "Arial";
  int rotation = 0;  // the item's iRotationImageText
};

class TextFramesPage {
 public:
  explicit TextFramesPage(const std::vector<TextItem>& items, SIZE albumSize = SIZE{400, 300}) {
    thread_ = std::make_unique<platform::user::testing::WindowThread>([&] {
      host_.album = &album_;
      album_.paperWidth = static_cast<float>(albumSize.cx) / 96.0f;
      album_.paperHeight = static_cast<float>(albumSize.cy) / 96.0f;
      host_.CreateEx(0, nullptr, "相册", WS_POPUP | WS_VISIBLE, CRect(0, 0, albumSize.cx + 20, albumSize.cy + 20),
                     nullptr, 0);
      album_.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + albumSize.cx, 10 + albumSize.cy),
                      &host_, 100);
      for (const TextItem& wanted : items) {
        TemplateItem item{};
        item.dwType = kTemplateItemText;
        item.outFRect = wanted.place;
        item.iBorderWidth = 5;
        item.iRotationImageText = wanted.rotation;
        item.rgbBkgnd = RGB(255, 255, 255);
        item.bkMode = OPAQUE;
        item.LogFont.lfHeight = -wanted.points;
        item.LogFont.lfWeight = FW_NORMAL;
        std::strncpy(item.LogFont.lfFaceName, wanted.face.c_str(), LF_FACESIZE - 1);
        std::vector<char> text(wanted.text.begin(), wanted.text.end());
        text.push_back('\0');
        item.lpTextStr = text.data();
        item.iszTextSize = static_cast<int>(wanted.text.size());
        CClientDC albumDc(&album_);
        auto frame = std::make_unique<CGUITextFrame>(&albumDc);
        // The album keeps its frames before they are made, so that what a
        // stored text sends at its layout is counted.
        album_.frames.push_back(std::move(frame));
        created_.push_back(album_.frames.back()->Create(&item, &album_, 0, static_cast<float>(albumSize.cx),
                                                        static_cast<float>(albumSize.cy), 0));
      }
      host_.UpdateWindow();
    });
  }
  ~TextFramesPage() {
    onPage([&] {
      album_.frames.clear();
      host_.DestroyWindow();
    });
    thread_.reset();
  }
  TextFramesPage(const TextFramesPage&) = delete;
  TextFramesPage& operator=(const TextFramesPage&) = delete;

  void onPage(const std::function<void()>& work) const {
    ASSERT_TRUE(platform::user::runOnWindowThread(host_.m_hWnd, work, 10000));
  }
  CGUITextFrame& frame(std::size_t index) { return *album_.frames.at(index); }
  HWND frameWindow(std::size_t index) { return album_.frames.at(index)->m_hWnd; }
  TextAlbumStandIn& album() { return album_; }
  HWND host() const { return host_.m_hWnd; }
  int created(std::size_t index) const { return created_.at(index); }
  // What the album has heard of `message`, read on the page's thread.
  int heard(UINT message) {
    int count = 0;
    onPage([&] { count = album_.count(message); });
    return count;
  }
  template <typename T>
  T read(const std::function<T()>& what) {
    T value{};
    onPage([&] { value = what(); });
    return value;
  }

 private:
  TextFramesHost host_;
  TextAlbumStandIn album_;
  std::vector<int> created_;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
};

}  // namespace center::testing
