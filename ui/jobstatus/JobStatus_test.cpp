// The job status library as its hosts use it: loaded by name, its exports
// called on the host's thread whose loop passes through its filter, every
// callback recorded. A job's progress is driven from start to end and the
// window, its settings, skins, cancel panel and the prompts are checked as a
// person sees and answers them.
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterValues.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/HostRecords.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

using JSWCALLBACK = void (*)(INT);
using Init = INT (*)(LPCSTR, LPCSTR, INT, INT, INT, INT, INT, INKINFO*, INT, INT, JSWCALLBACK);
using UpdateInfo = void (*)(INT, INT, INT, INT, INT, INKINFO*);
using DisplayPrompt = void (*)(INT, INT);
using NoArguments = void (*)();
using GetWindow = HWND (*)();

constexpr const char* kPrinter = "Office Printer";
// The title for label kind 1, which init uses by default. Jobs of another kind have to be looked
// up by their own title.
constexpr const char* kCaption = "Office Printer - Printing";

// The raw sound log below the platform's root. A log that was never written reads as an empty
// string, so tests may search it before anything has played.
std::string soundsPlayed() {
  std::ifstream log(platform::rootPath() + "/user/sounds.log");
  return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

// The sound files played, each as the file the system found: the product's
// own beside the library, or "default" where none was found.
std::vector<std::string> soundFilesFound() {
  std::istringstream log(soundsPlayed());
  std::vector<std::string> found;
  for (std::string line; std::getline(log, line);) {
    // The fields of a line are parted by tabs: kind, the name asked for, the file found. Lines of
    // another kind than "file" add nothing to the result.
    std::istringstream fields(line);
    std::string kind, name, file;
    std::getline(fields, kind, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, file, '\t');
    if (kind == "file") found.push_back(file);
  }
  return found;
}

// Needs the library loaded. Without it the length is 0, the path is empty, find_last_of gives
// npos, npos + 1 wraps to 0 and the bare sound name comes back.
std::string besideTheLibrary(const char* sound) {
  char path[MAX_PATH] = {};
  const HMODULE library = GetModuleHandleA("pnqtjsw.dll");
  const DWORD length = library ? GetModuleFileNameA(library, path, sizeof path) : 0;
  const std::string full(path, length);
  return full.substr(0, full.find_last_of('\\') + 1) + sound;
}

// An empty result means that there is no such value, which the tests tell apart from a stored 0.
std::optional<DWORD> number(const char* subkey, const char* name) {
  return ui::testing::printerNumber(kPrinter, subkey, name);
}

std::optional<std::string> text(const char* subkey, const char* name) {
  return ui::testing::printerText(kPrinter, subkey, name);
}

// Uses Create and not Open, so that a test can lay down a setting before the first job has made
// the printer's key.
void store(const char* subkey, const char* name, DWORD value) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, subkey, 0, KEY_ALL_ACCESS);
  registry.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
}

// The size counts the closing null as well, since a REG_SZ value is stored with it.
void store(const char* subkey, const char* name, const std::string& value) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, subkey, 0, KEY_ALL_ACCESS);
  registry.Write(name, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1), REG_SZ);
}

// Makes sure that a value is absent. An exception from CRegistry is let pass, because a key or
// value that is not there is already what the caller wants; the catcher frees the exception
// object.
void removeValue(const char* subkey, const char* name) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  try {
    if (registry.Open(nullptr, subkey, 0, KEY_ALL_ACCESS)) registry.DeleteValue(name);
  } catch (CRegistryException* error) {
    error->Delete();
  }
}

// Reduces the recorded calls to their codes, so that a test can compare the whole sequence, order
// included, in one expectation.
std::vector<INT> codes(const std::vector<ui::testing::HostCall>& calls) {
  std::vector<INT> result;
  for (const auto& call : calls) result.push_back(call.code);
  return result;
}

// A record whose ten levels lie between 60 and 80, well above the 25 that the tests take as the
// upper end of low. A job started with it therefore follows the stored settings. A test that needs
// another level changes one field of the copy.
INKINFO fullInk() {
  INKINFO ink{};
  ink.InkStyle = 2;
  ink.InkPercent1 = 80;
  ink.InkPercent2 = 70;
  ink.InkPercent3 = 70;
  ink.InkPercent4 = 70;
  ink.InkPercent5 = ink.InkPercent6 = ink.InkPercent7 = ink.InkPercent8 = ink.InkPercent9 = ink.InkPercent10 = 60;
  ink.iPhysCartID1 = ink.iLogCartID1 = 48;
  ink.iPhysCartID2 = ink.iLogCartID2 = 80;
  return ink;
}

// Drives the library from two sides: the exports are called on the host's thread through `host`,
// while `ui` finds and operates the windows from the test's own thread. `printer` and `ink` are
// read when init runs, so a test changes them before the call.
class JobStatusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.loaded()); }
  // The prompt's thread is joined first, since a std::thread destroyed while joinable ends the
  // program and JSWTerminate should follow the prompt. Many tests have called terminate themselves
  // by then, so the export has to bear a second call.
  void TearDown() override {
    if (runner.joinable()) runner.join();
    if (host.loaded()) terminate();
  }

  // Starts a job and returns what JSWInit returns. With the defaults the status line begins as
  // "Page 1 of 10 (Copy 1 of 2 )". A null `inkRecord` stands for the fixture's own `ink`.
  int init(INT jobType = 1, INT totalPages = 10, INT totalCopies = 2, INT labelKind = 1, LPCSTR doc = "Report.doc",
           INKINFO* inkRecord = nullptr, INT seconds = 0) {
    return host.onHostThread([&] {
      return host.entry<Init>("JSWInit")(printer.c_str(), doc, jobType, 1, totalPages, 1, totalCopies,
                                         inkRecord ? inkRecord : &ink, labelKind, seconds,
                                         &HostDouble::callbackWithCode);
    });
  }
  // Returns once the export has run, so a test can read the window's texts right after it without
  // waiting.
  void update(INT page, INT copy, INT percent, INKINFO* record = nullptr, INT seconds = 0) {
    host.onHostThread([&] {
      host.entry<UpdateInfo>("JSWUpdateInfo")(page, copy, percent, 0, seconds, record ? record : &ink);
      return 0;
    });
  }
  void terminate() {
    host.onHostThread([&] {
      host.entry<NoArguments>("JSWTerminate")();
      return 0;
    });
  }
  // Asks the library which window is the host's at the moment. The handle travels back as an int
  // and is widened again through INT_PTR, which holds only while its value needs no more than 32
  // bits.
  HWND progressWindow() {
    return reinterpret_cast<HWND>(
        static_cast<INT_PTR>(host.onHostThread([&] { return static_cast<int>(reinterpret_cast<INT_PTR>(window())); })));
  }
  // Calls the export on whatever thread it is called from; from the test's thread use
  // progressWindow, which moves the call to the host's.
  HWND window() { return host.entry<GetWindow>("JSWGetWindowHwnd")(); }
  // A prompt runs modally on the host's thread: it is asked from another.
  void promptInBackground(INT code) {
    // `code` is captured by value because this method returns before the thread uses it. The
    // previous thread must have been joined: assigning to a joinable std::thread ends the program.
    runner = std::thread([this, code] {
      host.onHostThread([&] {
        host.entry<DisplayPrompt>("JSWDisplayPrompt")(code, 0);
        return 0;
      });
    });
  }
  // Returns when JSWDisplayPrompt has returned. A prompt that shows a window must be answered
  // first, or this waits for good.
  void finishPrompt() {
    if (runner.joinable()) runner.join();
  }
  std::string textOf(HWND window, int id) { return ui.text(ui.child(window, id)); }
  // Finds the window by its title, so it serves only for label kind 1 and a window that is neither
  // hidden nor minimised; progressWindow covers the rest.
  HWND shownWindow() { return ui.waitFor(Query::ofText(kCaption)); }
  // The options dialog opened by its hotkey from the window; it takes the
  // window's caption as its title. Null when none came up.
  HWND openOptions(HWND window) {
    // 'O' is the letter marked in "&Options".
    if (!ui.pressKey(window, 'O')) return nullptr;
    HWND options = nullptr;
    // Both windows carry the same caption, so the dialog is told from the progress window by its
    // handle, and it counts only once it is visible.
    ui.waitUntil([&] {
      for (HWND each : ui.topLevelWindows())
        if (each != window && ui.text(each) == kCaption && ui.isVisible(each)) options = each;
      return options != nullptr;
    });
    return options;
  }
  // The codes of the calls recorded after the first `before`. Take that count before the action
  // under test; the list is copied once so that both iterators belong to the same vector.
  std::vector<INT> callsSince(std::size_t before) {
    const auto all = host.calls();
    return codes({all.begin() + static_cast<long>(before), all.end()});
  }

  // Declared first and so destroyed last, after the driver and the records that the calls used.
  HostDouble host{"pnqtjsw.dll", "JSWFilterDllMsg"};
  UiDriver ui;
  std::string printer = kPrinter;
  INKINFO ink = fullInk();
  // The thread that waits in a prompt; it serves one prompt at a time.
  std::thread runner;
};

