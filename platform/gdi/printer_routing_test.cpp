// Drawing on a printer context whose driver takes drawing: every drawing
// call reaches the driver and leaves the page bitmap untouched, since a
// driver that records the page (rather than rendering it) never sees that
// bitmap's drawing.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::gdi::PixelPath;
using platform::gdi::PrinterBlend;
using platform::gdi::PrinterBlit;
using platform::gdi::PrinterBrush;
using platform::gdi::PrinterDriverSession;
using platform::gdi::PrinterPageLayout;
using platform::gdi::PrinterText;

// Holds what one page sent to the driver. The fixture owns it and RecordingDriver writes to it
// through a reference, so a test reads it after page() returns. page() empties it before drawing,
// so counts do not carry over from one page to the next.
struct Recorded {
  int fills = 0;
  int strokes = 0;
  int texts = 0;
  // One entry per text call, holding the origins that call gave for its characters.
  std::vector<std::vector<POINT>> textOrigins;
  std::vector<PrinterBlit> blits;
  std::vector<PrinterBlend> blends;
  std::vector<PixelPath> fillPaths;
  // Written by the driver's endPage, so it means something only once EndPage has run.
  bool pageBitmapDrawn = false;
  // Counts driver calls whatever their kind. pageBitmapDrawn is left out, as it is not something
  // the driver was asked to draw.
  int total() const { return fills + strokes + texts + static_cast<int>(blits.size() + blends.size()); }
};

// Takes every drawing and keeps what it was given.
class RecordingDriver : public PrinterDriverSession {
 public:
  // Keeps a reference, not a copy: the Recorded object has to outlive the session.
  explicit RecordingDriver(Recorded& recorded) : recorded_(recorded) {}
  PrinterPageLayout layout() const override { return PrinterPageLayout{300, 300, 1200, 1500, 0, 0, 1200, 1500}; }
  bool startDoc(const char*) override { return true; }
  bool startPage() override { return true; }
  // Pixels handed over at the end of the page are taken as the sign that something was drawn on
  // the page bitmap; a null pointer means the driver's own record is the whole page.
  bool endPage(const std::uint8_t* pixels, int, int, std::size_t) override {
    recorded_.pageBitmapDrawn = pixels != nullptr;
    return true;
  }
  bool endDoc(bool) override { return true; }
  HMODULE driverModule() const override { return nullptr; }
  bool takesDrawing() const override { return true; }
  // The path is copied, so a test can still read its elements after the call. The unnamed
  // arguments, the brush and the clip rectangles among them, are not kept.
  bool fillPath(const PixelPath& path, bool, const PrinterBrush&, int, const std::vector<RECT>*) override {
    ++recorded_.fills;
    recorded_.fillPaths.push_back(path);
    return true;
  }
  bool strokePath(const PixelPath&, int, std::uint32_t, int, const std::vector<RECT>*) override {
    ++recorded_.strokes;
    return true;
  }
  // The clip list is not recorded, so a test that compares areas sees the destinations as they
  // were passed, before any clipping a driver would do with that list.
  bool blit(const PrinterBlit& call, const std::vector<RECT>*) override {
    recorded_.blits.push_back(call);
    return true;
  }
  bool alphaBlend(const PrinterBlend& call, const std::vector<RECT>*) override {
    recorded_.blends.push_back(call);
    return true;
  }
  bool text(const PrinterText& call, const std::vector<RECT>*) override {
    ++recorded_.texts;
    recorded_.textOrigins.push_back(call.origins);
    return true;
  }

 private:
  Recorded& recorded_;
};

// Opens a document on a printer context backed by RecordingDriver. Tests draw through page(),
// which brackets the drawing with StartPage and EndPage, and then inspect recorded_.
class PrinterRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the context is created, so that whichever later call asks for a driver gets
    // this one. The lambda captures the fixture, which is why TearDown has to remove it again.
    platform::gdi::setPrinterDriverFactory([this](const std::string&, const void*) {
      return std::unique_ptr<PrinterDriverSession>(new RecordingDriver(recorded_));
    });
    dc_ = CreateDCA("WINSPOOL", "Routing printer", nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
    DOCINFOA doc{sizeof(DOCINFOA), "Routing", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc_, &doc), 0);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there may be no context to close.
    if (dc_) {
      EndDoc(dc_);
      DeleteDC(dc_);
    }
    platform::gdi::setPrinterDriverFactory(nullptr);
  }

  // One page with the drawing on it.
  void page(const std::function<void(HDC)>& draw) {
    // A failed ASSERT here leaves page() only; the calling test carries on with whatever recorded_
    // holds.
    ASSERT_GT(StartPage(dc_), 0);
    // Emptied after StartPage, so that anything the start of the page sends is not counted as
    // drawing. Assigning to the same object keeps the driver's reference valid.
    recorded_ = Recorded{};
    draw(dc_);
    // Has to come before any look at pageBitmapDrawn, since the driver's endPage sets it.
    ASSERT_GT(EndPage(dc_), 0);
  }

  HDC dc_ = nullptr;
  Recorded recorded_;
};

