// The page journal through the spooler: journals recorded by the rendering
// library are spooled as datatype "QEMF", checked and replayed by the print
// processor into a context of the same printer, rendered in direct mode and
// delivered to the spooler's test monitor. What arrives must equal the same
// drawing printed directly.
#include "driver/render/Escapes.h"
#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalRecording.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/SamePages.h"
#include "platform/files/files.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace driver {
namespace {

using namespace driver::testing;
using namespace driver::qemf;

constexpr const char* kPrinter = "Journal Printer";
constexpr const char* kPort = "TMON7:";
constexpr const char* kProcessor = "Test Journal Print Processor";
constexpr DWORD kBound = 60000;

std::vector<BYTE> recorded;
BOOL record(HANDLE, LPVOID data, DWORD size, LPDWORD written) {
  const auto* p = static_cast<const BYTE*>(data);
  recorded.insert(recorded.end(), p, p + size);
  *written = size;
  return TRUE;
}

// A 24-bit 6 x 4 bitmap, bottom-up, of four colours.
std::vector<BYTE> testPixels() {
  std::vector<BYTE> pixels(bitmapStride(6, 24) * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      BYTE* p = pixels.data() + y * bitmapStride(6, 24) + x * 3;
      p[0] = static_cast<BYTE>(x * 40);
      p[1] = static_cast<BYTE>(y * 60);
      p[2] = static_cast<BYTE>(200 - x * 30);
    }
  return pixels;
}

BITMAPINFO testInfo() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 6;
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  return info;
}

const POINT kTriangle[] = {{100, 300}, {400, 300}, {250, 500}};

class JournalPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTestMonitorPort(kPort));
    ASSERT_TRUE(InstallDriverPrinter(kPrinter, kPort));
    const std::string library = ProgramFolder() + "qemfproc.so";
    ASSERT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>(library.c_str()),
                                   const_cast<LPSTR>(kProcessor)))
        << GetLastError();
    devmode = DefaultDevmode(kDriverName);
    devmode.pub.dmPaperSize = 266;
    devmode.tz.dmPaperSize = 266;
    devmode.dmQualityId = 1;
    devmode.dmResolution = 300;
    devmode.dmSpoolMode = SPOOL_RAW;
    devmode.pub.dmDuplex = 1;
    ComputePageGeometry(devmode);
  }
  void TearDown() override { EXPECT_TRUE(platform::spooler::stopSpooler(kBound)); }

  static void clearOutput() { std::remove((platform::rootPath() + "/tmon/" + kPort + ".out").c_str()); }

  DWORD waitForNewestJob(DWORD& status) {
    const DWORD job = NewestJob(kPrinter);
    EXPECT_NE(job, 0u);
    EXPECT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    return job;
  }

  // The two test pages drawn directly on a context, as GDI calls.
  Stream printDirectly() {
    clearOutput();
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&devmode);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    EXPECT_NE(dc, nullptr);
    if (!dc) return {};
    DOCINFOA doc{sizeof(DOCINFOA), "Direct", nullptr, nullptr, 0};
    EXPECT_GT(StartDocA(dc, &doc), 0);
    EXPECT_GT(StartPage(dc), 0);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    PatBlt(dc, 50, 60, 200, 100, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(red);
    const std::vector<BYTE> pixels = testPixels();
    const BITMAPINFO info = testInfo();
    StretchDIBits(dc, 300, 80, 60, 40, 0, 0, 6, 4, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(StartPage(dc), 0);
    // A filled polygon, which the driver gets as a path fill.
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, black);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, kTriangle, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(black);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    DWORD status = 0;
    waitForNewestJob(status);
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u);
    return ParseStream(TestMonitorOutput(kPort));
  }

  // The same two pages as the rendering library records them.
  std::vector<BYTE> recordJournal() {
    DEVICE device;
    device.wOrientTag = kPortraitTag;
    std::memcpy(&device.devmode, &devmode, sizeof devmode);
    device.geometry = devmode.geometry;
    device.wResolution = 300;
    device.wCopies = 1;
    device.wPaperSize = 266;
    EXPECT_NE(JournalOf(device), nullptr);
    device.pJournal->output = &record;
    recorded.clear();
    EXPECT_TRUE(DrvStartDocQEMF(device, nullptr, 1));
    EXPECT_TRUE(DrvStartPageQEMF(device));
    JournalWriteRecord(device, BrushRecord{{REC_BRUSH, 24}, 1, 0, 0x0000FF, 0});
    JournalWriteValue(device, REC_SELECTOBJECT, 1);
    JournalWriteRecord(device, PatBltRecord{{REC_PATBLT, 44}, {}, 50, 60, 200, 100, 0xF0});
    const std::vector<BYTE> pixels = testPixels();
    BitmapInfoHeader header{40, 6, 4, 1, 24, 0, 0, 0, 0, 0, 0};
    StretchBitsRecord stretch{};
    stretch.hdr = {REC_STRETCHBITS, static_cast<DWORD>(84 + 44 + pixels.size())};
    stretch.xDest = 300, stretch.yDest = 80, stretch.cxSrc = 6, stretch.cySrc = 4;
    stretch.offBmiSrc = 84, stretch.cbBmiSrc = 44, stretch.offBitsSrc = 128;
    stretch.cbBitsSrc = stretch.cbBitsRaw = static_cast<DWORD>(pixels.size());
    stretch.rop = 0xCC, stretch.cxDest = 60, stretch.cyDest = 40;
    JournalWriteRecord(device, stretch);
    JournalWriteRecord(device, header);
    JournalWriteRecord(device, DWORD{0});
    JournalWrite(device, pixels.data(), pixels.size());
    EXPECT_TRUE(DrvSendPageQEMF(device));
    EXPECT_TRUE(DrvStartPageQEMF(device));
    JournalWriteRecord(device, BrushRecord{{REC_BRUSH, 24}, 2, 0, 0, 0});
    JournalWriteValue(device, REC_SELECTOBJECT, 2);
    JournalWriteEmpty(device, REC_BEGINPATH);
    JournalWritePoint(device, REC_MOVETO, kTriangle[0].x, kTriangle[0].y);
    JournalWriteRecord(device, PolyRecord{{REC_POLYLINETO, 28 + 16}, {}, 2});
    JournalWriteRecord(device, JPoint{kTriangle[1].x, kTriangle[1].y});
    JournalWriteRecord(device, JPoint{kTriangle[2].x, kTriangle[2].y});
    JournalWriteEmpty(device, REC_CLOSEFIGURE);
    JournalWriteEmpty(device, REC_ENDPATH);
    JournalWriteRecord(device, PathDrawRecord{{REC_FILLPATH, 24}, {}});
    EXPECT_TRUE(DrvSendPageQEMF(device));
    EXPECT_TRUE(DrvEndDocQEMF(device));
    return recorded;
  }

  // Spools bytes as a job of the datatype; answers the job.
  DWORD spool(const std::vector<BYTE>& bytes, const char* datatype) {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
    DOC_INFO_1A doc{const_cast<LPSTR>("Journal"), nullptr, const_cast<LPSTR>(datatype)};
    const DWORD job = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(job, 0u);
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(printer, const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written));
    EXPECT_TRUE(EndDocPrinter(printer));
    ClosePrinter(printer);
    return job;
  }

  // A document whose pages are drawn by the application calls given,
  // printed in the spool mode (direct or journal); answers what arrived.
  using PageDrawing = std::function<void(HDC)>;
  Stream printDocument(BYTE spoolMode, const std::vector<PageDrawing>& pages) {
    clearOutput();
    DriverDevmode record = devmode;
    record.dmSpoolMode = spoolMode;
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
    HDC dc = CreateDCA("WINSPOOL", kPrinter, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    EXPECT_NE(dc, nullptr);
    if (!dc) return {};
    DOCINFOA doc{sizeof(DOCINFOA), "Pages", nullptr, nullptr, 0};
    EXPECT_GT(StartDocA(dc, &doc), 0) << GetLastError();
    for (const PageDrawing& draw : pages) {
      EXPECT_GT(StartPage(dc), 0) << GetLastError();
      draw(dc);
      EXPECT_GT(EndPage(dc), 0) << GetLastError();
    }
    EXPECT_GT(EndDoc(dc), 0) << GetLastError();
    DeleteDC(dc);
    DWORD status = 0;
    DWORD job = waitForNewestJob(status);
    EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
    // A journal job has printed once its replay made its raw job; that one
    // is waited for too.
    if (NewestJob(kPrinter) != job) {
      job = waitForNewestJob(status);
      EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(job);
    }
    const std::vector<BYTE> output = TestMonitorOutput(kPort);
    EXPECT_FALSE(output.empty());
    return ParseStream(output);
  }

  // The same with the pages drawn by one call given each page's index.
  Stream printDocument(BYTE spoolMode, int pages, const std::function<void(HDC, int)>& draw) {
    std::vector<PageDrawing> drawings;
    for (int page = 0; page < pages; ++page) drawings.push_back([&draw, page](HDC dc) { draw(dc, page); });
    return printDocument(spoolMode, drawings);
  }

  // Prints the pages directly and then in journal mode: each direct page
  // carries drawing, and the replayed pages equal them. Answers the direct
  // pages.
  Stream expectJournalPrintsAsDirect(const std::vector<PageDrawing>& pages) {
    const Stream direct = printDocument(SPOOL_RAW, pages);
    EXPECT_EQ(direct.pages.size(), pages.size());
    for (const StreamPage& page : direct.pages) EXPECT_FALSE(page.lines.empty());
    ExpectSamePages(direct, printDocument(SPOOL_JOURNAL, pages));
    return direct;
  }

  DriverDevmode devmode{};
};