TEST_F(JobStatusTest, APrintJobRunsFromItsStartSoundToItsCompletionSoundWithTheWindowFollowingEachPage) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(progressWindow(), window);
  EXPECT_EQ(textOf(window, 2001), "Printing");
  EXPECT_EQ(textOf(window, 2047), "Report.doc");
  EXPECT_EQ(textOf(window, 2042), "Page 1 of 10 (Copy 1 of 2 )");
  EXPECT_EQ(textOf(window, 2035), "&Options");
  EXPECT_EQ(textOf(window, 2046), "&Cancel printing");

  // Page 10 brings the percent to 100, which the completion sound at the end of the job depends
  // on.
  for (int page = 2; page <= 10; ++page) {
    update(page, 1, page * 10);
    EXPECT_EQ(textOf(window, 2042), "Page " + std::to_string(page) + " of 10 (Copy 1 of 2 )");
  }
  // The same page again, or an earlier one, leaves the line as it is.
  update(3, 1, 100);
  EXPECT_EQ(textOf(window, 2042), "Page 10 of 10 (Copy 1 of 2 )");
  // A lower page does count when the copy has gone up: copy 2 starts again at page 1.
  update(1, 2, 100);
  EXPECT_EQ(textOf(window, 2042), "Page 1 of 10 (Copy 2 of 2 )");

  terminate();
  EXPECT_TRUE(ui.waitUntilGone(window));
  // Both are the product's own, shipped beside the library.
  EXPECT_EQ(soundFilesFound(),
            (std::vector<std::string>{besideTheLibrary("qzv_prst.wav"), besideTheLibrary("qzv_prcp.wav")}))
      << soundsPlayed();
  // The job ended by JSWTerminate; nobody closed the window or cancelled, so the host hears
  // nothing.
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(JobStatusTest, TheFirstJobOfAPrinterWritesItsSettingsAndShowsBesideTheTaskbarWithoutTakingTheFocus) {
  // Someone is typing in another window when the job starts.
  HWND editor = nullptr;
  // The editor is made on the host's thread because SetFocus works only on windows of the calling
  // thread. It also makes the test strict: the new window shares the thread with the window that
  // has the focus.
  host.onHostThread([&] {
    editor = CreateWindowExA(0, "EDIT", "Letter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    SetForegroundWindow(editor);
    SetFocus(editor);
    return 0;
  });
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  // Nothing was stored before, so these are the values the library writes by itself: the default
  // skin, no change pending, not minimised, shown.
  EXPECT_EQ(text("JSW", "JSW Skin"), "skin0.skn");
  EXPECT_EQ(number("JSW", "JSW Skin Change"), 0u);
  EXPECT_EQ(number("JSW", "Job Progress Minimized"), 0u);
  EXPECT_EQ(number("JSW", "Show Process Window"), 1u);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const RECT place = ui.screenRect(window);
  // The right and bottom edges meet those of the work area, which leaves out the taskbar.
  EXPECT_EQ(place.right, work.right);
  EXPECT_EQ(place.bottom, work.bottom);
  EXPECT_EQ(GetForegroundWindow(), editor);
  // A window can be destroyed only by the thread that made it.
  host.onHostThread([&] { return DestroyWindow(editor); });
}

// Taskbar setting -> where the window's bottom-right corner ends.
TEST_F(JobStatusTest, TheWindowIsPlacedInTheCornerBesideTheTaskbarAsItsStateAndEdgeSay) {
  struct Case {
    const char* taskbar;
    int rightFromScreen;   // pixels left of the screen's right edge
    int bottomFromScreen;  // pixels above the screen's bottom edge
  };
  const Case cases[] = {
      {"bottom,30,autohide", 0, 30},    {"right,40,autohide", 40, 0}, {"top,30,autohide", 0, 0},
      {"bottom,30,ontop", 30 - 30, 30}, {"left,40,ontop", 0, 0},      {"top,30", 0, 30},
  };
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (const Case& c : cases) {
    // Set before init, so that the window is placed with this taskbar from the start; each case
    // runs a job of its own.
    platform::setRootSetting("taskbar", c.taskbar);
    ASSERT_EQ(init(), 1) << c.taskbar;
    HWND window = shownWindow();
    ASSERT_NE(window, nullptr) << c.taskbar;
    const RECT place = ui.screenRect(window);
    // On a screen 1024 pixels wide, "right,40,autohide" expects the window's right edge at 984,
    // since 1024 - 984 is 40, and its bottom edge at the bottom of the screen.
    EXPECT_EQ(screenWidth - place.right, c.rightFromScreen) << c.taskbar;
    EXPECT_EQ(screenHeight - place.bottom, c.bottomFromScreen) << c.taskbar;
    terminate();
  }
}

// Applications name their documents, at any length: a name of 100,000
// characters repaints the window with about the text layouts of a short
// one (it is laid out once, and only its shown line is drawn), and the
// window keeps the whole name. A web address is one long word; a title
// breaks into lines.
TEST_F(JobStatusTest, ALongDocumentNameRepaintsWithTheTextLayoutsOfAShortOne) {
  // Gives exactly `length` characters by adding pieces until there are enough and cutting the
  // rest. For 40 without words, the address of 20 characters and one piece of 21 make 41, and one
  // is cut off. Only the worded form contains spaces to break at.
  auto name = [](std::size_t length, bool words) {
    const std::string piece = words ? "Quarterly figures of the northern region with notes " : "reports/2024/figures_";
    std::string text = words ? "" : "https://example.com/";
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
  };
  // Runs a whole job for one name and returns how many text layouts a full repaint took. It uses
  // EXPECT because an ASSERT would need a function returning void; -1 for a missing window then
  // fails the caller's check for more than 0.
  auto layoutsOfARepaint = [&](const std::string& document) -> int {
    EXPECT_EQ(init(1, 10, 2, 1, document.c_str()), 1);
    HWND window = shownWindow();
    EXPECT_NE(window, nullptr);
    if (!window) return -1;
    EXPECT_EQ(GetWindowTextLengthA(ui.child(window, 2047)), static_cast<int>(document.size()));
    const int layouts = host.onHostThread([&] {
      // The count is read before and after on the host's thread. RDW_UPDATENOW paints within
      // RedrawWindow, so the repaint falls between the two readings.
      const std::uint64_t before = platform::textLayoutCount();
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      return static_cast<int>(platform::textLayoutCount() - before);
    });
    terminate();
    EXPECT_TRUE(ui.waitUntilGone(window));
    return layouts;
  };
  for (const bool words : {false, true}) {
    SCOPED_TRACE(words ? "a title" : "a web address");
    const int shortName = layoutsOfARepaint(name(40, words));
    const int longName = layoutsOfARepaint(name(100000, words));
    EXPECT_GT(shortName, 0);
    EXPECT_GT(longName, 0);
    // The long name is 2,500 times the short one but may take at most twice the layouts: if the
    // short name needs 12, the limit is 24. The two checks above keep a repaint that laid out
    // nothing from passing.
    EXPECT_LE(longName, 2 * shortName) << "a short name: " << shortName << " layouts";
  }
}

TEST_F(JobStatusTest, TheHostsInkRecordNeedNotOutliveTheCallThatGaveIt) {
  // Held by a pointer so that its memory can be given back while the job runs; a library that kept
  // the host's pointer would read freed memory from then on.
  auto record = std::make_unique<INKINFO>(fullInk());
  ASSERT_EQ(init(1, 10, 1, 1, "Report.doc", record.get()), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  record.reset();
  // Painting and updating read the copy the library took.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  auto second = std::make_unique<INKINFO>(fullInk());
  // Still above 25, so the update differs from the first record without becoming a case of low
  // ink.
  second->InkPercent1 = 30;
  update(2, 1, 20, second.get());
  second.reset();
  update(3, 1, 30, &ink);
  EXPECT_EQ(textOf(window, 2042), "Page 3 of 10 (Copy 1 of 1 )");
}

TEST_F(JobStatusTest, ASecondInitKeepsTheOpenWindowAndTerminateLetsGoOfTheSkinAndTheBitmaps) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  // Returns 1 although a window is open, but the other document, job type and page count do not
  // reach that window.
  ASSERT_EQ(init(2, 5, 1, 1, "Other.doc"), 1);
  EXPECT_EQ(progressWindow(), window);
  EXPECT_EQ(textOf(window, 2047), "Report.doc");
  // The two companions must go with the job, while the library itself stays loaded by the host.
  // GetModuleHandleA takes no reference, so the check does not hold them loaded itself.
  terminate();
  EXPECT_TRUE(ui.waitUntilGone(window));
  for (const char* companion : {"skin0.skn", "pnqtjswb.dll"})
    EXPECT_EQ(GetModuleHandleA(companion), nullptr) << companion;
  // And a new job opens again.
  ASSERT_EQ(init(), 1);
  EXPECT_NE(shownWindow(), nullptr);
}

// The resource library is also the edition's option library, which the
// option lookup holds while the job status library is loaded: only once the
// host has let the library go can no reference be left.
TEST(JobStatusLibraryTest, AJobWithRepeatedInitsPanelsAndPromptsLeavesNoLibraryLoadedOnceTheHostLetsGo) {
  {
    HostDouble host{"pnqtjsw.dll", "JSWFilterDllMsg"};
    ASSERT_TRUE(host.loaded());
    UiDriver ui;
    INKINFO ink = fullInk();
    auto init = [&] {
      return host.onHostThread([&] {
        return host.entry<Init>("JSWInit")(kPrinter, "Report.doc", 1, 1, 10, 1, 1, &ink, 1, 0,
                                           &HostDouble::callbackWithCode);
      });
    };
    ASSERT_EQ(init(), 1);
    // The repeated call must not leave a library reference behind that JSWTerminate does not give
    // back.
    ASSERT_EQ(init(), 1);
    HWND window = ui.waitFor(Query::ofText(kCaption));
    ASSERT_NE(window, nullptr);
    // The two clicks fall on different places so that together they do not count as a
    // double-click.
    for (const POINT place : {POINT{24, 10}, POINT{44, 10}}) {
      ASSERT_TRUE(ui.clickAt(ui.child(window, 2010), place));
      HWND panel = ui.waitFor(Query::ofText("Cancel printing").in(window));
      ASSERT_NE(panel, nullptr);
      ASSERT_TRUE(ui.pressKey(panel, 'N'));
      ASSERT_TRUE(ui.waitUntilGone(panel));
    }
    // The prompt is modal and keeps the host's thread busy, so it is asked from a second thread
    // and answered from this one.
    std::thread prompt([&] {
      host.onHostThread([&] {
        host.entry<DisplayPrompt>("JSWDisplayPrompt")(7, 0);
        return 0;
      });
    });
    HWND ask = ui.waitFor(Query::ofText("Ink levels"));
    // An EXPECT, because leaving the function here would destroy a thread that is still joinable
    // and end the program.
    EXPECT_NE(ask, nullptr);
    if (ask) ui.pressKey(ask, VK_ESCAPE);
    // The prompt has to return before the job is ended on the same host thread.
    prompt.join();
    host.onHostThread([&] {
      host.entry<NoArguments>("JSWTerminate")();
      return 0;
    });
  }
  for (const char* module : {"pnqtjsw.dll", "pnqtjswr.dll", "pnqtjswb.dll", "skin0.skn"})
    EXPECT_EQ(GetModuleHandleA(module), nullptr) << module;
}

TEST_F(JobStatusTest, TheCancelPanelAcceptedByButtonOrHotkeyHidesTheWindowAndTellsTheHostTwoThenNine) {
  struct Case {
    const char* name;
    bool byKeys;
  };
  // Both ways run in full with a job of their own, since an accepted panel ends the job of the
  // first.
  for (const Case c : {Case{"buttons", false}, Case{"hotkeys", true}}) {
    ASSERT_EQ(init(), 1) << c.name;
    HWND window = shownWindow();
    ASSERT_NE(window, nullptr) << c.name;
    // 'C' is the letter marked in "&Cancel printing".
    if (c.byKeys) ASSERT_TRUE(ui.pressKey(window, 'C')) << c.name;
    else ASSERT_TRUE(ui.click(ui.child(window, 2010))) << c.name;
    HWND panel = ui.waitFor(Query::ofText("Cancel printing").in(window));
    ASSERT_NE(panel, nullptr) << c.name;
    EXPECT_EQ(textOf(panel, 2011), "Do you want to cancel this job?") << c.name;
    // Counted with the panel up and not yet answered, so that just the calls made by the answer
    // are compared.
    const std::size_t before = host.calls().size();
    if (c.byKeys) ASSERT_TRUE(ui.pressKey(panel, 'Y', {VK_MENU})) << c.name;
    else ASSERT_TRUE(ui.click(ui.child(panel, IDOK))) << c.name;
    ASSERT_TRUE(host.waitForCalls(before + 2)) << c.name;
    // The order matters to the host: 2 says that the window was closed and 9 then cancels the job.
    EXPECT_EQ(callsSince(before), (std::vector<INT>{2, 9})) << c.name;
    EXPECT_FALSE(IsWindow(panel)) << c.name;
    // Accepting destroys the panel but only hides the progress window; JSWTerminate ends the job
    // afterwards.
    EXPECT_FALSE(ui.isVisible(window)) << c.name;
    terminate();
  }
}

TEST_F(JobStatusTest, TheCancelPanelDismissedByNOrByEnterOnItsFocusedNoButtonLeavesTheJobAlone) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  for (bool byEnter : {false, true}) {
    // Each press at its own place: two at one place in a short time make
    // a double-click.
    const POINT place{byEnter ? 24 : 44, 10};
    ASSERT_TRUE(ui.clickAt(ui.child(window, 2010), place)) << byEnter;
    HWND panel = ui.waitFor(Query::ofText("Cancel printing").in(window));
    ASSERT_NE(panel, nullptr) << byEnter;
    if (byEnter) {
      // The focus is put on No and the key sent to that button, so Enter has to press No and not
      // the button that accepts.
      ASSERT_TRUE(ui.focusOn(ui.child(panel, IDCANCEL)));
      ASSERT_TRUE(ui.pressKey(ui.child(panel, IDCANCEL), VK_RETURN));
    } else {
      ASSERT_TRUE(ui.pressKey(panel, 'N'));
    }
    EXPECT_TRUE(ui.waitUntilGone(panel)) << byEnter;
    EXPECT_TRUE(ui.isVisible(window));
  }
  // Two dismissals, and neither the 2 nor the 9 has reached the host.
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(JobStatusTest, TheCloseButtonHidesTheWindowTellsTheHostAndLaterUpdatesOnlyRecordThePercent) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  // 1012 is the close button that the skin draws.
  ASSERT_TRUE(ui.click(ui.child(window, 1012)));
  ASSERT_TRUE(host.waitForCall(2));
  EXPECT_TRUE(ui.waitUntilGone(window, true));
  update(5, 1, 100);
  // The line can still be read, so the window exists hidden, and it shows page 1: the update to
  // page 5 did not touch it.
  EXPECT_EQ(textOf(window, 2042), "Page 1 of 10 (Copy 1 of 2 )");
  // The job reached 100 percent: its completion sound plays.
  terminate();
  EXPECT_NE(soundsPlayed().find("qzv_prcp.wav"), std::string::npos);
}

