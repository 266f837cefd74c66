// The scan preview page as a person meets it, in a sheet of the program's
// main window as the left-side sheet holds it, on the center's resources:
// the start instructions that ask for a preview (not on a network device),
// a preview of the simulated device's glass with the running ants on the
// auto-crop rectangle and the details line, a selection dragged with the
// mouse that later settings keep, the Legal page's bed, the frozen
// selection of a file or print preview, and the memory warning (background
// and button, the task dialog) from the real scan core's memory answer.
#include "center/app/pages/ScanPreviewPage.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/Pictures.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/PreviewTask.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "scan/testing/ScanRig.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scan_preview_page_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr UINT kPageChanged = 1525;
constexpr UINT kPreviewCommand = 1020;
constexpr AIO_SCAN_AREA kAutomatic{-1, -1, -1, -1, 0};
constexpr COLORREF kSquare = RGB(30, 50, 120);

struct Sent {
  UINT message;
  WPARAM wParam;
  bool operator==(const Sent&) const = default;
};

// The program's main window: keeps the page's messages to it.
class MainWindowDouble : public CWnd {
 public:
  std::vector<Sent> sent;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kPageChanged || (message == WM_COMMAND && LOWORD(wParam) == kPreviewCommand)) {
      sent.push_back({message, wParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

std::string programFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  return file.substr(0, file.rfind('\\') + 1);
}

std::string logText() {
  HANDLE file = CreateFileA("C:\\pnqtgui.log", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  return text;
}

int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
  return found;
}

void debugLogOn() {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
}

// The page in the program's main window, on a thread of its own.
struct PageRun {
  HMODULE resources = nullptr;
  std::unique_ptr<CWinThread> program;
  MainWindowDouble main;
  CPropertySheet sheet;
  ScanPreviewPage page;
  std::unique_ptr<WindowThread> thread;

  PageRun() {
    thread = std::make_unique<WindowThread>([&] {
      resources = LoadLibraryExA((programFolder() + "pnqtaior.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (resources) AfxSetResourceHandle(resources);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      // The controls' texts (the details' units), as the program's start
      // links them.
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(20, 20, 620, 560), nullptr, 0);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      if (page.m_hWnd) {
        // Over the whole sheet, as the left-side sheet shows its pages.
        CRect place;
        page.GetWindowRect(&place);
        sheet.SetWindowPos(nullptr, 0, 0, place.Width(), place.Height(), SWP_NOZORDER);
        page.MoveWindow(0, 0, place.Width(), place.Height(), FALSE);
      }
      main.UpdateWindow();
    });
  }
  ~PageRun() {
    if (main.m_hWnd) {
      runOnWindowThread(
          main.m_hWnd,
          [&] {
            sheet.DestroyWindow();
            main.DestroyWindow();
            program.reset();
            AfxSetResourceHandle(AfxGetInstanceHandle());
          },
          60000);
    }
    thread.reset();
    if (resources) FreeLibrary(resources);
  }
};

class ScanPreviewPageTest : public ::testing::Test {
 protected:
  // The page on an edition whose on/off options `options` are on.
  void open(const std::vector<std::string>& options = {}) {
    run.reset();
    std::vector<ui::testing::Option> table;
    for (const std::string& name : options) table.push_back(ui::testing::text(name, "\x01"));
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", table);
    run = std::make_unique<PageRun>();
    ASSERT_NE(run->resources, nullptr) << "the center's resources beside the test";
    ASSERT_NE(run->page.m_hWnd, nullptr);
    window = run->page.m_hWnd;
  }
  void TearDown() override { run.reset(); }
  ScanPreviewPage& page() { return run->page; }
  void onPage(const std::function<void()>& work) { ASSERT_TRUE(runOnWindowThread(window, work, 60000)); }
  template <class Result>
  Result ask(const std::function<Result()>& work) {
    Result result{};
    onPage([&] { result = work(); });
    return result;
  }
  HWND control(int id) { return ::GetDlgItem(window, id); }
  std::vector<Sent> sent() {
    return ask<std::vector<Sent>>([&] { return run->main.sent; });
  }
  // A control's rectangle in the page.
  CRect placeOf(int id) {
    return ask<CRect>([&] {
      CRect rect;
      ::GetWindowRect(control(id), &rect);
      page().ScreenToClient(&rect);
      return rect;
    });
  }
  CRect ants() {
    return ask<CRect>([&] { return page().GetPreviewControl().GetAntsRect(); });
  }
  bool visible(int id) { return ui.isVisible(control(id)); }
  // What the page shows at a point of its own (painted first).
  COLORREF shown(POINT point) {
    return ask<COLORREF>([&] {
      page().UpdateWindow();
      HDC dc = ::GetDC(window);
      const COLORREF colour = GetPixel(dc, point.x, point.y);
      ::ReleaseDC(window, dc);
      return colour;
    });
  }
  // The holder keeps a preview of `width` x `height` inches at 75 dpi
  // whose auto-crop rectangle is `crop` (preview dots, rows upward).
  void previewKept(float width, float height, CRect crop) {
    CAIOReturn result;
    result.SetDIB(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER)));
    result.SetAutoCropRect(crop);
    result.SetImageDimensions(width, height);
    result.SetPreviewResolution(75);
    GetDevModeHolder().SetPreviewResult(result);
  }
  // A picture of the preview control's size: white with a dark blue square
  // in its top-left quarter.
  HBITMAP glassPicture() {
    return ask<HBITMAP>([&] {
      CRect client;
      page().GetPreviewControl().GetClientRect(&client);
      HDC screen = ::GetDC(window);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, client.Width(), client.Height());
      HDC dc = CreateCompatibleDC(screen);
      HGDIOBJ previous = SelectObject(dc, bitmap);
      RECT all{0, 0, client.Width(), client.Height()};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      RECT square{0, 0, client.Width() / 2, client.Height() / 2};
      HBRUSH blue = CreateSolidBrush(kSquare);
      FillRect(dc, &square, blue);
      DeleteObject(blue);
      SelectObject(dc, previous);
      DeleteDC(dc);
      ::ReleaseDC(window, screen);
      return bitmap;
    });
  }
  // The page as the screen shows it after a tick of the ants, which a
  // picture made by repainting the page would not show, kept for the
  // gallery; then the gallery's checks of the page.
  void keepAsShown(const std::string& name) {
    onPage([&] {
      page().UpdateWindow();
      page().GetPreviewControl().SendMessage(WM_TIMER, 1);
      CRect place;
      page().GetWindowRect(&place);
      HDC screen = GetWindowDC(window);
      HDC memory = CreateCompatibleDC(screen);
      HBITMAP picture = CreateCompatibleBitmap(screen, place.Width(), place.Height());
      HGDIOBJ previous = SelectObject(memory, picture);
      BitBlt(memory, 0, 0, place.Width(), place.Height(), screen, 0, 0, SRCCOPY);
      SelectObject(memory, previous);
      DeleteDC(memory);
      ReleaseDC(window, screen);
      EXPECT_TRUE(center::testing::keepForGallery(picture, name));
      DeleteObject(picture);
    });
    EXPECT_EQ(galleryPicture(window, name + "-labels"), std::vector<std::string>{});
  }
  // A preview as the main dialog shows one: the picture, the scan area and
  // the details of colour at 300 dpi.
  void showPreview(HBITMAP picture, AIO_SCAN_AREA area) {
    onPage([&] {
      page().SetPreviewBitmap(picture, TRUE);
      page().UpdateRunningAnts(TRUE, area, 0, TRUE);
      page().UpdateSelectionDetails(AIO_COLOR_COLOR, AIO_SCAN_COLOR_PHOTO, 300, 0);
    });
  }

  UiDriver ui;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<PageRun> run;
  HWND window = nullptr;
};

