// The center's file list over a folder of 200 photos (JPEG, 1600 x 1200)
// at zoom 44, where every photo gets its thumbnail: from SetCurrentDir (the
// folder read, each file checked by the toolkit, the items made) until the
// worker has put the last thumbnail in place, the list's thread handling
// the worker's item steps meanwhile. Beside it in the same run, the plain
// loops over the same files: CThumbNail::GetBitmap into the 44 x 44 box,
// and the raw baseline of the layer's codecs alone (read, decoded at an
// eighth, box-averaged to 44 x 33). The folder's reading alone is timed
// too (in the details view, which makes no thumbnails).
#include "bench/CameraPhotos.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/GUIListCtrl.h"
#include "center/util/imaging/ThumbNail.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kZoom = 44;

// True once every file item of the list shows its thumbnail.
bool allThumbnails(CGUIListCtrl& list) {
  if (list.GetItemCount() != bench::kPhotos) return false;
  for (int item = 0; item < list.GetItemCount(); ++item)
    if (list.GetItemRecord(item)->nImage < 2) return false;
  return true;
}

// Handles this thread's messages (the worker's sent item steps) until the
// thumbnails are all in place; false after a minute.
bool pumpUntilThumbnails(CGUIListCtrl& list) {
  const HANDLE ended = list.GetPassEndedEvent();
  const DWORD start = GetTickCount();
  while (!allThumbnails(list)) {
    if (GetTickCount() - start > 60000) return false;
    MsgWaitForMultipleObjects(1, &ended, FALSE, 1000, QS_ALLINPUT);
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return true;
}

// A file list on a page of its own, initialised at a zoom, as the center's
// file page makes it; destroyed with the page.
struct ListOnAPage {
  explicit ListOnAPage(UINT zoom) {
    made = page.CreateEx(0, "STATIC", "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0) &&
           list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(0, 0, 800, 600), &page, 1);
    if (!made) return;
    list.Initialize();
    list.ZoomLevel(zoom);
  }
  ~ListOnAPage() {
    if (list.GetSafeHwnd()) list.DestroyWindow();
    if (page.GetSafeHwnd()) page.DestroyWindow();
  }
  ListOnAPage(const ListOnAPage&) = delete;
  ListOnAPage& operator=(const ListOnAPage&) = delete;
  CWnd page;
  CGUIListCtrl list;
  bool made = false;
};

char kFolder[] = "C:\\Photos";

void FileListFromSetCurrentDirToTheLastThumbnail(benchmark::State& state) {
  if (!bench::photosMade()) return state.SkipWithError("the photos could not be made");
  if (!InitControlsDLL()) return state.SkipWithError("the controls' resources are missing");
  ListOnAPage shown(kZoom);
  if (!shown.made) return state.SkipWithError("no page");
  bool complete = true;
  for (auto _ : state) {
    shown.list.SetCurrentDir(kFolder);
    complete = pumpUntilThumbnails(shown.list) && complete;
  }
  if (!complete) state.SkipWithError("the thumbnails did not all come");
  state.counters["photos"] = bench::kPhotos;
}
BENCHMARK(FileListFromSetCurrentDirToTheLastThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The folder's reading alone (the part before the worker's first
// thumbnail), in the details view, which makes no thumbnails.
void FileListReadingTheFolder(benchmark::State& state) {
  if (!bench::photosMade()) return state.SkipWithError("the photos could not be made");
  if (!InitControlsDLL()) return state.SkipWithError("the controls' resources are missing");
  ListOnAPage shown(4);
  if (!shown.made) return state.SkipWithError("no page");
  for (auto _ : state) shown.list.SetCurrentDir(kFolder);
  if (shown.list.GetItemCount() != bench::kPhotos) state.SkipWithError("the folder was not read");
  state.counters["photos"] = shown.list.GetItemCount();
}
BENCHMARK(FileListReadingTheFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThumbNailsOfTheFolderInAPlainLoop(benchmark::State& state) {
  if (!bench::photosMade()) return state.SkipWithError("the photos could not be made");
  HDC screen = GetDC(nullptr);
  CDC dc;
  dc.Attach(screen);
  long made = 0;
  {
    CThumbNail thumbnails(&dc, 1);
    for (auto _ : state) {
      made = 0;
      for (int i = 0; i < bench::kPhotos; ++i) {
        CSize size(0, 0);
        HBITMAP bitmap = thumbnails.GetBitmap(bench::photoWindowsName(i).c_str(), size, CSize(kZoom, kZoom), &dc);
        if (!bitmap) continue;
        DeleteObject(bitmap);
        ++made;
      }
    }
  }
  dc.Detach();
  ReleaseDC(nullptr, screen);
  if (made != bench::kPhotos) state.SkipWithError("a thumbnail was not made");
  state.counters["photos"] = static_cast<double>(made);
}
BENCHMARK(ThumbNailsOfTheFolderInAPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void DecodeAndScaleWithTheLayersCodecs(benchmark::State& state) {
  if (!bench::photosMade()) return state.SkipWithError("the photos could not be made");
  long made = 0;
  for (auto _ : state) {
    made = 0;
    for (int i = 0; i < bench::kPhotos; ++i) {
      std::vector<BYTE> file;
      platform::DibImage image;
      if (platform::readImageFileBytes(bench::photoHostName(i), &file) != 0 ||
          platform::decodeJpegReduced(file.data(), file.size(), 8, &image) != 0)
        continue;
      const std::vector<BYTE> thumbnail = bench::boxAverage(image, kZoom, kZoom * 3 / 4);
      benchmark::DoNotOptimize(thumbnail.data());
      ++made;
    }
  }
  if (made != bench::kPhotos) state.SkipWithError("a photo was not decoded");
  state.counters["photos"] = static_cast<double>(made);
}
BENCHMARK(DecodeAndScaleWithTheLayersCodecs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
