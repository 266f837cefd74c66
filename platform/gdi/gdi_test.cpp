// Objects, context state, mapping, clipping, shapes and block transfers,
// checked by reading pixels back at chosen points.
#include "platform/gdi/gdi.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/testing/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using platform::gdi::testing::BitmapInfo256;
using platform::gdi::testing::dibInfo;
using platform::gdi::testing::TestCanvas;

namespace {

// A COLORREF keeps red in its lowest byte, so kRed is 0x000000FF, while raw 32-bit pixels are
// 0x00RRGGBB and hold red as 0x00FF0000. These constants suit what GetPixel and TestCanvas::at
// answer; a test that reads or writes a pixel buffer itself has to use the other order.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Wraps every test in a leak check: the count of live objects and contexts taken before the body
// must be met again after it. A test therefore has to put back what it selected and delete what it
// made, since an object still selected refuses deletion and would be counted here.
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = platform::gdi::liveObjectCount(); }
  // Runs after the body has returned, so the contexts and bitmaps of local TestCanvas objects are
  // already gone and need no explicit release. A fatal ASSERT that leaves a body early skips its
  // clean-up, so a leak reported beside another failure is often just its consequence.
  void TearDown() override { EXPECT_EQ(platform::gdi::liveObjectCount(), baseline_) << "GDI objects leaked"; }
  std::size_t baseline_ = 0;
};

// ---------------------------------------------------------------- objects

TEST_F(GdiTest, StockObjectsIgnoreDeleteObjectAndStayUsable) {
  HGDIOBJ pen = GetStockObject(BLACK_PEN);
  ASSERT_NE(pen, nullptr);
  // Deleting a stock object reports success yet frees nothing: the type query after it still finds
  // a pen. Callers may thus delete whatever brush or pen they hold without asking where it came
  // from.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT);
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(GdiTest, DeleteObjectRefusesAnObjectStillSelected) {
  TestCanvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ previous = SelectObject(canvas.dc(), pen);
  EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
  // The refusal has to leave the pen intact. The next SelectObject hands the same handle back as
  // the previous object, and only after that does the deletion succeed.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(canvas.dc(), previous), pen);
  EXPECT_TRUE(DeleteObject(pen));
  // The last error is cleared first, so the code read below can only come from the query on the
  // dead handle. A type of 0 alone would not tell the reason.
  SetLastError(0);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(GdiTest, HandlesOfTheWrongKindAreRefused) {
  TestCanvas canvas(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SetLastError(0);
  // Two kinds of bad handle are tried here: a number that was never a handle, and a live handle of
  // another kind (a pen passed as a context, a context passed as an object). The second kind must
  // be refused without harming the object, as the pen and the canvas are both still in use
  // afterwards.
  EXPECT_EQ(SelectObject(canvas.dc(), reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(pen)));
  EXPECT_FALSE(DeleteObject(canvas.dc()));
  EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(pen), kRed), CLR_INVALID);
  // An unknown pen style or hatch must answer null and make nothing; an object made and then
  // dropped would show up in the leak check of TearDown.
  EXPECT_EQ(CreatePen(42, 1, kRed), nullptr);
  EXPECT_EQ(CreateHatchBrush(42, kRed), nullptr);
  DeleteObject(pen);
}

TEST_F(GdiTest, GetObjectAnswersTheLogicalRecords) {
  HPEN pen = CreatePen(PS_DOT, 1, kRed);
  LOGPEN lp{};
  // GetObjectA answers the number of bytes it wrote, so comparing with the size of the record
  // proves that the whole record was filled, not just that the call succeeded.
  EXPECT_EQ(GetObjectA(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, kRed);

  HBRUSH brush = CreateHatchBrush(HS_CROSS, kBlue);
  LOGBRUSH lb{};
  EXPECT_EQ(GetObjectA(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));

  LOGFONTA wanted{};
  wanted.lfHeight = -13;
  wanted.lfWeight = FW_BOLD;
  std::strcpy(wanted.lfFaceName, "Tahoma");
  HFONT font = CreateFontIndirectA(&wanted);
  LOGFONTA got{};
  EXPECT_EQ(GetObjectA(font, sizeof(got), &got), static_cast<int>(sizeof(got)));
  EXPECT_EQ(got.lfHeight, -13);
  EXPECT_STREQ(got.lfFaceName, "Tahoma");

  HBITMAP ddb = CreateBitmap(10, 3, 1, 1, nullptr);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(ddb, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);  // device rows padded to 2 bytes
  EXPECT_EQ(bm.bmBits, nullptr);

  // The negative height asks for rows stored top first, and the section's header must give it back
  // with its sign, as -3.
  BitmapInfo256 info = dibInfo(10, -3, 24);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  // Rows of a DIB are padded to 4 bytes, unlike the 2 bytes of the device bitmap above: 10 pixels
  // of 24 bits are 240 bits, rounded up to 256, which is 32 bytes.
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 32);
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biHeight, -3);
  // Without a buffer the call answers the size needed, and for a DIB section that is the plain
  // BITMAP. A caller who wants the longer DIBSECTION has to pass that size itself, as done above.
  EXPECT_EQ(GetObjectA(dib, 0, nullptr), static_cast<int>(sizeof(BITMAP)));

  for (HGDIOBJ o : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                    static_cast<HGDIOBJ>(ddb), static_cast<HGDIOBJ>(dib)})
    EXPECT_TRUE(DeleteObject(o));
}

TEST_F(GdiTest, ABitmapLivesInOneMemoryContextAtATime) {
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(a, bitmap);
  ASSERT_NE(previous, nullptr);
  // The second context is refused while the first holds the bitmap, and its own bitmap stays
  // selected. Once the first context takes its previous bitmap back, the same call succeeds.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  SelectObject(a, previous);
  EXPECT_NE(SelectObject(b, bitmap), nullptr);
  DeleteDC(b);  // the bitmap is free again once its context is gone
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(a);
}

TEST_F(GdiTest, ACompatibleBitmapOfAFreshMemoryContextIsMonochrome) {
  // A new memory context holds a one-pixel monochrome bitmap, and a compatible bitmap copies the
  // format of what is selected. To get colour, ask with a screen context, as further down, or with
  // a memory context that already holds a colour bitmap.
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
  BITMAP bm{};
  GetObjectA(mono, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
  GetObjectA(colour, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  DeleteObject(mono);
  DeleteObject(colour);
  DeleteDC(screen);
  DeleteDC(memory);
}

TEST_F(GdiTest, RestoreDCBringsBackModesColoursAndObjects) {
  TestCanvas canvas(4, 4);
  HDC dc = canvas.dc();
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  SetTextColor(dc, kBlue);
  // SaveDC answers the depth of the stack after the push, counting from 1. Level 1 keeps blue
  // text, the stock pen, OPAQUE and MM_TEXT; level 2 will keep green text, the red pen,
  // TRANSPARENT and MM_LOMETRIC.
  const int first = SaveDC(dc);
  EXPECT_EQ(first, 1);
  SelectObject(dc, red);
  SetTextColor(dc, kGreen);
  SetBkMode(dc, TRANSPARENT);
  SetMapMode(dc, MM_LOMETRIC);
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, kRed);
  // A negative argument counts back from the top, so -1 pops level 2 and green returns in place of
  // red. The positive argument below names a level outright and drops it along with everything
  // above it, which leaves the stack empty.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), kGreen);
  EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
  EXPECT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), kBlue);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
  // This succeeds only because restoring level 1 put the stock pen back; without that the red pen
  // would still be selected and the deletion refused.
  EXPECT_TRUE(DeleteObject(red));
}

// ---------------------------------------------------------------- mapping

TEST_F(GdiTest, FixedMappingModesUseTheDeviceResolution) {
  TestCanvas canvas(4, 4);
  HDC dc = canvas.dc();
  struct Case {
    int mode;
    POINT logical;
    POINT device;
  };
  // The expected values are those of a 96 dpi device, each mode measured against one inch. 254
  // tenths of a millimetre are 25.4 mm, so 96 pixels; 1440 twips are an inch too, and 720 give 48.
  // In every mode but MM_TEXT the logical y axis points up, hence the negative y values that map
  // to positive device ones.
  const Case cases[] = {
      {MM_TEXT, {7, 9}, {7, 9}},
      {MM_LOMETRIC, {254, -254}, {96, 96}},
      {MM_HIMETRIC, {2540, -1270}, {96, 48}},
      {MM_LOENGLISH, {100, -200}, {96, 192}},
      {MM_HIENGLISH, {1000, -500}, {96, 48}},
      {MM_TWIPS, {1440, -720}, {96, 48}},
  };
  for (const Case& c : cases) {
    SetMapMode(dc, c.mode);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.device.x) << c.mode;
    EXPECT_EQ(p.y, c.device.y) << c.mode;
    // The points are chosen to fall on whole pixels, so the way back must give the exact logical
    // values. Numbers that round on the way to pixels would not survive this check.
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, c.logical.x) << c.mode;
    EXPECT_EQ(p.y, c.logical.y) << c.mode;
  }
}

