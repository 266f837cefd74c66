// The center's album turning to a stored page of four full-size photos
// (JPEG, 1600 x 1200, as a camera's card holds them) in four frames: from
// NextPage (or PreviousPage, the pages alternate) until the page is painted
// into its host's context, each frame loading its photo through the
// toolkit and scaling it to the frame. Beside it in the same run, the raw
// baseline: the same four files read, decoded in full by the layer's codecs
// and box-averaged to the frames' size.
#include "bench/CameraPhotos.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/GUIAlbumCtrl.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 4;
// The album's area and the frames' size in it (two by two on 4 x 6 paper).
constexpr int kAreaWidth = 400, kAreaHeight = 600;
constexpr int kFrameWidth = 180, kFrameHeight = 270;

// A template of 100 x 150 units with four picture frames, two by two.
QZVTemplate* fourFrames() {
  auto* t = static_cast<QZVTemplate*>(std::calloc(1, sizeof(QZVTemplate)));
  t->fTemplateCx = 100;
  t->fTemplateCy = 150;
  t->iNumTemplateItems = kFrames;
  t->lpTemplateItemArray = static_cast<TemplateItem*>(std::calloc(kFrames, sizeof(TemplateItem)));
  for (int i = 0; i < kFrames; ++i) {
    TemplateItem& item = t->lpTemplateItemArray[i];
    const float left = i % 2 ? 52.5f : 2.5f, top = i / 2 ? 77.5f : 2.5f;
    item.outFRect = FRECT{left, top, left + 45, top + 67.5f};
    item.iZorder = i;
    item.iBorderWidth = 5;
  }
  return t;
}

void AlbumNextPageToFourStoredPhotosUntilPainted(benchmark::State& state) {
  if (!bench::photosMade()) return state.SkipWithError("the photos could not be made");
  if (!InitControlsDLL()) return state.SkipWithError("the controls' resources are missing");
  CWnd page;
  if (!page.CreateEx(0, "STATIC", "page", WS_POPUP | WS_VISIBLE, CRect(0, 0, kAreaWidth + 20, kAreaHeight + 20),
                     nullptr, 0))
    return state.SkipWithError("no page");
  CGUIAlbumCtrl album;
  album.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 10 + kAreaWidth, 10 + kAreaHeight), &page, 1);
  QZVTemplate* t = fourFrames();
  album.CreateTemplateControls(t, 4, 6, 0);
  CQZVTemplate().DeleteTemplate(t, 1);
  // Two pages, each with four photos, the second shown.
  for (int p = 0; p < 2; ++p) {
    if (p) album.NextPage();
    CString files;
    for (int i = 0; i < kFrames; ++i) files += CString(bench::photoWindowsName(p * kFrames + i).c_str()) + "\n";
    files += "\n";
    CRect first;
    album.GetFrame(0)->GetWindowRect(&first);
    album.ScreenToClient(&first);
    album.DropFiles(files, kFrames, first.CenterPoint(), 0);
  }
  CClientDC screen(&page);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap surface;
  surface.CreateCompatibleBitmap(&screen, kAreaWidth + 20, kAreaHeight + 20);
  CBitmap* old = memory.SelectObject(&surface);
  bool filled = true;
  for (auto _ : state) {
    if (album.GetCurrentPage() == 2) {
      album.PreviousPage();
    } else {
      album.NextPage();
    }
    album.DrawAlbumControl(&memory);
    filled = filled && album.GetNumEmptyFrames(kTemplateItemPicture) == 0;
  }
  memory.SelectObject(old);
  album.ClearTemplateControls();
  album.DestroyWindow();
  page.DestroyWindow();
  if (!filled) state.SkipWithError("a page was not filled");
  state.counters["photos"] = kFrames;
}
BENCHMARK(AlbumNextPageToFourStoredPhotosUntilPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void DecodeAndScaleTheFourPhotosWithTheLayersCodecs(benchmark::State& state) {
  if (!bench::photosMade()) return state.SkipWithError("the photos could not be made");
  long made = 0;
  int page = 0;
  for (auto _ : state) {
    made = 0;
    page = 1 - page;
    for (int i = 0; i < kFrames; ++i) {
      platform::DibImage image;
      if (platform::readImageFile(bench::photoHostName(page * kFrames + i), &image) != 0) continue;
      const std::vector<BYTE> scaled = bench::boxAverage(image, kFrameWidth, kFrameHeight);
      benchmark::DoNotOptimize(scaled.data());
      ++made;
    }
  }
  if (made != kFrames) state.SkipWithError("a photo was not decoded");
  state.counters["photos"] = static_cast<double>(made);
}
BENCHMARK(DecodeAndScaleTheFourPhotosWithTheLayersCodecs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
