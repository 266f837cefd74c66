// pnqtprp loaded by name as the driver loads it, through its six entries:
// the tests' build of it (pnqtprpt), which adds the sheet runner, and the
// shipped library, which has no more than the six.
#include "driver/common/TzDevMode.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/prefs/core/testing/UserLocale.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

using platform::user::testing::UiDriver;
using ui::testing::number;
using ui::testing::OptionLibrary;

using PPVoidFunction = void (*)();
using PPStartFunction = void (*)(TZDEVMODE*, const PPDriverContext*, PORTINFO*, INKINFO*);
using PPDefaultGenDevModeFunction = void (*)(TZDEVMODE*);
using PPGetStringSizeFunction = int (*)(UINT, const TZDEVMODE*);
using PPLoadStringFunction = int (*)(char*, UINT, const TZDEVMODE*);
using PPSetSheetRunnerFunction = void (*)(PPSheetRunner, void*);

template <typename Function>
Function exportOf(HMODULE module, const char* name) {
  // The step through void (*)() is the neutral function type that compilers accept for such casts
  // without a warning. A missing entry stays null, so callers must test the result before calling
  // it.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

using prefs::testing::SetUserLocale;

// The library as the driver has it: loaded by name, all six entries found,
// and the tests' sheet runner.
class PrefsExportsTest : public ::testing::Test {
 protected:
  void SetUp() override { load("pnqtprpt.dll"); }
  // This runs even when SetUp failed, so the library may still be null here.
  void TearDown() override {
    if (library) FreeLibrary(library);
  }
  // A failed assertion returns from this function only. Called from SetUp, it also makes the
  // framework skip the test body, so no test calls a null entry.
  void load(const std::string& name) {
    library = LoadLibraryA(name.c_str());
    ASSERT_NE(library, nullptr) << name << " " << GetLastError();
    init = exportOf<PPVoidFunction>(library, "PPInit");
    terminate = exportOf<PPVoidFunction>(library, "PPTerminate");
    start = exportOf<PPStartFunction>(library, "PPStart");
    defaults = exportOf<PPDefaultGenDevModeFunction>(library, "PPDefaultGenDevMode");
    stringSize = exportOf<PPGetStringSizeFunction>(library, "PPGetStringSize");
    loadString = exportOf<PPLoadStringFunction>(library, "PPLoadString");
    setRunner = exportOf<PPSetSheetRunnerFunction>(library, "PPSetSheetRunner");
    ASSERT_TRUE(init && terminate && start && defaults && stringSize && loadString && setRunner);
  }
  std::string text(UINT id, const TZDEVMODE* record = nullptr) {
    // The size leaves out the terminator, so the buffer is one longer: \"Best\" gives 4 and a
    // buffer of 5. The '#' filling makes the check for a zero at the end meaningful, since only
    // the library can have written it.
    const int size = stringSize(id, record);
    std::string buffer(static_cast<std::size_t>(size) + 1, '#');
    EXPECT_EQ(loadString(buffer.data(), id, record), 0);
    EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '\0');
    return buffer.substr(0, static_cast<std::size_t>(size));
  }

  HMODULE library = nullptr;
  PPVoidFunction init = nullptr;
  PPVoidFunction terminate = nullptr;
  PPStartFunction start = nullptr;
  PPDefaultGenDevModeFunction defaults = nullptr;
  PPGetStringSizeFunction stringSize = nullptr;
  PPLoadStringFunction loadString = nullptr;
  PPSetSheetRunnerFunction setRunner = nullptr;
};

// Looking up a module handle takes no reference, so asking does not itself keep the companions
// loaded.
bool companionsLoaded() { return GetModuleHandleA("pnqtprpr.dll") && GetModuleHandleA("pnqtprpb.dll"); }

TEST_F(PrefsExportsTest, TheCompanionsStayLoadedUntilTheLastTerminateAndAnUnmatchedTerminateCountsNothing) {
  EXPECT_FALSE(companionsLoaded());
  // The count runs 1, 2, 1, 0 over the next four calls, and the companions are freed only when it
  // reaches zero.
  init();
  EXPECT_TRUE(companionsLoaded());
  init();
  terminate();
  EXPECT_TRUE(companionsLoaded());
  terminate();
  EXPECT_FALSE(companionsLoaded());
  // Terminate without its init: the count does not go below zero, so the
  // next pair loads and frees again.
  terminate();
  init();
  EXPECT_TRUE(companionsLoaded());
  terminate();
  EXPECT_FALSE(companionsLoaded());
}