// ------------------------------------------------------------ start

TEST_F(ScanPreviewPageTest, TheStartInstructionsFitTheEditionAndAClickOnThemOrTheTitleAsksForAPreview) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    bool networkDevice;
    UINT text;
    bool notes;
    bool previews;
  } cases[] = {
      {"a plain edition", {}, false, 1241, false, true},
      {"an edition with the document feeder", {"IDO_SMBTARGET"}, false, 3830, false, true},
      {"a borderless edition", {"IDO_AIOBORDERLESS"}, false, 3884, true, true},
      {"a network-scanning edition on a local device", {"IDO_AIO_NETWORKSCANNING_SUPPORT"}, false, 1241, false, true},
      {"a network device", {"IDO_AIO_NETWORKSCANNING_SUPPORT", "IDO_AIOBORDERLESS"}, true, 1240, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AIO_SCAN_DEVICE_INFO device{};
    device.bNetwork = c.networkDevice ? 1 : 0;
    GetDevModeHolder().SetScanDeviceInfo(device);
    open(c.options);
    CString expected;
    onPage([&] { expected.LoadString(c.text); });
    EXPECT_EQ(ui.text(control(1098)), std::string(expected));
    EXPECT_TRUE(visible(1098));
    EXPECT_FALSE(visible(1099));
    EXPECT_FALSE(visible(4015));
    EXPECT_FALSE(visible(1027));
    EXPECT_FALSE(visible(4010));
    EXPECT_EQ(visible(2151), c.notes);
    EXPECT_EQ(visible(2150), c.notes);

    const CRect instructions = placeOf(1098);
    ASSERT_TRUE(ui.clickAt(window, instructions.CenterPoint()));
    ASSERT_TRUE(ui.clickAt(control(1026), POINT{4, 4}));
    const std::vector<Sent> asked{{WM_COMMAND, kPreviewCommand}, {WM_COMMAND, kPreviewCommand}};
    EXPECT_EQ(sent(), c.previews ? asked : std::vector<Sent>{});
  }
}

