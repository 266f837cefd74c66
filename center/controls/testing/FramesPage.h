// Picture frames on a page (FramesOnPage) for the frames' tests: the album
// stand-in also answers their calls (default fit, selection, last drop) and
// takes drops as the album does: a picture dragged onto another frame moves
// there. Pictures are real files in the root, read by the imaging toolkit.
// Header only.
#pragma once

#include "center/controls/DroppedFiles.h"
#include "center/controls/GUIPicFrame.h"
#include "center/controls/testing/FramesOnPage.h"
#include "center/testing/Pictures.h"
#include "platform/classlib/ole.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace center::testing {

inline std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The album's side of the frames.
class AlbumStandIn : public FramesAlbumStandIn<CGUIPicFrame> {
 public:
  int fit = 1;
  int selections = 0;
  CString lastDropped;
  int drops = 0;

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

// The page: picture frames at `places` (album pixels), each item as
// `itemOf` makes it.
class FramesPage : public FramesOnPage<AlbumStandIn> {
 public:
  FramesPage(const std::vector<FRECT>& places, SIZE albumSize = SIZE{400, 300},
             const std::function<void(TemplateItem&, std::size_t)>& itemOf = {}) {
    start(albumSize, [&] {
      AfxOleInit();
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
    });
  }
  ~FramesPage() {
    onPage([&] { target_.Revoke(); });
  }

  HWND albumWindow() const { return album_.m_hWnd; }

  // Loads a file into a frame as a drop from the shell does.
  int load(std::size_t index, const std::string& path) {
    int result = 0;
    onPage([&] { result = frame(index).CreateBitmap(CString(path.c_str()), nullptr, nullptr, 0); });
    return result;
  }

 private:
  MoveDropTarget target_;
};

}  // namespace center::testing
