// The poster, resize and N-up pages as the main dialog holds them, for
// their tests: on a thread of their own, a main window that answers the
// pages' questions (file view, chosen files, the scan area) from the
// test's script and records every message the pages send or post it, and a
// right-side sheet of the test's own (page 0 the main right side page, page
// 1 the page under test). The page's tasks are recorded in place of the
// framework's and answer the test's result; its advanced sheet answers
// from the test too.
#pragma once

#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/settings/AdvPrintSettings.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/testing/CenterResources.h"
#include "platform/base/base.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/classlib/classlib.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace center::pages::testing {

inline constexpr int kActionButton = 1011;

// What a page handed the task it made.
struct JobRecord {
  AIO_TASK_TYPE type = AIO_TASK_NONE;
  bool copy = false;   // the copy entry (else the print-file entry)
  int intentOrColour = -1;
  AIO_PRINT_LAYOUT out{};
  AIO_SCAN_AREA area{};
  std::string files;
  int brightness = -1;
  bool devmodeGiven = false;
  DEVMODEA devmode{};  // as it was at the call
  std::string device;  // "(none)" when none was given
  int runs = 0;
};

class RecordingTask : public CAIOBaseTask {
 public:
  RecordingTask(JobRecord& record, int answer) : record_(record), answer_(answer) {}
  using CAIOBaseTask::SetTaskParams;
  int SetTaskParams(int intent, int layoutKind, int position, int percentage, float outputWidth, float outputHeight,
                    float paperWidth, float paperHeight, int rotation, int unread, int posterSize, int posterCropMarks,
                    int pagesPerSheet, int pageOrder, int keepPaperSize, AIO_SCAN_AREA area, int brightness,
                    DEVMODEA* devmode, const char* printer) override {
    record_.copy = true;
    record_.intentOrColour = intent;
    record_.out = {layoutKind, position,        percentage,    outputWidth, outputHeight,
                   paperWidth, paperHeight,     rotation,      unread,      posterSize,
                   posterCropMarks, pagesPerSheet, pageOrder, keepPaperSize};
    record_.area = area;
    record_.brightness = brightness;
    keep(devmode, printer);
    return 1;
  }
  int SetTaskParams(int colorClass, int layoutKind, int position, int percentage, float outputWidth,
                    float outputHeight, float paperWidth, float paperHeight, int rotation, int unread, int posterSize,
                    int posterCropMarks, int pagesPerSheet, int pageOrder, int keepPaperSize, CString imagePath,
                    int brightness, DEVMODEA* devmode, const char* printer) override {
    record_.copy = false;
    record_.intentOrColour = colorClass;
    record_.out = {layoutKind, position,        percentage,    outputWidth, outputHeight,
                   paperWidth, paperHeight,     rotation,      unread,      posterSize,
                   posterCropMarks, pagesPerSheet, pageOrder, keepPaperSize};
    record_.files = static_cast<LPCSTR>(imagePath);
    record_.brightness = brightness;
    keep(devmode, printer);
    return 1;
  }
  int DoTask(CAIOReturn*) override {
    ++record_.runs;
    return answer_;
  }
  BOOL TranslateSettings() override { return TRUE; }

 private:
  void keep(DEVMODEA* devmode, const char* printer) {
    record_.devmodeGiven = devmode != nullptr;
    if (devmode) record_.devmode = *devmode;
    record_.device = printer ? printer : "(none)";
  }
  JobRecord& record_;
  int answer_;
};

// The page with its tasks and advanced sheet in the test's hands.
template <class Page>
class ScriptedPage : public Page {
 public:
  std::vector<std::shared_ptr<JobRecord>> jobs;
  int answer = AIO_TASK_SUCCESS;
  // The advanced sheet's turn on the record: its answer.
  std::function<int(AIO_ADV_PRINT_SETTINGS&)> sheet;
  int sheetRuns = 0;
  int lastSheetKind = 0;

 protected:
  std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type) override {
    auto record = std::make_shared<JobRecord>();
    record->type = type;
    jobs.push_back(record);
    return std::make_unique<RecordingTask>(*record, answer);
  }
  int RunAdvancedSheet(AIO_ADV_PRINT_SETTINGS* record) override {
    ++sheetRuns;
    lastSheetKind = record->nPaperPageMode;
    return sheet ? sheet(*record) : 2;
  }
};

// The program's main window: answers 1537 (file view), 1531 (the chosen
// files) and 1526 (writes `area` when asked to), records every message of
// the main dialog's range.
class RecordingMainWindow : public CWnd {
 public:
  LRESULT fileView = 0;
  std::string files;
  bool answerArea = false;
  AIO_SCAN_AREA area{};

  std::vector<Sent> of(UINT message) {
    std::lock_guard lock(mutex_);
    std::vector<Sent> found;
    for (const Sent& each : sent_)
      if (each.message == message) found.push_back(each);
    return found;
  }
  std::vector<Sent> all() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  void forget() {
    std::lock_guard lock(mutex_);
    sent_.clear();
  }
  // Posted behind the pages' messages: set once they all were taken.
  static constexpr UINT kMarker = WM_APP + 77;
  HANDLE markerTaken = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ~RecordingMainWindow() override { ::CloseHandle(markerTaken); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMarker) {
      ::SetEvent(markerTaken);
      return 0;
    }
    if (message >= 1500 && message <= 1650) {
      {
        std::lock_guard lock(mutex_);
        sent_.push_back({message, wParam, lParam});
      }
      if (message == 1537) return fileView;
      if (message == 1531 && lParam) *reinterpret_cast<CString*>(lParam) = files.c_str();
      if (message == 1526 && lParam && answerArea) *reinterpret_cast<AIO_SCAN_AREA*>(lParam) = area;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::mutex mutex_;
  std::vector<Sent> sent_;
};

inline void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}
inline constexpr const char* kInchLocale = "00000409";
inline constexpr const char* kMetricLocale = "00000809";

