#include "ui/util/CMemDC.h"

#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

namespace {

using ui::util::testing::Surface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(CMemDCTest, DrawingReachesTheTargetOnlyWhenTheObjectEnds) {
  Surface screen(60, 40, kWhite);
  {
    CMemDC memory(screen.dc());
    memory->FillSolidRect(0, 0, 60, 40, kBlue);
    EXPECT_EQ(screen.at(30, 20), kWhite);  // still off-screen
  }
  EXPECT_EQ(screen.at(0, 0), kBlue);
  EXPECT_EQ(screen.at(59, 39), kBlue);
}

TEST(CMemDCTest, ARectangleLimitsTheChangeAndKeepsTheTargetsCoordinates) {
  Surface screen(60, 40, kWhite);
  {
    CMemDC memory(screen.dc(), CRect(10, 5, 30, 25));
    // The whole area in the target's coordinates, then its first pixel.
    memory->FillSolidRect(10, 5, 20, 20, kBlue);
    memory->SetPixel(10, 5, RGB(255, 0, 0));
    // Drawing outside the area goes nowhere.
    memory->FillSolidRect(40, 30, 10, 5, RGB(0, 0, 0));
  }
  EXPECT_EQ(screen.at(10, 5), RGB(255, 0, 0));
  EXPECT_EQ(screen.at(29, 24), kBlue);
  EXPECT_EQ(screen.at(9, 5), kWhite);
  EXPECT_EQ(screen.at(30, 24), kWhite);
  EXPECT_EQ(screen.at(45, 32), kWhite);
}

TEST(CMemDCTest, TheClipBoxIsTheAreaByDefault) {
  Surface screen(60, 40, kWhite);
  screen.dc()->IntersectClipRect(20, 10, 40, 30);
  {
    CMemDC memory(screen.dc());
    memory->FillSolidRect(0, 0, 60, 40, kBlue);
  }
  screen.dc()->SelectClipRgn(nullptr);
  EXPECT_EQ(screen.at(20, 10), kBlue);
  EXPECT_EQ(screen.at(39, 29), kBlue);
  EXPECT_EQ(screen.at(19, 10), kWhite);
  EXPECT_EQ(screen.at(40, 29), kWhite);
}

// A surface the caller keeps: made at the first paint, used again while it
// is large enough (with what the last paint left), made anew when the area
// outgrows it; the picture still reaches only the area.
TEST(CMemDCTest, AKeptSurfaceIsMadeOnceAndAgainOnlyWhenTheAreaOutgrowsIt) {
  Surface screen(60, 40, kWhite);
  CBitmap surface;
  {
    CMemDC memory(screen.dc(), CRect(0, 0, 30, 20), surface);
    memory->FillSolidRect(0, 0, 30, 20, kBlue);
  }
  const HGDIOBJ first = surface.m_hObject;
  ASSERT_NE(first, nullptr);
  {
    // Smaller: the same surface, and its earlier picture under the new one.
    CMemDC memory(screen.dc(), CRect(30, 20, 50, 30), surface);
    memory->SetPixel(31, 21, RGB(255, 0, 0));
  }
  EXPECT_EQ(surface.m_hObject, first);
  EXPECT_EQ(screen.at(30, 20), kBlue);
  EXPECT_EQ(screen.at(31, 21), RGB(255, 0, 0));
  EXPECT_EQ(screen.at(50, 30), kWhite);
  {
    CMemDC memory(screen.dc(), CRect(0, 0, 60, 40), surface);
    memory->FillSolidRect(0, 0, 60, 40, kWhite);
    memory->SetPixel(59, 39, kBlue);
  }
  BITMAP size{};
  ASSERT_TRUE(surface.GetBitmap(&size));
  EXPECT_EQ(size.bmWidth, 60);
  EXPECT_EQ(size.bmHeight, 40);
  EXPECT_EQ(screen.at(59, 39), kBlue);
  EXPECT_EQ(screen.at(30, 20), kWhite);
}

TEST(CMemDCTest, APrinterContextIsDrawnOnDirectlyAndStaysValid) {
  CDC printer;
  ASSERT_TRUE(printer.Attach(::CreateDCA(nullptr, "Test Printer", nullptr, nullptr)));
  printer.m_bPrinting = TRUE;
  {
    CMemDC memory(&printer);
    EXPECT_EQ(memory.GetSafeHdc(), printer.GetSafeHdc());
    EXPECT_TRUE(memory.IsPrinting());
    memory->FillSolidRect(0, 0, 50, 50, kBlue);
  }
  // The borrowed handle was handed back, not deleted.
  EXPECT_EQ(printer.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_TRUE(printer.DeleteDC());
}

}  // namespace