TEST_F(JobStatusTest, EscapeMinimisesWithThePercentInTheCaptionAndRestoringShowsThePlainCaption) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  update(4, 1, 40);
  ASSERT_TRUE(ui.pressKey(window, VK_ESCAPE));
  // The caption has two spaces before the percent. It is waited for because the key press may
  // return before the window has been minimised.
  EXPECT_TRUE(ui.waitUntil([&] { return ui.text(window) == std::string("  40% - ") + kCaption; }));
  EXPECT_TRUE(IsWindow(window));
  update(5, 1, 50);
  // Read without waiting, since update returns only after the library has handled it: 50 replaces
  // 40 in the caption.
  EXPECT_EQ(ui.text(window), std::string("  50% - ") + kCaption);
  host.onHostThread([&] { return static_cast<int>(SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0)); });
  EXPECT_EQ(ui.text(window), kCaption);
  // Minimising is not closing, so the host gets no code 2.
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(JobStatusTest, SpaceDoesNothingBeforeATabAndPressesTheFocusedButtonAfterOne) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  HWND cancel = ui.child(window, 2010);
  ASSERT_TRUE(ui.focusOn(cancel));
  ASSERT_TRUE(ui.pressKey(cancel, VK_SPACE));
  // Uses find, which looks for the panel without the wait that waitFor makes, since none is
  // expected.
  EXPECT_EQ(ui.find(Query::ofText("Cancel printing").in(window)), nullptr);
  ASSERT_TRUE(ui.pressKey(window, VK_TAB));
  // Tab may have moved the focus, so it is put back on the cancel button before the second Space.
  ASSERT_TRUE(ui.focusOn(cancel));
  ASSERT_TRUE(ui.pressKey(cancel, VK_SPACE));
  EXPECT_NE(ui.waitFor(Query::ofText("Cancel printing").in(window)), nullptr);
}

