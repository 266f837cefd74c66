// Picture frames on a page, in the album's place, for the frames' tests:
// a top-level page that paints the frames from its own painting (as the
// album's host does), and over it an album stand-in that owns the frames,
// answers their calls (active frame, default fit, selection, last drop),
// records what they send and takes drops as the album does: a picture
// dragged onto another frame moves there. Pictures are real files in the
// root, read by the imaging toolkit. Header only; the page runs on its own
// thread, and tests call the frames there (onPage).
#pragma once

#include "center/controls/ControlsModule.h"
#include "center/controls/DroppedFiles.h"
#include "center/controls/GUIPicFrame.h"
#include "center/testing/Pictures.h"
#include "platform/classlib/ole.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

inline std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class FramesHostPage;

// The album's side of the frames.
class AlbumStandIn : public CWnd, public CGUIFrameOwner {
 public:
  std::vector<std::unique_ptr<CGUIPicFrame>> frames;
  int fit = 1;
  int selections = 0;
  CString lastDropped;
  int drops = 0;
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
  int GetShowFullImage() override { return fit; }
  void PostFrameSelected() override { ++selections; }
  void ClearLastFileDropStr() override { lastDropped = " "; }

  CGUIPicFrame* frameAt(CPoint point) {
    for (auto& frame : frames) {
      CRect place;
      frame->GetWindowRect(&place);
      ScreenToClient(&place);
      if (place.PtInRect(point)) return frame.get();
    }
    return nullptr;
  }
  CGUIPicFrame* dragging() {
    for (auto& frame : frames)
      if (frame->IsDoingDragDrop()) return frame.get();
    return nullptr;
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

// The album's drop target as far as frames meet it: one picture of the
// private format dropped on another frame moves there.
class MoveDropTarget : public COleDropTarget {
 public:
  AlbumStandIn* album = nullptr;

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keys, CPoint point) override {
    return OnDragOver(window, data, keys, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) override {
    const UINT format = formatOf();
    if (!format || !data->IsDataAvailable(static_cast<CLIPFORMAT>(format))) return DROPEFFECT_NONE;
    return album->frameAt(point) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
    const UINT format = formatOf();
    HGLOBAL block = format ? data->GetGlobalData(static_cast<CLIPFORMAT>(format)) : nullptr;
    const std::vector<CString> names = center::controls::droppedFileNames(block);
    if (block) GlobalFree(block);
    CGUIPicFrame* target = album->frameAt(point);
    CGUIPicFrame* source = album->dragging();
    if (names.size() != 1 || !target || !source || target == source) return FALSE;
    target->CreateBitmap(names[0], source, nullptr, 0);
    source->DeleteBitmap();
    ++album->drops;
    return TRUE;
  }

 private:
  UINT formatOf() const { return album->frames.empty() ? 0 : album->frames.front()->GetFileDragFormat(); }
};

// The window that paints the frames: white, each frame at its place.
class FramesHostPage : public CWnd {
 public:
  AlbumStandIn* album = nullptr;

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
// template unit a pixel, with picture frames at `places` (album pixels).
class FramesPage {
 public:
  FramesPage(const std::vector<FRECT>& places, SIZE albumSize = SIZE{400, 300},
             const std::function<void(TemplateItem&, std::size_t)>& itemOf = {}) {
    thread_ = std::make_unique<platform::user::testing::WindowThread>([&] {
      AfxOleInit();
      host_.album = &album_;
      host_.CreateEx(0, nullptr, "相册", WS_POPUP | WS_VISIBLE, CRect(0, 0, albumSize.cx + 20, albumSize.cy + 20),
                     nullptr, 0);
      album_.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + albumSize.cx, 10 + albumSize.cy),
                      &host_, 100);
      for (std::size_t i = 0; i < places.size(); ++i) {
        TemplateItem item{};
        item.dwType = kTemplateItemPicture;
        item.outFRect = places[i];
        item.iBorderWidth = 5;
        if (itemOf) itemOf(item, i);
        auto frame = std::make_unique<CGUIPicFrame>();
        created_.push_back(
            frame->Create(&item, &album_, 0, static_cast<float>(albumSize.cx), static_cast<float>(albumSize.cy), 0));
        frame->SetDragDropEnabled(1);
        album_.frames.push_back(std::move(frame));
      }
      target_.album = &album_;
      target_.Register(&album_);
      host_.UpdateWindow();
    });
  }
  ~FramesPage() {
    onPage([&] {
      target_.Revoke();
      album_.frames.clear();
      host_.DestroyWindow();
    });
    thread_.reset();
  }
  FramesPage(const FramesPage&) = delete;
  FramesPage& operator=(const FramesPage&) = delete;

  void onPage(const std::function<void()>& work) const {
    ASSERT_TRUE(platform::user::runOnWindowThread(host_.m_hWnd, work, 10000));
  }
  CGUIPicFrame& frame(std::size_t index) { return *album_.frames.at(index); }
  HWND frameWindow(std::size_t index) { return album_.frames.at(index)->m_hWnd; }
  AlbumStandIn& album() { return album_; }
  HWND host() const { return host_.m_hWnd; }
  HWND albumWindow() const { return album_.m_hWnd; }
  int created(std::size_t index) const { return created_.at(index); }

  // Loads a file into a frame as a drop from the shell does.
  int load(std::size_t index, const std::string& path) {
    int result = 0;
    onPage([&] { result = frame(index).CreateBitmap(CString(path.c_str()), nullptr, nullptr, 0); });
    return result;
  }
  template <typename T>
  T read(const std::function<T()>& what) {
    T value{};
    onPage([&] { value = what(); });
    return value;
  }

 private:
  FramesHostPage host_;
  AlbumStandIn album_;
  MoveDropTarget target_;
  std::vector<int> created_;
  std::unique_ptr<platform::user::testing::WindowThread> thread_;
};

}  // namespace center::testing