TEST_F(PrefsExportsTest, TextsComeWithoutAmpersandsAndTheCustomSizeIsWrittenFromTheRecord) {
  init();
  {
    OptionLibrary strings("pnqtprpr.dll", {},
                          {{5, "&Print && Save"},
                           {11, "&Best"},
                           {338, "&High"},
                           {516, "&Photo"},
                           {73, "Custom"},
                           {451, "in."},
                           {452, "mm"}});
    // Every ampersand goes, including both of a doubled pair, which leaves the two spaces that
    // stood around it.
    EXPECT_EQ(text(5), "Print  Save");
    // An unknown text is no error: its size is 0 and loading it still answers 0 with an empty
    // string.
    EXPECT_EQ(text(999), "");
    EXPECT_EQ(stringSize(999, nullptr), 0);
    // Without a record, text 73 is the plain word; with one, it is built from the record's width,
    // length and units.
    EXPECT_EQ(text(73), "Custom");
    TZDEVMODE record{};
    // The sizes count 300 to the inch, and units 2 asks for whole millimetres, rounded to the
    // nearest: 900 is 3 inches or 76.2 mm, written 76, and 2550 is 215.9 mm, written 216.
    record.dmCustomPaperUnits = 2;
    record.dmCustomPaperWidth = 900;
    record.dmCustomPaperLength = 1500;
    EXPECT_EQ(text(73, &record), "76 x 127 mm");
    record.dmCustomPaperWidth = 2550;
    record.dmCustomPaperLength = 3300;
    EXPECT_EQ(text(73, &record), "216 x 279 mm");
    record.dmCustomPaperUnits = 1;
    EXPECT_EQ(text(73, &record), "8.5 x 11.0 in.");
    // In inches there is one decimal and no leading zero, so 150 gives .5. The length lies above
    // the largest signed 32-bit number and would come out negative if it were read as signed.
    record.dmCustomPaperWidth = 150;
    record.dmCustomPaperLength = 3000000000u;
    EXPECT_EQ(text(73, &record), ".5 x 10000000.0 in.");

    struct Case {
      DWORD best, photo;
      const char* text;
    };
    // Text 11 depends on two options, and best quality is asked first: with both on it stays
    // \"Best\", with photo alone it becomes text 516, and with neither text 338.
    for (const Case& c : {Case{1, 1, "Best"}, Case{0, 1, "Photo"}, Case{0, 0, "High"}}) {
      OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_BESTPRINTQUALITY", c.best),
                                             number("IDO_SUPPORT_PHOTOPRINTQUALITY", c.photo)});
      EXPECT_EQ(text(11), c.text) << c.best << c.photo;
    }
  }
  terminate();
}

// The sheet as the tests answer it: OK after changing the copies and the
// layout group's two-sided setting, or the answer given.
struct Sheet {
  int answer = 1;
  int runs = 0;
  LONG copies = 0;
  // The runner is a plain function pointer, so this has to be static; the sheet it answers for
  // comes back through the context pointer given to setRunner.
  static int run(PPDevModeManager* manager, void* context) {
    auto* sheet = static_cast<Sheet*>(context);
    ++sheet->runs;
    // Zero copies means the settings are left untouched, which the whole-record comparison of the
    // defaults relies on. Other values come back in the record as dmCopies.
    if (sheet->copies) manager->Quality().SetSlot(6, sheet->copies);
    return sheet->answer;
  }
};