TEST_F(JournalPrintTest, AJournalJobPrintsAsTheSameDrawingDoneDirectly) {
  const Stream direct = printDirectly();
  ASSERT_EQ(direct.pages.size(), 2u);
  EXPECT_FALSE(direct.pages[0].lines.empty());
  EXPECT_FALSE(direct.pages[1].lines.empty());

  clearOutput();
  const DWORD journalJob = spool(recordJournal(), "QEMF");
  DWORD status = 0;
  ASSERT_TRUE(platform::spooler::waitForJobEnd(journalJob, kBound, status));
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u) << std::hex << status << " " << platform::spooler::jobError(journalJob);
  // The replay printed through a raw job of its own.
  const DWORD rawJob = waitForNewestJob(status);
  EXPECT_GT(rawJob, journalJob);
  EXPECT_NE(status & JOB_STATUS_PRINTED, 0u);
  ExpectSamePages(direct, ParseStream(TestMonitorOutput(kPort)));
}

TEST_F(JournalPrintTest, AHostileJournalFailsItsJobAndPrintsNothing) {
  std::vector<BYTE> journal = recordJournal();
  struct Case {
    const char* name;
    std::function<void(std::vector<BYTE>&)> spoil;
  };
  const Case cases[] = {
      {"truncated", [](auto& j) { j.resize(j.size() - 7); }},
      {"a record's size lies", [](auto& j) { j[4 + 4] = 0xFF, j[4 + 5] = 0xFF, j[4 + 6] = 0xFF; }},
      {"page table count lies",
       [](auto& j) {
         DWORD tableSize = 0;
         std::memcpy(&tableSize, j.data() + j.size() - 4, 4);
         j[j.size() - tableSize + 8] = 9;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearOutput();
    std::vector<BYTE> bytes = journal;
    c.spoil(bytes);
    const DWORD job = spool(bytes, "QEMF");
    DWORD status = 0;
    ASSERT_TRUE(platform::spooler::waitForJobEnd(job, kBound, status));
    EXPECT_NE(status & JOB_STATUS_ERROR, 0u) << std::hex << status;
    EXPECT_EQ(platform::spooler::jobError(job), ERROR_INVALID_DATA);
    EXPECT_EQ(NewestJob(kPrinter), job);
    EXPECT_TRUE(TestMonitorOutput(kPort).empty());
  }
}

TEST_F(JournalPrintTest, AnApplicationPrintingInJournalModeGetsTheSamePagesAsInDirectMode) {
  // Three pages, one with a pattern transfer and a filled rectangle.
  auto blank = [](HDC) {};
  const std::vector<PageDrawing> pages = {blank,
                                          [](HDC dc) {
                                            PatBlt(dc, 300, 50, 100, 100, BLACKNESS);
                                            const RECT area{60, 200, 260, 320};
                                            HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
                                            EXPECT_TRUE(FillRect(dc, &area, red));
                                            DeleteObject(red);
                                          },
                                          blank};
  const Stream direct = printDocument(SPOOL_RAW, pages);
  ASSERT_EQ(direct.pages.size(), 3u);
  const DWORD before = NewestJob(kPrinter);
  const Stream journal = printDocument(SPOOL_JOURNAL, pages);
  // One journal job and the raw job of its replay.
  EXPECT_EQ(NewestJob(kPrinter), before + 2);
  ExpectSamePages(direct, journal);
}

// Text as an application prints it: fonts of several faces, sizes and
// styles, given advances, opaque and clipping rectangles, turned base lines,
// text over fills and inside a clip region, and a face the application
// names for the journal to keep as text (the others go as glyph outlines).
struct TextLine {
  const char* face;
  int height;  // negative: em height, positive: cell height
  int escapement;
  int weight;
  bool italic;
  bool underline;
  COLORREF color;
  int bkMode;
  COLORREF background;
  POINT at;
  const char* text;
};

void drawText(HDC dc, const TextLine& line, UINT options = 0, const RECT* rect = nullptr, const INT* dx = nullptr) {
  HFONT font = CreateFontA(line.height, 0, line.escapement, line.escapement, line.weight, line.italic, line.underline,
                           0, ANSI_CHARSET, 0, 0, 0, 0, line.face);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, line.color);
  SetBkMode(dc, line.bkMode);
  SetBkColor(dc, line.background);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  EXPECT_TRUE(ExtTextOutA(dc, line.at.x, line.at.y, options, rect, line.text,
                          static_cast<UINT>(std::strlen(line.text)), dx))
      << line.text;
  SelectObject(dc, old);
  DeleteObject(font);
}

TEST_F(JournalPrintTest, TextInJournalModePrintsAsInDirectMode) {
  constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
  const std::vector<PageDrawing> pages = {
      // Faces, sizes and styles.
      [](HDC dc) {
        const TextLine lines[] = {
            {"Arial", -40, 0, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {60, 60}, "Journal text 1234"},
            {"Times New Roman", 60, 0, FW_BOLD, false, false, RGB(0, 0, 200), TRANSPARENT, kWhite, {60, 140},
             "Bold serif, cell height"},
            {"Courier New", -28, 0, FW_NORMAL, true, true, RGB(200, 0, 0), TRANSPARENT, kWhite, {60, 230},
             "Italic underlined mono"},
            {"Arial", -12, 0, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {60, 290}, "small print"},
            {"Arial", -32, 0, FW_NORMAL, false, false, kBlack, OPAQUE, RGB(255, 255, 0), {60, 330}, "Opaque cell"},
        };
        for (const TextLine& line : lines) drawText(dc, line);
        const TextLine boxed{"Arial", -30, 0, FW_NORMAL, false, false, kWhite, TRANSPARENT, RGB(0, 120, 0),
                             {60, 400}, "Opaque and clipped box"};
        const RECT box{50, 395, 250, 440};
        drawText(dc, boxed, ETO_OPAQUE | ETO_CLIPPED, &box);
        const TextLine spaced{"Arial", -30, 0, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {60, 470},
                              "spaced"};
        const INT dx[] = {30, 25, 40, 22, 35, 30};
        drawText(dc, spaced, 0, nullptr, dx);
      },
      // Turned base lines.
      [](HDC dc) {
        const TextLine lines[] = {
            {"Arial", -36, 900, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {80, 500}, "Up 90"},
            {"Arial", -36, 300, FW_NORMAL, false, false, RGB(0, 0, 200), TRANSPARENT, kWhite, {200, 400}, "Thirty"},
            {"Times New Roman", -36, 1800, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {600, 200},
             "Upside"},
            {"Arial", -36, 2700, FW_BOLD, false, false, RGB(200, 0, 0), TRANSPARENT, kWhite, {700, 100}, "Down"},
            {"Arial", -30, 450, FW_NORMAL, false, false, kBlack, OPAQUE, RGB(0, 255, 255), {300, 600}, "Opaque 45"},
        };
        for (const TextLine& line : lines) drawText(dc, line);
      },
      // Text over fills and inside a clip region.
      [](HDC dc) {
        const RECT area{40, 40, 500, 200};
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        FillRect(dc, &area, red);
        DeleteObject(red);
        PatBlt(dc, 40, 220, 460, 80, BLACKNESS);
        drawText(dc, {"Arial", -48, 0, FW_BOLD, false, false, kWhite, TRANSPARENT, kWhite, {60, 80}, "On red"});
        drawText(dc, {"Arial", -40, 0, FW_NORMAL, false, false, RGB(255, 255, 0), OPAQUE, RGB(0, 0, 160), {60, 240},
                      "Opaque on black"});
        HRGN clip = CreateRectRgn(60, 330, 220, 380);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
        drawText(dc, {"Times New Roman", -44, 0, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {60, 330},
                      "Clipped by a region"});
        SelectClipRgn(dc, nullptr);
      },
      // A face named for the journal to keep as text.
      [](HDC dc) {
        std::array<char16_t, 32> name{};
        const std::u16string face = u"Arial";
        std::copy(face.begin(), face.end(), name.begin());
        ExtEscape(dc, static_cast<int>(SENDFONTNAMEESC), sizeof name, reinterpret_cast<LPCSTR>(name.data()), 0,
                  nullptr);
        const TextLine lines[] = {
            {"Arial", -40, 0, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {60, 60}, "Kept as text"},
            {"Arial", -40, 0, FW_BOLD, true, false, RGB(0, 120, 0), OPAQUE, RGB(255, 200, 200), {60, 140},
             "Bold italic opaque"},
            {"Arial", -36, 900, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {120, 600}, "Up as text"},
            {"Courier New", -36, 0, FW_NORMAL, false, false, kBlack, TRANSPARENT, kWhite, {60, 240}, "Outlines"},
        };
        for (const TextLine& line : lines) drawText(dc, line);
      },
  };
  expectJournalPrintsAsDirect(pages);
}

// Frames, inversions, region paints, single pixels and 3-D edges reach the
// driver in journal mode too (painted only onto the page bitmap they would
// be lost), and a brush origin set back to (0, 0) is kept: the replayed
// pages equal the direct ones.
TEST_F(JournalPrintTest, FramesInversionsAndPixelsPrintTheSameInJournalAndDirectMode) {
  const std::vector<PageDrawing> pages = {
      [](HDC dc) {
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
        HBRUSH cross = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
        HBRUSH yellow = CreateSolidBrush(RGB(250, 230, 0));
        const RECT frames[] = {{40, 40, 240, 160}, {60, 60, 61, 140}, {260, 40, 420, 200}};
        FrameRect(dc, &frames[0], blue);
        FrameRect(dc, &frames[1], blue);
        FrameRect(dc, &frames[2], cross);
        HRGN round = CreateEllipticRgn(440, 40, 600, 200);
        FrameRgn(dc, round, cross, 6, 3);
        HRGN box = CreateRectRgn(40, 220, 300, 360);
        HRGN hole = CreateRectRgn(100, 260, 200, 320);
        CombineRgn(box, box, hole, RGN_DIFF);
        SelectObject(dc, yellow);
        PaintRgn(dc, box);
        // Inverted over drawing and over the blank page alike.
        const RECT across{20, 100, 640, 130};
        InvertRect(dc, &across);
        InvertRgn(dc, round);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        for (int i = 0; i < 40; ++i) SetPixel(dc, 320 + i * 3, 240 + (i % 7) * 4, RGB(i * 6, 0, 255 - i * 6));
        RECT edge{320, 300, 480, 380};
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        RECT words{40, 520, 400, 640};
        HFONT font = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 90, 0));
        DrawTextA(dc, "Drawn text,\ncentred and cut off at its box's edge", -1, &words, DT_CENTER);
        SelectObject(dc, oldFont);
        DeleteObject(font);
        const RECT focus{30, 500, 420, 660};
        DrawFocusRect(dc, &focus);
        // Inside a clip region only the part that shows reaches the page.
        HRGN clip = CreateRectRgn(10, 370, 200, 470);
        SelectClipRgn(dc, clip);
        const RECT clipped{20, 380, 260, 500};
        FrameRect(dc, &clipped, blue);
        InvertRect(dc, &clipped);
        SelectClipRgn(dc, nullptr);
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(blue), static_cast<HGDIOBJ>(cross),
                               static_cast<HGDIOBJ>(yellow), static_cast<HGDIOBJ>(round), static_cast<HGDIOBJ>(box),
                               static_cast<HGDIOBJ>(hole), static_cast<HGDIOBJ>(clip)})
          DeleteObject(object);
      },
      // A hatch placed from a moved brush origin, then from (0, 0) again:
      // the replay must move its origin back too.
      [](HDC dc) {
        HBRUSH cross = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200));
        const RECT first{40, 40, 240, 160}, second{40, 200, 240, 320};
        SetBrushOrgEx(dc, 3, 5, nullptr);
        FillRect(dc, &first, cross);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &second, cross);
        DeleteObject(cross);
      },
  };
  expectJournalPrintsAsDirect(pages);
}

