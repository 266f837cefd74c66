// Block transfers of a 2480 x 3508 24-bit page (an A4 scan at 300 dots per
// inch) through BitBlt and StretchBlt, beside memcpy of the page's bytes:
// bytes_per_second compares the layer's copy with the machine's ceiling.
// Text: one status line drawn with TextOutA, measured with
// GetTextExtentPoint32A, and laid out with DrawTextA word breaking; and a
// document name of 1,000 to 100,000 characters drawn into a label with an
// ellipsis, beside one measurement of the same name and the same name drawn
// clipped without one.
#include "bench/LongNames.h"
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr std::size_t kRowBytes = dibRowBytes(kWidth, 24);
constexpr std::size_t kPageBytes = kRowBytes * kHeight;

// A memory context holding a DIB section of the page's size.
class Page {
 public:
  explicit Page(int bits, int width = kWidth, int height = kHeight) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    void* data = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    bits_ = static_cast<BYTE*>(data);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    const std::size_t bytes = static_cast<std::size_t>(dibRowBytes(width, static_cast<WORD>(bits))) * height;
    for (std::size_t i = 0; i < bytes; ++i) bits_[i] = static_cast<BYTE>(i * 31 + (i >> 12));
  }
  ~Page() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  BYTE* bits() const { return bits_; }

 private:
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  HDC dc_ = nullptr;
  BYTE* bits_ = nullptr;
};