// A press on the instructions that comes up elsewhere asks for nothing; the
// hints follow the main dialog's calls.
TEST_F(ScanPreviewPageTest, APressReleasedOffTheInstructionsAsksForNothingAndTheHintsFollowTheMainDialog) {
  open();
  const CRect instructions = placeOf(1098);
  ASSERT_TRUE(ui.press(window, instructions.CenterPoint()));
  ASSERT_TRUE(ui.release(window, POINT{instructions.left - 20, instructions.top - 20}));
  EXPECT_EQ(sent(), std::vector<Sent>{});
  EXPECT_EQ(ask<HWND>([] { return ::GetCapture(); }), nullptr);

  onPage([&] { page().ShowBusyHint(); });
  EXPECT_TRUE(ask<bool>([&] { return page().IsBusy() != FALSE; }));
  EXPECT_FALSE(visible(1098));
  EXPECT_TRUE(visible(1099));
  // While busy the instructions are gone: a click there asks for nothing.
  ASSERT_TRUE(ui.clickAt(window, instructions.CenterPoint()));
  EXPECT_EQ(sent(), std::vector<Sent>{});
  onPage([&] { page().ShowSelectHint(); });
  EXPECT_FALSE(visible(1099));
  EXPECT_TRUE(visible(4015));
  CString select;
  onPage([&] { select.LoadString(4013); });
  EXPECT_EQ(ui.text(control(4015)), std::string(select));
  onPage([&] { page().ShowStartHint(); });
  EXPECT_TRUE(visible(1098));
  EXPECT_FALSE(visible(4015));
  EXPECT_FALSE(ask<bool>([&] { return page().IsBusy() != FALSE; }));
}

