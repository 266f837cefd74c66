// The main dialog's scan preview as a person meets it, against the
// simulated all-in-one on USB: the framework's tasks run the real scan
// core, which scans the simulator's glass; the task dialogs' double
// records the dialogs shown. The current right page is a task page of the
// test's own, whose scan and print settings the test chooses.
#include "center/app/pages/ScanPreviewPage.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/testing/MainDlgOnRig.h"
#include "center/testing/CenterResources.h"
#include "center/util/AIOLocale.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"
#include "sim/Flatbed.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

// The tests' look at the dialog's members, on the dialog's own thread.
class AIOMainDlgPeer {
 public:
  static ScanPreviewPage& preview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_scanPreviewPage; }
  static RightSidePropSheet& rightSheet(AIOMainDlg& dialog) { return dialog.m_rightSheet; }
  static BOOL legalFit(AIOMainDlg& dialog) { return dialog.m_bLegalFit; }
  static BOOL fitPreviewToLegal(AIOMainDlg& dialog, HGLOBAL* image, AIO_SCAN_AREA area) {
    return dialog.FitPreviewToLegal(&dialog.m_leftSheet.m_scanPreviewPage, image, area);
  }
  static void fileView(AIOMainDlg& dialog) { dialog.OnFileView(); }
  static FilePreviewPage& filePreview(AIOMainDlg& dialog) { return dialog.m_leftSheet.m_filePreviewPage; }
};

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::MeantFlat;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kScanTab = 1014, kFileTab = 1013;
constexpr int kStartInstructions = 1098, kDetails = 1027, kWarningButton = 4010, kPreviewControl = 1001;
constexpr int kHelpLink = 1039;
// The help link is its short text with the small arrow of every link.
const std::vector<MeantFlat> kFlat{{kHelpLink, "the help link is its text with the links' small arrow"}};
constexpr UINT kPageChanged = 1525;
constexpr const char* kGuiLog = "C:\\pnqtgui.log";

// The settings a task page gives for the preview and the print preview.
struct PageSettings {
  int intent = AIO_SCAN_COLOR_PHOTO;
  int colour = AIO_COLOR_COLOR;
  int brightness = 0;
  int level = 128;
  int resolution = 150;
  AIO_SCAN_AREA area{-1, -1, -1, -1, 0};
  AIO_PRINT_LAYOUT output{};
};

// A task page of the test's own in the right sheet, after its sixteen, on
// a template without owner-drawn buttons: it draws none of its own.
class ScriptedTaskPage : public AIORSPropertyPage {
 public:
  ScriptedTaskPage() : AIORSPropertyPage(152u) {}

  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override {
    *intent = settings.intent;
    *colour = settings.colour;
    *brightness = settings.brightness;
    *level = settings.level;
    *resolution = settings.resolution;
    *area = settings.area;
  }
  void GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                        DEVMODEA**) override {
    *colour = settings.colour;
    *brightness = settings.brightness;
    *area = settings.area;
    *out = settings.output;
  }
  void OnPreviewStart() override { ++previewsStarted; }
  void OnPreviewDone() override { ++previewsDone; }
  void OnScanAreaChanged() override { ++areaChanges; }

  PageSettings settings;
  int previewsStarted = 0;
  int previewsDone = 0;
  int areaChanges = 0;
};

constexpr int kScriptedPage = 16;

// The two sizes of a details line ("8.5 x 11.0 ..."), in inches whatever
// the unit shown; -1 for a line without them.
std::pair<double, double> detailsInches(const std::string& text) {
  float width = -1, height = -1;
  if (std::sscanf(text.c_str(), "%f x %f", &width, &height) != 2) return {-1, -1};
  const double unit = CAIOLocale::GetDefaultUnits() == 1 ? 1.0 : 2.54;
  return {width / unit, height / unit};
}

int count(const std::string& text, const std::string& what) {
  int found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++found;
  return found;
}

// A packed 24-bit DIB of w x h pixels of one grey (white unless told) at
// `dpi`, in a fixed block.
HGLOBAL whiteDib(int w, int h, int dpi, unsigned char grey = 0xFF) {
  const int stride = (w * 3 + 3) & ~3;
  const SIZE_T size = sizeof(BITMAPINFOHEADER) + static_cast<SIZE_T>(stride) * h;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalAlloc(GPTR, size));
  if (!header) return nullptr;
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = w;
  header->biHeight = h;
  header->biPlanes = 1;
  header->biBitCount = 24;
  header->biSizeImage = static_cast<DWORD>(stride * h);
  header->biXPelsPerMeter = header->biYPelsPerMeter = static_cast<LONG>(dpi / 0.0254 + 0.5);
  std::memset(header + 1, grey, header->biSizeImage);
  return reinterpret_cast<HGLOBAL>(header);
}