TEST_F(JournalPrintTest, PrintProcessorsAreRecordedAndListTheirDatatypes) {
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrintProcessorsA(nullptr, nullptr, 1, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 1u);
  EXPECT_STREQ(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer.data())->pName, kProcessor);

  ASSERT_FALSE(EnumPrintProcessorDatatypesA(nullptr, const_cast<LPSTR>(kProcessor), 1, nullptr, 0, &needed, &returned));
  buffer.assign(needed, 0);
  ASSERT_TRUE(EnumPrintProcessorDatatypesA(nullptr, const_cast<LPSTR>(kProcessor), 1, buffer.data(), needed, &needed,
                                           &returned));
  ASSERT_EQ(returned, 1u);
  EXPECT_STREQ(reinterpret_cast<DATATYPES_INFO_1A*>(buffer.data())->pName, "QEMF");

  EXPECT_FALSE(EnumPrintProcessorDatatypesA(nullptr, const_cast<LPSTR>("Nobody"), 1, buffer.data(), needed, &needed,
                                            &returned));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTPROCESSOR);
  EXPECT_FALSE(AddPrintProcessorA(nullptr, nullptr, const_cast<LPSTR>("other.so"), const_cast<LPSTR>(kProcessor)));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED);
  EXPECT_FALSE(AddPrintProcessorA(nullptr, const_cast<LPSTR>("Windows 4.0"), const_cast<LPSTR>("x.so"),
                                  const_cast<LPSTR>("Other")));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
  std::string library;
  EXPECT_TRUE(platform::spooler::printProcessorFor(kPrinter, "qemf", library));
  EXPECT_FALSE(platform::spooler::printProcessorFor(kPrinter, "NT EMF 1.008", library));
}

}  // namespace
}  // namespace driver