// The borderless edition's notes go with the start instructions.
TEST_F(ScanPreviewPageTest, TheBorderlessNotesShowOnlyWithTheStartInstructions) {
  open({"IDO_AIOBORDERLESS"});
  const struct {
    const char* what;
    std::function<void(ScanPreviewPage&)> call;
    bool notes;
  } steps[] = {
      {"busy", [](ScanPreviewPage& page) { page.ShowBusyHint(); }, false},
      {"back at the start", [](ScanPreviewPage& page) { page.ShowStartHint(); }, true},
      {"the photos' hint", [](ScanPreviewPage& page) { page.ShowSelectHint(); }, false},
      {"the start again", [](ScanPreviewPage& page) { page.ShowStartHint(); }, true},
      {"a preview", [](ScanPreviewPage& page) { page.SetPreviewBitmap(nullptr, TRUE); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    onPage([&] { step.call(page()); });
    EXPECT_EQ(visible(2151), step.notes);
    EXPECT_EQ(visible(2150), step.notes);
  }
}

// ------------------------------------------------------------ the preview

// 0.5 inch of a 75-dpi preview of 8.5 x 11.7 inches: the auto-crop
// rectangle from (1, 1) to (5, 4) inches, rows counted upward.
const CRect kCrop{75, static_cast<int>(75 * 7.7), 375, static_cast<int>(75 * 10.7)};

TEST_F(ScanPreviewPageTest, APreviewShowsThePictureOnTheGlassWithTheAntsOnTheAutoCropRectangleAndTheDetails) {
  // Inches.
  center::testing::setUserLocale("00000409");
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), kAutomatic);
  const CRect glass = placeOf(1001);
  // The picture lies unscaled on the control's place: blue at its
  // top-left quarter, white beyond.
  EXPECT_EQ(shown(POINT{glass.left + 3, glass.top + 3}), kSquare);
  EXPECT_EQ(shown(POINT{glass.right - 3, glass.bottom - 3}), RGB(255, 255, 255));
  EXPECT_FALSE(visible(1098));
  // The ants run on the auto-crop rectangle: (1, 1) to (5, 4) inches.
  AIO_SCAN_AREA area{};
  onPage([&] { page().GetSelectedArea(&area); });
  EXPECT_NEAR(area.left, 1.0, 0.05);
  EXPECT_NEAR(area.top, 1.0, 0.05);
  EXPECT_NEAR(area.width, 4.0, 0.05);
  EXPECT_NEAR(area.height, 3.0, 0.05);
  const CRect marquee = ants();
  EXPECT_EQ(ask<UINT_PTR>([&] { return page().GetPreviewControl().IsSingleMode(); }), 1u);
  // A tick draws the dashes, the next their other phase.
  COLORREF phases[2] = {};
  for (COLORREF& phase : phases) {
    onPage([&] { page().GetPreviewControl().SendMessage(WM_TIMER, 1); });
    phase = ask<COLORREF>([&] {
      HDC dc = ::GetDC(page().GetPreviewControl().m_hWnd);
      const COLORREF colour = GetPixel(dc, marquee.left + 40, marquee.top);
      ::ReleaseDC(page().GetPreviewControl().m_hWnd, dc);
      return colour;
    });
  }
  EXPECT_NE(phases[0], phases[1]);
  // The details line: the size in inches and the file's size, under the
  // scan preview's title.
  EXPECT_TRUE(visible(1027));
  const std::string details = ask<std::string>([&] {
    return std::string(static_cast<LPCSTR>(static_cast<CPreviewDetailsStatic*>(CWnd::FromHandlePermanent(
        control(1027)))->GetPreviewDetailsString()));
  });
  CString inches, megabytes;
  onPage([&] {
    inches.LoadString(CPreviewDetailsStatic::kInches);
    megabytes.LoadString(CPreviewDetailsStatic::kMegabytes);
  });
  EXPECT_EQ(details, "4.0 x 3.0 " + std::string(inches) + " 3.1 " + std::string(megabytes));
  // The file's estimate: 4 x 3 inches at 300 dpi in colour (as near as
  // the control's pixels give the area).
  EXPECT_NEAR(ask<long>([&] {
                return static_cast<CPreviewDetailsStatic*>(CWnd::FromHandlePermanent(control(1027)))
                    ->GetFileSizeInBytes();
              }),
              1200.0 * 900 * 3, 1200.0 * 900 * 3 * 0.02);
  EXPECT_EQ(ask<UINT>([&] { return page().GetStatusId(); }), ScanPreviewPage::kScanPreviewStatus);
  keepAsShown("center-scan-preview-page");

  // A processing that found another document: the selection follows the
  // holder's new auto-crop rectangle, (2, 2) to (4, 5) inches.
  onPage([&] {
    CAIOReturn found;
    found.SetDIB(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER)));
    found.SetAutoCropRect(CRect(150, static_cast<int>(75 * 6.7), 300, static_cast<int>(75 * 9.7)));
    found.SetImageDimensions(8.5f, 11.7f);
    found.SetPreviewResolution(75);
    GetDevModeHolder().SetPreviewResult(found);
    page().InitSelection();
    page().GetSelectedArea(&area);
  });
  EXPECT_NEAR(area.left, 2.0, 0.05);
  EXPECT_NEAR(area.top, 2.0, 0.05);
  EXPECT_NEAR(area.width, 2.0, 0.05);
  EXPECT_NEAR(area.height, 3.0, 0.05);
  const AIO_SCAN_AREA current = ask<AIO_SCAN_AREA>([&] { return page().GetCurrentSelection(); });
  EXPECT_EQ(current.left, -1);
  EXPECT_EQ(current.height, -1);
}