class AIOMainDlgPreviewTest : public center::app::testing::MainDlgOnRigTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainDlgOnRigTest::SetUp());
    dialogs_->clear();
    ASSERT_NO_FATAL_FAILURE(center::app::testing::logGuiToFile());
    DeleteFileA(kGuiLog);
    AIOMainDlgPeer::rightSheet(dialog_).AddPage(&page_);
    // No printer of the device here: the holder's zeroed record.
    GetDevModeHolder().LoadPrinterDevMode("");
  }

  // Runs the dialog, with the test's page shown, while `drive` acts on it.
  void run(const std::function<void(UiDriver&, HWND)>& drive, bool showScriptedPage = true) {
    MainDlgOnRigTest::run([&](UiDriver& ui, HWND window) {
      if (showScriptedPage) onDialog([&] { AIOMainDlgPeer::rightSheet(dialog_).ShowPage(kScriptedPage); });
      drive(ui, window);
    });
  }
  ScanPreviewPage& preview() { return AIOMainDlgPeer::preview(dialog_); }
  HWND previewPage() {
    HWND page = nullptr;
    onDialog([&] { page = preview().m_hWnd; });
    return page;
  }

  // Clicks the preview button and waits until the preview ended: the
  // button is back with the focus (and with a picture its text changed).
  bool clickPreview(UiDriver& ui, bool expectPicture = true) {
    HWND button = ui.child(window_, kPreviewButton);
    const int before = dialog_.finished(kPreviewButton);
    // A press where the last one was, so soon after it (a preview of the
    // simulator is fast), would be a double click: each click lands beside
    // the last.
    const RECT place = ui.clientScreenRect(button);
    const POINT middle{(place.right - place.left) / 2, (place.bottom - place.top) / 2};
    const LONG beside = (clicks_++ % 2) * 8;
    if (!ui.clickAt(button, POINT{middle.x + beside, middle.y})) return false;
    if (!ui.waitUntil([&] { return dialog_.finished(kPreviewButton) == before + 1; })) return false;
    if (!ui.isEnabled(button) || ui.focus(window_) != button) return false;
    return !expectPicture || ui.text(button) == "Preview Again";
  }

  // The details line as the page shows it.
  std::string detailsText() {
    HWND details = ::GetDlgItem(previewPage(), kDetails);
    std::string text;
    onDialog([&] {
      if (auto* line = dynamic_cast<CPreviewDetailsStatic*>(CWnd::FromHandlePermanent(details)))
        text = static_cast<LPCSTR>(line->GetPreviewDetailsString());
    });
    return text;
  }
  int processingsLogged() { return count(platform::testing::readText(kGuiLog), "ProcessImageTask"); }
  void settingsChanged(WPARAM flag = 0) { ::SendMessageA(window_, kPageChanged, flag, 0); }

  ScriptedTaskPage page_;
  int clicks_ = 0;
};

TEST_F(AIOMainDlgPreviewTest, ThePreviewShowsTheGlassWithRunningAntsOnItsDocumentAndTheDetails) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    // One scan of the whole glass at the preview resolution.
    const auto scans = rig_.device().flatbedScans();
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].xDpi, 75);
    EXPECT_EQ(scans[0].widthMils, sim::Glass::kWidthMils);
    EXPECT_EQ(scans[0].lengthMils, sim::Glass::kLengthMils);
    // The holder keeps the preview: the glass itself.
    Picture kept;
    ASSERT_EQ(scan::testing::readDib(GetDevModeHolder().GetPreviewImage(), kept), "");
    const scan::testing::Difference difference = scan::testing::compare(
        kept, scan::testing::glassView(*sim::Glass::defaultPage(), 0, 0, 8.5f, 11.7f, 75, 75, SC_COLOR_RGB));
    EXPECT_LT(difference.mean, 6.0);

    CRect ants, cropped;
    BOOL shown = FALSE;
    UINT status = 0;
    int started = 0, done = 0;
    onDialog([&] {
      shown = preview().IsImageShown();
      status = preview().GetStatusId();
      ants = preview().GetPreviewControl().GetAntsRect();
      // The rectangle the control shows for the document the scan found.
      preview().GetPreviewControl().EnableSelection(1, RECT(GetDevModeHolder().GetPreviewArea()));
      cropped = preview().GetPreviewControl().GetAntsRect();
      preview().GetPreviewControl().EnableSelection(1, ants.left, ants.top, ants.Width() + 1, ants.Height() + 1);
      started = page_.previewsStarted;
      done = page_.previewsDone;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(status, ScanPreviewPage::kScanPreviewStatus);
    EXPECT_FALSE(GetDevModeHolder().GetPreviewArea().IsRectEmpty());
    EXPECT_EQ(ants, cropped);
    EXPECT_FALSE(ants.IsRectEmpty());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
    HWND details = ui.child(previewPage(), kDetails);
    EXPECT_TRUE(ui.isVisible(details));
    // The selection's size and the size of its file, each with its unit.
    static const std::regex line("[0-9.]+ x [0-9.]+ (in|cm) [0-9.]+ (KB|MB|GB)");
    EXPECT_TRUE(std::regex_match(detailsText(), line)) << detailsText();
    // Nothing to tell the person on the flatbed.
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{});
    // Beside the main page, as the person first sees it.
    onDialog([&] { AIOMainDlgPeer::rightSheet(dialog_).ShowPage(RightSidePropSheet::kMainPage); });
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-preview", kFlat), std::vector<std::string>{});
  });
}

