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
#include "platform/classlib/ole.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

// A photo-like picture: sky over hills with a sun, and a red mark in its
// top-left corner so that a turn shows; `dpi` 0 gives no resolution.
inline platform::DibImage scenePicture(int width, int height, int dpi) {
  platform::DibImage image;
  image.header.biSize = sizeof(BITMAPINFOHEADER);
  image.header.biWidth = width;
  image.header.biHeight = height;
  image.header.biPlanes = 1;
  image.header.biBitCount = 24;
  const LONG perMetre = dpi > 0 ? static_cast<LONG>(std::lround(dpi / 0.0254)) : 0;
  image.header.biXPelsPerMeter = perMetre;
  image.header.biYPelsPerMeter = perMetre;
  const DWORD row = image.rowBytes();
  image.header.biSizeImage = row * static_cast<DWORD>(height);
  image.bits.assign(image.header.biSizeImage, 0);
  const double sunX = width * 0.7, sunY = height * 0.3, sunR = std::min(width, height) * 0.12;
  for (int y = 0; y < height; ++y) {
    BYTE* line = image.bits.data() + static_cast<std::size_t>(height - 1 - y) * row;
    for (int x = 0; x < width; ++x) {
      const double hill = height * (0.62 + 0.1 * std::sin(x * 6.0 / width) + 0.05 * std::sin(x * 17.0 / width));
      int r, g, b;
      if (std::hypot(x - sunX, y - sunY) < sunR) {
        r = 255, g = 214, b = 90;
      } else if (y < hill) {
        const double t = static_cast<double>(y) / hill;
        r = static_cast<int>(90 + 110 * t), g = static_cast<int>(150 + 80 * t), b = static_cast<int>(230 - 10 * t);
      } else {
        const double t = (y - hill) / std::max(1.0, height - hill);
        r = static_cast<int>(60 - 30 * t), g = static_cast<int>(140 - 50 * t), b = static_cast<int>(50 - 20 * t);
      }
      if (x < width / 8 && y < height / 8) r = 220, g = 30, b = 30;
      line[x * 3] = static_cast<BYTE>(b);
      line[x * 3 + 1] = static_cast<BYTE>(g);
      line[x * 3 + 2] = static_cast<BYTE>(r);
    }
  }
  return image;
}

// Writes the picture to a file of the root (the folder made first).
inline bool writePicture(const std::string& path, int width, int height, int dpi,
                         platform::ImageFormat format = platform::ImageFormat::Bmp) {
  const std::string folder = path.substr(0, path.find_last_of('\\'));
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string host;
  if (platform::toHostPath(path, host) != 0) return false;
  return platform::writeImageFile(host, format, scenePicture(width, height, dpi)) == 0;
}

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