TEST_F(GdiTest, AnisotropicMappingScalesDrawing) {
  TestCanvas canvas(40, 40);
  HDC dc = canvas.dc();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 20, 30, nullptr);
  SetViewportOrgEx(dc, 5, 5, nullptr);
  // With a window of 10 x 10 over a viewport of 20 x 30, one logical unit is 2 pixels wide and 3
  // high. The corner (5, 5) lands at 5 + 5 * 2 = 15 and 5 + 5 * 3 = 20, and as right and bottom
  // edges are left out the fill covers columns 5 to 14 and rows 5 to 19.
  const RECT r{0, 0, 5, 5};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.at(5, 5), kBlack);
  EXPECT_EQ(canvas.at(14, 19), kBlack);
  EXPECT_EQ(canvas.at(15, 19), kWhite);
  EXPECT_EQ(canvas.at(14, 20), kWhite);
  EXPECT_EQ(canvas.at(4, 4), kWhite);
  // Isotropic keeps one scale, the smaller.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 20, 30, nullptr);
  POINT p{10, 10};
  LPtoDP(dc, &p, 1);
  // The scales asked for are 2 and 3, so both axes use 2. The viewport origin of (5, 5) set
  // earlier outlives the change of mode: 5 + 10 * 2 = 25.
  EXPECT_EQ(p.x, 25);
  EXPECT_EQ(p.y, 25);
}

// --------------------------------------------------------------- clipping

TEST_F(GdiTest, ClippingLimitsWhatIsDrawn) {
  struct Case {
    const char* name;
    void (*clip)(HDC);
    POINT inside;
    POINT outside;
    RECT box;
  };
  // Each case gives a pixel that must be painted, one that must not, and the clip's bounding box.
  // In the union case (6, 6) lies inside the box 0 to 14 but in neither square, so a clip reduced
  // to its box would fail there.
  const Case cases[] = {
      {"intersect", [](HDC dc) { IntersectClipRect(dc, 5, 5, 10, 10); }, {5, 5}, {10, 10}, {5, 5, 10, 10}},
      {"exclude", [](HDC dc) { ExcludeClipRect(dc, 0, 0, 20, 10); }, {3, 10}, {19, 9}, {0, 10, 20, 20}},
      {"region union",
       [](HDC dc) {
         HRGN a = CreateRectRgn(0, 0, 4, 4);
         HRGN b = CreateRectRgn(10, 10, 14, 14);
         CombineRgn(a, a, b, RGN_OR);
         SelectClipRgn(dc, a);
         DeleteObject(a);  // the context keeps its own copy
         DeleteObject(b);
       },
       {12, 12},
       {6, 6},
       {0, 0, 14, 14}},
      {"region removed",
       [](HDC dc) {
         IntersectClipRect(dc, 0, 0, 1, 1);
         SelectClipRgn(dc, nullptr);
       },
       {19, 19},
       {-1, -1},
       {0, 0, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    c.clip(dc);
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    // The fill reaches far past the 20 x 20 canvas on every side, so whatever stays white was kept
    // white by the clip and not by the size of the rectangle.
    const RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    POINT in = c.inside, out = c.outside;
    LPtoDP(dc, &in, 1);
    LPtoDP(dc, &out, 1);
    EXPECT_EQ(canvas.at(in.x, in.y), kBlack);
    // A negative point marks the case where the clip was taken away and the whole canvas is
    // painted; there is then no pixel left to check as untouched.
    if (out.x >= 0) {
      EXPECT_EQ(canvas.at(out.x, out.y), kWhite);
    }
  }
}

TEST_F(GdiTest, RegionsCombineAndAnswerTheirKind) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int kind;
    POINT in;
    POINT out;
  };
  // The operands are the squares 0 to 10 and 5 to 15. Their overlap is one square, hence
  // SIMPLEREGION, while union, difference and exclusive or need several rectangles. (14, 2) is in
  // the bounding box of the union but in neither square. RGN_COPY has to stay last, because the
  // checks after the loop use the copy of the first square it leaves behind.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {14, 14}, {14, 2}},
      {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {2, 9}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {0, 0}, {10, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
    EXPECT_TRUE(PtInRegion(d, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(d, c.out.x, c.out.y)) << c.mode;
  }
  EXPECT_EQ(OffsetRgn(d, 3, 4), SIMPLEREGION);
  RECT box{};
  EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
  // The region is the square 0 to 10 moved by (3, 4), so its left edge is at 3 and its bottom edge
  // at 10 + 4 = 14.
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.bottom, 14);
  EXPECT_EQ(CombineRgn(d, a, reinterpret_cast<HRGN>(0x5678), RGN_AND), ERROR);
  HRGN ellipse = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  EXPECT_EQ(GetRgnBox(ellipse, &box), COMPLEXREGION);
  for (HRGN r : {a, b, d, ellipse}) DeleteObject(r);
}

TEST_F(GdiTest, ARegionsDataMakesTheSameRegionAgainAndBadDataIsRefused) {
  HRGN ring = CreateRectRgn(0, 0, 30, 30);
  HRGN hole = CreateRectRgn(10, 10, 20, 20);
  CombineRgn(ring, ring, hole, RGN_DIFF);
  // Called without a buffer, GetRegionData answers the bytes needed: the header plus the
  // rectangles. The usual sequence follows from it: ask, allocate, call again. One byte too few
  // answers 0 and sets an error.
  const DWORD needed = GetRegionData(ring, 0, nullptr);
  ASSERT_GT(needed, sizeof(RGNDATAHEADER));
  std::vector<BYTE> bytes(needed);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  EXPECT_EQ(GetRegionData(ring, needed - 1, data), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_EQ(GetRegionData(ring, needed, data), needed);
  EXPECT_EQ(data->rdh.iType, RDH_RECTANGLES);
  EXPECT_EQ(data->rdh.rcBound.right, 30);

  HRGN again = ExtCreateRegion(nullptr, needed, data);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(EqualRgn(again, ring));
  // Moved and scaled.
  const XFORM twice{2, 0, 0, 2, 100, 0};
  // The transform doubles and then shifts x by 100. The ring becomes x 100 to 160 and y 0 to 60,
  // its hole x 120 to 140 and y 20 to 40, so (130, 30) falls in the hole and (159, 59) is the last
  // pixel inside.
  HRGN bigger = ExtCreateRegion(&twice, needed, data);
  ASSERT_NE(bigger, nullptr);
  EXPECT_TRUE(PtInRegion(bigger, 105, 5));
  EXPECT_FALSE(PtInRegion(bigger, 130, 30));  // the hole, doubled
  EXPECT_TRUE(PtInRegion(bigger, 159, 59));

  struct Bad {
    const char* what;
    std::function<void(std::vector<BYTE>&)> spoil;
    DWORD size;
  };
  // Each entry spoils one field of a good record, or shortens the size passed, while all else
  // stays valid; a refusal then points at that one check. The first entry raises the count by one
  // without adding bytes, so accepting it would mean reading past the end of the buffer.
  const Bad cases[] = {
      {"a count the size does not hold",
       [](std::vector<BYTE>& b) { reinterpret_cast<RGNDATA*>(b.data())->rdh.nCount += 1; }, needed},
      {"another kind of data", [](std::vector<BYTE>& b) { reinterpret_cast<RGNDATA*>(b.data())->rdh.iType = 2; },
       needed},
      {"a header of another size", [](std::vector<BYTE>& b) { reinterpret_cast<RGNDATA*>(b.data())->rdh.dwSize = 8; },
       needed},
      {"fewer bytes than a header", [](std::vector<BYTE>&) {}, 8},
  };
  for (const Bad& each : cases) {
    // Every case starts from a fresh copy of the good data, so damage from one case does not carry
    // into the next.
    std::vector<BYTE> spoilt = bytes;
    each.spoil(spoilt);
    SetLastError(0);
    EXPECT_EQ(ExtCreateRegion(nullptr, each.size, reinterpret_cast<RGNDATA*>(spoilt.data())), nullptr) << each.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << each.what;
  }
  // A matrix that swaps the axes, a quarter turn, is refused; the accepted transform above only
  // scales and shifts.
  const XFORM turned{0, 1, -1, 0, 0, 0};
  EXPECT_EQ(ExtCreateRegion(&turned, needed, data), nullptr);
  for (HRGN r : {ring, hole, again, bigger}) DeleteObject(r);
}

TEST_F(GdiTest, ARectangleListMakesTheUnionOfItsRectanglesWhateverTheirOrder) {
  // Lists as callers build them: runs of pixel rows, bottom row first,
  // overlapping, touching, one pixel wide, empty, and a few thousand runs of
  // a chequerboard. Each must give the region that uniting its rectangles
  // one by one gives.
  std::vector<RECT> chequer;
  // Each of the 80 rows gets 40 single pixels, shifted by one on odd rows. That makes 3200
  // rectangles that touch only at their corners, so none can be merged with a neighbour.
  for (int y = 0; y < 80; ++y)
    for (int x = y % 2; x < 80; x += 2) chequer.push_back(RECT{x, y, x + 1, y + 1});
  struct Case {
    const char* name;
    std::vector<RECT> rects;
  };
  const Case cases[] = {
      {"none", {}},
      {"one empty", {{5, 5, 5, 9}}},
      {"rows bottom up", {{0, 2, 4, 3}, {1, 1, 3, 2}, {0, 0, 4, 1}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}, {2, 2, 3, 3}}},
      {"touching runs of one row", {{0, 0, 2, 1}, {2, 0, 3, 1}, {3, 0, 7, 1}}},
      {"one-pixel runs at both edges", {{0, 0, 1, 1}, {9, 0, 10, 1}, {0, 1, 1, 2}, {9, 1, 10, 2}}},
      {"a gap row between", {{0, 0, 6, 1}, {0, 2, 6, 3}, {4, 4, 4, 6}}},
      {"negative places", {{-8, -3, -2, -1}, {-4, -2, 3, 0}}},
      {"a chequerboard", chequer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRGN expected = CreateRectRgn(0, 0, 0, 0);
    // The reference region is grown one rectangle at a time through CombineRgn. The order of the
    // list cannot matter to a union, which is what lets the unsorted cases be compared with it.
    for (const RECT& r : c.rects) {
      HRGN one = CreateRectRgnIndirect(&r);
      CombineRgn(expected, expected, one, RGN_OR);
      DeleteObject(one);
    }
    std::vector<BYTE> bytes(sizeof(RGNDATAHEADER) + c.rects.size() * sizeof(RECT));
    // Only the size, kind and count are filled in; the region size is 0 and the bounding rectangle
    // empty. The region must therefore be worked out from the rectangles that follow the header,
    // not from its bounds.
    RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(c.rects.size()), 0, RECT{}};
    std::memcpy(bytes.data(), &header, sizeof header);
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for zero bytes.
    if (!c.rects.empty()) std::memcpy(bytes.data() + sizeof header, c.rects.data(), c.rects.size() * sizeof(RECT));
    HRGN made = ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data()));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(EqualRgn(made, expected));
    RECT madeBox{}, expectedBox{};
    EXPECT_EQ(GetRgnBox(made, &madeBox), GetRgnBox(expected, &expectedBox));
    EXPECT_TRUE(EqualRect(&madeBox, &expectedBox));
    // The same byte count means the same number of rectangles, so both ways of building must also
    // divide the area into equally many pieces, besides covering the same pixels.
    EXPECT_EQ(GetRegionData(made, 0, nullptr), GetRegionData(expected, 0, nullptr));
    DeleteObject(made);
    DeleteObject(expected);
  }

  // A rectangle across the whole coordinate range is cut, not wrapped.
  const RECT huge{INT_MIN, -1, INT_MAX, 1};
  std::vector<BYTE> bytes(sizeof(RGNDATAHEADER) + sizeof(RECT));
  const RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, 0, RECT{}};
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &huge, sizeof huge);
  HRGN wide = ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data()));
  ASSERT_NE(wide, nullptr);
  EXPECT_TRUE(PtInRegion(wide, 0, 0));
  EXPECT_TRUE(PtInRegion(wide, -1000000, -1));
  EXPECT_FALSE(PtInRegion(wide, 0, 1));
  DeleteObject(wide);
}