TEST_F(AIOMainDlgPreviewTest, ADeviceLostMidPreviewKeepsTheLastPreviewAndGivesTheButtonBack) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    const HGLOBAL kept = GetDevModeHolder().GetPreviewImage();
    const CRect found = GetDevModeHolder().GetPreviewArea();
    rig_.usbDevice()->disconnectAfterScanBytes(20000);
    ASSERT_TRUE(clickPreview(ui, false));
    EXPECT_EQ(ui.text(ui.child(window, kPreviewButton)), "Preview Again");
    EXPECT_EQ(GetDevModeHolder().GetPreviewImage(), kept);
    EXPECT_EQ(GetDevModeHolder().GetPreviewArea(), found);
    int done = 0;
    onDialog([&] { done = page_.previewsDone; });
    EXPECT_EQ(done, 1);
    // The center goes on: the page's settings still redraw the last preview.
    page_.settings.brightness = 25;
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 1);
    EXPECT_TRUE(ui.isVisible(window));
  });
}

TEST_F(AIOMainDlgPreviewTest, AnAreaReachingPastTheGlassOfTheFlatbedScansNothingAndSaysSo) {
  page_.settings.area = AIO_SCAN_AREA{0, 2.0f, 8.5f, 11.0f, 0};
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui, false));
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{23});
    EXPECT_TRUE(rig_.device().flatbedScans().empty());
    EXPECT_EQ(GetDevModeHolder().GetPreviewImage(), nullptr);
    EXPECT_EQ(ui.text(ui.child(window, kPreviewButton)), "Preview");
  });
}

// An edition that asks the scanner where the page lies.
class FeederPreviewTest : public AIOMainDlgPreviewTest {
 protected:
  std::string title() const override { return "Scanner Center"; }
  ui::testing::OptionLibrary edition_{"pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", 1)}};
};

// The device's feeder takes Legal pages: the area reaching past the glass
// is not refused, the page in the feeder is scanned whole and the notice
// about feeder previews comes after its picture.
TEST_F(FeederPreviewTest, WithPaperInTheFeederAnAreaPastTheGlassIsScannedFromTheFeeder) {
  rig_.device().loadFeeder({sim::Glass::defaultFeederPage()});
  page_.settings.area = AIO_SCAN_AREA{0, 2.0f, 8.5f, 11.0f, 0};
  run([&](UiDriver& ui, HWND) {
    ASSERT_TRUE(clickPreview(ui));
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{11});
    // One scan, of the feeder's page: 8.5 by 14 inches at the preview
    // resolution; the glass was not scanned.
    const auto scans = rig_.device().feederScans();
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_EQ(scans[0].xDpi, 75);
    EXPECT_EQ(scans[0].yMils, 0);
    EXPECT_EQ(scans[0].widthMils, sim::Glass::kWidthMils);
    EXPECT_EQ(scans[0].lengthMils, sim::Glass::kFeederLengthMils);
    EXPECT_TRUE(rig_.device().flatbedScans().empty());
    EXPECT_EQ(rig_.device().feederPages(), 0u);
    BOOL adf = FALSE;
    UINT background = 0;
    int started = 0, done = 0;
    onDialog([&] {
      adf = preview().IsAdfMode();
      background = preview().GetBackgroundId();
      started = page_.previewsStarted;
      done = page_.previewsDone;
    });
    EXPECT_TRUE(adf);
    EXPECT_EQ(background, ScanPreviewPage::IDB_ADFPREVIEWBKGND);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
    // The picture kept is the whole page.
    ASSERT_NE(GetDevModeHolder().GetPreviewImage(), nullptr);
    float width = 0, height = 0;
    GetDevModeHolder().GetPreviewSize(width, height);
    EXPECT_NEAR(width, 8.5, 0.05);
    EXPECT_NEAR(height, 14.0, 0.05);
  });
}

// The feeder's sensor reports paper but none is fed: the feeder's scan
// fails, the last picture stays and no feeder notice comes.
TEST_F(FeederPreviewTest, AFeederThatFeedsNoPageKeepsTheLastPictureWithoutTheNotice) {
  sim::ScannerCondition loaded;
  loaded.feederLoaded = true;
  rig_.usbDevice()->setScannerCondition(loaded);
  page_.settings.area = AIO_SCAN_AREA{0, 2.0f, 8.5f, 11.0f, 0};
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui, false));
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{});
    BOOL adf = FALSE;
    UINT background = 0;
    onDialog([&] {
      adf = preview().IsAdfMode();
      background = preview().GetBackgroundId();
    });
    EXPECT_TRUE(adf);
    EXPECT_EQ(background, ScanPreviewPage::IDB_ADFPREVIEWBKGND);
    EXPECT_EQ(GetDevModeHolder().GetPreviewImage(), nullptr);
    EXPECT_EQ(ui.text(ui.child(window, kPreviewButton)), "Preview");
    // The preview task asked the device: no refusal of the area before it.
    EXPECT_NE(count(platform::testing::readText(kGuiLog), "PreviewTask"), 0);
    EXPECT_TRUE(rig_.device().feederScans().empty());
  });
}