namespace driver {
namespace {

// Hatch and pattern brushes: what the application draws with them in
// journal mode is recorded, replayed and printed as the same drawing done
// directly, pixel for pixel.
TEST_F(JournalPrintTest, HatchAndPatternFillsPrintTheSameInJournalAndDirectMode) {
  auto draw = [](HDC dc, int page) {
    // A monochrome 8 x 8 pattern (it takes the context's colours), a
    // 24-bit 3 x 3 pattern of several colours, two hatches.
    static const WORD kChecker[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, kChecker);
    HBRUSH monoBrush = CreatePatternBrush(mono);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        BYTE* p = static_cast<BYTE*>(bits) + y * 12 + x * 3;
        p[0] = static_cast<BYTE>(x * 120), p[1] = static_cast<BYTE>(y * 100), p[2] = static_cast<BYTE>(250 - x * y * 20);
      }
    HBRUSH colourBrush = CreatePatternBrush(colour);
    HBRUSH cross = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200));
    HBRUSH lines = CreateHatchBrush(HS_HORIZONTAL, RGB(200, 0, 0));
    HGDIOBJ oldBrush = GetCurrentObject(dc, OBJ_BRUSH);
    if (page == 0) {
      const RECT a{40, 40, 240, 160}, b{260, 40, 420, 200};
      FillRect(dc, &a, cross);
      SetTextColor(dc, RGB(0, 120, 0));
      SetBkColor(dc, RGB(250, 240, 100));
      FillRect(dc, &b, monoBrush);
      SelectObject(dc, colourBrush);
      Rectangle(dc, 50, 220, 300, 400);
      // A region goes to the driver as pattern copies of its rectangles.
      HRGN round = CreateEllipticRgn(440, 220, 560, 330);
      FillRgn(dc, round, cross);
      DeleteObject(round);
    } else {
      SetBkColor(dc, RGB(220, 220, 255));
      SelectObject(dc, lines);
      Rectangle(dc, 30, 30, 200, 150);
      // A transparent background leaves the hatch's gaps as they were.
      SetBkMode(dc, TRANSPARENT);
      SelectObject(dc, cross);
      const POINT plus[] = {{260, 40},  {320, 40},  {320, 120}, {420, 120}, {420, 180}, {320, 180},
                            {320, 300}, {260, 300}, {260, 180}, {180, 180}, {180, 120}, {260, 120}};
      SetPolyFillMode(dc, WINDING);
      Polygon(dc, plus, 12);
      SetBkMode(dc, OPAQUE);
      SelectObject(dc, colourBrush);
      const POINT slanted[] = {{440, 40}, {560, 300}, {440, 220}, {520, 120}};
      Polygon(dc, slanted, 4);
      SelectObject(dc, monoBrush);
      const POINT ell[] = {{60, 320}, {120, 320}, {120, 420}, {260, 420}, {260, 480}, {60, 480}};
      Polygon(dc, ell, 6);
    }
    SelectObject(dc, oldBrush);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(monoBrush), static_cast<HGDIOBJ>(colourBrush),
                           static_cast<HGDIOBJ>(cross), static_cast<HGDIOBJ>(lines), static_cast<HGDIOBJ>(mono),
                           static_cast<HGDIOBJ>(colour)})
      DeleteObject(object);
  };
  const Stream direct = printDocument(SPOOL_RAW, 2, draw);
  ASSERT_EQ(direct.pages.size(), 2u);
  ExpectSamePages(direct, printDocument(SPOOL_JOURNAL, 2, draw));
}