// ------------------------------------------------------------------ shapes

TEST_F(GdiTest, RectangleExcludesItsRightAndBottomEdges) {
  TestCanvas canvas(20, 20);
  HDC dc = canvas.dc();
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(dc, red);
  Rectangle(dc, 2, 2, 10, 8);
  // The box from (2, 2) to (10, 8) paints columns 2 to 9 and rows 2 to 7. The pen's outline lies
  // on the outer pixels of that area and the brush fills what is inside it.
  EXPECT_EQ(canvas.at(2, 2), kBlack);
  EXPECT_EQ(canvas.at(9, 7), kBlack);
  EXPECT_EQ(canvas.at(5, 5), kRed);
  EXPECT_EQ(canvas.at(10, 5), kWhite);
  EXPECT_EQ(canvas.at(5, 8), kWhite);
  // Without a pen the fill is one pixel smaller to the right and bottom.
  canvas.fill(kWhite);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 2, 2, 10, 8);
  // With no outline the brush covers columns 2 to 8 and rows 2 to 6. Code that wants an exact area
  // without a border should use FillRect, whose rectangle is not shrunk in this way.
  EXPECT_EQ(canvas.at(2, 2), kRed);
  EXPECT_EQ(canvas.at(8, 6), kRed);
  EXPECT_EQ(canvas.at(9, 6), kWhite);
  EXPECT_EQ(canvas.at(8, 7), kWhite);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, old);
  DeleteObject(red);
}

TEST_F(GdiTest, LineToLeavesOutItsEndPointAndMovesThePosition) {
  TestCanvas canvas(20, 20);
  HDC dc = canvas.dc();
  MoveToEx(dc, 0, 5, nullptr);
  LineTo(dc, 10, 5);
  EXPECT_EQ(canvas.at(0, 5), kBlack);
  EXPECT_EQ(canvas.at(9, 5), kBlack);
  EXPECT_EQ(canvas.at(10, 5), kWhite);
  POINT p{};
  GetCurrentPositionEx(dc, &p);
  EXPECT_EQ(p.x, 10);
  // The second line starts at the position the first one moved to, (10, 5), and so paints the very
  // pixel the first left out. This is how chained lines join without painting a corner twice,
  // which matters for inverting mix modes.
  LineTo(dc, 10, 15);
  EXPECT_EQ(canvas.at(10, 5), kBlack);
  EXPECT_EQ(canvas.at(10, 14), kBlack);
  EXPECT_EQ(canvas.at(10, 15), kWhite);
}

TEST_F(GdiTest, ALevelOrUprightLineSetsItsPixelsFromItsStartToItsEndLeftOutInEitherDirection) {
  struct Line {
    const char* what;
    POINT from, to;
  };
  const Line lines[] = {
      {"leftwards", {15, 3}, {4, 3}},
      {"upwards", {3, 17}, {3, 2}},
      {"rightwards off both sides", {-5, 8}, {25, 8}},
      {"upwards from below the canvas", {12, 25}, {12, -3}},
      {"a point", {6, 6}, {6, 6}},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    TestCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
    // Between the two ends along the line's direction, the start included.
    auto on = [&](int x, int y) {
      if (line.from.y == line.to.y && y == line.from.y)
        return line.from.x <= line.to.x ? x >= line.from.x && x < line.to.x : x <= line.from.x && x > line.to.x;
      if (line.from.x == line.to.x && x == line.from.x && line.from.y != line.to.y)
        return line.from.y <= line.to.y ? y >= line.from.y && y < line.to.y : y <= line.from.y && y > line.to.y;
      return false;
    };
    // The whole canvas is compared, not just the line, so a stray pixel beside it or a wrapped
    // coordinate in the cases that run off the edges is caught too.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(canvas.at(x, y), on(x, y) ? kBlack : kWhite) << x << "," << y;
  }
}

TEST_F(GdiTest, DottedPenPaintsItsGapsOnlyOnAnOpaqueBackground) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    TestCanvas canvas(20, 4);
    HDC dc = canvas.dc();
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, dotted);
    SetBkColor(dc, kBlack);
    SetBkMode(dc, mode);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 18, 1);
    int dots = 0, gaps = 0, untouched = 0;
    for (int x = 0; x < 18; ++x) {
      const COLORREF c = canvas.at(x, 1);
      dots += c == RGB(255, 255, 0);
      gaps += c == kBlack;
      untouched += c == kWhite;
    }
    // The bounds are loose on purpose: the exact length and phase of the dots are not fixed here,
    // only that the line is neither solid nor nearly empty.
    EXPECT_GT(dots, 4);
    EXPECT_LT(dots, 14);
    if (mode == OPAQUE) {
      // In opaque mode each of the 18 pixels is either a dot or a gap in the background colour. In
      // transparent mode the same gaps must leave the canvas white, so no black pixel may appear.
      EXPECT_EQ(dots + gaps, 18);
    } else {
      EXPECT_EQ(gaps, 0);
      EXPECT_EQ(dots + untouched, 18);
    }
    SelectObject(dc, old);
    DeleteObject(dotted);
  }
}