// A 2 x 1 icon: pixel 0 keeps the page (mask set), pixel 1 is blue; with
// alpha, pixel 1 is blue at half cover and pixel 0 transparent.
HICON testIcon(bool alpha) {
  // The top bit of the first byte is pixel 0, so 0x80 sets pixel 0 and clears pixel 1. The second
  // byte is there because CreateBitmap takes rows padded to 16 bits.
  const BYTE maskBits[2] = {0x80, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  // Without alpha the top byte of both pixels is 0, and the icon is then drawn from its mask. With
  // alpha, 0x800000FF is full blue at alpha 0x80, not yet premultiplied.
  const std::uint32_t colourBits[2] = {0, alpha ? 0x800000FFu : 0x000000FFu};
  HBITMAP colour = CreateBitmap(2, 1, 1, 32, colourBits);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they can go here. The icon itself belongs to the
  // caller, who ends it with DestroyIcon.
  DeleteObject(mask);
  DeleteObject(colour);
  return icon;
}

// A memory context over a 32-bit bitmap of one row of pixels (0xAARRGGBB).
const std::vector<std::uint32_t> kKeyed = {0x00FF0000, 0x0000FF00, 0x000000FF};
struct Source {
  // The number of pixels becomes the width: kKeyed gives a 3 x 1 bitmap of red, green and blue,
  // with 0 in the alpha bytes.
  explicit Source(const std::vector<std::uint32_t>& pixels)
      : bitmap(CreateBitmap(static_cast<int>(pixels.size()), 1, 1, 32, pixels.data())),
        dc(CreateCompatibleDC(nullptr)) {
    old = SelectObject(dc, bitmap);
  }
  ~Source() {
    // The bitmap has to be out of the context before it is deleted, as GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old = nullptr;
};

struct RoutedCall {
  const char* name;
  std::function<void(HDC)> draw;
  DWORD rop;  // every transfer the driver gets has it (0: any, or none)
};

// Runs each row of the table on a page of its own. The rows share one context, so a row that
// selects a brush puts the white one back for those after it. A new drawing call is covered by
// adding a row.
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
         // The line starts at the current position, which this row does not set: the check is that
         // something arrives, not where.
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
         // Between BeginPath and EndPath the calls build a path and draw nothing, so what the
         // driver gets comes from FillPath.
         BeginPath(dc);
         MoveToEx(dc, 5, 5, nullptr);
         const POINT p[] = {{50, 5}, {50, 50}, {20, 60}};
         // Three points make one curve: two control points and the end point, starting from the
         // MoveToEx position.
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
         // PaintRgn takes no brush argument and uses the selected one, unlike FillRgn above.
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
         // The bitmap's contents are never set; the row looks at the raster operation of the
         // transfer, not at its pixels.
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
         // A focus rectangle is drawn by XOR, so that drawing it twice removes it; hence
         // PATINVERT.
         DrawFocusRect(dc, &r);
       },
       PATINVERT},
      {"DrawEdge",
       [](HDC dc) {
         RECT r{5, 5, 60, 40};
         DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
       },
       PATCOPY},
      {"DrawTextA with a mnemonic",
       [](HDC dc) {
         RECT r{5, 5, 200, 80};
         DrawTextA(dc, "&File", -1, &r, 0);
       },
       0},
      {"DrawIconEx",
       [](HDC dc) {
         HICON icon = testIcon(false);
         // With zero width and height and no DI_DEFAULTSIZE the icon keeps its own size, 2 x 1.
         // The row's rop is 0 because the mask and the image go out with different operations.
         EXPECT_TRUE(DrawIconEx(dc, 5, 5, icon, 0, 0, 0, nullptr, DI_NORMAL));
         DestroyIcon(icon);
       },
       0},
      {"TransparentBlt",
       [](HDC dc) {
         Source source(kKeyed);
         // Stretches 3 x 1 to 6 x 2 with green as the key. It takes two transfers with different
         // operations, so no single rop can be expected.
         EXPECT_TRUE(TransparentBlt(dc, 5, 5, 6, 2, source.dc, 0, 0, 3, 1, RGB(0, 255, 0)));
       },
       0},
      {"AlphaBlend",
       [](HDC dc) {
         Source source(kKeyed);
         // An AlphaFormat of 0 leaves the pixels' alpha bytes out of it, so their being 0 does not
         // matter; 128 applies to the whole image. The call is recorded among the blends, not the
         // blits.
         EXPECT_TRUE(AlphaBlend(dc, 5, 5, 6, 2, source.dc, 0, 0, 3, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
       },
       0},
      {"ExtFloodFill",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(GRAY_BRUSH));
         // FLOODFILLSURFACE spreads over pixels of the given colour, so the fill depends on the
         // blank page reading as white.
         EXPECT_TRUE(ExtFloodFill(dc, 10, 10, RGB(255, 255, 255), FLOODFILLSURFACE));
         SelectObject(dc, GetStockObject(WHITE_BRUSH));
       },
       PATCOPY},
  };
  for (const RoutedCall& call : kCalls) {
    SCOPED_TRACE(call.name);
    page(call.draw);
    EXPECT_GT(recorded_.total(), 0);
    EXPECT_FALSE(recorded_.pageBitmapDrawn);
    if (call.rop == 0) continue;
    // Without this check the loop below would pass when no transfer arrived at all.
    EXPECT_FALSE(recorded_.blits.empty());
    for (const PrinterBlit& blit : recorded_.blits) EXPECT_EQ(blit.rop, call.rop);
  }
}