void BM_MemcpyPage(benchmark::State& state) {
  std::vector<BYTE> from(kPageBytes, 1), to(kPageBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPageBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMillisecond);

// 24 bits to 24 bits: the packed rows move as they are.
void BM_BitBltPage(benchmark::State& state) {
  Page from(24), to(24);
  for (auto _ : state) BitBlt(to.dc(), 0, 0, kWidth, kHeight, from.dc(), 0, 0, SRCCOPY);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_BitBltPage)->Unit(benchmark::kMillisecond);

// 24 bits onto a 32-bit page: each pixel converted.
void BM_BitBltPageTo32Bits(benchmark::State& state) {
  Page from(24), to(32);
  for (auto _ : state) BitBlt(to.dc(), 0, 0, kWidth, kHeight, from.dc(), 0, 0, SRCCOPY);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_BitBltPageTo32Bits)->Unit(benchmark::kMillisecond);

// A raster operation that reads the destination (XOR of the page onto itself).
void BM_BitBltPageSrcInvert(benchmark::State& state) {
  Page from(24), to(24);
  for (auto _ : state) BitBlt(to.dc(), 0, 0, kWidth, kHeight, from.dc(), 0, 0, SRCINVERT);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_BitBltPageSrcInvert)->Unit(benchmark::kMillisecond);

// The page stretched to a preview of half its size, by nearest pixel
// (COLORONCOLOR) and averaged (HALFTONE); bytes are the source page's.
void BM_StretchBltPageToHalf(benchmark::State& state) {
  Page from(24), to(24, kWidth / 2, kHeight / 2);
  SetStretchBltMode(to.dc(), static_cast<int>(state.range(0)));
  for (auto _ : state) StretchBlt(to.dc(), 0, 0, kWidth / 2, kHeight / 2, from.dc(), 0, 0, kWidth, kHeight, SRCCOPY);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
  state.SetLabel(state.range(0) == HALFTONE ? "HALFTONE" : "COLORONCOLOR");
}
BENCHMARK(BM_StretchBltPageToHalf)->Arg(COLORONCOLOR)->Arg(HALFTONE)->Unit(benchmark::kMillisecond);

// The page's DIB drawn at full size with StretchDIBits (how a scan reaches
// a printer context).
void BM_StretchDIBitsPage(benchmark::State& state) {
  Page from(24), to(24);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  for (auto _ : state)
    StretchDIBits(to.dc(), 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, from.bits(), &info, DIB_RGB_COLORS, SRCCOPY);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_StretchDIBitsPage)->Unit(benchmark::kMillisecond);

class TextTarget {
 public:
  TextTarget() : page_(32, 400, 100) {
    LOGFONTA f{};
    f.lfHeight = -11;
    std::strcpy(f.lfFaceName, "MS Shell Dlg");
    font_ = CreateFontIndirectA(&f);
    previous_ = SelectObject(page_.dc(), font_);
  }
  ~TextTarget() {
    SelectObject(page_.dc(), previous_);
    DeleteObject(font_);
  }
  HDC dc() const { return page_.dc(); }

 private:
  Page page_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

constexpr char kLine[] = "Scanning page 2 of 3 at 600 dpi";

void BM_TextOutLine(benchmark::State& state) {
  TextTarget target;
  for (auto _ : state) TextOutA(target.dc(), 4, 4, kLine, sizeof(kLine) - 1);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_TextOutLine)->Unit(benchmark::kMicrosecond);

void BM_TextExtentLine(benchmark::State& state) {
  TextTarget target;
  SIZE size;
  for (auto _ : state) GetTextExtentPoint32A(target.dc(), kLine, sizeof(kLine) - 1, &size);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_TextExtentLine)->Unit(benchmark::kMicrosecond);

void BM_DrawTextWordBreak(benchmark::State& state) {
  TextTarget target;
  const char text[] = "The scanner is busy with another job. Wait until it ends, then try again, or press &Cancel.";
  for (auto _ : state) {
    RECT r{0, 0, 160, 100};
    DrawTextA(target.dc(), text, -1, &r, DT_WORDBREAK);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DrawTextWordBreak)->Unit(benchmark::kMicrosecond);

// A label of the job status window's size (264 x 13 pixels). Argument 0 is
// the name's length, argument 1 its kind: 0 a web address, 1 a title of
// words.
constexpr RECT kLabel{0, 0, 264, 13};

std::string nameOf(benchmark::State& state) {
  const bool words = state.range(1) != 0;
  state.SetLabel(words ? "title" : "address");
  return bench::longDocumentName(static_cast<std::size_t>(state.range(0)), words);
}

void drawName(benchmark::State& state, UINT format) {
  TextTarget target;
  const std::string name = nameOf(state);
  for (auto _ : state) {
    RECT r = kLabel;
    benchmark::DoNotOptimize(DrawTextA(target.dc(), name.c_str(), static_cast<int>(name.size()), &r, format));
  }
}

void nameLengths(benchmark::internal::Benchmark* b) {
  for (int words : {0, 1})
    for (int length : {1000, 10000, 100000}) b->Args({length, words});
}

// On one line, cut with an ellipsis.
void BM_DrawTextEndEllipsisLongName(benchmark::State& state) {
  drawName(state, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}
BENCHMARK(BM_DrawTextEndEllipsisLongName)->Apply(nameLengths)->Unit(benchmark::kMicrosecond);

// As the job status window draws its document name: broken into lines at
// spaces, a line still too wide cut with an ellipsis.
void BM_DrawTextWordBreakEllipsisLongName(benchmark::State& state) {
  drawName(state, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
}
BENCHMARK(BM_DrawTextWordBreakEllipsisLongName)->Apply(nameLengths)->Unit(benchmark::kMicrosecond);

// Baselines: the same name on one line clipped to the label, and one
// measurement of it.
void BM_DrawTextClippedLongName(benchmark::State& state) { drawName(state, DT_SINGLELINE | DT_NOPREFIX); }
BENCHMARK(BM_DrawTextClippedLongName)->Apply(nameLengths)->Unit(benchmark::kMicrosecond);

void BM_TextExtentLongName(benchmark::State& state) {
  TextTarget target;
  const std::string name = nameOf(state);
  SIZE size;
  for (auto _ : state) GetTextExtentPoint32A(target.dc(), name.c_str(), static_cast<int>(name.size()), &size);
}
BENCHMARK(BM_TextExtentLongName)->Apply(nameLengths)->Unit(benchmark::kMicrosecond);

}  // namespace