TEST_F(JobStatusTest, AScanJobShowsTheTimeLeftAndNoDocumentOrInkLines) {
  // Job type 2 with 65 seconds left, which the line shows as 1:05. Label kind 0 gives a caption of
  // the printer's name and one space, so shownWindow would not find this window.
  ASSERT_EQ(init(2, 0, 0, 0, nullptr, nullptr, 65), 1);
  HWND window = ui.waitFor(Query::ofText(std::string(kPrinter) + " "));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(textOf(window, 2001), "Scanning");
  EXPECT_EQ(textOf(window, 2042), "Time left: 1:05");
  EXPECT_FALSE(ui.isVisible(ui.child(window, 2047)));
  EXPECT_FALSE(ui.isVisible(ui.child(window, 2029)));
  // 600 seconds make 10:00: the minutes are not padded, the seconds have two digits.
  update(0, 0, 50, nullptr, 600);
  EXPECT_EQ(textOf(window, 2042), "Time left: 10:00");
  terminate();
  // Label kind 0 does not silence a job by itself: the label test expects sounds for it with job
  // type 1.
  EXPECT_EQ(soundsPlayed().find("qzv_prst.wav"), std::string::npos);
}

TEST_F(JobStatusTest, AnUnknownPageCountHidesTheStatusLineForTheWholeJob) {
  // A total of -1 stands for a page count that is not known.
  ASSERT_EQ(init(1, -1), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(ui.isVisible(ui.child(window, 2042)));
  // An update that does name a page must not bring the line back.
  update(2, 1, 20);
  EXPECT_FALSE(ui.isVisible(ui.child(window, 2042)));
}

// Stored settings -> how the window starts.
TEST_F(JobStatusTest, TheStoredSettingsStartTheWindowShownMinimisedOrHidden) {
  struct Case {
    const char* name;
    DWORD minimized;
    DWORD shown;
    LONG inkLevel;
    bool visible;
    bool iconic;
  };
  const Case cases[] = {
      {"shown", 0, 1, 80, true, false},
      {"minimised", 1, 1, 80, true, true},
      {"hidden", 0, 0, 80, false, false},
      {"low ink shows a hidden window", 0, 0, 25, true, false},
      {"low ink shows a minimised window normally", 1, 1, 20, true, false},
      {"an unknown level leaves a hidden window hidden", 0, 0, -1, false, false},
      {"an unknown level leaves a minimised window minimised", 1, 1, -1, true, true},
  };
  for (const Case& c : cases) {
    store("JSW", "Job Progress Minimized", c.minimized);
    store("JSW", "Show Process Window", c.shown);
    ink = fullInk();
    // The other levels stay at 60 or more, so this one alone decides whether the job counts as low
    // on ink.
    ink.InkPercent3 = c.inkLevel;
    ASSERT_EQ(init(), 1) << c.name;
    // Asked from the library and not looked up by title, because a hidden window is not on the
    // screen and a minimised one has the percent in its caption.
    HWND window = progressWindow();
    ASSERT_NE(window, nullptr) << c.name;
    // A minimised window keeps its visible style, which is why the minimised cases expect both
    // visible and iconic.
    EXPECT_EQ(ui.isVisible(window), c.visible) << c.name;
    EXPECT_EQ(IsIconic(window) != FALSE, c.iconic) << c.name;
    if (c.iconic) {
      EXPECT_EQ(ui.text(window), std::string("  0% - ") + kCaption) << c.name;
    }
    update(3, 1, 30);
    // The line follows the page in a minimised window but not in a hidden one, which stays at page
    // 1.
    EXPECT_EQ(textOf(window, 2042), c.visible ? "Page 3 of 10 (Copy 1 of 2 )" : "Page 1 of 10 (Copy 1 of 2 )")
        << c.name;
    terminate();
    // Only a low level overrides the stored settings; otherwise they stay.
    const bool low = c.inkLevel >= 0 && c.inkLevel <= 25;
    EXPECT_EQ(number("JSW", "Job Progress Minimized"), low ? 0u : c.minimized) << c.name;
    EXPECT_EQ(number("JSW", "Show Process Window"), low ? 1u : c.shown) << c.name;
  }
}

// Label kind -> the caption's label and whether sounds play.
TEST_F(JobStatusTest, TheLabelKindNamesTheCaptionAndSilencesSoundsForKindsFiveToSeven) {
  struct Case {
    INT kind;
    const char* caption;
    bool sounds;
  };
  const Case cases[] = {{1, "Office Printer - Printing", true},
                        {3, "Office Printer - Photo printing", true},
                        {4, "Office Printer - Copying", true},
                        {6, "Office Printer - Quiet printing", false},
                        {9, "Office Printer - Faxing", true},
                        {8, "Office Printer ", true},
                        {0, "Office Printer ", true}};
  for (const Case& c : cases) {
    // The log grows over the whole test, so it is removed before each case; otherwise the sounds
    // of an earlier kind would be found for the silent one.
    std::remove((platform::rootPath() + "/user/sounds.log").c_str());
    ASSERT_EQ(init(1, 10, 2, c.kind), 1) << c.kind;
    EXPECT_NE(ui.waitFor(Query::ofText(c.caption)), nullptr) << c.kind;
    // Brings the job to 100 percent, so that a missing completion sound is due to the label kind
    // and not to an unfinished job.
    update(10, 2, 100);
    terminate();
    const std::string sounds = soundsPlayed();
    EXPECT_EQ(sounds.find("qzv_prst.wav") != std::string::npos, c.sounds) << c.kind;
    EXPECT_EQ(sounds.find("qzv_prcp.wav") != std::string::npos, c.sounds) << c.kind;
  }
}

TEST_F(JobStatusTest, TheUtilityWindowsSoundSettingSwitchesTheJobSoundsOff) {
  store("XKU", "Sound", DWORD{0});
  ASSERT_EQ(init(), 1);
  update(10, 2, 100);
  terminate();
  // The common beginning of both file names, so that one search covers the start and the
  // completion sound.
  EXPECT_EQ(soundsPlayed().find("qzv_pr"), std::string::npos);
}

TEST_F(JobStatusTest, ASkinChangedWhileTheWindowIsOpenRebuildsItInThePlainSkin) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  // GetWindowRgn copies into a region that must exist already, and returns ERROR for a window
  // without one. The first check shows that the default skin has a shape, which gives the later
  // ERROR its meaning.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(window, shape), ERROR);
  update(6, 1, 60);

  store("JSW", "JSW Skin", "skin1.skn");
  // The name alone changes nothing in an open window; this flag asks for the change, and the
  // library sets it back to 0 when it has made it.
  store("JSW", "JSW Skin Change", DWORD{1});
  // The change is noticed when the window is repainted. RDW_ERASENOW has the background erased
  // within this call, so the rebuilding is done when it returns.
  host.onHostThread([&] { return RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); });
  // Looked up again by title, since the rebuilt window need not have the old handle.
  HWND rebuilt = shownWindow();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(number("JSW", "JSW Skin Change"), 0u);
  EXPECT_EQ(progressWindow(), rebuilt);
  // The plain skin: no shape, no frame buttons, a captioned cancel button,
  // no maximise; the job's progress as it was.
  EXPECT_EQ(GetWindowRgn(rebuilt, shape), ERROR);
  EXPECT_FALSE(ui.isVisible(ui.child(rebuilt, 1012)));
  EXPECT_EQ(textOf(rebuilt, 2010), "&Cancel printing");
  EXPECT_EQ(textOf(rebuilt, 2042), "Page 6 of 10 (Copy 1 of 2 )");
  EXPECT_TRUE(GetMenuState(GetSystemMenu(rebuilt, FALSE), SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  // Unlike a region given to SetWindowRgn, one filled by GetWindowRgn still belongs to the caller.
  DeleteObject(shape);
}

TEST_F(JobStatusTest, TheOptionsDialogOpensFromTheWindowIsTheHostsWindowWhileOpenAndHoldsBackASkinChange) {
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  HWND options = openOptions(window);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(options, window);
  // While the dialog is open the library names it as the host's window in place of the progress
  // window.
  EXPECT_EQ(progressWindow(), options);

  // A skin change waits while the options dialog is up.
  store("JSW", "JSW Skin", "skin1.skn");
  store("JSW", "JSW Skin Change", DWORD{1});
  host.onHostThread([&] { return RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); });
  EXPECT_TRUE(IsWindow(window));
  // The flag stays at 1, so the change is put off and not lost; the first repaint after the dialog
  // has closed carries it out.
  EXPECT_EQ(number("JSW", "JSW Skin Change"), 1u);

  ASSERT_TRUE(ui.click(ui.child(options, IDCANCEL)));
  EXPECT_TRUE(ui.waitUntilGone(options, true));
  host.onHostThread([&] { return RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); });
  EXPECT_EQ(number("JSW", "JSW Skin Change"), 0u);
  EXPECT_EQ(textOf(shownWindow(), 2010), "&Cancel printing");
}