TEST_F(GdiTest, AnInvertingPenDrawnTwiceRestoresThePixels) {
  TestCanvas canvas(20, 20, RGB(10, 200, 30));
  HDC dc = canvas.dc();
  // R2_NOT ignores the pen's colour and inverts what is there, so drawing the same shapes again
  // undoes them. That only works if both passes touch every pixel equally often, including those
  // where the line crosses the rectangle.
  SetROP2(dc, R2_NOT);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (int pass = 0; pass < 2; ++pass) {
    Rectangle(dc, 2, 2, 15, 15);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 19, 12);
    if (pass == 0) {
      // Each channel is subtracted from 255: 10, 200, 30 become 245, 55, 225. The corner belongs
      // to two sides of the outline and must still be inverted once only, or it would be back at
      // its old colour already.
      EXPECT_EQ(canvas.at(2, 2), RGB(245, 55, 225));
    }
  }
  EXPECT_EQ(canvas.count(RECT{0, 0, 20, 20}, RGB(10, 200, 30)), 400);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiTest, EllipseAndPolygonFillTheirInsides) {
  TestCanvas canvas(30, 30);
  HDC dc = canvas.dc();
  HBRUSH blue = CreateSolidBrush(kBlue);
  SelectObject(dc, blue);
  Ellipse(dc, 0, 0, 20, 10);
  EXPECT_EQ(canvas.at(10, 5), kBlue);
  EXPECT_EQ(canvas.at(0, 0), kWhite);
  EXPECT_EQ(canvas.at(19, 9), kWhite);
  canvas.fill(kWhite);
  const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  Polygon(dc, triangle, 3);
  EXPECT_EQ(canvas.at(4, 4), kBlue);
  EXPECT_EQ(canvas.at(15, 15), kWhite);
  EXPECT_EQ(canvas.at(0, 0), kBlack);  // outline
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(blue);
}

// A path filled through the bracket covers the pixels the same polygon
// covers, and a curve is filled, not just its end points.
TEST_F(GdiTest, APathBracketFillsWhatThePolygonFills) {
  const POINT triangle[] = {{2, 3}, {27, 5}, {9, 26}};
  TestCanvas polygon(30, 30), path(30, 30);
  HBRUSH blue = CreateSolidBrush(kBlue);
  for (HDC dc : {polygon.dc(), path.dc()}) {
    SelectObject(dc, blue);
    // The pen is taken away because Polygon draws an outline with it while FillPath only fills;
    // with a pen the two canvases would differ along the edges.
    SelectObject(dc, GetStockObject(NULL_PEN));
  }
  Polygon(polygon.dc(), triangle, 3);
  HDC dc = path.dc();
  // From here until EndPath the drawing calls record into the path and paint nothing. The three
  // sides are deliberately built by different calls, so PolylineTo, LineTo and CloseFigure all
  // have to continue from the same current position.
  ASSERT_TRUE(BeginPath(dc));
  MoveToEx(dc, triangle[0].x, triangle[0].y, nullptr);
  EXPECT_TRUE(PolylineTo(dc, triangle + 1, 1));
  EXPECT_TRUE(LineTo(dc, triangle[2].x, triangle[2].y));
  EXPECT_TRUE(CloseFigure(dc));
  EXPECT_TRUE(EndPath(dc));
  EXPECT_TRUE(FillPath(dc));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(path.at(x, y), polygon.at(x, y)) << x << "," << y;
  // Guards against two equally blank canvases passing the comparison above. The triangle covers
  // about 280 pixels, so 150 leaves plenty of room.
  EXPECT_GT(path.count(RECT{0, 0, 30, 30}, kBlue), 150);

  path.fill(kWhite);
  // Two control points and the end point of a curve that starts at (0, 0). At its middle it
  // reaches about (14.5, 21.8), and the fill closes it with a straight line along the top. Joining
  // just the end points would enclose nothing, so the blue at (20, 8) proves the curve was
  // followed.
  const POINT bulge[] = {{0, 29}, {29, 29}, {29, 0}};
  BeginPath(dc);
  MoveToEx(dc, 0, 0, nullptr);
  EXPECT_TRUE(PolyBezierTo(dc, bulge, 3));
  EndPath(dc);
  EXPECT_TRUE(FillPath(dc));
  EXPECT_EQ(path.at(20, 8), kBlue);
  EXPECT_EQ(path.at(2, 27), kWhite);
  for (HDC each : {polygon.dc(), path.dc()}) {
    SelectObject(each, GetStockObject(WHITE_BRUSH));
    SelectObject(each, GetStockObject(BLACK_PEN));
  }
  DeleteObject(blue);
}