// A memory context over a top-down DIB section of 24 or 32 bits a pixel
// holding `pixels` (0x00RRGGBB; at 32 bits 0xAARRGGBB, premultiplied).
struct Picture {
  Picture(int width, const std::vector<std::uint32_t>& pixels, WORD bits) {
    const int height = static_cast<int>(pixels.size()) / width;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    void* data = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &data, nullptr, 0);
    EXPECT_NE(data, nullptr);
    const std::size_t stride = static_cast<std::size_t>(bitmapStride(static_cast<std::uint64_t>(width), bits));
    for (int y = 0; y < height && data; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
        BYTE* at = static_cast<BYTE*>(data) + y * stride + x * (bits / 8);
        std::memcpy(at, &p, bits / 8);
      }
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Picture() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
};

// A 4 x 4 icon from its mask (one bit a pixel, a row a word, its first
// pixel the low byte's top bit; set: the page shows) and its colour (32
// bits; none: a monochrome icon whose mask holds both halves).
HICON makeIcon(const std::vector<WORD>& maskRows, const std::vector<std::uint32_t>& colour) {
  HBITMAP mask = CreateBitmap(4, static_cast<int>(maskRows.size()), 1, 1, maskRows.data());
  HBITMAP image = colour.empty() ? nullptr : CreateBitmap(4, 4, 1, 32, colour.data());
  ICONINFO info{TRUE, 0, 0, mask, image};
  HICON icon = CreateIconIndirect(&info);
  EXPECT_NE(icon, nullptr);
  DeleteObject(mask);
  if (image) DeleteObject(image);
  return icon;
}