// A stored skin name -> the skin worn and what is stored afterwards.
TEST_F(JobStatusTest, ASkinIsABareFileNameFromTheSkinFoldersAndAnythingElseFallsBackToTheDefault) {
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string skins = std::string(windows) + "\\Skins";
  CreateDirectoryA(skins.c_str(), nullptr);
  // Loaded only to learn the full path of the file, then freed. The copy under a new name in the
  // Skins folder shows that this folder is searched too.
  HMODULE plain = LoadLibraryA("skin1.skn");
  ASSERT_NE(plain, nullptr);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(plain, path, sizeof path);
  FreeLibrary(plain);
  ASSERT_TRUE(CopyFileA(path, (skins + "\\askin0.skn").c_str(), FALSE));

  struct Case {
    std::string stored;
    bool plainSkin;
    std::string storedAfter;
  };
  // The full path names the copy that was just made, so it is turned down for its form and not
  // because the file is absent. In each refused case the default name also replaces the stored
  // one.
  const Case cases[] = {
      {"skin1.skn", true, "skin1.skn"},
      {"askin0.skn", true, "askin0.skn"},
      {"..\\Skins\\askin0.skn", false, "skin0.skn"},
      {skins + "\\askin0.skn", false, "skin0.skn"},
      {"qz1" + skins + "\\askin0.skn", false, "skin0.skn"},
      {"missing.skn", false, "skin0.skn"},
      {std::string(60, 'a'), false, "skin0.skn"},
  };
  for (const Case& c : cases) {
    store("JSW", "JSW Skin", c.stored);
    ASSERT_EQ(init(), 1) << c.stored;
    HWND window = shownWindow();
    ASSERT_NE(window, nullptr) << c.stored;
    // The plain skin gives the cancel button a caption, which tells it from the default skin
    // without looking at the picture.
    EXPECT_EQ(textOf(window, 2010) == "&Cancel printing", c.plainSkin) << c.stored;
    EXPECT_EQ(text("JSW", "JSW Skin"), c.storedAfter) << c.stored;
    terminate();
  }
}