// The user drags a selection; later updates keep it as long as it differs
// from the area they bring, an automatic area with flag 1 as well.
TEST_F(ScanPreviewPageTest, AUserDrawnSelectionSurvivesLaterUpdatesThatDoNotBringItsOwnArea) {
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), kAutomatic);
  HWND preview = control(1001);
  const CRect glass = placeOf(1001);
  ASSERT_TRUE(ui.drag(preview, POINT{glass.Width() / 2, glass.Height() / 2},
                      POINT{glass.Width() / 2 + 60, glass.Height() / 2 + 80}));
  const CRect drawn = ants();
  EXPECT_EQ(drawn.left, glass.Width() / 2);
  EXPECT_EQ(drawn.bottom, glass.Height() / 2 + 80);
  EXPECT_TRUE(ask<bool>([&] { return page().HasUserSelection() != FALSE; }));
  // Every step of the drag told the main window.
  const std::vector<Sent> told = sent();
  ASSERT_FALSE(told.empty());
  for (const Sent& each : told) EXPECT_EQ(each, (Sent{kPageChanged, 2}));
  AIO_SCAN_AREA user = ask<AIO_SCAN_AREA>([&] { return page().GetUserSelection(); });
  AIO_SCAN_AREA selected{};
  onPage([&] { page().GetSelectedArea(&selected); });
  EXPECT_NEAR(selected.left, user.left, 1e-4);
  EXPECT_NEAR(selected.height, user.height, 1e-4);

  const AIO_SCAN_AREA fixed{0.5f, 0.5f, 2.0f, 2.0f, 0};
  const struct {
    const char* what;
    AIO_SCAN_AREA area;
    int flag;
    bool keepsUsers;
  } cases[] = {
      {"the main dialog's echo of the drag (flag 2)", fixed, 2, true},
      {"an automatic area, flag 0", kAutomatic, 0, true},
      {"another area, flag 0", fixed, 0, true},
      {"an automatic area, flag 1", kAutomatic, 1, true},
      {"another area, flag 1", fixed, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    onPage([&] {
      // Each case from a changed area, so that none is dropped as unchanged.
      page().UpdateRunningAnts(FALSE, AIO_SCAN_AREA{0, 0, 1, 1, 0}, 0, FALSE);
      page().UpdateRunningAnts(TRUE, c.area, c.flag, TRUE);
    });
    if (c.keepsUsers) {
      EXPECT_EQ(ants(), drawn);
    } else {
      onPage([&] { page().GetSelectedArea(&selected); });
      EXPECT_NEAR(selected.left, 0.5, 0.05);
      EXPECT_NEAR(selected.width, 2.0, 0.05);
    }
  }
  // A new preview forgets the user's selection.
  onPage([&] { page().SetPreviewBitmap(nullptr, TRUE); });
  EXPECT_FALSE(ask<bool>([&] { return page().HasUserSelection() != FALSE; }));
}

TEST_F(ScanPreviewPageTest, AnUnchangedAreaOrTheEchoOfADragDrawsNothingAndSaysSoInTheLog) {
  debugLogOn();
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), AIO_SCAN_AREA{1, 1, 2, 2, 0});
  const CRect before = ants();
  onPage([&] {
    page().UpdateRunningAnts(TRUE, AIO_SCAN_AREA{1, 1, 2, 2, 0}, 0, TRUE);
    page().UpdateRunningAnts(TRUE, AIO_SCAN_AREA{3, 3, 2, 2, 0}, 2, TRUE);
  });
  EXPECT_EQ(ants(), before);
  const std::string log = logText();
  EXPECT_EQ(count(log, "UpdateRunningAnts NOT updated"), 2) << log;
  EXPECT_EQ(count(log, "UpdateRunningAnts ARE updated"), 1) << log;
  EXPECT_EQ(count(log, "ScanPreviewPage::UpdateRunningAnts dwFlag = 2"), 1) << log;
  // Asked again with what is shown, the background stays: one line.
  onPage([&] {
    page().ResetBackgroundBitmap(FALSE);
    page().ResetBackgroundBitmap(FALSE);
  });
  const std::string after = logText();
  EXPECT_EQ(count(after, "ResetBackgroundBitmap - No change in background\n\tnBitmapID = 2270,\n\t"
                         "m_nBackgrounID = 2270,\n\tIDB_ADFPREVIEWBKGND_WARN = 4012,"),
            2 + count(log, "No change in background"))
      << after;
  EXPECT_EQ(count(after, "Changing background bitmap"), count(log, "Changing background bitmap"));
}