void fill(HDC dc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// Icons, transparent transfers, alpha blends, a flood fill and underlined
// mnemonics, over drawing already on the page: the journal carries them
// with their sources, masks and alpha, and the replayed pages equal the
// direct ones, on which they mix with what lies below.
TEST_F(JournalPrintTest, IconsTransparentAndBlendedImagesFloodFillsAndMnemonicsPrintTheSameInJournalAndDirectMode) {
  constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 200);
  const std::vector<PageDrawing> pages = {
      [&](HDC dc) {
        fill(dc, RECT{40, 40, 240, 160}, kRed);
        fill(dc, RECT{300, 40, 500, 160}, kGreen);
        // The top-left quarter shows the page, the rest is blue, and the
        // last pixel turns the page's blue over (mask set, image blue).
        HICON masked = makeIcon({0xC0, 0xC0, 0, 0x10},
                                {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        EXPECT_TRUE(DrawIconEx(dc, 100, 100, masked, 80, 80, 0, nullptr, DI_NORMAL));
        // Straight alpha: opaque blue rows above half-covered white ones.
        std::vector<std::uint32_t> alpha(16, 0xFF0000FF);
        for (int i = 8; i < 16; ++i) alpha[i] = 0x80FFFFFF;
        HICON blended = makeIcon({0, 0, 0, 0}, alpha);
        EXPECT_TRUE(DrawIconEx(dc, 360, 80, blended, 80, 80, 0, nullptr, DI_NORMAL));
        // Monochrome: AND rows then XOR rows in one mask.
        HICON mono = makeIcon({0xF0, 0xF0, 0, 0, 0, 0, 0xF0, 0x60}, {});
        EXPECT_TRUE(DrawIconEx(dc, 100, 240, mono, 40, 80, 0, nullptr, DI_NORMAL));
        EXPECT_TRUE(DrawIconEx(dc, 200, 240, masked, 40, 40, 0, nullptr, DI_MASK));
        EXPECT_TRUE(DrawIconEx(dc, 260, 240, masked, 40, 40, 0, nullptr, DI_IMAGE));
        for (HICON icon : {masked, blended, mono}) DestroyIcon(icon);
      },
      [&](HDC dc) {
        fill(dc, RECT{40, 40, 500, 300}, kBlue);
        // Magenta is the transparent colour of the transfer.
        Picture keyed(4, {0xFF00FF, 0xFFFF00, 0xFFFF00, 0xFF00FF, 0x00FF00, 0xFF00FF, 0xFF00FF, 0x00FF00}, 24);
        EXPECT_TRUE(TransparentBlt(dc, 60, 60, 160, 80, keyed.dc, 0, 0, 4, 2, RGB(255, 0, 255)));
        Picture white(2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 24);
        EXPECT_TRUE(AlphaBlend(dc, 260, 60, 100, 100, white.dc, 0, 0, 2, 2, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
        // Premultiplied: a red at half cover, a green opaque, a clear pixel.
        Picture own(2, {0x80800000, 0xFF00FF00, 0x00000000, 0x80800000}, 32);
        EXPECT_TRUE(
            AlphaBlend(dc, 380, 60, 100, 100, own.dc, 0, 0, 2, 2, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
        // Clipped by a region, and stretched from part of its source.
        HRGN clip = CreateEllipticRgn(60, 180, 300, 400);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
        EXPECT_TRUE(
            AlphaBlend(dc, 60, 180, 240, 220, own.dc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA}));
        EXPECT_TRUE(TransparentBlt(dc, 60, 180, 240, 220, keyed.dc, 1, 0, 3, 2, RGB(255, 255, 0)));
        SelectClipRgn(dc, nullptr);
      },
      [&](HDC dc) {
        fill(dc, RECT{40, 40, 300, 120}, kRed);
        // The flood fills the clip region's area, over the red below it.
        HRGN clip = CreateEllipticRgn(100, 60, 400, 260);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
        HBRUSH cross = CreateHatchBrush(HS_DIAGCROSS, kBlue);
        HGDIOBJ oldBrush = SelectObject(dc, cross);
        EXPECT_TRUE(ExtFloodFill(dc, 250, 160, RGB(255, 255, 255), FLOODFILLSURFACE));
        SelectObject(dc, oldBrush);
        DeleteObject(cross);
        SelectClipRgn(dc, nullptr);
        HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 90, 0));
        RECT line{40, 320, 600, 380};
        DrawTextA(dc, "&File and &more", -1, &line, DT_SINGLELINE);
        RECT centred{40, 400, 600, 460};
        DrawTextA(dc, "E&xit, centred", -1, &centred, DT_CENTER | DT_SINGLELINE);
        RECT hidden{40, 480, 600, 540};
        DrawTextA(dc, "&Hidden prefix", -1, &hidden, DT_HIDEPREFIX | DT_SINGLELINE);
        SelectObject(dc, oldFont);
        DeleteObject(font);
      },
  };
  const Stream direct = expectJournalPrintsAsDirect(pages);
  ASSERT_EQ(direct.pages.size(), pages.size());

  // On the page they mix with the drawing below them, in order.
  const int width = devmode.geometry.cxPrintable, height = devmode.geometry.cyPrintable;
  const PageImage icons = StreamPageImage(direct.pages[0], width, height, false);
  EXPECT_EQ(icons.at(110, 110), 0xC80000u) << "the icon's open quarter shows the red below";
  EXPECT_EQ(icons.at(170, 110), 0x0000FFu);
  const std::uint32_t mixed = icons.at(400, 150);  // white at half cover over green
  EXPECT_EQ(mixed >> 16, (mixed >> 0) & 0xFF) << std::hex << mixed;
  EXPECT_GT((mixed >> 8) & 0xFF, 0x80u) << std::hex << mixed;
  EXPECT_LT((mixed >> 8) & 0xFF, 0xFFu) << std::hex << mixed;
  const PageImage blends = StreamPageImage(direct.pages[1], width, height, false);
  EXPECT_EQ(blends.at(70, 70), 0x0000C8u) << "a transparent pixel shows the blue below";
  EXPECT_EQ(blends.at(110, 70), 0xFFFF00u);
  const std::uint32_t half = blends.at(300, 100);  // white at half over blue
  EXPECT_EQ(half >> 16, 0x80u) << std::hex << half;
  EXPECT_GT(half & 0xFF, 0xD0u) << std::hex << half;
}

}  // namespace
}  // namespace driver