// The frame's rectangles, the inverted area and the pixel are what the
// driver gets, in surface units.
TEST_F(PrinterRoutingTest, FramesInversionsAndPixelsReachTheDriverAsTheirRectangles) {
  // Joins the destinations into one region, so the comparison is about the area covered and not
  // about how many rectangles make it up or their order. The caller deletes the result.
  auto covered = [](const std::vector<PrinterBlit>& blits) {
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    for (const PrinterBlit& blit : blits) {
      HRGN part = CreateRectRgnIndirect(&blit.destination);
      CombineRgn(all, all, part, RGN_OR);
      DeleteObject(part);
    }
    return all;
  };
  // Takes over the region it is given and deletes it, so callers can pass a freshly created one.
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
  // FrameRect draws a border one unit wide: the 40 x 20 rectangle less the 38 x 18 one inside it.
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
  // Right and bottom edges are exclusive, so the single pixel (7, 9) is the rectangle from (7, 9)
  // to (8, 10).
  expectCovers(CreateRectRgn(7, 9, 8, 10));
  ASSERT_EQ(recorded_.blits.size(), 1u);
  EXPECT_EQ(recorded_.blits[0].brush.kind, PrinterBrush::Kind::Solid);
  // The driver's colours are 0xRRGGBB, while a COLORREF has red in its low byte: RGB(0x12, 0x34,
  // 0x56) is 0x563412 as a COLORREF and arrives as 0x123456.
  EXPECT_EQ(recorded_.blits[0].brush.color, 0x123456u);

  // A pixel outside the clip is not drawn.
  page([](HDC dc) {
    IntersectClipRect(dc, 20, 20, 30, 30);
    EXPECT_EQ(SetPixel(dc, 7, 9, RGB(1, 2, 3)), CLR_INVALID);
    SelectClipRgn(dc, nullptr);
  });
  EXPECT_TRUE(recorded_.blits.empty());
}