TEST_F(PrefsExportsTest, EveryLocalesDefaultsComeBackWholeFromAnAcceptedRun) {
  init();
  Sheet sheet;
  // The library is given the address of a local object, so the runner is taken out again before
  // the test ends.
  setRunner(&Sheet::run, &sheet);
  struct Case {
    const char* locale;
    LONG paper, units;
  };
  // Paper 1 is letter and 9 is A4; units 1 are inches and 2 millimetres. The two are chosen
  // separately: locale 00001009 expects letter paper with millimetres.
  for (const Case& c : {Case{"00000409", 1, 1}, Case{"00001009", 1, 2}, Case{"00000809", 9, 2}, Case{"0000080A", 1, 2},
                        Case{"0000280A", 9, 2}, Case{"00000407", 9, 2}, Case{"00000411", 9, 2}}) {
    // The locale must be set before the defaults are asked for, since they are what depends on it.
    SetUserLocale(c.locale);
    TZDEVMODE record{};
    std::strcpy(record.dmPrinterFriendlyName, "Office Printer");
    defaults(&record);
    EXPECT_EQ(record.dmPaperSize, c.paper) << c.locale;
    EXPECT_EQ(record.dmCustomPaperUnits, c.units) << c.locale;
    const TZDEVMODE before = record;
    PPDriverContext context{1, 1, 1};
    PORTINFO port{1, 2, "SN1", 0};
    INKINFO ink{};
    start(&record, &context, &port, &ink);
    EXPECT_EQ(record.dmReturnState, 1) << c.locale;
    // The return state is the one field the run may change. With it put back, comparing all the
    // bytes also catches a field that was lost on the way through the manager and has no check of
    // its own.
    record.dmReturnState = before.dmReturnState;
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << c.locale;
  }
  setRunner(nullptr, nullptr);
  terminate();
}

TEST_F(PrefsExportsTest, TheOutcomeIsInTheReturnStateAndAFailedShowingNeverPassesForAChange) {
  {
    // Before PPInit there is no template for the window: it cannot run.
    TZDEVMODE record{};
    defaults(&record);
    // The record starts out as accepted, so the 3 below can only come from the run itself.
    record.dmReturnState = 1;
    start(&record, nullptr, nullptr, nullptr);
    EXPECT_EQ(record.dmReturnState, 3);
    EXPECT_EQ(record.dmCopies, 1);
  }
  init();
  struct Case {
    const char* name;
    int answer;
    LONG state;
  };
  // Only an answer of 1 counts as accepted. Cancelling with 2 and failing with -1 both end in
  // state 3.
  for (const Case& c : {Case{"accepted", 1, 1}, Case{"cancelled", 2, 3}, Case{"failed", -1, 3}}) {
    Sheet sheet;
    sheet.answer = c.answer;
    // The default is one copy, so finding 4 afterwards shows that the sheet's change reached the
    // record.
    sheet.copies = 4;
    setRunner(&Sheet::run, &sheet);
    TZDEVMODE record{};
    defaults(&record);
    record.dmReturnState = 1;
    // The driver's host records may be missing: they read as zeros.
    start(&record, nullptr, nullptr, nullptr);
    EXPECT_EQ(record.dmReturnState, c.state) << c.name;
    // Whatever the outcome the settings as the user left them are there.
    EXPECT_EQ(record.dmCopies, 4) << c.name;
  }
  // A null record leaves nowhere to put an outcome; the call only has to return.
  start(nullptr, nullptr, nullptr, nullptr);
  setRunner(nullptr, nullptr);
  terminate();
}