// A Legal page (0, 0, 8.5, 14) turns the control's bed to 8.5 x 14 inches:
// the page fills the control from top to bottom.
TEST_F(ScanPreviewPageTest, TheLegalPageFillsTheBedOfALegalPage) {
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), AIO_SCAN_AREA{0, 0, 8.5f, 14.0f, 0});
  const CRect glass = placeOf(1001);
  EXPECT_EQ(ants(), CRect(0, 0, glass.Width() - 1, glass.Height() - 1));
  // Another area gives the holder's bed back.
  onPage([&] { page().UpdateRunningAnts(TRUE, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, 0, TRUE); });
  EXPECT_EQ(ants(), CRect(0, 0, glass.Width() - 1, glass.Height() - 1));
  onPage([&] { page().UpdateRunningAnts(TRUE, AIO_SCAN_AREA{0, 0, 8.5f, 7.0f, 0}, 0, TRUE); });
  EXPECT_NEAR(ants().bottom, glass.Height() * 7.0 / 11.7, 2);
}

// A file or print preview freezes the selection: no drag changes it.
TEST_F(ScanPreviewPageTest, AFileOrPrintPreviewFreezesTheSelectionAndShowsItsSizeOnly) {
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), AIO_SCAN_AREA{1, 1, 2, 2, 0});
  onPage([&] {
    page().SetPreviewBitmap(nullptr, FALSE);
    page().SetDetails(8.5f, 11.0f, 0);
  });
  EXPECT_EQ(ask<UINT>([&] { return page().GetStatusId(); }), ScanPreviewPage::kFixedPreviewStatus);
  EXPECT_TRUE(visible(1027));
  const CRect before = ants();
  const CRect glass = placeOf(1001);
  sent();
  ASSERT_TRUE(ui.drag(control(1001), POINT{glass.Width() - 40, glass.Height() - 60},
                      POINT{glass.Width() - 10, glass.Height() - 10}));
  EXPECT_EQ(ants(), before);
  EXPECT_EQ(sent(), std::vector<Sent>{});
  // Without a size the details go.
  onPage([&] { page().SetDetails(0, 11.0f, 0); });
  EXPECT_FALSE(visible(1027));
  // Back to a scan preview, the selection is the user's to drag again.
  onPage([&] { page().SetStatus(ScanPreviewPage::kScanPreviewStatus); });
  ASSERT_TRUE(ui.drag(control(1001), POINT{glass.Width() - 40, glass.Height() - 60},
                      POINT{glass.Width() - 10, glass.Height() - 10}));
  EXPECT_NE(ants(), before);
  // SetStatus with 0 changes nothing.
  onPage([&] { page().SetStatus(0); });
  EXPECT_EQ(ask<UINT>([&] { return page().GetStatusId(); }), ScanPreviewPage::kScanPreviewStatus);
}

