// Drawing on a printer context whose driver takes drawing: every drawing
// call reaches the driver and leaves the page bitmap untouched, since a
// driver that records the page (rather than rendering it) never sees that
// bitmap's drawing.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::gdi::PixelPath;
using platform::gdi::PrinterBlit;
using platform::gdi::PrinterBrush;
using platform::gdi::PrinterDriverSession;
using platform::gdi::PrinterPageLayout;
using platform::gdi::PrinterText;

struct Recorded {
  int fills = 0;
  int strokes = 0;
  int texts = 0;
  std::vector<PrinterBlit> blits;
  bool pageBitmapDrawn = false;
  int total() const { return fills + strokes + texts + static_cast<int>(blits.size()); }
};

// Takes every drawing and keeps what it was given.
class RecordingDriver : public PrinterDriverSession {
 public:
  explicit RecordingDriver(Recorded& recorded) : recorded_(recorded) {}
  PrinterPageLayout layout() const override { return PrinterPageLayout{300, 300, 1200, 1500, 0, 0, 1200, 1500}; }
  bool startDoc(const char*) override { return true; }
  bool startPage() override { return true; }
  bool endPage(const std::uint8_t* pixels, int, int, std::size_t) override {
    recorded_.pageBitmapDrawn = pixels != nullptr;
    return true;
  }
  bool endDoc(bool) override { return true; }
  HMODULE driverModule() const override { return nullptr; }
  bool takesDrawing() const override { return true; }
  bool fillPath(const PixelPath&, bool, const PrinterBrush&, int, const std::vector<RECT>*) override {
    ++recorded_.fills;
    return true;
  }
  bool strokePath(const PixelPath&, int, std::uint32_t, int, const std::vector<RECT>*) override {
    ++recorded_.strokes;
    return true;
  }
  bool blit(const PrinterBlit& call, const std::vector<RECT>*) override {
    recorded_.blits.push_back(call);
    return true;
  }
  bool text(const PrinterText&, const std::vector<RECT>*) override {
    ++recorded_.texts;
    return true;
  }

 private:
  Recorded& recorded_;
};

class PrinterRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gdi::setPrinterDriverFactory([this](const std::string&, const void*) {
      return std::unique_ptr<PrinterDriverSession>(new RecordingDriver(recorded_));
    });
    dc_ = CreateDCA("WINSPOOL", "Routing printer", nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Routing", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc_, &doc), 0);
  }
  void TearDown() override {
    if (dc_) {
      EndDoc(dc_);
      DeleteDC(dc_);
    }
    platform::gdi::setPrinterDriverFactory(nullptr);
  }

  // One page with the drawing on it.
  void page(const std::function<void(HDC)>& draw) {
    ASSERT_GT(StartPage(dc_), 0);
    recorded_ = Recorded{};
    draw(dc_);
    ASSERT_GT(EndPage(dc_), 0);
  }

  HDC dc_ = nullptr;
  Recorded recorded_;
};

struct RoutedCall {
  const char* name;
  std::function<void(HDC)> draw;
  DWORD rop;  // every transfer the driver gets has it (0: any, or none)
};