// The printer's DEVMODE as loading the printer left it: a public record of
// that paper and media.
inline void setPrinterDevMode(SHORT paper, DWORD media = 1) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  auto* devmode = static_cast<DEVMODEA*>(GlobalLock(block));
  std::strcpy(reinterpret_cast<char*>(devmode->dmDeviceName), "Office Printer");
  devmode->dmSize = sizeof(DEVMODEA);
  devmode->dmPaperSize = paper;
  devmode->dmMediaType = media;
  devmode->dmPrintQuality = -3;
  GlobalUnlock(block);
  GetDevModeHolder().SetPrinterDevMode(block);
}

inline constexpr const char* kGuiLog = "C:\\pnqtgui.log";

// The GUI debug log goes to its file from now on, empty.
inline void logToFile() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const DWORD toFile = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
  RegCloseKey(key);
  DeleteFileA(kGuiLog);
}
inline std::string guiLog() {
  const std::string text = platform::testing::readText(kGuiLog);
  return text.rfind("<error", 0) == 0 ? std::string() : text;
}

// A scan preview in the settings holder (a small white picture), or none.
inline void holdScanPreview(bool hold) {
  CAIOReturn result;
  if (hold) {
    const int w = 8, h = 10;
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + static_cast<SIZE_T>((w * 3 + 3) & ~3) * h;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalAlloc(GPTR, size));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = 24;
    std::memset(header + 1, 0xFF, size - sizeof(BITMAPINFOHEADER));
    result.SetDIB(header);
    result.SetImageDimensions(8.5f, 11.7f);
  }
  GetDevModeHolder().SetPreviewResult(result);
}

// The fixture: the page under test at index 1 of the sheet, on a window
// thread; `onPage` runs work there.
template <class Page, class Held = ScriptedPage<Page>>
class LayoutPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    setUserLocale(kInchLocale);
    setPrinterDevMode(AIO_PAPER_LETTER);
    logToFile();
    ASSERT_NE(resources.module(), nullptr);
    thread = std::make_unique<platform::user::testing::WindowThread>([this] {
      InitControlsDLL();
      program = std::make_unique<CWinThread>();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 460), nullptr, 0);
      program->m_pMainWnd = &main;
      sheet.AddPage(&mainPage);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
    });
    ASSERT_NE(main.m_hWnd, nullptr);
  }
  void TearDown() override {
    onPage([&] {
      if (sheet.m_hWnd) sheet.DestroyWindow();
      main.DestroyWindow();
      program.reset();
    });
    thread.reset();
    holdScanPreview(false);
    GetDevModeHolder().SetFilePreviewImage(nullptr);
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    GetDevModeHolder().SetScanDeviceName(CString(""));
  }
  void onPage(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 30000));
  }
  template <class T>
  T ask(const std::function<T()>& work) {
    T value{};
    onPage([&] { value = work(); });
    return value;
  }
  // The sheet makes the page current and prepares it, as the right-side
  // sheet's ShowPage does; the main window's record starts afresh.
  void show() {
    onPage([&] {
      sheet.SetActivePage(0);
      sheet.SetActivePage(&page);
      main.forget();
      page.OnPageShown();
    });
  }
  // Every message posted so far has reached the main window.
  void settle() {
    ::ResetEvent(main.markerTaken);
    ::PostMessageA(main.m_hWnd, RecordingMainWindow::kMarker, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(main.markerTaken, 30000), WAIT_OBJECT_0);
  }
  // The main window's record starts afresh once every message posted so
  // far has reached it (a late one would count as the next step's).
  void forgetPosted() {
    settle();
    main.forget();
  }
  HWND item(int id) { return ::GetDlgItem(page.m_hWnd, id); }
  // A click on a button or on a link's text; each click lands 8 pixels
  // beside the last, so that quick clicks are no double click.
  void press(int id, bool link = false) {
    const RECT place = ui.clientScreenRect(item(id));
    const LONG beside = (clicks_++ % 2) * 8;
    const POINT at = link ? POINT{20 + beside, (place.bottom - place.top) / 2}
                          : POINT{(place.right - place.left) / 2 - 4 + beside, (place.bottom - place.top) / 2};
    ASSERT_TRUE(ui.clickAt(item(id), at));
  }
  bool enabled(int id) { return ui.isEnabled(item(id)); }
  bool checked(int id) { return ui.checkState(item(id)) == BST_CHECKED; }
  int posted(UINT message) {
    settle();
    return static_cast<int>(main.of(message).size());
  }
  std::shared_ptr<JobRecord> onlyJob() {
    const auto jobs = ask<std::vector<std::shared_ptr<JobRecord>>>([&] { return page.jobs; });
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? std::make_shared<JobRecord>() : jobs.front();
  }
  int goBacks() { return ask<int>([&] { return sheet.goBackCalls; }); }

  center::testing::CenterResources resources;
  RecordingMainWindow main;
  std::unique_ptr<CWinThread> program;
  SheetDouble sheet;
  MainRightSidePage mainPage;
  Held page;
  std::unique_ptr<platform::user::testing::WindowThread> thread;
  platform::user::testing::UiDriver ui;

 private:
  int clicks_ = 0;
};

}  // namespace center::pages::testing