TEST_F(PrefsExportsTest, TheRunIsLoggedAndRecordedAsAUsageEvent) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  // Logging is switched on before PPInit, because the entry of PPInit is the first line expected
  // in the log.
  const DWORD on = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), 4);
  RegCloseKey(key);
  OptionLibrary options("pnqtjswr.dll",
                        {number("IDO_DATA_REC_SUPPORTED", 1), ui::testing::text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
                         ui::testing::text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"),
                         ui::testing::text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")});
  init();
  Sheet sheet;
  setRunner(&Sheet::run, &sheet);
  TZDEVMODE record{};
  defaults(&record);
  PORTINFO port{3, 2, "SN1", 0};
  start(&record, nullptr, &port, nullptr);
  // The library holds a pointer to this sheet, so the new answer applies to the next run without
  // setting the runner again.
  sheet.answer = 2;
  start(&record, nullptr, &port, nullptr);
  setRunner(nullptr, nullptr);
  terminate();

  // The log is read only after terminate, whose closing line is the last one expected.
  const std::string log = platform::testing::readText("C:\\pnqtgui.log");
  std::size_t at = 0;
  for (const char* line : {"PPInit", "PPDefaultGenDevMode", "returning default devmode...", "dmPaperSize", "PPStart",
                           "poster pages array to be retrieved:", "exiting PPStart w/ new devmode",
                           "poster pages array to be saved:", "poster pages array to display:", "PPStart",
                           "exiting PPStart...user CANCELED", "PPTerminate", "exiting PPTerminate()"}) {
    // Each search starts where the last match began, so the lines must come in this order, with
    // others allowed between them. The second \"PPStart\" is sought from the line about the pages
    // to display, past the first run's exit, and so needs the second run.
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  const std::string usage = platform::testing::readText("C:\\usage.log");
  std::size_t events = 0;
  // The space after the number keeps a longer number with the same first digits from being
  // counted.
  for (std::size_t found = usage.find("number 24720 "); found != std::string::npos;
       found = usage.find("number 24720 ", found + 1))
    ++events;
  // One event for each run: the cancelled one is recorded just like the accepted one.
  EXPECT_EQ(events, 2u) << usage;
  EXPECT_NE(usage.find("serial SN1"), std::string::npos) << usage;
}

// This stands outside the fixture because the fixture insists on the sheet runner entry, which
// must be absent here.
TEST(PrefsShippedLibraryTest, TheShippedLibraryHasItsSixEntriesAndNoTestHook) {
  HMODULE library = LoadLibraryA("pnqtprp.dll");
  ASSERT_NE(library, nullptr) << GetLastError();
  for (const char* entry :
       {"PPStart", "PPGetStringSize", "PPLoadString", "PPInit", "PPTerminate", "PPDefaultGenDevMode"})
    EXPECT_NE(GetProcAddress(library, entry), nullptr) << entry;
  EXPECT_EQ(GetProcAddress(library, "PPSetSheetRunner"), nullptr);
  EXPECT_EQ(GetProcAddress(library, "SetSheetRunner"), nullptr);
  FreeLibrary(library);
}

TEST(PrefsCompanionsTest, MissingCompanionsAreReportedAndTheLibraryGoesOn) {
  // A copy of the library in a folder of its own, without its companions.
  const std::string folder = "C:\\lone\\";
  ASSERT_TRUE(CreateDirectoryA("C:\\lone", nullptr));
  char program[MAX_PATH] = {};
  // A module that is already loaded gives away the folder of the built libraries. Cutting after
  // the last backslash keeps the separator, so file names can be added directly.
  GetModuleFileNameA(GetModuleHandleA("pnqtutil.dll"), program, sizeof program);
  std::string programFolder = program;
  programFolder = programFolder.substr(0, programFolder.find_last_of('\\') + 1);
  ASSERT_TRUE(CopyFileA((programFolder + "pnqtprp.so").c_str(), (folder + "pnqtprp.so").c_str(), FALSE));
  // The caller's current folder holds the companions: they must not be taken
  // from there.
  SetCurrentDirectoryA(programFolder.c_str());
  HMODULE library = LoadLibraryA((folder + "pnqtprp.dll").c_str());
  ASSERT_NE(library, nullptr) << GetLastError();
  auto init = exportOf<PPVoidFunction>(library, "PPInit");
  auto terminate = exportOf<PPVoidFunction>(library, "PPTerminate");
  auto stringSize = exportOf<PPGetStringSizeFunction>(library, "PPGetStringSize");
  ASSERT_TRUE(init && terminate && stringSize);
  // PPInit stops at each message box until it is answered, so it runs on its own thread while this
  // one presses OK.
  std::thread caller(init);
  UiDriver ui;
  for (const char* expected : {"Prop Res DLL not loaded", "Prop Bitmap DLL not loaded"}) {
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), expected);
    EXPECT_TRUE(ui.answerMessageBox(box, IDOK));
  }
  // Only after the join has PPInit finished, so the module checks below see its final result.
  caller.join();
  EXPECT_EQ(GetModuleHandleA("pnqtprpr.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleA("pnqtprpb.dll"), nullptr);
  // Strings are not found, and nothing fails.
  EXPECT_EQ(stringSize(37, nullptr), 0);
  terminate();
  FreeLibrary(library);
}

}  // namespace