TEST_F(FeederPreviewTest, AnEmptyFeederKeepsTheFlatbedPicture) {
  run([&](UiDriver& ui, HWND) {
    ASSERT_TRUE(clickPreview(ui));
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{});
    BOOL adf = TRUE;
    onDialog([&] { adf = preview().IsAdfMode(); });
    EXPECT_FALSE(adf);
  });
}

TEST_F(AIOMainDlgPreviewTest, UnchangedSettingsRedrawNothingUntilAnotherPictureWasShown) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    ASSERT_EQ(processingsLogged(), 0);
    // The preview's own settings: nothing to process.
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 0);
    // Other settings are processed, once.
    page_.settings.brightness = 30;
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 1);
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 1);
    // A print preview put another picture on the page: the same settings
    // redraw the preview.
    ::SendMessageA(window, AIO_MSG_PRINT_PREVIEW, 0, 0);
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 2);
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 2);
    // As does the multi-photo page's busy picture.
    ::SendMessageA(window, AIO_MSG_PREVIEW_STATE, 1, 0);
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 3);
  });
}

TEST_F(AIOMainDlgPreviewTest, APrintPreviewOnLegalPaperShowsTheGlassOnALegalPage) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    DEVMODEA* printer = GetDevModeHolder().GetDevMode(TRUE);
    ASSERT_NE(printer, nullptr);
    printer->dmPaperSize = 5;
    GlobalUnlock(GetDevModeHolder().GetDevModeHandle(TRUE));
    // Whatever area the page gives.
    page_.settings.area = AIO_SCAN_AREA{1, 1, 3, 3, 0};
    ::SendMessageA(window, AIO_MSG_PRINT_PREVIEW, 0, 0);
    BOOL adf = FALSE, fit = FALSE;
    UINT status = 0;
    onDialog([&] {
      adf = preview().IsAdfMode();
      fit = AIOMainDlgPeer::legalFit(dialog_);
      status = preview().GetStatusId();
    });
    EXPECT_TRUE(adf);
    EXPECT_TRUE(fit);
    EXPECT_EQ(status, ScanPreviewPage::kFixedPreviewStatus);
    HWND details = ui.child(previewPage(), kDetails);
    EXPECT_TRUE(ui.isVisible(details));
    const auto [width, height] = detailsInches(detailsText());
    EXPECT_NEAR(width, 8.5, 0.05) << detailsText();
    EXPECT_NEAR(height, 11.0, 0.05) << detailsText();
    EXPECT_EQ(count(platform::testing::readText(kGuiLog), "OnPrintPreview failed"), 0);
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-print-preview", kFlat), std::vector<std::string>{});
  });
}

TEST_F(AIOMainDlgPreviewTest, AFilePreviewShowsTheFileAndTheNextChangeRedrawsTheScan) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Pictures", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  {
    HGLOBAL dib = whiteDib(300, 200, 100);
    ASSERT_NE(dib, nullptr);
    BITMAPFILEHEADER file{};
    const SIZE_T size = GlobalSize(dib);
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(sizeof file + size);
    file.bfOffBits = sizeof file + sizeof(BITMAPINFOHEADER);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(static_cast<const char*>(GlobalLock(dib)), size);
    GlobalUnlock(dib);
    GlobalFree(dib);
    ASSERT_TRUE(platform::testing::writeText("C:\\Pictures\\white.bmp", bytes));
  }
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    // In the file view, the folder in its list and its one file chosen
    // there.
    ASSERT_TRUE(ui.click(ui.child(window, kFileTab)));
    ASSERT_TRUE(ui.waitUntil([&] { return dialog_.finished(kFileTab) == 1; }));
    HWND list = nullptr;
    onDialog([&] {
      AIOMainDlgPeer::filePreview(dialog_).SetCurrentDir("C:\\Pictures");
      list = AIOMainDlgPeer::filePreview(dialog_).GetFileList().m_hWnd;
    });
    ASSERT_TRUE(ui.waitUntil([&] { return ui.items(list).size() == 1; }));
    // A click on the file chooses it (its check box on this print-kiosk
    // edition).
    RECT item{};
    item.left = LVIR_BOUNDS;
    ASSERT_NE(::SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)), 0);
    ASSERT_TRUE(ui.clickAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
    CString chosen;
    ASSERT_TRUE(ui.waitUntil([&] {
      onDialog([&] { AIOMainDlgPeer::filePreview(dialog_).GetSelectedFiles(chosen, 0); });
      return !chosen.IsEmpty();
    }));
    ASSERT_STREQ(chosen, "C:\\Pictures\\white.bmp");
    ::SendMessageA(window, AIO_MSG_PREVIEW_SELECTED_FILE, 0, 0);
    ASSERT_NE(GetDevModeHolder().GetFilePreviewImage(), nullptr);
    UINT status = 0;
    onDialog([&] { status = preview().GetStatusId(); });
    EXPECT_EQ(status, ScanPreviewPage::kFixedPreviewStatus);
    // 300 x 200 pixels at 100 dots per inch.
    const auto [width, height] = detailsInches(detailsText());
    EXPECT_NEAR(width, 3.0, 0.1) << detailsText();
    EXPECT_NEAR(height, 2.0, 0.1) << detailsText();
    // The next change of a page's settings draws the scan preview again.
    settingsChanged();
    EXPECT_EQ(processingsLogged(), 1);
    onDialog([&] { status = preview().GetStatusId(); });
    EXPECT_EQ(status, ScanPreviewPage::kScanPreviewStatus);
  });
}