// Stored low-ink value and level -> the value afterwards and the flags.
TEST_F(JobStatusTest, AJobWithARefilledCartridgeResetsItsLowInkWarnings) {
  struct Case {
    const char* name;
    std::optional<DWORD> stored;
    LONG level;
    DWORD after;
    bool flagsCleared;
  };
  // A level above the stored value means a refill: 21 over 20 puts the value back to 100 and
  // clears the flags, while 20 over 20 changes nothing. A value that is absent is written as 100,
  // but the flags stay.
  const Case cases[] = {
      {"refilled", 20, 21, 100, true},
      {"not refilled", 20, 20, 20, false},
      {"missing", std::nullopt, 50, 100, false},
  };
  for (const Case& c : cases) {
    if (c.stored) store("PSW", "K Ink Low", *c.stored);
    else removeValue("PSW", "K Ink Low");
    // Both flags start at 1, so that a 0 afterwards can come only from the library clearing them.
    store("PSW", "Warning1OccurredBlack", DWORD{1});
    store("PSW", "CartAlreadyOrdered", DWORD{1});
    // The other inks are stored at 100, which none of the record's levels exceeds, so black alone
    // decides each case.
    for (const char* name : {"C Ink Low", "M Ink Low", "Y Ink Low", "PhK Ink Low", "PhC Ink Low", "PhM Ink Low",
                             "KCM Ink Low", "CMY Ink Low"})
      store("PSW", name, DWORD{100});
    ink = fullInk();
    ink.InkPercent1 = c.level;
    ASSERT_EQ(init(), 1) << c.name;
    EXPECT_EQ(number("PSW", "K Ink Low"), c.after) << c.name;
    EXPECT_EQ(number("PSW", "Warning1OccurredBlack"), c.flagsCleared ? 0u : 1u) << c.name;
    EXPECT_EQ(number("PSW", "CartAlreadyOrdered"), c.flagsCleared ? 0u : 1u) << c.name;
    terminate();
  }
}

TEST_F(JobStatusTest, TheTwoSidedPromptsPublishTheirWindowWhileUpAndCloseByTheirButton) {
  ASSERT_EQ(init(), 1);
  for (INT code : {4, 5}) {
    promptInBackground(code);
    HWND prompt = ui.waitFor(Query::ofText("Two-sided printing"));
    ASSERT_NE(prompt, nullptr) << code;
    EXPECT_EQ(textOf(prompt, 2017), "Print the second side") << code;
    EXPECT_EQ(textOf(prompt, 2050),
              "1. Take the printed sheets out of the output tray.\n\n2. Turn them over, printed side up, and load "
              "them into the input tray.\n\n3. Press Continue on the printer's panel; the paper goes through the "
              "rear path.")
        << code;
    EXPECT_FALSE(ui.isVisible(ui.child(prompt, 2058))) << code;
    // While it is up, the prompt publishes its window handle in the printer's "DuplexDlg" value,
    // cut to 32 bits as the comparison does.
    EXPECT_EQ(number("JSW", "DuplexDlg"), static_cast<DWORD>(reinterpret_cast<UINT_PTR>(prompt))) << code;
    ASSERT_TRUE(ui.click(ui.child(prompt, IDCANCEL))) << code;
    // The export must have returned before the value is read again, as the prompt sets it back to
    // 0 on its way out.
    finishPrompt();
    EXPECT_TRUE(ui.waitUntilGone(prompt)) << code;
    EXPECT_EQ(number("JSW", "DuplexDlg"), 0u) << code;
  }
  // The notice shipped beside the library.
  const std::vector<std::string> found = soundFilesFound();
  EXPECT_NE(std::find(found.begin(), found.end(), besideTheLibrary("qzv_ntmg.wav")), found.end()) << soundsPlayed();
  // "default" would mean that the notice was not found as a file and another sound took its place.
  EXPECT_EQ(std::find(found.begin(), found.end(), "default"), found.end()) << soundsPlayed();
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(JobStatusTest, ATwoSidedPromptStillShowsWhenThePrinterKeyCannotBeWritten) {
  // A printer name that no key can take: the notice is lost, the prompt is not.
  host.onHostThread([&] {
    return host.entry<Init>("JSWInit")("", "Report.doc", 1, 1, 1, 1, 1, &ink, 1, 0, &HostDouble::callbackWithCode);
  });
  promptInBackground(4);
  HWND prompt = ui.waitFor(Query::ofText("Two-sided printing"));
  ASSERT_NE(prompt, nullptr);
  ASSERT_TRUE(ui.pressKey(prompt, VK_ESCAPE));
  finishPrompt();
  EXPECT_TRUE(ui.waitUntilGone(prompt));
}

// Every call on the printer's "JSW", "XKU" and "PSW" keys fails: the job's
// window comes up with the defaults (shown, not minimised, sounds on) over
// the stored settings it cannot read, follows the pages and repaints; its
// options dialog shows the defaults and closes on OK; a two-sided prompt
// shows and closes. Nothing of it is stored.
TEST_F(JobStatusTest, ARegistryThatFailsLeavesTheWindowItsOptionsAndPromptsUpWithTheirDefaults) {
  // All three values are the opposite of the defaults, so a window that is shown, not minimised
  // and heard proves that the defaults were used.
  store("JSW", "Show Process Window", DWORD{0});
  store("JSW", "Job Progress Minimized", DWORD{1});
  store("XKU", "Sound", DWORD{0});
  for (const char* subkey : {"JSW", "XKU", "PSW"}) {
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    // Opened once while the registry still works, to learn the root and path under which the
    // printer's key is found; the failure is then set on just that key.
    registry.Open(nullptr, subkey, 0, KEY_READ);
    platform::failRegistryCalls(registry.GetRootKey(), registry.GetSubkeyPath().GetString(), 1000,
                                ERROR_NOT_ENOUGH_MEMORY);
  }
  ASSERT_EQ(init(), 1);
  HWND window = shownWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_NE(soundsPlayed().find("qzv_prst.wav"), std::string::npos) << soundsPlayed();
  update(3, 1, 30);
  EXPECT_EQ(textOf(window, 2042), "Page 3 of 10 (Copy 1 of 2 )");
  host.onHostThread([&] { return RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); });
  EXPECT_EQ(progressWindow(), window);

  HWND options = openOptions(window);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(ui.checkState(ui.child(options, 8030)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.checkState(ui.child(options, 8034)), static_cast<UINT>(BST_CHECKED));
  // OK would store the choices; with the registry failing, the dialog must still close.
  ASSERT_TRUE(ui.click(ui.child(options, IDOK)));
  EXPECT_TRUE(ui.waitUntilGone(options, true));

  promptInBackground(4);
  HWND prompt = ui.waitFor(Query::ofText("Two-sided printing"));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(textOf(prompt, 2017), "Print the second side");
  ASSERT_TRUE(ui.click(ui.child(prompt, IDCANCEL)));
  finishPrompt();
  EXPECT_TRUE(ui.waitUntilGone(prompt));
  EXPECT_TRUE(ui.isVisible(window));

  // The failures are lifted first, or the checks below could not read the values either.
  platform::clearRegistryFaults();
  EXPECT_EQ(number("JSW", "Show Process Window"), 0u);
  EXPECT_EQ(number("JSW", "Job Progress Minimized"), 1u);
  EXPECT_EQ(number("XKU", "Sound"), 0u);
  // Not a 0 but no value at all: neither the prompt nor the job got anything written.
  EXPECT_EQ(number("JSW", "DuplexDlg"), std::nullopt);
  EXPECT_EQ(text("JSW", "JSW Skin"), std::nullopt);
}

// A user who may not write the printer's settings, and whose own copy of
// them cannot be made either (a profile he may not write): reading needs no
// key of his, so the window still starts as the machine's settings say.
TEST_F(JobStatusTest, AUserWhoCannotKeepSettingsOfHisOwnStartsTheWindowAsTheMachinesSettingsSay) {
  const struct {
    const char* name;
    DWORD minimized;
    DWORD shown;
    bool visible;
    // Neither case matches the defaults, so a job that failed to read the machine's settings would
    // show a normal window and be noticed.
    bool iconic;
  } cases[] = {{"hidden", 0, 0, false, false}, {"minimised", 1, 1, true, true}};
  // The printer's settings are the machine's: it was installed.
  ASSERT_TRUE(ui::testing::installPrinterKey(kPrinter));
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  // Creates the "JSW" key, so that the Open below finds one to read.
  store("JSW", "JSW Skin", std::string("skin0.skn"));
  ASSERT_TRUE(registry.Open(nullptr, "JSW", 0, KEY_READ));
  // The whole test rests on this: the settings must be the machine's, so that the same path under
  // the user's root can be made to fail on its own.
  ASSERT_EQ(registry.GetRootKey(), HKEY_LOCAL_MACHINE);
  const std::string path = registry.GetSubkeyPath().GetString();
  registry.Close();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Storing needs an administrator, the job has to run without one, so the role is switched
    // around the two calls in each round.
    platform::setRootSetting("administrator", "1");
    store("JSW", "Job Progress Minimized", c.minimized);
    store("JSW", "Show Process Window", c.shown);
    platform::setRootSetting("administrator", "0");
    platform::failRegistryCalls(HKEY_CURRENT_USER, path, 1000, ERROR_ACCESS_DENIED);
    ink = fullInk();
    ASSERT_EQ(init(), 1);
    HWND window = progressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui.isVisible(window), c.visible);
    EXPECT_EQ(IsIconic(window) != FALSE, c.iconic);
    terminate();
    // Taken back before the next case stores its settings.
    platform::clearRegistryFaults();
  }
}