TEST_F(PrinterRoutingTest, EveryDrawingCallReachesTheDriverAndNotThePageBitmap) {
  static const std::vector<RoutedCall> kCalls = {
      {"SetPixel", [](HDC dc) { EXPECT_EQ(SetPixel(dc, 10, 12, RGB(1, 2, 3)), RGB(1, 2, 3)); }, PATCOPY},
      {"SetPixelV", [](HDC dc) { EXPECT_TRUE(SetPixelV(dc, 10, 12, RGB(1, 2, 3))); }, PATCOPY},
      {"LineTo",
       [](HDC dc) {
         MoveToEx(dc, 5, 5, nullptr);
         LineTo(dc, 50, 60);
       },
       0},
      {"Polyline",
       [](HDC dc) {
         const POINT p[] = {{5, 5}, {50, 5}, {50, 50}};
         Polyline(dc, p, 3);
       },
       0},
      {"PolylineTo",
       [](HDC dc) {
         const POINT p[] = {{50, 5}, {50, 50}};
         PolylineTo(dc, p, 2);
       },
       0},
      {"Polygon",
       [](HDC dc) {
         const POINT p[] = {{5, 5}, {50, 5}, {30, 50}};
         Polygon(dc, p, 3);
       },
       0},
      {"Rectangle", [](HDC dc) { Rectangle(dc, 5, 5, 50, 40); }, 0},
      {"RoundRect", [](HDC dc) { RoundRect(dc, 5, 5, 50, 40, 10, 10); }, 0},
      {"Ellipse", [](HDC dc) { Ellipse(dc, 5, 5, 50, 40); }, 0},
      {"FillPath",
       [](HDC dc) {
         BeginPath(dc);
         MoveToEx(dc, 5, 5, nullptr);
         const POINT p[] = {{50, 5}, {50, 50}, {20, 60}};
         PolyBezierTo(dc, p, 3);
         CloseFigure(dc);
         EndPath(dc);
         FillPath(dc);
       },
       0},
      {"FillRect",
       [](HDC dc) {
         const RECT r{5, 5, 50, 40};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
       },
       PATCOPY},
      {"FrameRect",
       [](HDC dc) {
         const RECT r{5, 5, 50, 40};
         FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       PATCOPY},
      {"InvertRect",
       [](HDC dc) {
         const RECT r{5, 5, 50, 40};
         InvertRect(dc, &r);
       },
       DSTINVERT},
      {"FillRgn",
       [](HDC dc) {
         HRGN region = CreateEllipticRgn(5, 5, 60, 50);
         FillRgn(dc, region, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
         DeleteObject(region);
       },
       PATCOPY},
      {"PaintRgn",
       [](HDC dc) {
         HRGN region = CreateEllipticRgn(5, 5, 60, 50);
         SelectObject(dc, GetStockObject(GRAY_BRUSH));
         PaintRgn(dc, region);
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
         DeleteObject(region);
       },
       PATCOPY},
      {"FrameRgn",
       [](HDC dc) {
         HRGN region = CreateEllipticRgn(5, 5, 60, 50);
         FrameRgn(dc, region, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 3);
         DeleteObject(region);
       },
       PATCOPY},
      {"InvertRgn",
       [](HDC dc) {
         HRGN region = CreateEllipticRgn(5, 5, 60, 50);
         InvertRgn(dc, region);
         DeleteObject(region);
       },
       DSTINVERT},
      {"PatBlt", [](HDC dc) { PatBlt(dc, 5, 5, 40, 30, DSTINVERT); }, DSTINVERT},
      {"BitBlt",
       [](HDC dc) {
         HDC memory = CreateCompatibleDC(dc);
         HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
         HGDIOBJ old = SelectObject(memory, bitmap);
         BitBlt(dc, 5, 5, 8, 8, memory, 0, 0, SRCCOPY);
         SelectObject(memory, old);
         DeleteObject(bitmap);
         DeleteDC(memory);
       },
       SRCCOPY},
      {"ExtTextOutA", [](HDC dc) { ExtTextOutA(dc, 5, 5, 0, nullptr, "Route", 5, nullptr); }, 0},
      {"DrawTextA",
       [](HDC dc) {
         RECT r{5, 5, 200, 80};
         DrawTextA(dc, "Two\nlines", -1, &r, DT_CENTER);
       },
       0},
      {"DrawFocusRect",
       [](HDC dc) {
         const RECT r{5, 5, 60, 40};
         DrawFocusRect(dc, &r);
       },
       PATINVERT},
      {"DrawEdge",
       [](HDC dc) {
         RECT r{5, 5, 60, 40};
         DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
       },
       PATCOPY},
  };
  for (const RoutedCall& call : kCalls) {
    SCOPED_TRACE(call.name);
    page(call.draw);
    EXPECT_GT(recorded_.total(), 0);
    EXPECT_FALSE(recorded_.pageBitmapDrawn);
    if (call.rop == 0) continue;
    EXPECT_FALSE(recorded_.blits.empty());
    for (const PrinterBlit& blit : recorded_.blits) EXPECT_EQ(blit.rop, call.rop);
  }
}

// The frame's rectangles, the inverted area and the pixel are what the
// driver gets, in surface units.
TEST_F(PrinterRoutingTest, FramesInversionsAndPixelsReachTheDriverAsTheirRectangles) {
  auto covered = [](const std::vector<PrinterBlit>& blits) {
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    for (const PrinterBlit& blit : blits) {
      HRGN part = CreateRectRgnIndirect(&blit.destination);
      CombineRgn(all, all, part, RGN_OR);
      DeleteObject(part);
    }
    return all;
  };
  auto expectCovers = [&](HRGN expected) {
    HRGN got = covered(recorded_.blits);
    EXPECT_TRUE(EqualRgn(got, expected));
    DeleteObject(got);
    DeleteObject(expected);
  };
  page([](HDC dc) {
    const RECT r{10, 20, 50, 40};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  });
  HRGN frame = CreateRectRgn(10, 20, 50, 40);
  HRGN inside = CreateRectRgn(11, 21, 49, 39);
  CombineRgn(frame, frame, inside, RGN_DIFF);
  DeleteObject(inside);
  expectCovers(frame);
  ASSERT_FALSE(recorded_.blits.empty());
  EXPECT_EQ(recorded_.blits[0].brush.color, 0u);

  page([](HDC dc) {
    const RECT r{10, 20, 50, 40};
    InvertRect(dc, &r);
  });
  expectCovers(CreateRectRgn(10, 20, 50, 40));

  page([](HDC dc) { SetPixel(dc, 7, 9, RGB(0x12, 0x34, 0x56)); });
  expectCovers(CreateRectRgn(7, 9, 8, 10));
  ASSERT_EQ(recorded_.blits.size(), 1u);
  EXPECT_EQ(recorded_.blits[0].brush.kind, PrinterBrush::Kind::Solid);
  EXPECT_EQ(recorded_.blits[0].brush.color, 0x123456u);

  // A pixel outside the clip is not drawn.
  page([](HDC dc) {
    IntersectClipRect(dc, 20, 20, 30, 30);
    EXPECT_EQ(SetPixel(dc, 7, 9, RGB(1, 2, 3)), CLR_INVALID);
    SelectClipRgn(dc, nullptr);
  });
  EXPECT_TRUE(recorded_.blits.empty());
}

}  // namespace