TEST_F(AIOMainDlgPreviewTest, InTheFileViewTheScanAreaIsNotAnsweredAndNothingIsLogged) {
  run(
      [&](UiDriver&, HWND window) {
        const AIO_SCAN_AREA untouched{7, 7, 7, 7, 7};
        // In the scan view, without a preview: the scan panel's area.
        AIO_SCAN_AREA panel = untouched;
        onDialog([&] {
          int colour = 2, brightness = 0, level = 0, resolution = 0;
          AIOMainDlgPeer::rightSheet(dialog_).m_mainPage.GetScanPanel().GetScanSettings(&colour, &brightness, &level,
                                                                                        &resolution, &panel);
        });
        AIO_SCAN_AREA area = untouched;
        ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, 0, reinterpret_cast<LPARAM>(&area));
        EXPECT_EQ(std::memcmp(&area, &panel, sizeof area), 0);
        EXPECT_NE(std::memcmp(&area, &untouched, sizeof area), 0);
        // For a copy: the copy panel's.
        AIO_SCAN_AREA copyPanel = untouched;
        onDialog([&] {
          int intent = 3, colour = 2, brightness = 0, level = 0, resolution = 0;
          AIOMainDlgPeer::rightSheet(dialog_).m_mainPage.GetCopyPanel()->GetScanSettings(
              &intent, &colour, &brightness, &level, &resolution, &copyPanel);
        });
        area = untouched;
        ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, 1, reinterpret_cast<LPARAM>(&area));
        EXPECT_EQ(std::memcmp(&area, &copyPanel, sizeof area), 0);
        EXPECT_NE(std::memcmp(&area, &untouched, sizeof area), 0);
        // A rectangle without a preview: none, and the failure logged.
        struct {
          RECT rect{1, 2, 3, 4};
          DWORD after = 0xABCDEF;
        } asked;
        ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, 3, reinterpret_cast<LPARAM>(&asked));
        EXPECT_EQ(asked.rect.left, 1);
        EXPECT_EQ(asked.rect.bottom, 4);
        EXPECT_EQ(asked.after, 0xABCDEFu);
        EXPECT_EQ(count(platform::testing::readText(kGuiLog), "AIOMainDlg::OnGetSelectedScanArea failed"), 1);
        ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, 0, 0);
        EXPECT_EQ(count(platform::testing::readText(kGuiLog), "AIOMainDlg::OnGetSelectedScanArea failed"), 2);

        onDialog([&] { AIOMainDlgPeer::fileView(dialog_); });
        for (WPARAM kind : {0, 1, 3}) {
          area = untouched;
          ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, kind, reinterpret_cast<LPARAM>(&area));
          EXPECT_EQ(std::memcmp(&area, &untouched, sizeof area), 0) << kind;
          ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, kind, 0);
        }
        EXPECT_EQ(count(platform::testing::readText(kGuiLog), "AIOMainDlg::OnGetSelectedScanArea failed"), 2);
      },
      false);
}

TEST_F(AIOMainDlgPreviewTest, ASelectionTheUserDrewSurvivesUpdatesThatKeepTheArea) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    HWND control = ui.child(previewPage(), kPreviewControl);
    ASSERT_NE(control, nullptr);
    const RECT client = ui.clientScreenRect(control);
    const LONG w = client.right - client.left, h = client.bottom - client.top;
    // From the margin beside the document the scan found (a press on it
    // would move it) to the middle.
    CRect found;
    onDialog([&] { found = preview().GetPreviewControl().GetAntsRect(); });
    ASSERT_GT(found.left, 8);
    ASSERT_GT(found.top, 8);
    const POINT from{found.left / 2, found.top / 2}, to{w / 2, h / 2};
    ASSERT_TRUE(ui.drag(control, from, to));
    AIO_SCAN_AREA drawn{};
    BOOL user = FALSE;
    onDialog([&] {
      user = preview().HasUserSelection();
      drawn = preview().GetUserSelection();
    });
    ASSERT_TRUE(user);
    EXPECT_EQ(galleryPicture(window, "center-main-dialog-preview-selection", kFlat), std::vector<std::string>{});
    EXPECT_NEAR(drawn.left, 8.5 * from.x / w, 0.1);
    EXPECT_NEAR(drawn.width, 8.5 * (to.x - from.x) / w, 0.1);
    EXPECT_NEAR(drawn.top, 11.7 * from.y / h, 0.1);
    EXPECT_NEAR(drawn.height, 11.7 * (to.y - from.y) / h, 0.1);
    // The details line gives the drawn selection's size.
    const auto [detailsWidth, detailsHeight] = detailsInches(detailsText());
    EXPECT_NEAR(detailsWidth, drawn.width, 0.1) << detailsText();
    EXPECT_NEAR(detailsHeight, drawn.height, 0.1) << detailsText();
    // The page's settings change; its area is still the automatic one.
    for (WPARAM flag : {0, 0, 2}) {
      page_.settings.brightness += 10;
      settingsChanged(flag);
      AIO_SCAN_AREA area{};
      ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, 0, reinterpret_cast<LPARAM>(&area));
      EXPECT_NEAR(area.left, drawn.left, 0.05) << flag;
      EXPECT_NEAR(area.top, drawn.top, 0.05) << flag;
      EXPECT_NEAR(area.width, drawn.width, 0.05) << flag;
      EXPECT_NEAR(area.height, drawn.height, 0.05) << flag;
      EXPECT_EQ(area.memoryHint, 1u);
      // The pixels the scan of the selection takes lie within the control.
      struct {
        RECT rect{};
        DWORD after = 0xABCDEF;
      } pixels;
      ::SendMessageA(window, AIO_MSG_GET_SELECTED_SCAN_AREA, 3, reinterpret_cast<LPARAM>(&pixels));
      EXPECT_NEAR(pixels.rect.left, from.x, 2);
      EXPECT_EQ(pixels.after, 0xABCDEFu);
    }
  });
}