// Count -> the count line, or none.
TEST_F(JobStatusTest, TheBannerPromptNamesTheSheetsTheJobNeeds) {
  struct Case {
    INT count;
    const char* line;  // null: hidden
  };
  for (const Case& c : {Case{3, "3 sheets of banner paper"}, Case{1, "1 sheet of banner paper"}, Case{0, nullptr}}) {
    // The sheet count goes in as the job's total of pages, so each count needs a new job.
    ASSERT_EQ(init(1, c.count), 1) << c.count;
    // Both banner codes are used: 3 for the single sheet, 2 for counts 3 and 0.
    promptInBackground(c.count == 1 ? 3 : 2);
    HWND prompt = ui.waitFor(Query::ofText("Banner paper"));
    ASSERT_NE(prompt, nullptr) << c.count;
    if (c.line) {
      EXPECT_EQ(textOf(prompt, 2054), c.line) << c.count;
    }
    EXPECT_EQ(ui.isVisible(ui.child(prompt, 2054)), c.line != nullptr) << c.count;
    EXPECT_EQ(textOf(prompt, 2070),
              "Load the banner paper into the feeder with its loose end toward the printer, then press Continue.");
    ASSERT_TRUE(ui.pressKey(prompt, VK_ESCAPE)) << c.count;
    finishPrompt();
    EXPECT_TRUE(ui.waitUntilGone(prompt)) << c.count;
    terminate();
  }
}

// Kind and answer -> the callbacks.
TEST_F(JobStatusTest, TheInkPromptEndsInOneOfThreeWaysAndOnlyClosingItTellsTheHost) {
  struct Case {
    INT code;
    const char* kindLine;
    int answer;  // a control, or 0 for Escape
    std::vector<INT> callbacks;
    bool byEnter = false;  // Enter on the focused control instead of a click
  };
  // The callback 9 follows only from closing the prompt, by Escape or by its cancel button. The
  // other choices, 1051 for code 7 and 1007 for code 8 among them, leave the list empty.
  const Case cases[] = {
      {7, "A cartridge is getting low.", 0, {9}},
      {8, "A cartridge is nearly empty.", IDCANCEL, {9}},
      {7, "A cartridge is getting low.", IDOK, {}},
      {8, "A cartridge is nearly empty.", 1007, {}},
      {7, "A cartridge is getting low.", 1051, {}},
      // Enter presses the focused button, not the default first choice.
      {7, "A cartridge is getting low.", IDCANCEL, {9}, true},
  };
  ASSERT_EQ(init(), 1);
  for (const Case& c : cases) {
    const std::size_t before = host.calls().size();
    promptInBackground(c.code);
    HWND prompt = ui.waitFor(Query::ofText("Ink levels"));
    ASSERT_NE(prompt, nullptr) << c.code;
    EXPECT_EQ(textOf(prompt, 2049), c.kindLine);
    if (c.answer == 0) {
      ASSERT_TRUE(ui.pressKey(prompt, VK_ESCAPE));
    } else if (c.byEnter) {
      ASSERT_TRUE(ui.focusOn(ui.child(prompt, c.answer)));
      ASSERT_TRUE(ui.pressKey(ui.child(prompt, c.answer), VK_RETURN));
    } else {
      ASSERT_TRUE(ui.click(ui.child(prompt, c.answer)));
    }
    finishPrompt();
    EXPECT_TRUE(ui.waitUntilGone(prompt));
    // Compared after the export has returned, so an empty list means that the answer made no call
    // and not that the call is still to come.
    EXPECT_EQ(callsSince(before), c.callbacks) << c.code << " " << c.answer;
  }
}

// The ink prompt's two choices start the status alert program, which here
// records how it was started.
class StatusProgramStartTest : public JobStatusTest {
 protected:
  void SetUp() override {
    JobStatusTest::SetUp();
    ASSERT_TRUE(
        platform::registerProgram("pnqtpswx.exe", platform::testing::programFolder() + "/jobstatus_start_recorder"));
    // Made before any start and with a count of 0, so that each wait in the tests stands for one
    // start that has been recorded.
    ran_ = CreateSemaphoreA(nullptr, 0, 100, "JobStatusStartRecorder");
    ASSERT_NE(ran_, nullptr);
  }
  void TearDown() override {
    // The job is ended first, and the handle closed after it.
    JobStatusTest::TearDown();
    CloseHandle(ran_);
  }

  // Opens the ink prompt of `code` and answers it by `choice` as a person does.
  void answerInkPrompt(INT code, int choice) {
    promptInBackground(code);
    HWND prompt = ui.waitFor(Query::ofText("Ink levels"));
    ASSERT_NE(prompt, nullptr) << code;
    ASSERT_TRUE(ui.click(ui.child(prompt, choice))) << code << " " << choice;
    finishPrompt();
    EXPECT_TRUE(ui.waitUntilGone(prompt));
  }
  // Every start recorded so far: the path, then each argument.
  static std::vector<std::vector<std::string>> recordedStarts() {
    std::ifstream in(platform::rootPath() + "/started.log");
    // Begins with one open record; each empty line closes it and opens the next. The lines "a",
    // "b" and an empty one give {a, b} and an empty record, and the pop at the end removes the
    // latter. Without a log the result is empty.
    std::vector<std::vector<std::string>> starts(1);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) starts.emplace_back();
      else starts.back().push_back(line);
    }
    starts.pop_back();
    return starts;
  }
  // The program beside the library, where the status alert program lies.
  std::string programBesideLibrary() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(host.library(), path, sizeof path);
    const std::string full(path, length);
    return full.substr(0, full.find_last_of('\\') + 1) + "pnqtpswx.exe";
  }

  HANDLE ran_ = nullptr;
};