TEST_F(GdiTest, PathCallsOutOfTheirBracketAreRefused) {
  TestCanvas canvas(8, 8);
  HDC dc = canvas.dc();
  const POINT points[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  // The first four cases run with no bracket open, the last two open one and then misuse it. A
  // path can be filled only after EndPath, and a curve takes its points in threes, so four are
  // refused.
  const struct {
    const char* what;
    bool (*call)(HDC, const POINT*);
  } cases[] = {
      {"fill without a path", [](HDC d, const POINT*) { return FillPath(d) != FALSE; }},
      {"end without a bracket", [](HDC d, const POINT*) { return EndPath(d) != FALSE; }},
      {"close without a bracket", [](HDC d, const POINT*) { return CloseFigure(d) != FALSE; }},
      {"curve outside a bracket", [](HDC d, const POINT* p) { return PolyBezierTo(d, p, 3) != FALSE; }},
      {"fill of an open bracket", [](HDC d, const POINT*) { return BeginPath(d) && FillPath(d); }},
      {"curve of four points", [](HDC d, const POINT* p) { return BeginPath(d) && PolyBezierTo(d, p, 4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Throws away the bracket a previous case may have left open; otherwise a later case would
    // start inside it and fail, or succeed, for the wrong reason.
    AbortPath(dc);
    SetLastError(0);
    EXPECT_FALSE(c.call(dc, points));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  AbortPath(dc);
  EXPECT_EQ(canvas.count(RECT{0, 0, 8, 8}, kWhite), 64);
}

TEST_F(GdiTest, HatchedBrushLeavesItsGapsOnATransparentBackground) {
  TestCanvas canvas(16, 16, kGreen);
  HDC dc = canvas.dc();
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
  SetBkMode(dc, TRANSPARENT);
  const RECT r{0, 0, 16, 16};
  FillRect(dc, &r, hatch);
  const int red = canvas.count(r, kRed), green = canvas.count(r, kGreen);
  EXPECT_EQ(red + green, 256);
  // The 16 x 16 area holds four cells, and in each the row of 8 and the column of 8 share one
  // pixel: 4 * 15 = 60 red, which leaves 196 for the gaps.
  EXPECT_EQ(red, 4 * (8 + 7));  // one row and one column of each 8 x 8 cell
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, kBlue);
  FillRect(dc, &r, hatch);
  EXPECT_EQ(canvas.count(r, kBlue), 256 - red);
  DeleteObject(hatch);
}

TEST_F(GdiTest, FillRectAcceptsASystemColourIndex) {
  TestCanvas canvas(4, 4);
  const RECT r{0, 0, 4, 4};
  // A system colour may stand in for a brush handle as its index plus one. The one is needed
  // because the index 0 would otherwise be the same as a null handle.
  FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(canvas.at(1, 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GdiTest, InvertRectAndFocusRectUndoThemselves) {
  TestCanvas canvas(20, 20, RGB(1, 2, 3));
  HDC dc = canvas.dc();
  const RECT r{2, 2, 12, 12};
  InvertRect(dc, &r);
  EXPECT_EQ(canvas.at(2, 2), RGB(254, 253, 252));
  InvertRect(dc, &r);
  DrawFocusRect(dc, &r);
  // The focus rectangle is dotted, so only some of the ten pixels of its top edge need differ. It
  // inverts, as InvertRect does, which is why a second identical call removes it and all 400
  // pixels match again.
  EXPECT_NE(canvas.count(RECT{2, 2, 12, 3}, RGB(1, 2, 3)), 10);  // some of the top edge changed
  EXPECT_EQ(canvas.at(6, 6), RGB(1, 2, 3));                       // not the inside
  DrawFocusRect(dc, &r);
  EXPECT_EQ(canvas.count(RECT{0, 0, 20, 20}, RGB(1, 2, 3)), 400);
}

TEST_F(GdiTest, FloodFillStopsAtTheBorder) {
  TestCanvas canvas(20, 20);
  HDC dc = canvas.dc();
  // Without a brush the rectangle leaves its inside white. That gives the flood fill a closed area
  // of one colour, columns and rows 3 to 10, ringed by the black outline.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 2, 2, 12, 12);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(dc, red);
  // FLOODFILLSURFACE spreads over connected pixels of the given colour. The white outside the
  // outline has the same colour but is not connected, so (15, 15) stays as it was. The start pixel
  // must have that colour itself, or nothing is painted and the call answers FALSE.
  EXPECT_TRUE(ExtFloodFill(dc, 5, 5, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(canvas.at(5, 5), kRed);
  EXPECT_EQ(canvas.at(10, 10), kRed);
  EXPECT_EQ(canvas.at(2, 2), kBlack);
  EXPECT_EQ(canvas.at(15, 15), kWhite);
  EXPECT_FALSE(ExtFloodFill(dc, 2, 2, kWhite, FLOODFILLSURFACE));  // starts on another colour
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST_F(GdiTest, HugeCoordinatesAreClippedNotAllocated) {
  TestCanvas canvas(20, 20);
  HDC dc = canvas.dc();
  MoveToEx(dc, -100000000, 5, nullptr);
  // Walking this line pixel by pixel, or making a buffer for the shapes below, would cost time or
  // memory in step with the coordinates. The visible part is just 20 pixels, and the work should
  // follow that.
  EXPECT_TRUE(LineTo(dc, 2000000000, 5));
  EXPECT_EQ(canvas.at(10, 5), kBlack);
  EXPECT_TRUE(LineTo(dc, -2000000000, 2000000000));
  EXPECT_TRUE(Ellipse(dc, -100000000, -100000000, 100000000, 100000000));
  EXPECT_TRUE(Rectangle(dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
  const RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))), 1);
  EXPECT_EQ(canvas.at(19, 19), RGB(128, 128, 128));
  // With the origin at the largest 32-bit value, any positive logical x added to it overflows 32
  // bits. The calls here test that the mapping copes with such sums; what they draw is not
  // checked.
  SetViewportOrgEx(dc, INT32_MAX, 0, nullptr);
  EXPECT_TRUE(LineTo(dc, INT32_MAX, 3));
  TestCanvas source(4, 4, kRed);
  BitBlt(dc, INT32_MIN, 0, INT32_MAX, INT32_MAX, source.dc(), 0, 0, SRCCOPY);  // answers, whatever it answers
  SetViewportOrgEx(dc, 0, 0, nullptr);
  // A 1:1 copy reads only what shows.
  EXPECT_TRUE(BitBlt(dc, -100000000, 0, 200000000, 2, source.dc(), -100000000, 0, SRCCOPY));
  EXPECT_EQ(canvas.at(2, 1), kRed);
  EXPECT_EQ(canvas.at(2, 2), RGB(128, 128, 128));
  // Averaging scales only the part that shows.
  SetStretchBltMode(dc, HALFTONE);
  EXPECT_TRUE(StretchBlt(dc, -50000, -50000, 100000, 100000, source.dc(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(canvas.at(10, 10), kRed);
  // A source row past the byte limit is refused.
  SetLastError(0);
  EXPECT_FALSE(StretchBlt(dc, 0, 0, 10, 10, source.dc(), 0, 0, 400000000, 4, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST_F(GdiTest, SetPixelAnswersTheColourSetAndGetPixelHonoursTheClip) {
  TestCanvas canvas(8, 8);
  HDC dc = canvas.dc();
  EXPECT_EQ(SetPixel(dc, 3, 4, kRed), kRed);
  EXPECT_EQ(GetPixel(dc, 3, 4), kRed);
  EXPECT_EQ(GetPixel(dc, 8, 0), CLR_INVALID);
  IntersectClipRect(dc, 0, 0, 2, 2);
  // A pixel outside the clip cannot be read any more although it was painted earlier, and a
  // SetPixel there answers CLR_INVALID and changes nothing. The canvas itself is read directly to
  // confirm that.
  EXPECT_EQ(GetPixel(dc, 3, 4), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 5, 5, kBlue), CLR_INVALID);
  EXPECT_EQ(canvas.at(5, 5), kWhite);
}

// --------------------------------------------------------- raster operations

TEST_F(GdiTest, RasterOperationsCombinePatternSourceAndDestination) {
  const COLORREF D = RGB(0xCC, 0xAA, 0x0F), S = RGB(0xF0, 0x55, 0x33), P = RGB(0x0F, 0xFF, 0x81);
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF expected;
  };
  // The complements are masked with 0xFFFFFF because ~ also sets the unused top byte, which
  // GetPixel answers as 0. As an example, the red channel of SRCERASE is 0xF0 & ~0xCC, that is
  // 0xF0 & 0x33 = 0x30.
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, S | D},
      {"SRCAND", SRCAND, S & D},
      {"SRCINVERT", SRCINVERT, S ^ D},
      {"SRCERASE", SRCERASE, S & ~D & 0xFFFFFF},
      {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF},
      {"NOTSRCERASE", NOTSRCERASE, ~(S | D) & 0xFFFFFF},
      {"MERGECOPY", MERGECOPY, P & S},
      {"MERGEPAINT", MERGEPAINT, (~S | D) & 0xFFFFFF},
      {"PATCOPY", PATCOPY, P},
      {"PATPAINT", PATPAINT, (P | ~S | D) & 0xFFFFFF},
      {"PATINVERT", PATINVERT, P ^ D},
      {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFF},
      {"DSPDxax", 0x00E20746, ((D ^ P) & S) ^ D},
  };
  // Destinations of every kind of storage: drawn directly, through a
  // shadow, and a device bitmap.
  for (int depth : {32, 24, 16}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth) + " bits");
      TestCanvas source(4, 4, S);
      BitmapInfo256 info = dibInfo(4, 4, depth);
      void* bits = nullptr;
      HBITMAP target = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, target);
      HBRUSH fill = CreateSolidBrush(D);
      const RECT all{0, 0, 4, 4};
      FillRect(dc, &all, fill);
      HBRUSH pattern = CreateSolidBrush(P);
      HGDIOBJ oldBrush = SelectObject(dc, pattern);
      // Only the middle 2 x 2 pixels are combined. The corners (0, 0) and (3, 3) must keep D,
      // which catches an operation that spills over its rectangle, for instance while converting
      // whole rows.
      ASSERT_TRUE(BitBlt(dc, 1, 1, 2, 2, source.dc(), 0, 0, c.rop));
      if (depth == 16) {
        // 5 bits a channel: compare at that precision.
        const COLORREF got = GetPixel(dc, 1, 1);
        // A channel of 5 bits moves in steps of 8. The operations work bit by bit, so only the
        // three low bits can be lost and one step is tolerance enough.
        EXPECT_NEAR(GetRValue(got), GetRValue(c.expected), 8);
        EXPECT_NEAR(GetGValue(got), GetGValue(c.expected), 8);
        EXPECT_NEAR(GetBValue(got), GetBValue(c.expected), 8);
      } else {
        EXPECT_EQ(GetPixel(dc, 1, 1), c.expected);
        EXPECT_EQ(GetPixel(dc, 2, 2), c.expected);
        EXPECT_EQ(GetPixel(dc, 0, 0), D);
        EXPECT_EQ(GetPixel(dc, 3, 3), D);
      }
      SelectObject(dc, oldBrush);
      SelectObject(dc, old);
      DeleteObject(pattern);
      DeleteObject(fill);
      DeleteDC(dc);
      DeleteObject(target);
    }
  }
}

TEST_F(GdiTest, ARasterOperationWithASourceNeedsOne) {
  TestCanvas canvas(4, 4);
  SetLastError(0);
  // Whether a source is required depends on the operation code alone: SRCCOPY without one is
  // refused, while BLACKNESS never reads it and succeeds. PatBlt has no source argument, so it
  // refuses any code that needs one.
  EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 4, 4, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(canvas.at(3, 3), kBlack);
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 4, 4, SRCCOPY));
}

TEST_F(GdiTest, MonochromeBitmapsTakeTheContextColours) {
  // A 2 x 1 monochrome bitmap: 0 then 1.
  const BYTE bits[2] = {0x40, 0};
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC monoDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDC, mono);
  TestCanvas canvas(4, 4);
  SetTextColor(canvas.dc(), kRed);
  SetBkColor(canvas.dc(), kGreen);
  BitBlt(canvas.dc(), 0, 0, 2, 1, monoDC, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.at(0, 0), kRed);    // 0 bits take the text colour
  EXPECT_EQ(canvas.at(1, 0), kGreen);  // 1 bits the background colour
  // Colour to monochrome: the source's background colour becomes white.
  SetPixel(canvas.dc(), 0, 1, kBlue);
  SetPixel(canvas.dc(), 1, 1, kRed);
  SetBkColor(canvas.dc(), kBlue);
  // Reads row 1 of the canvas. Blue equals the background colour of the source context and becomes
  // a 1 bit, read back as white; red differs and becomes 0, read back as black. The colour must be
  // set on the source context, not on the monochrome one.
  BitBlt(monoDC, 0, 0, 2, 1, canvas.dc(), 0, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDC, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(monoDC, 1, 0), kBlack);
  SelectObject(monoDC, old);
  DeleteDC(monoDC);
  DeleteObject(mono);
}

TEST_F(GdiTest, StretchBltScalesAndMirrors) {
  TestCanvas source(2, 2);
  SetPixel(source.dc(), 0, 0, kRed);
  SetPixel(source.dc(), 1, 0, kGreen);
  SetPixel(source.dc(), 0, 1, kBlue);
  SetPixel(source.dc(), 1, 1, kBlack);
  TestCanvas canvas(8, 8);
  SetStretchBltMode(canvas.dc(), COLORONCOLOR);
  // Each source pixel becomes a 4 x 4 block, so column 3 still shows the first pixel and column 4
  // the second.
  ASSERT_TRUE(StretchBlt(canvas.dc(), 0, 0, 8, 8, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(canvas.at(0, 0), kRed);
  EXPECT_EQ(canvas.at(3, 3), kRed);
  EXPECT_EQ(canvas.at(4, 0), kGreen);
  EXPECT_EQ(canvas.at(0, 7), kBlue);
  EXPECT_EQ(canvas.at(7, 7), kBlack);
  // A negative destination width mirrors left and right.
  ASSERT_TRUE(StretchBlt(canvas.dc(), 7, 0, -8, 8, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(canvas.at(7, 0), kRed);
  EXPECT_EQ(canvas.at(0, 0), kGreen);
  // Averaging mode mixes neighbours when shrinking.
  TestCanvas small(1, 1);
  SetStretchBltMode(small.dc(), HALFTONE);
  StretchBlt(small.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 2, SRCCOPY);
  const COLORREF mixed = small.at(0, 0);
  // The four pixels are red, green, blue and black, whose mean is about 64 in each channel.
  // Picking a single pixel instead would leave at least two channels at 0, so the bound of 30
  // tells averaging from picking without fixing the rounding.
  EXPECT_GT(GetRValue(mixed), 30);
  EXPECT_GT(GetGValue(mixed), 30);
  EXPECT_GT(GetBValue(mixed), 30);
}

// A shaped clip holds several rectangles on a row (a skin's outline): each
// of them gets its own part of the source row, 1:1 and stretched, copied and
// combined, whatever the band's other rectangles.
TEST_F(GdiTest, ATransferThroughAShapedClipGivesEachRectangleItsSourcePixels) {
  constexpr int kWidth = 40, kHeight = 30;
  // A 24-bit source (read through its rows, not copied as packed bytes)
  // where every pixel differs from its neighbours.
  BitmapInfo256 info = dibInfo(kWidth, -kHeight, 24);
  void* bits = nullptr;
  HBITMAP sourceBitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(sourceBitmap, nullptr);
  // The colour is computed from the position, so a wrong pixel on the canvas tells which source
  // pixel was taken. The factors keep red and green within a byte: at most 39 * 6 + 1 = 235 and 29
  // * 8 + 2 = 234.
  const auto sourceColour = [](int x, int y) {
    return RGB(static_cast<BYTE>(x * 6 + 1), static_cast<BYTE>(y * 8 + 2), static_cast<BYTE>((x * 5 + y * 3) & 0xFF));
  };
  // Rows of a DIB are padded to 4 bytes; here 40 * 24 = 960 bits already fill 120 bytes exactly.
  const int stride = ((kWidth * 24 + 31) / 32) * 4;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      BYTE* p = static_cast<BYTE*>(bits) + y * stride + x * 3;
      const COLORREF c = sourceColour(x, y);
      // The bytes of a 24-bit pixel are stored blue first, the reverse of the order in a COLORREF.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  HDC sourceDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(sourceDc, sourceBitmap);
  // Three teeth above, a full band, then two short teeth of another band.
  const RECT parts[] = {{2, 3, 6, 15}, {9, 3, 13, 15}, {20, 3, 31, 15}, {0, 15, 40, 20}, {5, 20, 8, 28}, {33, 22, 39, 28}};
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : parts) {
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(shape, shape, part, RGN_OR);
    DeleteObject(part);
  }
  struct Case {
    const char* name;
    int sourceWidth;  // the source part stretched over the whole canvas
    DWORD rop;
    int sourceX = 0;  // 1:1 from this column on, over as many columns
    bool mirrored = false;  // 1:1, the source's rows upside down
  } const cases[] = {{"copy 1:1", kWidth, SRCCOPY},
                     {"copy stretched", kWidth / 2, SRCCOPY},
                     {"inverted 1:1", kWidth, SRCINVERT},
                     {"copy 1:1 from a later column", kWidth, SRCCOPY, 7},
                     {"copy 1:1 upside down", kWidth, SRCCOPY, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestCanvas canvas(kWidth, kHeight, kWhite);
    SelectClipRgn(canvas.dc(), shape);
    SetStretchBltMode(canvas.dc(), COLORONCOLOR);
    const bool oneToOne = c.sourceWidth == kWidth;
    const int sourceHeight = oneToOne ? kHeight : kHeight / 2;
    // Starting 7 columns into the source leaves 33 to copy. Destination and source widths are then
    // equal and no scaling takes place; canvas columns 33 to 39 get nothing and must stay white
    // even where the shape covers them.
    const int width = oneToOne ? kWidth - c.sourceX : kWidth;
    // The mirrored call starts at the last source row, 29, with a height of -30, so canvas row 0
    // takes source row 29. The stretched case takes 20 x 15 source pixels to 40 x 30, which
    // doubles each one; hence the halving of x and y in the loop below.
    ASSERT_TRUE(c.mirrored ? StretchBlt(canvas.dc(), 0, 0, width, kHeight, sourceDc, 0, kHeight - 1, width,
                                        -kHeight, c.rop)
                           : StretchBlt(canvas.dc(), 0, 0, width, kHeight, sourceDc, c.sourceX, 0,
                                        c.sourceWidth - c.sourceX, sourceHeight, c.rop));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int sx = oneToOne ? x + c.sourceX : x / 2;
        const int sy = c.mirrored ? kHeight - 1 - y : oneToOne ? y : y / 2;
        const COLORREF s = sourceColour(sx, sy);
        // The canvas starts white, so SRCINVERT leaves 255 ^ channel. That is the source's
        // complement, and it also shows whether the destination was read at all.
        const COLORREF inside = c.rop == SRCCOPY ? s : RGB(255 ^ GetRValue(s), 255 ^ GetGValue(s), 255 ^ GetBValue(s));
        const COLORREF expected = PtInRegion(shape, x, y) && x < width ? inside : kWhite;
        // The count goes up only on a mismatch, because the right side of && is not evaluated
        // otherwise. The first five wrong pixels are reported, and the total is checked after the
        // loops.
        if (canvas.at(x, y) != expected && wrong++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    EXPECT_EQ(wrong, 0);
    SelectClipRgn(canvas.dc(), nullptr);
  }
  DeleteObject(shape);
  SelectObject(sourceDc, oldSource);
  DeleteDC(sourceDc);
  DeleteObject(sourceBitmap);
}

TEST_F(GdiTest, BitBltWithinOneContextHandlesOverlap) {
  TestCanvas canvas(10, 10);
  for (int y = 0; y < 10; ++y) SetPixel(canvas.dc(), 0, y, RGB(static_cast<BYTE>(y * 10), 0, 0));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) SetPixel(canvas.dc(), x, y, RGB(static_cast<BYTE>(y * 10), static_cast<BYTE>(x * 10), 0));
  // Rows 0 to 7 move onto rows 2 to 9 of the same pixels. Copied from the top down, row 2 would be
  // overwritten before it is read and the first two rows would repeat all the way: row 9 would
  // show 10 in red instead of the 70 of old row 7.
  BitBlt(canvas.dc(), 0, 2, 10, 8, canvas.dc(), 0, 0, SRCCOPY);  // scroll down by 2
  EXPECT_EQ(canvas.at(3, 2), RGB(0, 30, 0));
  EXPECT_EQ(canvas.at(3, 9), RGB(70, 30, 0));
  // The opposite direction needs the opposite order of rows, so both scrolls are tested. Old row
  // 7, now at row 9, must come back to row 7.
  BitBlt(canvas.dc(), 0, 0, 10, 8, canvas.dc(), 0, 2, SRCCOPY);  // and back up
  EXPECT_EQ(canvas.at(3, 0), RGB(0, 30, 0));
  EXPECT_EQ(canvas.at(3, 7), RGB(70, 30, 0));
}

TEST_F(GdiTest, TransparentBltSkipsTheKeyColour) {
  TestCanvas source(4, 1, kGreen);
  SetPixel(source.dc(), 1, 0, kRed);
  SetPixel(source.dc(), 2, 0, kBlue);
  TestCanvas canvas(8, 2, kWhite);
  // The source is doubled both ways, so source pixel i covers columns 2 * i and 2 * i + 1. Green
  // pixels 0 and 3 are skipped, which leaves columns 0, 1, 6 and 7 white.
  ASSERT_TRUE(TransparentBlt(canvas.dc(), 0, 0, 8, 2, source.dc(), 0, 0, 4, 1, kGreen));
  EXPECT_EQ(canvas.at(0, 0), kWhite);
  EXPECT_EQ(canvas.at(2, 1), kRed);
  EXPECT_EQ(canvas.at(5, 0), kBlue);
  EXPECT_EQ(canvas.at(7, 1), kWhite);
}

TEST_F(GdiTest, AlphaBlendMixesByConstantAndPerPixelAlpha) {
  TestCanvas source(2, 1, kBlack);
  TestCanvas canvas(2, 1, kWhite);
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  ASSERT_TRUE(AlphaBlend(canvas.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 2, 1, half));
  // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127; the tolerance of 1 allows
  // for different rounding.
  EXPECT_NEAR(GetRValue(canvas.at(0, 0)), 127, 1);
  // Premultiplied per-pixel alpha: pixel 0 opaque red, pixel 1 transparent.
  BitmapInfo256 info = dibInfo(2, -1, 32);
  void* bits = nullptr;
  HBITMAP argb = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  // The bits are written as 0xAARRGGBB with the colour already multiplied by its alpha. A
  // transparent pixel must therefore be all zero, since colour left in it would be added to the
  // destination.
  static_cast<std::uint32_t*>(bits)[0] = 0xFFFF0000u;
  static_cast<std::uint32_t*>(bits)[1] = 0x00000000u;
  HDC argbDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(argbDC, argb);
  canvas.fill(kWhite);
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(canvas.dc(), 0, 0, 2, 1, argbDC, 0, 0, 2, 1, perPixel));
  EXPECT_EQ(canvas.at(0, 0), kRed);
  EXPECT_EQ(canvas.at(1, 0), kWhite);
  // A source rectangle outside the source is refused.
  EXPECT_FALSE(AlphaBlend(canvas.dc(), 0, 0, 2, 1, argbDC, 1, 0, 2, 1, perPixel));
  SelectObject(argbDC, old);
  DeleteDC(argbDC);
  DeleteObject(argb);
}

TEST_F(GdiTest, PatternBrushTilesFromTheBrushOrigin) {
  const BYTE bits[2 * 2] = {0x80, 0, 0x40, 0};  // 2 x 2 monochrome: diagonal 1s
  HBITMAP tile = CreateBitmap(2, 2, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(tile);
  TestCanvas canvas(4, 4);
  SetTextColor(canvas.dc(), kRed);
  SetBkColor(canvas.dc(), kBlue);
  const RECT r{0, 0, 4, 4};
  FillRect(canvas.dc(), &r, brush);
  EXPECT_EQ(canvas.at(0, 0), kBlue);  // 1 bits: background colour
  EXPECT_EQ(canvas.at(1, 0), kRed);
  EXPECT_EQ(canvas.at(2, 0), kBlue);
  EXPECT_EQ(canvas.at(1, 1), kBlue);
  // Moves the tile grid one column to the right, so canvas column 1 now shows tile column 0 and
  // turns from red to blue. The same tile is used; only its alignment changes.
  SetBrushOrgEx(canvas.dc(), 1, 0, nullptr);
  FillRect(canvas.dc(), &r, brush);
  EXPECT_EQ(canvas.at(1, 0), kBlue);
  DeleteObject(brush);
  DeleteObject(tile);
}

// ---------------------------------------------------- contexts of the layer

TEST_F(GdiTest, AWindowContextDrawsAtItsOriginInsideItsVisibleRegion) {
  std::vector<std::uint32_t> pixels(40 * 30, 0x00FFFFFF);
  HRGN visible = CreateRectRgn(0, 0, 10, 10);
  HRGN covered = CreateRectRgn(5, 5, 10, 10);
  CombineRgn(visible, visible, covered, RGN_DIFF);  // another window covers a corner
  // The stride is in bytes, 40 pixels of 4. The region is copied by the call, so both regions can
  // be deleted straight afterwards while the context goes on clipping to them.
  HDC dc = platform::gdi::createPixelDC(pixels.data(), 40, 30, 40 * 4, POINT{20, 10}, visible);
  ASSERT_NE(dc, nullptr);
  DeleteObject(visible);
  DeleteObject(covered);
  const RECT all{-50, -50, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Indexes the whole buffer, so the origin (20, 10) has to be added to a point of the context.
  // (24, 19) is the context's (4, 9) and visible, (26, 16) is its (6, 6) in the covered corner,
  // and (30, 10) is its (10, 0), just past the region.
  auto at = [&](int x, int y) { return pixels[y * 40 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(20, 10), 0u);
  EXPECT_EQ(at(24, 19), 0u);
  EXPECT_EQ(at(26, 16), 0xFFFFFFu);  // covered
  EXPECT_EQ(at(19, 10), 0xFFFFFFu);
  EXPECT_EQ(at(30, 10), 0xFFFFFFu);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
  // After the move the context's (0, 0) is the buffer's first pixel, which the fill never reached,
  // so white is read where black was before. The null region opens the whole buffer.
  EXPECT_TRUE(platform::gdi::setDCVisibleRegion(dc, POINT{0, 0}, nullptr));
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(platform::gdi::createPixelDC(nullptr, 4, 4, 16, POINT{0, 0}, nullptr), nullptr);
  // A row of 40 pixels needs 160 bytes; with 8 the rows would overlap, so the call is refused.
  EXPECT_EQ(platform::gdi::createPixelDC(pixels.data(), 40, 30, 8, POINT{0, 0}, nullptr), nullptr);
}

TEST_F(GdiTest, APrinterContextHandsItsPagesToTheDriver) {
  struct Page {
    std::string device;
    int job;
    int page;
    COLORREF corner;
  };
  std::vector<Page> pages;
  // The page bitmap is valid only during the call, so the sink reads the pixel it needs at once
  // and deselects the bitmap before returning. It captures the local list by reference, and so it
  // must be removed before this test ends.
  platform::gdi::setPrintPageSink([&](const std::string& device, int job, int page, HBITMAP bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    pages.push_back(Page{device, job, page, GetPixel(dc, 0, 0)});
    SelectObject(dc, old);
    DeleteDC(dc);
  });
  HDC printer = CreateDCA("WINSPOOL", "Office Printer", nullptr, nullptr);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(platform::gdi::printerDeviceName(printer), "Office Printer");
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
  // 2550 pixels at 300 dpi are 8.5 inches. The printable width is smaller by 75 pixels, a quarter
  // inch, on each side, and drawing coordinates start at the printable corner.
  EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 2550);
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 2550 - 2 * 75);
  // The calls have a fixed order: StartDocA, then StartPage and EndPage for each page, then
  // EndDoc. A page without an open document answers SP_ERROR.
  EXPECT_EQ(StartPage(printer), SP_ERROR);  // no document yet
  DOCINFOA doc{static_cast<int>(sizeof(DOCINFOA)), "test", nullptr, nullptr, 0};
  const int job = StartDocA(printer, &doc);
  EXPECT_GT(job, 0);
  EXPECT_GT(StartPage(printer), 0);
  SetPixel(printer, 0, 0, kRed);
  EXPECT_GT(EndPage(printer), 0);
  EXPECT_GT(StartPage(printer), 0);
  EXPECT_GT(EndPage(printer), 0);
  EXPECT_GT(EndDoc(printer), 0);
  platform::gdi::setPrintPageSink(nullptr);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].device, "Office Printer");
  EXPECT_EQ(pages[0].job, job);
  EXPECT_EQ(pages[0].corner, kRed);
  EXPECT_EQ(pages[1].page, 2);
  EXPECT_EQ(pages[1].corner, kWhite);  // every page starts blank
  DeleteDC(printer);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(StartDocA(screen, &doc), SP_ERROR);
  DeleteDC(screen);
}

TEST_F(GdiTest, SystemColoursFollowTheRootSettings) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(99), 0u);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  // The setting's name ends in the number of the colour, 15 for COLOR_BTNFACE, and its value lists
  // red, green and blue in decimal. The new colour must be seen at the very next query, with no
  // restart or notification.
  platform::setRootSetting("syscolor15", "236 233 216");
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(236, 233, 216));
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  TestCanvas canvas(2, 2);
  const RECT r{0, 0, 2, 2};
  FillRect(canvas.dc(), &r, face);
  EXPECT_EQ(canvas.at(0, 0), RGB(236, 233, 216));
  EXPECT_TRUE(DeleteObject(face));  // a stock brush: still there
  FillRect(canvas.dc(), &r, face);
  EXPECT_EQ(canvas.at(1, 1), RGB(236, 233, 216));
}

// The settings file changed by another writer (another process, an editor)
// is seen at the next look, however it was changed.
TEST_F(GdiTest, SystemColoursFollowTheSettingsFileHoweverItChanges) {
  const std::string file = platform::rootPath() + "/platform.conf";
  // The stream closes, and so flushes, when the lambda returns; the colour query that follows
  // therefore sees the complete text.
  auto write = [](const std::string& path, const char* text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
  };
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  struct Change {
    const char* what;
    std::function<void()> make;
    COLORREF face;
  };
  // The changes build on one another and must run in this order. They cover the ways a file can
  // change under a reader: rewritten in place, swapped for another file under the same name,
  // removed and created anew. Watching only the one file first opened would miss the rename and
  // what follows it.
  const Change changes[] = {
      {"made", [&] { write(file, "syscolor15=1 2 3\n"); }, RGB(1, 2, 3)},
      {"written again in place", [&] { write(file, "syscolor15=4 5 6\n"); }, RGB(4, 5, 6)},
      {"replaced by a rename",
       [&] {
         write(file + ".new", "syscolor15=7 8 9\n");
         std::filesystem::rename(file + ".new", file);
       },
       RGB(7, 8, 9)},
      {"another file of the root changed", [&] { write(platform::rootPath() + "/other.conf", "x"); }, RGB(7, 8, 9)},
      {"removed", [&] { std::filesystem::remove(file); }, RGB(212, 208, 200)},
      {"made again", [&] { write(file, "syscolor15=10 11 12\n"); }, RGB(10, 11, 12)},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    // Asked twice, so that the answer right after a change and the answer when nothing has
    // happened since must agree.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), change.face);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), change.face);
  }
}

TEST_F(GdiTest, APaletteDisplayRealizesPalettes) {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  LOGPALETTE palette{0x300, 1, {{255, 0, 0, 0}}};
  HPALETTE red = CreatePalette(&palette);
  HPALETTE old = SelectPalette(screen, red, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  // On a 32-bit display there is no system palette to fill, so realising maps 0 entries. Once the
  // setting turns the display to 8 bits, the same context with the same palette maps its 1 entry.
  EXPECT_EQ(RealizePalette(screen), 0u);
  platform::setRootSetting("displaybits", "8");
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
  EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
  EXPECT_EQ(RealizePalette(screen), 1u);
  // Palette colours resolve through the selected palette.
  TestCanvas canvas(2, 2);
  SelectPalette(canvas.dc(), red, FALSE);
  SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(0));
  EXPECT_EQ(canvas.at(0, 0), kRed);
  SelectPalette(canvas.dc(), old, FALSE);
  // The canvas has let go of the palette, but the screen context still holds it. A palette can be
  // selected into several contexts at once, unlike a bitmap, and must have left all of them before
  // it can be deleted.
  EXPECT_FALSE(DeleteObject(red));  // still selected into the screen context
  SelectPalette(screen, old, FALSE);
  EXPECT_TRUE(DeleteObject(red));
  DeleteDC(screen);
}

TEST_F(GdiTest, TheScreensCapabilitiesFollowTheRootsSettingsAsTheyChange) {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  struct Step {
    const char* width;
    const char* height;
    const char* bits;
    // One context is held throughout, so its answers have to be worked out when asked and not
    // stored when it was made. Each step writes all three settings and thus does not depend on the
    // step before.
    int horzres, vertres, bitsPixel, sizePalette;
  } const steps[] = {
      {"", "", "", 1024, 768, 32, 0},
      {"1280", "", "", 1280, 768, 32, 0},
      {"1280", "1024", "8", 1280, 1024, 8, 256},
      {"800", "600", "32", 800, 600, 32, 0},
      {"0", "99999", "", 1024, 768, 32, 0},  // out of range: the defaults
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.width) + "x" + step.height + "x" + step.bits);
    platform::setRootSetting("screenwidth", step.width);
    platform::setRootSetting("screenheight", step.height);
    platform::setRootSetting("displaybits", step.bits);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), step.horzres);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), step.vertres);
    // The size in millimetres must follow the width while the resolution stays fixed: at 96 dpi,
    // 1024 pixels are 1024 * 25.4 / 96, about 270.9, rounded to 271.
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), static_cast<int>(std::lround(step.horzres * 25.4 / dpi)));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), step.bitsPixel);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), step.sizePalette);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), dpi);
  }
  DeleteDC(screen);
}