TEST_F(AIOMainDlgPreviewTest, APreviewShorterThanLegalIsShownAsALegalPageForTheLegalAreaAndBack) {
  run([&](UiDriver&, HWND) {
    // A flatbed preview 11.65 inches long (within 0.1 of the glass).
    {
      CAIOReturn result;
      result.SetDIB(whiteDib(637, 874, 75, 0x40));
      result.SetImageDimensions(8.5f, 11.65f);
      result.SetPreviewResolution(75);
      ASSERT_TRUE(GetDevModeHolder().SetPreviewResult(result));
    }
    onDialog([&] {
      CClientDC dc(&preview());
      HBITMAP picture = ::CreateCompatibleBitmap(dc.GetSafeHdc(), 100, 137);
      preview().SetPreviewBitmap(picture, TRUE);
      ::DeleteObject(picture);
    });
    page_.settings.area = AIO_SCAN_AREA{0, 0, 8.5f, 14.0f, 0};
    settingsChanged();
    BOOL adf = FALSE, fit = FALSE;
    onDialog([&] {
      adf = preview().IsAdfMode();
      fit = AIOMainDlgPeer::legalFit(dialog_);
    });
    EXPECT_TRUE(adf);
    EXPECT_TRUE(fit);
    EXPECT_EQ(processingsLogged(), 1);
    // The picture processed is the Legal page at the preview's resolution.
    HGLOBAL image = nullptr;
    ASSERT_TRUE(CopyHGlobal(GetDevModeHolder().GetPreviewImage(), &image));
    onDialog([&] { fit = AIOMainDlgPeer::fitPreviewToLegal(dialog_, &image, AIO_SCAN_AREA{0, 0, 8.5f, 14.0f, 0}); });
    EXPECT_TRUE(fit);
    Picture legal;
    ASSERT_EQ(scan::testing::readDib(image, legal), "");
    EXPECT_EQ(legal.width, 637);
    EXPECT_EQ(legal.height, 1050);
    // The glass at the top, white paper below it.
    for (const auto& [y, grey] : {std::pair{0, 0x40}, std::pair{873, 0x40}, std::pair{874, 0xFF}, std::pair{1049, 0xFF}})
      for (int x : {0, 636}) EXPECT_EQ(legal.pixel(x, y)[1], grey) << x << "," << y;
    GlobalFree(image);

    // Any other area: the flatbed again, and the picture redrawn.
    page_.settings.area = AIO_SCAN_AREA{1, 1, 4, 4, 0};
    settingsChanged();
    onDialog([&] {
      adf = preview().IsAdfMode();
      fit = AIOMainDlgPeer::legalFit(dialog_);
    });
    EXPECT_FALSE(adf);
    EXPECT_FALSE(fit);
    EXPECT_EQ(processingsLogged(), 2);
  });
}

TEST_F(AIOMainDlgPreviewTest, ALegalPageTooLargeForItsResolutionIsNotMadeAndThePictureStays) {
  run([&](UiDriver&, HWND) {
    {
      CAIOReturn result;
      result.SetDIB(whiteDib(40, 40, 600));
      result.SetImageDimensions(8.5f, 11.7f);
      result.SetPreviewResolution(600);  // a Legal page of 5100 x 8400 pixels
      ASSERT_TRUE(GetDevModeHolder().SetPreviewResult(result));
    }
    HGLOBAL image = nullptr;
    ASSERT_TRUE(CopyHGlobal(GetDevModeHolder().GetPreviewImage(), &image));
    const HGLOBAL before = image;
    BOOL fit = FALSE;
    onDialog([&] { fit = AIOMainDlgPeer::fitPreviewToLegal(dialog_, &image, AIO_SCAN_AREA{0, 0, 8.5f, 14.0f, 0}); });
    // The feeder picture all the same; the image is the one it was.
    EXPECT_TRUE(fit);
    EXPECT_EQ(image, before);
    Picture kept;
    ASSERT_EQ(scan::testing::readDib(image, kept), "");
    EXPECT_EQ(kept.width, 40);
    EXPECT_EQ(kept.height, 40);
    GlobalFree(image);
    EXPECT_NE(count(platform::testing::readText(kGuiLog), "too large"), 0);
  });
}