// The rectangle the multi-photo page asks for (message 1526 with wParam 3)
// is given only while it lies within the control; the display stops with
// the picture no longer drawn and the selection no longer dragged.
TEST_F(ScanPreviewPageTest, TheSelectionRectangleIsGivenOnlyWithinTheControlAndStoppingEndsTheDisplay) {
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), kAutomatic);
  RECT rect{1, 2, 3, 4};
  EXPECT_TRUE(ask<bool>([&] { return page().GetSelectionRect(&rect) != FALSE; }));
  EXPECT_EQ(CRect(rect), ants());
  // Taller than the bed.
  onPage([&] { page().UpdateRunningAnts(TRUE, AIO_SCAN_AREA{0, 0, 8.5f, 20.0f, 0}, 0, TRUE); });
  rect = RECT{1, 2, 3, 4};
  EXPECT_FALSE(ask<bool>([&] { return page().GetSelectionRect(&rect) != FALSE; }));
  EXPECT_EQ(CRect(rect), CRect(1, 2, 3, 4));

  onPage([&] { page().UpdateRunningAnts(TRUE, AIO_SCAN_AREA{1, 1, 2, 2, 0}, 0, TRUE); });
  onPage([&] { page().StopRunningAnts(); });
  EXPECT_FALSE(ask<bool>([&] { return page().IsImageShown() != FALSE; }));
  EXPECT_FALSE(visible(1027));
  const CRect glass = placeOf(1001);
  // The bed's glass again where the picture lay.
  EXPECT_NE(shown(POINT{glass.left + 3, glass.top + 3}), kSquare);
  const CRect before = ants();
  ASSERT_TRUE(ui.drag(control(1001), POINT{glass.Width() - 40, glass.Height() - 60},
                      POINT{glass.Width() - 10, glass.Height() - 10}));
  EXPECT_EQ(ants(), before);
  // Stopped twice is stopped once; the special background and back.
  onPage([&] {
    page().StopRunningAnts();
    page().ResetBackgroundBitmap(TRUE);
  });
  EXPECT_EQ(ask<UINT>([&] { return page().GetBackgroundId(); }), ScanPreviewPage::IDB_ZELKAROPPREVIEWBMP);
  onPage([&] { page().ResetBackgroundBitmap(FALSE); });
  EXPECT_EQ(ask<UINT>([&] { return page().GetBackgroundId(); }), ScanPreviewPage::IDB_NEWPREVIEWBKGND);
}

// The photos found on the glass: a block the control cannot take is freed
// (the page owns what the message brought); a NULL array is ignored.
TEST_F(ScanPreviewPageTest, ThePhotosFoundAreShownAndABlockRefusedIsFreedNotLeaked) {
  previewKept(8.5f, 11.7f, kCrop);
  open();
  showPreview(glassPicture(), kAutomatic);
  auto block = [](int count) {
    auto* rects = static_cast<RECT*>(GlobalAlloc(GPTR, sizeof(RECT) * static_cast<SIZE_T>(count)));
    for (int i = 0; i < count; ++i) rects[i] = RECT{75 + 100 * i, 600, 150 + 100 * i, 700};
    return rects;
  };
  onPage([&] {
    page().SetSelectionRects(2, nullptr);
    EXPECT_EQ(page().GetPreviewControl().IsSingleMode(), 1);
    page().SetSelectionRects(2, block(2));
    EXPECT_EQ(page().GetPreviewControl().GetAreaCount(), 2);
    EXPECT_EQ(page().GetPreviewControl().IsSingleMode(), 0);
    // More than the control holds, and a block shorter than its count.
    page().SetSelectionRects(CPreviewControl::kMaxAreas + 1, block(CPreviewControl::kMaxAreas + 1));
    page().SetSelectionRects(3, block(2));
    EXPECT_EQ(page().GetPreviewControl().GetAreaCount(), 2);
  });
  // The rectangles back from the control, as message 1528 hands them on.
  int count = 0;
  FRECT* areas = nullptr;
  onPage([&] { page().GetPreviewControl().GetRectArrayInfo(count, areas); });
  EXPECT_EQ(count, 2);
  ASSERT_NE(areas, nullptr);
  EXPECT_NEAR(areas[0].left, 1.0, 0.05);
  GlobalFree(areas);
}

// ------------------------------------------------------------ memory