TEST_F(GdiTest, AForegroundRealisationFillsTheSystemPalettesFreeEntries) {
  platform::setRootSetting("displaybits", "8");
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // White is a static colour: only the two others take free entries.
  LOGPALETTE* logical = static_cast<LOGPALETTE*>(std::malloc(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)));
  logical->palVersion = 0x300;
  logical->palNumEntries = 3;
  logical->palPalEntry[0] = {10, 20, 30, 0};
  logical->palPalEntry[1] = {255, 255, 255, 0};
  logical->palPalEntry[2] = {40, 50, 60, 0};
  HPALETTE palette = CreatePalette(logical);
  std::free(logical);
  const auto systemEntry = [&](UINT index) {
    PALETTEENTRY entry{};
    EXPECT_EQ(GetSystemPaletteEntries(screen, index, 1, &entry), 1u);
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
  };
  // In the background the system palette stays as it is.
  HPALETTE old = SelectPalette(screen, palette, TRUE);
  const COLORREF before = systemEntry(10);
  // Realising in the background still answers 3, as all three colours were matched to entries, yet
  // the system palette itself does not change. The return value does not tell whether anything was
  // taken over.
  EXPECT_EQ(RealizePalette(screen), 3u);
  EXPECT_EQ(systemEntry(10), before);
  SelectPalette(screen, palette, FALSE);
  EXPECT_EQ(RealizePalette(screen), 3u);
  // Ten static colours sit at each end of the 256 entries, so 10 is the first free one. White is
  // found at 255 and uses no free entry; the third colour therefore goes to 11, directly after the
  // first, and 12 stays black.
  EXPECT_EQ(systemEntry(10), RGB(10, 20, 30));
  EXPECT_EQ(systemEntry(11), RGB(40, 50, 60));
  EXPECT_EQ(systemEntry(12), RGB(0, 0, 0));
  EXPECT_EQ(systemEntry(0), RGB(0, 0, 0));
  EXPECT_EQ(systemEntry(255), RGB(255, 255, 255));
  // Realising the stock palette frees nothing.
  SelectPalette(screen, old, FALSE);
  RealizePalette(screen);
  EXPECT_EQ(systemEntry(10), RGB(10, 20, 30));
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 0, nullptr), 256u);
  EXPECT_TRUE(DeleteObject(palette));
  DeleteDC(screen);
}