TEST_F(AIOMainDlgPreviewTest, PhotoRectanglesGoToThePageAndComeBackInBlocksOfTheCallers) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    // Two photos in preview dots (the vertical axis upward), as the
    // multi-photo page posts them: the block is the dialog's from then on.
    auto* rects = static_cast<RECT*>(GlobalAlloc(GPTR, 2 * sizeof(RECT)));
    ASSERT_NE(rects, nullptr);
    rects[0] = RECT{75, 800, 300, 600};
    rects[1] = RECT{300, 400, 600, 100};
    ASSERT_TRUE(::PostMessageA(window, AIO_MSG_SET_SELECTION_RECTS, 2, reinterpret_cast<LPARAM>(rects)));
    // Taken once the dialog's queue reached it (sent messages come first).
    ASSERT_TRUE(ui.waitUntil([&] {
      int shown = 0;
      ::SendMessageA(window, AIO_MSG_GET_SELECTION_RECTS, reinterpret_cast<WPARAM>(&shown), 0);
      return shown == 2;
    }));
    // A block counting more than it holds, and too many: freed, not shown.
    auto* shortBlock = static_cast<RECT*>(GlobalAlloc(GPTR, sizeof(RECT)));
    ::SendMessageA(window, AIO_MSG_SET_SELECTION_RECTS, 3, reinterpret_cast<LPARAM>(shortBlock));
    auto* many = static_cast<RECT*>(GlobalAlloc(GPTR, 21 * sizeof(RECT)));
    ::SendMessageA(window, AIO_MSG_SET_SELECTION_RECTS, 21, reinterpret_cast<LPARAM>(many));
    ::SendMessageA(window, AIO_MSG_SET_SELECTION_RECTS, 0, 0);
    // No block is left to nobody: the shown one was freed once copied, the
    // refused ones at once (a freed handle has no size).
    for (RECT* block : {rects, shortBlock, many}) EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(block)), 0u);

    // Each asker gets a block of its own, which it frees.
    for (int round = 0; round < 2; ++round) {
      int held = -1;
      FRECT* areas = nullptr;
      EXPECT_NE(::SendMessageA(window, AIO_MSG_GET_SELECTION_RECTS, reinterpret_cast<WPARAM>(&held),
                               reinterpret_cast<LPARAM>(&areas)),
                0);
      ASSERT_EQ(held, 2);
      ASSERT_NE(areas, nullptr);
      EXPECT_GE(GlobalSize(reinterpret_cast<HGLOBAL>(areas)), 2 * sizeof(FRECT));
      EXPECT_NEAR(areas[0].left, 1.0, 0.1);
      EXPECT_NEAR(areas[1].right, 8.0, 0.1);
      EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(areas)), nullptr);
    }
    // A count alone.
    int held = -1;
    EXPECT_NE(::SendMessageA(window, AIO_MSG_GET_SELECTION_RECTS, reinterpret_cast<WPARAM>(&held), 0), 0);
    EXPECT_EQ(held, 2);
  });
}

TEST_F(AIOMainDlgPreviewTest, ASelectionNeedingMoreMemoryThanThereIsShowsTheWarningAndItsDialog) {
  page_.settings.resolution = 300;
  run([&](UiDriver& ui, HWND) {
    ASSERT_TRUE(clickPreview(ui));
    HWND button = ui.child(previewPage(), kWarningButton);
    EXPECT_FALSE(ui.isVisible(button));
    // Little memory left: the selection at 300 dpi no longer fits.
    platform::setRootSetting("availablememory", "1000000");
    page_.settings.brightness = 20;
    settingsChanged();
    AIO_TASK_RESULT memory = AIO_TASK_SUCCESS;
    UINT background = 0;
    onDialog([&] {
      memory = preview().GetMemoryStatus();
      background = preview().GetBackgroundId();
    });
    EXPECT_GE(memory, AIO_TASK_MEMORY_ERROR_28);
    EXPECT_LE(memory, AIO_TASK_MEMORY_ERROR_27);
    EXPECT_EQ(background, ScanPreviewPage::IDB_PREVIEWBKGND_WARN);
    ASSERT_TRUE(ui.isVisible(button));
    EXPECT_EQ(galleryPicture(window_, "center-main-dialog-preview-memory-warning", kFlat), std::vector<std::string>{});
    ASSERT_TRUE(ui.click(button));
    ASSERT_TRUE(ui.waitUntil([&] { return !dialogs_->kinds().empty(); }));
    EXPECT_EQ(dialogs_->kinds(), std::vector<unsigned>{14});
    // Memory enough again: the normal picture and no button.
    platform::setRootSetting("availablememory", "");
    page_.settings.brightness = 40;
    settingsChanged();
    onDialog([&] { background = preview().GetBackgroundId(); });
    EXPECT_EQ(background, ScanPreviewPage::IDB_NEWPREVIEWBKGND);
    EXPECT_FALSE(ui.isVisible(button));
  });
}