// The simulated device's glass previewed into the page's control by the
// preview task, as the main dialog runs it; the memory of the selected area
// from the real scan core, whose answer follows the machine's memory
// figures (the root's settings stand for them).
TEST_F(ScanPreviewPageTest, AnAreaTooLargeForTheMemoryShowsTheWarningBackgroundAndButtonThatExplainsIt) {
  platform::setRootSetting("messagebox", "ok");
  center::testing::setUserLocale("00000409");
  scan::testing::ScanRig rig(scan::testing::Road::Usb);
  ASSERT_EQ(rig.start(), "");
  open();
  int done = 0;
  CAIOReturn result;
  onPage([&] {
    PreviewTask task;
    task.SetTaskParams(&page().GetPreviewControl(), SC_COLOR_RGB, 0, 60, rig.deviceName().c_str());
    done = task.DoTask(&result);
  });
  ASSERT_EQ(done, AIO_TASK_SUCCESS);
  ASSERT_TRUE(GetDevModeHolder().SetPreviewResult(result));
  showPreview(result.GetHBmp(), kAutomatic);
  EXPECT_EQ(ask<int>([&] { return page().GetMemoryStatus(); }), AIO_TASK_SUCCESS);
  EXPECT_EQ(ask<UINT>([&] { return page().GetBackgroundId(); }), ScanPreviewPage::IDB_NEWPREVIEWBKGND);
  EXPECT_FALSE(visible(4010));
  keepAsShown("center-scan-preview-page-glass");

  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> memory;
    BOOL feeder;
    int resolution;
    AIO_TASK_RESULT status;
    UINT background;
  } cases[] = {
      {"little physical memory", {{"availablememory", "1000000"}, {"availablepagefile", "100000000000"}}, FALSE, 300,
       AIO_TASK_MEMORY_ERROR_28, ScanPreviewPage::IDB_PREVIEWBKGND_WARN},
      {"a small page file, in the feeder", {{"availablepagefile", "1000000"}}, TRUE, 300, AIO_TASK_MEMORY_ERROR_29,
       ScanPreviewPage::IDB_ADFPREVIEWBKGND_WARN},
      {"little address space", {{"availablevirtual", "1000000"}}, FALSE, 300, AIO_TASK_MEMORY_ERROR_30,
       ScanPreviewPage::IDB_PREVIEWBKGND_WARN},
      {"beyond the image bound", {}, FALSE, 4800, AIO_TASK_MEMORY_ERROR_27, ScanPreviewPage::IDB_PREVIEWBKGND_WARN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, value] : c.memory) platform::setRootSetting(name, value);
    onPage([&] {
      page().SetAdfMode(c.feeder);
      page().UpdateSelectionDetails(AIO_COLOR_COLOR, AIO_SCAN_COLOR_PHOTO, c.resolution, 0);
    });
    EXPECT_EQ(ask<int>([&] { return page().GetMemoryStatus(); }), c.status);
    EXPECT_EQ(ask<UINT>([&] { return page().GetBackgroundId(); }), c.background);
    EXPECT_TRUE(visible(4010));
    if (c.status == AIO_TASK_MEMORY_ERROR_28)
      keepAsShown("center-scan-preview-page-memory-warning");
    // The button explains it in the task dialog of the memory status.
    ASSERT_TRUE(ui.click(control(4010)));
    HWND dialog = ui.waitFor(Query::ofText("Scanner Tasks"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ui.click(ui.child(dialog, 1)));
    EXPECT_TRUE(ui.waitUntilGone(dialog));

    // With the memory back, the plain bed and no button.
    for (const auto& [name, value] : c.memory) platform::setRootSetting(name, "");
    onPage([&] { page().UpdateSelectionDetails(AIO_COLOR_COLOR, AIO_SCAN_COLOR_PHOTO, 300, 0); });
    EXPECT_EQ(ask<int>([&] { return page().GetMemoryStatus(); }), AIO_TASK_SUCCESS);
    EXPECT_EQ(ask<UINT>([&] { return page().GetBackgroundId(); }),
              c.feeder ? ScanPreviewPage::IDB_ADFPREVIEWBKGND : ScanPreviewPage::IDB_NEWPREVIEWBKGND);
    EXPECT_FALSE(visible(4010));
    onPage([&] { page().SetAdfMode(FALSE); });
  }

  // A query that cannot be made (the advanced settings' colour) warns of
  // nothing and leaves the bed as it was.
  platform::setRootSetting("availablevirtual", "1000000");
  onPage([&] { page().UpdateSelectionDetails(AIO_COLOR_COLOR, AIO_SCAN_COLOR_PHOTO, 300, 0); });
  ASSERT_EQ(ask<int>([&] { return page().GetMemoryStatus(); }), AIO_TASK_MEMORY_ERROR_30);
  onPage([&] { page().UpdateSelectionDetails(AIO_COLOR_NONE, AIO_SCAN_ADVANCED, 300, 0); });
  EXPECT_EQ(ask<int>([&] { return page().GetMemoryStatus(); }), AIO_TASK_SUCCESS);
  EXPECT_EQ(ask<UINT>([&] { return page().GetBackgroundId(); }), ScanPreviewPage::IDB_PREVIEWBKGND_WARN);
  platform::setRootSetting("availablevirtual", "");
}

}  // namespace

}  // namespace scan_preview_page_test