TEST_F(GdiTest, DrawEdgeDrawsItsRingsAndAdjusts) {
  TestCanvas canvas(10, 10, kBlack);
  RECT r{0, 0, 10, 10};
  ASSERT_TRUE(DrawEdge(canvas.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE));
  // A sunken edge has an outer and an inner ring, each one pixel wide. BF_ADJUST shrinks the
  // caller's rectangle by both, from 0 to 2 and from 10 to 8, which leaves the area for the
  // content.
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(canvas.at(5, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(canvas.at(5, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.at(5, 9), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(canvas.at(5, 8), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(canvas.at(5, 5), GetSysColor(COLOR_3DFACE));
}

TEST_F(GdiTest, IconsDrawThroughTheirMask) {
  // 2 x 1: pixel 0 keeps the background (mask 1), pixel 1 takes the colour.
  const BYTE maskBits[2] = {0x80, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  // These are raw pixels, so 0x000000FF is blue. Pixel 0 is zero because its mask bit is 1: the
  // mask keeps the background there and the colour is combined on top, so any other value would
  // disturb what shows through.
  const std::uint32_t colourBits[2] = {0, 0x000000FF};
  HBITMAP colour = CreateBitmap(2, 1, 1, 32, colourBits);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  // The icon holds its own copies of both bitmaps, so the caller still owns the originals and may
  // delete them before the icon is drawn.
  DeleteObject(mask);
  DeleteObject(colour);
  TestCanvas canvas(4, 2, kGreen);
  // Drawn at twice its size each way, so icon pixel 0 covers columns 0 and 1 and pixel 1 covers
  // columns 2 and 3. Mask and colour must be scaled alike, or the edge between them would show a
  // wrong column.
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.at(0, 0), kGreen);
  EXPECT_EQ(canvas.at(1, 1), kGreen);
  EXPECT_EQ(canvas.at(2, 0), kBlue);
  EXPECT_EQ(canvas.at(3, 1), kBlue);
  EXPECT_FALSE(DeleteObject(icon));  // icons go with DestroyIcon
  EXPECT_TRUE(DestroyIcon(icon));
}

}  // namespace