TEST_F(AIOMainDlgPreviewTest, WithoutAPreviewEachPageShowsItsInstructions) {
  constexpr int kBusyText = 1099, kSelectInstructions = 4015;
  const struct {
    int page;
    int shown;  // the one instruction text visible
  } cases[] = {
      {RightSidePropSheet::kMultiPhotoPage, kSelectInstructions},
      {RightSidePropSheet::kMainPage, kStartInstructions},
      {RightSidePropSheet::kPosterPage, kBusyText},
      {kScriptedPage, kBusyText},
  };
  run(
      [&](UiDriver& ui, HWND) {
        HWND page = previewPage();
        for (const auto& c : cases) {
          SCOPED_TRACE(c.page);
          onDialog([&] { AIOMainDlgPeer::rightSheet(dialog_).ShowPage(c.page); });
          settingsChanged();
          for (int text : {kStartInstructions, kBusyText, kSelectInstructions})
            EXPECT_EQ(ui.isVisible(ui.child(page, text)), text == c.shown) << text;
        }
        // In the file view (the page hidden) the instructions stay as they are.
        onDialog([&] { AIOMainDlgPeer::fileView(dialog_); });
        onDialog([&] { AIOMainDlgPeer::rightSheet(dialog_).ShowPage(RightSidePropSheet::kMultiPhotoPage); });
        settingsChanged();
        const auto styled = [&](int text) { return (::GetWindowLongA(ui.child(page, text), GWL_STYLE) & WS_VISIBLE) != 0; };
        EXPECT_TRUE(styled(kBusyText));
        EXPECT_FALSE(styled(kSelectInstructions));
      },
      false);
}

TEST_F(AIOMainDlgPreviewTest, TheMultiPhotoAndNupPagesChooseTheBedPictureAndHideThePreviewButton) {
  run([&](UiDriver& ui, HWND window) {
    ASSERT_TRUE(clickPreview(ui));
    HWND button = ui.child(window, kPreviewButton);
    const struct {
      WPARAM state;
      UINT background;
    } cases[] = {
        {2, ScanPreviewPage::IDB_ZELKAROPPREVIEWBMP},
        {3, ScanPreviewPage::IDB_NEWPREVIEWBKGND},
        {7, ScanPreviewPage::IDB_NEWPREVIEWBKGND},
    };
    for (const auto& c : cases) {
      ::SendMessageA(window, AIO_MSG_PREVIEW_STATE, c.state, 0);
      UINT background = 0;
      onDialog([&] { background = preview().GetBackgroundId(); });
      EXPECT_EQ(background, c.background) << c.state;
      EXPECT_TRUE(ui.isEnabled(button)) << c.state;
    }
    // Busy: the ants stop, the busy text shows and the button goes.
    ::SendMessageA(window, AIO_MSG_PREVIEW_STATE, 1, 0);
    BOOL shown = TRUE, busy = FALSE;
    onDialog([&] {
      shown = preview().IsImageShown();
      busy = preview().IsBusy();
    });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(ui.isEnabled(button));
    // The next change of settings brings the button back.
    settingsChanged();
    EXPECT_TRUE(ui.isEnabled(button));
  });
}

TEST_F(AIOMainDlgPreviewTest, AClickOnTheStartInstructionsPreviews) {
  run(
      [&](UiDriver& ui, HWND) {
        HWND instructions = ui.child(previewPage(), kStartInstructions);
        ASSERT_TRUE(ui.isVisible(instructions));
        ASSERT_TRUE(ui.click(instructions));
        ASSERT_TRUE(ui.waitUntil([&] { return dialog_.finished(kPreviewButton) == 1; }));
        EXPECT_NE(GetDevModeHolder().GetPreviewImage(), nullptr);
        EXPECT_EQ(rig_.device().flatbedScans().size(), 1u);
      },
      false);
}

// A network device of an edition that scans on the network.
class NetworkPreviewTest : public AIOMainDlgPreviewTest {
 protected:
  void SetUp() override {
    AIOMainDlgPreviewTest::SetUp();
    AIO_SCAN_DEVICE_INFO network{};
    network.bNetwork = 1;
    std::strcpy(network.szDisplayName, "Hall Scanner");
    GetDevModeHolder().SetScanDeviceInfo(network);
  }
};

TEST_F(NetworkPreviewTest, TheInstructionsOfANetworkDeviceStartNoPreview) {
  shownWhileDriven<INT_PTR>([&] { return runModal(); },
                            [&](UiDriver& ui) {
                              window_ = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center - <Hall Scanner>"));
                              ASSERT_NE(window_, nullptr);
                              // The scan view of a network device: its page and the instructions.
                              ASSERT_TRUE(ui.click(ui.child(window_, kScanTab)));
                              HWND instructions = ui.child(previewPage(), kStartInstructions);
                              ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(instructions); }));
                              ASSERT_NE(instructions, nullptr);
                              ASSERT_TRUE(ui.click(instructions));
                              // The mouse's events come in order: once the file tab's click is
                              // handled, the instructions' click was.
                              ASSERT_TRUE(ui.click(ui.child(window_, kFileTab)));
                              ASSERT_TRUE(ui.waitUntil([&] { return dialog_.finished(kFileTab) == 1; }));
                              EXPECT_EQ(dialog_.commands(kPreviewButton), 0);
                              EXPECT_TRUE(rig_.device().flatbedScans().empty());
                              ::PostMessageA(window_, WM_CLOSE, 0, 0);
                            });
}

}  // namespace