// Kind, choice and printer -> the page the status program opens, the printer
// name reaching it as one argument whatever switches it seems to hold.
TEST_F(StatusProgramStartTest, EachInkPromptChoiceStartsTheStatusProgramBesideTheLibraryOnItsPageForThePrinter) {
  struct Case {
    INT code;
    int choice;
    const char* printer;
    const char* topic;
  };
  // The third printer's name looks like switches of its own. It must arrive whole behind "/F=", so
  // that the page opened is still 315.
  const Case cases[] = {
      {7, IDOK, "Office Printer", "/T=316"},
      {7, 1051, "Office Printer", "/T=314"},
      {8, IDOK, "Lab 2 /T=999 /L=x", "/T=315"},
      {8, 1007, "Desk 'B' 100% & co", "/T=313"},
  };
  // Grows with each case because the log keeps the earlier starts; comparing all of it also
  // catches a start too many.
  std::vector<std::vector<std::string>> expected;
  for (const Case& c : cases) {
    // No terminate comes between the cases. The window of the first job stays, yet each prompt has
    // to pass on the printer of the latest init.
    printer = c.printer;
    ASSERT_EQ(init(), 1) << c.printer;
    answerInkPrompt(c.code, c.choice);
    ASSERT_EQ(WaitForSingleObject(ran_, 30000), WAIT_OBJECT_0) << c.code << " " << c.choice;
    expected.push_back({programBesideLibrary(), std::string("/F=") + c.printer, c.topic, "/L=a"});
    EXPECT_EQ(recordedStarts(), expected) << c.code << " " << c.choice;
  }
}

TEST_F(StatusProgramStartTest, APrinterNameWithAQuoteStartsNothingAndTheNextJobsPrinterStillStarts) {
  printer = "Lab \"B\" /T=999";
  ASSERT_EQ(init(), 1);
  answerInkPrompt(7, IDOK);
  answerInkPrompt(8, 1007);
  // Both answers are choices and not closings, so the host is told nothing even though no program
  // starts.
  EXPECT_TRUE(host.calls().empty());
  // A job of a plain printer afterwards starts the program once: the
  // refused answers left no start behind it.
  printer = kPrinter;
  ASSERT_EQ(init(), 1);
  answerInkPrompt(7, IDOK);
  ASSERT_EQ(WaitForSingleObject(ran_, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(recordedStarts(),
            (std::vector<std::vector<std::string>>{{programBesideLibrary(), "/F=Office Printer", "/T=316", "/L=a"}}));
  // A wait of no length: the single start has used up the count, so a timeout shows that no second
  // one was signalled.
  EXPECT_EQ(WaitForSingleObject(ran_, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(JobStatusTest, PromptCodesWithoutAPromptShowOnlyTheirErrorOrNothing) {
  // These codes are asked without a job having been started, and end in a message box that has to
  // be answered before the export returns.
  for (INT code : {1, 6}) {
    promptInBackground(code);
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr) << code;
    EXPECT_EQ(ui.messageBoxText(box), code == 1 ? "No dialog for Manual Feed" : "No dialog for Dry Time Delay");
    EXPECT_EQ(ui.text(box), "ERROR");
    ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
    finishPrompt();
  }
  for (INT code : {0, 9}) {
    promptInBackground(code);
    // Joining without an answer is the check itself: a code that opened a modal window would never
    // return here.
    finishPrompt();
  }
  EXPECT_TRUE(host.calls().empty());
}

// Both flip prompts show the sheet in their right column (picture B),
// beside the instructions.
TEST_F(JobStatusTest, BothFlipPromptsShowTheSheetInTheirRightColumn) {
  ASSERT_EQ(init(), 1);
  for (INT code : {4, 5}) {
    SCOPED_TRACE(code);
    promptInBackground(code);
    HWND prompt = ui.waitFor(Query::ofText("Two-sided printing"));
    ASSERT_NE(prompt, nullptr);
    // Hidden controls are included, so that the column is found whether or not it is a visible
    // control; what counts is what is drawn at its place.
    HWND column = ui.find(Query().in(prompt).withId(2032).includingHidden());
    ASSERT_NE(column, nullptr);
    RECT place{};
    GetWindowRect(column, &place);
    RECT frame{};
    GetWindowRect(prompt, &frame);
    int drawn = 0;
    // Looks at 7 by 7 points inside the column and leaves out its edges: in a column 160 pixels
    // wide they lie from 20 to 140. Screen positions are turned into window positions by taking
    // off the prompt's own corner.
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j) {
        const COLORREF seen =
            ui::util::testing::windowPixel(prompt, place.left - frame.left + (place.right - place.left) * i / 8,
                                           place.top - frame.top + (place.bottom - place.top) * j / 8);
        // The column's ground is expected to be white, so any other colour counts as part of the
        // picture.
        if (seen != RGB(255, 255, 255)) ++drawn;
      }
    EXPECT_GT(drawn, 0);
    ASSERT_TRUE(ui.click(ui.child(prompt, IDCANCEL)));
    finishPrompt();
  }
}

TEST_F(JobStatusTest, GalleryOfTheProgressWindowInEachSkinAndOfThePrompts) {
  for (const char* skin : {"skin0.skn", "skin1.skn"}) {
    store("JSW", "JSW Skin", skin);
    ASSERT_EQ(init(), 1);
    HWND window = shownWindow();
    ASSERT_NE(window, nullptr);
    update(4, 1, 45);
    // The fifth character of the skin's file name is its digit, and it picks the picture's name.
    // An empty list is the wanted result.
    EXPECT_EQ(galleryPicture(window, std::string("jobstatus-progress-") + (skin[4] == '0' ? "skin0" : "skin1")),
              std::vector<std::string>{});
    if (skin[4] == '0') {
      ASSERT_TRUE(ui.click(ui.child(window, 2010)));
      HWND panel = ui.waitFor(Query::ofText("Cancel printing").in(window));
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(galleryPicture(window, "jobstatus-cancel-panel"), std::vector<std::string>{});
      // Dismissed with No before the job is ended, so that the panel is not left open over the
      // window.
      ASSERT_TRUE(ui.pressKey(panel, 'N'));
    }
    terminate();
  }
  ASSERT_EQ(init(), 1);
  struct Picture {
    INT code;
    const char* title;
    const char* name;
  };
  for (const Picture& p :
       {Picture{2, "Banner paper", "jobstatus-banner"}, Picture{4, "Two-sided printing", "jobstatus-side-flip"},
        Picture{5, "Two-sided printing", "jobstatus-top-flip"}, Picture{7, "Ink levels", "jobstatus-ink-low"}}) {
    promptInBackground(p.code);
    HWND prompt = ui.waitFor(Query::ofText(p.title));
    ASSERT_NE(prompt, nullptr) << p.name;
    EXPECT_EQ(galleryPicture(prompt, p.name), std::vector<std::string>{}) << p.name;
    // For the ink prompt this closing also sends the host a 9, which this test does not look at.
    ASSERT_TRUE(ui.click(ui.child(prompt, IDCANCEL))) << p.name;
    finishPrompt();
  }
}

}  // namespace