// Icons, transfers with a transparent colour and blends reach the driver
// as the drawing that puts them on a page it holds: the mask ANDed and the
// image inverted on, the keyed colour left out of both transfers, the blend
// with its source and function; a mnemonic's underline as a fill.
TEST_F(PrinterRoutingTest, IconsTransparentTransfersAndBlendsReachTheDriverAsTheirPageDrawing) {
  page([](HDC dc) {
    HICON icon = testIcon(false);
    // Draws the 2 x 1 icon at 4 x 2, so each of its pixels becomes a 2 x 2 block in the recorded
    // transfers.
    EXPECT_TRUE(DrawIconEx(dc, 10, 20, icon, 4, 2, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
  });
  // Fatal on purpose: the two references below would be out of range with fewer transfers.
  ASSERT_EQ(recorded_.blits.size(), 2u);
  const PrinterBlit& mask = recorded_.blits[0];
  const PrinterBlit& image = recorded_.blits[1];
  EXPECT_EQ(mask.rop, SRCAND);
  EXPECT_EQ(image.rop, SRCINVERT);
  EXPECT_TRUE(EqualRect(&mask.destination, &image.destination));
  const RECT placed{10, 20, 14, 22};
  EXPECT_TRUE(EqualRect(&mask.destination, &placed));
  // White under AND keeps the page on the left half and 0 blackens the right half. The image is
  // then XORed on: 0 leaves the left as it was, and 0xFF turns the blackened right half blue.
  EXPECT_EQ(mask.sourcePixels, (std::vector<std::uint32_t>{0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0}));
  EXPECT_EQ(image.sourcePixels, (std::vector<std::uint32_t>{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));

  page([](HDC dc) {
    HICON icon = testIcon(true);
    EXPECT_TRUE(DrawIconEx(dc, 10, 20, icon, 0, 0, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
  });
  // An icon with alpha goes out as one blend in place of the mask and image pair.
  EXPECT_TRUE(recorded_.blits.empty());
  ASSERT_EQ(recorded_.blends.size(), 1u);
  EXPECT_EQ(recorded_.blends[0].function.AlphaFormat, AC_SRC_ALPHA);
  // Premultiplied: blue 255 at alpha 0x80 is 0x80.
  EXPECT_EQ(recorded_.blends[0].sourcePixels, (std::vector<std::uint32_t>{0, 0x80000080}));

  page([](HDC dc) {
    Source source(kKeyed);
    EXPECT_TRUE(TransparentBlt(dc, 10, 20, 3, 1, source.dc, 0, 0, 3, 1, RGB(0, 255, 0)));
    // Has no green pixel, so nothing in it matches the key colour.
    Source plain({0x00FF0000, 0x000000FF});
    EXPECT_TRUE(TransparentBlt(dc, 10, 30, 2, 1, plain.dc, 0, 0, 2, 1, RGB(0, 255, 0)));
  });
  ASSERT_EQ(recorded_.blits.size(), 3u);
  EXPECT_EQ(recorded_.blits[0].rop, SRCAND);
  // The AND transfer is white where the source has the key colour and 0 elsewhere; the OR transfer
  // has 0 at the key. The middle pixel thus keeps the page, and the first is cleared and then
  // becomes 0xFF0000.
  EXPECT_EQ(recorded_.blits[0].sourcePixels, (std::vector<std::uint32_t>{0, 0xFFFFFF, 0}));
  EXPECT_EQ(recorded_.blits[1].rop, SRCPAINT);
  EXPECT_EQ(recorded_.blits[1].sourcePixels, (std::vector<std::uint32_t>{0xFF0000, 0, 0xFF}));
  EXPECT_EQ(recorded_.blits[2].rop, SRCCOPY) << "nothing transparent: one copy";

  page([](HDC dc) {
    Source source({0x80FF0000, 0xFF00FF00});
    EXPECT_TRUE(AlphaBlend(dc, 10, 20, 4, 1, source.dc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA}));
  });
  ASSERT_EQ(recorded_.blends.size(), 1u);
  const PrinterBlend& blend = recorded_.blends[0];
  const RECT stretched{10, 20, 14, 21};
  EXPECT_TRUE(EqualRect(&blend.destination, &stretched));
  // The source stays 2 wide while the destination is 4, so the stretching is left to the driver.
  // The pixels arrive as given, with the constant alpha of 200 beside them and not multiplied in.
  EXPECT_EQ(blend.sourceWidth, 2);
  EXPECT_EQ(blend.sourcePixels, (std::vector<std::uint32_t>{0x80FF0000, 0xFF00FF00}));
  EXPECT_EQ(blend.function.SourceConstantAlpha, 200);
  EXPECT_EQ(blend.function.AlphaFormat, AC_SRC_ALPHA);

  page([](HDC dc) {
    SetTextColor(dc, RGB(0, 0, 200));
    RECT r{5, 5, 200, 80};
    DrawTextA(dc, "&File", -1, &r, 0);
    // DT_HIDEPREFIX still drops the ampersand from the text but draws no underline, so two texts
    // come with one fill.
    DrawTextA(dc, "&File", -1, &r, DT_HIDEPREFIX);
  });
  EXPECT_EQ(recorded_.texts, 2);
  ASSERT_EQ(recorded_.fills, 1) << "one underline, none where the prefix is hidden";
  // A row one pixel high under the first character.
  double top = 1e9, bottom = -1e9, left = 1e9;
  // Finds the extent of the path from the first point of each element; Close is skipped because it
  // brings no point of its own.
  for (const auto& e : recorded_.fillPaths[0].elements)
    if (e.op != PixelPath::Op::Close) {
      top = std::min(top, e.y[0]);
      bottom = std::max(bottom, e.y[0]);
      left = std::min(left, e.x[0]);
    }
  EXPECT_DOUBLE_EQ(bottom - top, 1);
  EXPECT_DOUBLE_EQ(left, 5);
}

// The area of a flood fill is found on the page as the context holds it
// (blank: the driver holds the drawing) inside the clip, and reaches the
// driver as pattern copies of its rectangles.
TEST_F(PrinterRoutingTest, AFloodFillReachesTheDriverAsItsAreaInsideTheClip) {
  page([](HDC dc) {
    HRGN clip = CreateEllipticRgn(20, 20, 120, 100);
    SelectClipRgn(dc, clip);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // (70, 60) is the centre of the clip ellipse, which spans 20 to 120 across and 20 to 100 down.
    EXPECT_TRUE(ExtFloodFill(dc, 70, 60, RGB(255, 255, 255), FLOODFILLSURFACE));
    // The surface fill needs the starting pixel to have the given colour, so this call must fail
    // and add nothing to the recorded area.
    EXPECT_FALSE(ExtFloodFill(dc, 70, 60, RGB(0, 0, 0), FLOODFILLSURFACE)) << "the page is not black there";
    EXPECT_FALSE(ExtFloodFill(dc, 5, 5, RGB(255, 255, 255), FLOODFILLSURFACE)) << "outside the clip";
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
  });
  HRGN covered = CreateRectRgn(0, 0, 0, 0);
  for (const PrinterBlit& blit : recorded_.blits) {
    EXPECT_EQ(blit.rop, PATCOPY);
    HRGN part = CreateRectRgnIndirect(&blit.destination);
    CombineRgn(covered, covered, part, RGN_OR);
    DeleteObject(part);
  }
  // The first region was deleted with the page, so the same ellipse is built again. Equality shows
  // that the fill stops at the clip and leaves no gap inside it.
  HRGN expected = CreateEllipticRgn(20, 20, 120, 100);
  EXPECT_TRUE(EqualRgn(covered, expected));
  DeleteObject(covered);
  DeleteObject(expected);
  EXPECT_FALSE(recorded_.pageBitmapDrawn);
}

// Each character reaches the driver at its origin: the width of the text
// before it, as GetTextExtentPoint32A measures it. The origins of a long
// line come from one layout of it, not one a character.
TEST_F(PrinterRoutingTest, TheDriverGetsEachCharactersOriginFromOneLayoutOfTheLine) {
  HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // Selected outside page(), so the font is still in place when the loop below measures with dc_
  // after the page has ended.
  HGDIOBJ old = SelectObject(dc_, font);
  // In the ANSI character set \xe9 is one byte and one character. ExtTextOutA gives ampersands no
  // special meaning, so both are drawn and the origins match the length of the string.
  const std::string line = "Route caf\xe9 text && 12 pages";
  page([&](HDC dc) { ExtTextOutA(dc, 5, 5, 0, nullptr, line.c_str(), static_cast<UINT>(line.size()), nullptr); });
  ASSERT_EQ(recorded_.textOrigins.size(), 1u);
  const std::vector<POINT>& origins = recorded_.textOrigins[0];
  ASSERT_EQ(origins.size(), line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Measures the first i characters. For i = 0 the width is 0, and comparing against origins[0]
    // takes the drawing position of 5 out of the sum.
    SIZE before{};
    GetTextExtentPoint32A(dc_, line.c_str(), static_cast<int>(i), &before);
    EXPECT_EQ(origins[i].x - origins[0].x, before.cx) << i;
    EXPECT_EQ(origins[i].y, origins[0].y) << i;
  }

  const std::string longLine(3000, 'n');
  std::uint64_t layouts = 0;
  page([&](HDC dc) {
    // The counter is a running total, so it is read on both sides of the call; doing that inside
    // the drawing keeps StartPage and EndPage out of the difference.
    const std::uint64_t start = platform::textLayoutCount();
    ExtTextOutA(dc, 5, 5, 0, nullptr, longLine.c_str(), static_cast<UINT>(longLine.size()), nullptr);
    layouts = platform::textLayoutCount() - start;
  });
  ASSERT_EQ(recorded_.textOrigins.size(), 1u);
  // 3000 equal characters have 2999 equal steps between the first origin and the last.
  EXPECT_EQ(recorded_.textOrigins[0].back().x - recorded_.textOrigins[0].front().x,
            (recorded_.textOrigins[0][1].x - recorded_.textOrigins[0][0].x) * 2999);
  // A layout for each character would bring the count to about 3000; the small limit leaves room
  // for a few per call.
  EXPECT_LE(layouts, 3u);
  SelectObject(dc_, old);
  DeleteObject(font);
}

}  // namespace
