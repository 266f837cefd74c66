/*
 * Exercises the option lookup from the asked name to the final text or number. Apart from the last
 * test, which reads the edition's own libraries, each test builds an option library under the name
 * the lookup loads, in some cases beside a configuration library. An override option holds an item
 * number; the lookup asks the configuration library for that item and falls back to the option's
 * own value when it gets no answer. The libraries therefore have to stand before the first
 * question, and where a test changes their contents, the earlier ones go out of scope first.
 */
#include "ui/util/QzvProduct.h"

#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using ui::testing::number;
using ui::testing::numberList;
using ui::testing::OptionLibrary;
using ui::testing::raw;
using ui::testing::text;

// Item numbers that the override options carry: the configuration library answers this one with a
// text and the next with a number.
constexpr DWORD kModelItem = 10000;
constexpr DWORD kLimitItem = 10300;

// A configuration library that answers the model name and one number.
OptionLibrary configuration() {
  // The number is stored as a list under its item number, the model name as a string entry.
  return OptionLibrary("wxhdcfg.dll", {numberList(static_cast<WORD>(kLimitItem), {80})}, {{kModelItem, "Sable 7"}});
}

// Covers the order of sources: an override's answer wins, then the option's own value, then the
// missing value.
TEST(QzvProductTest, TextAndNumberOptionsComeFromTheOptionLibraryOrTheirOverride) {
  OptionLibrary config = configuration();
  OptionLibrary options(
      "pnqtjswr.dll",
      {text("IDO_TITLE", "Nuvela K470"), number("IDO_SWITCH", 1), text("IDO_CONFIG_DLL", "wxhdcfg.dll"),
       text("IDO_NAMED", "Model"), number("IDO_NAMED_OVERRIDE", kModelItem), number("IDO_LIMIT", 5),
       number("IDO_LIMIT_OVERRIDE", kLimitItem), number("IDO_UNANSWERED", 7), number("IDO_UNANSWERED_OVERRIDE", 4242),
       // Read within their size: a two-byte number, a text without its zero.
       raw("IDO_SHORT", {0x34, 0x12}), raw("IDO_UNENDED", {'a', 'b', 'c'})});
  // A text asked for as a number gives its first four bytes, lowest first: "Nuve" is 4E 75 76 65,
  // so 0x6576754E. The other way round, the number 80 reads as the text "P", and 1 as the single
  // character 0x01, since its next byte is zero. The three bytes of "abc" give 0x636261.
  struct {
    const char* name;
    const char* text;
    DWORD number;
  } const cases[] = {
      {"IDO_TITLE", "Nuvela K470", 0x6576754E},
      {"IDO_SWITCH", "\x01", 1},
      {"IDO_MISSING", "ERROR", 0},
      {"ido_title", "Nuvela K470", 0x6576754E},  // names compare without case
      {"IDO_NAMED", "Sable 7", 0x6576754E & 0},  // text from the configuration library
      {"IDO_LIMIT", "P", 80},                    // number from the configuration library (its bytes as text)
      {"IDO_UNANSWERED", "\x07", 7},             // the library lacks the item: the option's own value
      {"IDO_SHORT", "4\x12", 0x1234},
      {"IDO_UNENDED", "abc", 0x636261},
  };
  for (const auto& c : cases) {
    // A new object for each case, so no state of an earlier lookup can help a later one.
    QzvProduct product;
    CString value;
    EXPECT_EQ(product.GetSetting(c.name, value), CString(c.text)) << c.name;
    EXPECT_EQ(value, CString(c.text)) << c.name;
    if (std::string(c.name) == "IDO_NAMED") continue;  // a text answer has no number
    // Starts at a value no case expects, so a lookup that left it untouched would show, also where
    // the answer is 0.
    DWORD answer = 99;
    EXPECT_EQ(product.GetSetting(c.name, answer), c.number) << c.name;
    EXPECT_EQ(answer, c.number) << c.name;
  }
  QzvProduct product;
  EXPECT_TRUE(product.CompareSetting("IDO_SWITCH", 1));
  // A missing option reads as 0, so it differs from 1 without any special handling.
  EXPECT_FALSE(product.CompareSetting("IDO_MISSING", 1));
  EXPECT_TRUE(product.CompareSetting("IDO_TITLE", CString("Nuvela K470")));
  // Letter case is ignored in an option's name but counts in its value.
  EXPECT_FALSE(product.CompareSetting("IDO_TITLE", CString("nuvela k470")));
}

// Checks that the warning depends on whether the option's resource is found, not on the text that
// comes back.
TEST(QzvProductTest, AMissingOptionGivesTheCallersDefaultAndAWarningLine) {
  // The debug log on, to a file.
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
  OptionLibrary options("pnqtjswr.dll", {text("IDO_TITLE", "Nuvela K470"), text("IDO_EMPTY", "")});
  QzvProduct product;
  // The old content must not survive: the lookup empties the value before it searches.
  CString value = "stale";
  EXPECT_EQ(product.GetSetting(value, "IDO_MISSING", ""), CString(""));
  EXPECT_EQ(value, CString(""));
  EXPECT_EQ(product.GetSetting(value, "IDO_MISSING", "fallback"), CString("fallback"));
  EXPECT_EQ(product.GetSetting(value, "IDO_TITLE", "fallback"), CString("Nuvela K470"));
  // An option that is present but empty is not missing.
  EXPECT_EQ(product.GetSetting(value, "IDO_EMPTY", "fallback"), CString(""));
  // Not 0 at the start, so the 0 expected below has to come from the lookup.
  DWORD number = 9;
  EXPECT_EQ(product.GetSetting("IDO_ABSENT_NUMBER", number), 0u);
  // Read after all the lookups, so one text holds the lines of every question above.
  const std::string log = platform::testing::readText("C:\\pnqtgui.log");
  EXPECT_NE(log.find("!Warning! IDO_MISSING => Setting not found"), std::string::npos) << log;
  EXPECT_NE(log.find("!Warning! IDO_ABSENT_NUMBER => Setting not found"), std::string::npos) << log;
  // These two were found, the empty one included, so neither may have left a warning.
  EXPECT_EQ(log.find("!Warning! IDO_TITLE"), std::string::npos) << log;
  EXPECT_EQ(log.find("!Warning! IDO_EMPTY"), std::string::npos) << log;
}

// Each token is searched for once and replaced at its first place only. The replacement comes from
// the configuration library alone, so an option without an override leaves its token in the text.
TEST(QzvProductTest, OnlyTheFirstModelTokenIsReplacedAndOnlyWhenTheModelIsOverridden) {
  OptionLibrary config = configuration();
  const std::vector<ui::testing::Option> base = {text("IDO_CONFIG_DLL", "wxhdcfg.dll"),
                                                 text("IDO_LINE", "Welcome to ~MODEL~ by ~MFG~, ~MODEL~")};
  {
    auto table = base;
    // The lookup asks for IDO_MODEL while it works on IDO_LINE, finds this override and puts
    // "Sable 7" in the first place. IDO_MFG has no override here, so its token stays.
    table.push_back(number("IDO_MODEL_OVERRIDE", kModelItem));
    OptionLibrary options("pnqtjswr.dll", table);
    QzvProduct product;
    CString value;
    EXPECT_EQ(product.GetSetting("IDO_LINE", value), CString("Welcome to Sable 7 by ~MFG~, ~MODEL~"));
  }
  // The first option library has gone out of scope with the block above, so this one of the same
  // name, without the model's override, is the one read.
  OptionLibrary options("pnqtjswr.dll", base);
  QzvProduct product;
  CString value;
  EXPECT_EQ(product.GetSetting("IDO_LINE", value), CString("Welcome to ~MODEL~ by ~MFG~, ~MODEL~"));
}

// The configuration library itself is built and could answer, so the name given for it is what
// decides here.
TEST(QzvProductTest, AConfigurationLibraryNamedWithAFolderIsNeverLoaded) {
  OptionLibrary config = configuration();
  for (const char* name : {"..\\wxhdcfg.dll", "C:\\Program Files\\PNQT\\wxhdcfg.dll", "sub/wxhdcfg.dll", ""}) {
    OptionLibrary options("pnqtjswr.dll", {text("IDO_CONFIG_DLL", name), text("IDO_NAMED", "Model"),
                                           number("IDO_NAMED_OVERRIDE", kModelItem)});
    QzvProduct product;
    CString value;
    // When the library cannot be loaded the lookup does not fail; it goes on to the option's own
    // value.
    EXPECT_EQ(product.GetSetting("IDO_NAMED", value), CString("Model")) << name;
  }
}

// The configuration library stays loaded once used, but nothing of its
// answers is kept: each question asks it again, so what its resources hold
// now is the answer, whatever it answered before.
TEST(QzvProductTest, TheConfigurationLibraryKeptLoadedIsAskedAgainForEveryAnswer) {
  OptionLibrary options("pnqtjswr.dll", {text("IDO_CONFIG_DLL", "wxhdcfg.dll"), text("IDO_NAMED", "Model"),
                                         number("IDO_NAMED_OVERRIDE", kModelItem), number("IDO_LIMIT", 5),
                                         number("IDO_LIMIT_OVERRIDE", kLimitItem)});
  QzvProduct kept;  // one object across the changes, beside one object per question
  struct {
    const char* model;  // null: the library without the item
    WORD limit;
    const char* answer;
    DWORD number;
  } const cases[] = {{"Sable 7", 80, "Sable 7", 80},
                     {"Sable 9", 90, "Sable 9", 90},
                     {nullptr, 0, "Model", 5},
                     {"Sable 7", 80, "Sable 7", 80}};
  // The third row takes both items away, so the lookups fall back to "Model" and 5. The last row
  // brings them back, which shows that an earlier failure is not remembered either.
  for (const auto& c : cases) {
    std::vector<ui::testing::Option> numbers;
    if (c.model) numbers.push_back(numberList(static_cast<WORD>(kLimitItem), {c.limit}));
    std::vector<ui::testing::StringEntry> strings;
    if (c.model) strings.push_back({kModelItem, c.model});
    // Rebuilt in each round under the same name, while the process still holds the library loaded
    // from the first round.
    OptionLibrary config("wxhdcfg.dll", numbers, strings);
    QzvProduct fresh;
    // The older object is asked first, then the new one; a remembered "Sable 7" would fail in the
    // second round for either.
    for (QzvProduct* asked : {&kept, &fresh}) {
      CString value;
      EXPECT_EQ(asked->GetSetting("IDO_NAMED", value), CString(c.answer)) << c.answer;
      DWORD number = 0;
      EXPECT_EQ(asked->GetSetting("IDO_LIMIT", number), c.number) << c.answer;
    }
  }
  // The edition's own library again, its resources as built.
  QzvProduct product;
  CString value;
  EXPECT_EQ(product.GetSetting("IDO_NAMED", value), CString("Sablequist R7430"));
  // GetModuleHandleA finds only modules already loaded and adds no reference, so this shows that
  // the lookups left the library in the process.
  EXPECT_NE(GetModuleHandleA("wxhdcfg.dll"), nullptr);
}

// Lookup objects of several threads share the loaded library; each answer is
// its own question's, never another thread's.
TEST(QzvProductTest, ThreadsAskingTheSharedConfigurationLibraryAtOnceGetTheirOwnAnswers) {
  OptionLibrary config = configuration();
  OptionLibrary options("pnqtjswr.dll", {text("IDO_CONFIG_DLL", "wxhdcfg.dll"), text("IDO_NAMED", "Model"),
                                         number("IDO_NAMED_OVERRIDE", kModelItem), number("IDO_LIMIT", 5),
                                         number("IDO_LIMIT_OVERRIDE", kLimitItem)});
  // Wrong answers are counted in an atomic, as several threads may add to it at once, and judged
  // after they have ended.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop goes on changing it; the counter is
    // captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < 50; ++i) {
        QzvProduct product;
        // Odd and even threads start with different kinds: at i = 0, thread 0 asks for the text
        // and thread 1 for the number. Questions of both kinds can so meet at the library, where
        // an answer's buffer belongs to the shared object.
        if ((i + t) % 2 == 0) {
          CString value;
          if (product.GetSetting("IDO_NAMED", value) != CString("Sable 7")) ++wrong;
        } else {
          DWORD number = 0;
          if (product.GetSetting("IDO_LIMIT", number) != 80u) ++wrong;
        }
      }
    });
  }
  // The joins come before the count is read, so no thread can still add to it.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The folder tree's worker reads the center's key (and so the options)
// while the user-interface thread loads its templates from the resource
// module: reading options never changes that module, not even for a moment.
TEST(QzvProductTest, ReadingOptionsLeavesTheProcesssResourceModuleAsItIs) {
  OptionLibrary config = configuration();
  OptionLibrary options("pnqtjswr.dll", {text("IDO_CONFIG_DLL", "wxhdcfg.dll"), text("IDO_NAMED", "Model"),
                                         number("IDO_NAMED_OVERRIDE", kModelItem), number("IDO_LIMIT", 5)});
  // Loaded as data files, the two libraries serve as distinct handles that the resource module can
  // be set to and compared with.
  HMODULE first = LoadLibraryExA("pnqtjswr.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE second = LoadLibraryExA("wxhdcfg.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Kept so that the module of the process can be put back at the end.
  const HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(first);
  {
    // An object that outlives a change of the module leaves the change.
    QzvProduct product;
    CString value;
    // This question goes through both libraries: the override from the option library, then the
    // item from the configuration library.
    product.GetSetting("IDO_NAMED", value);
    EXPECT_EQ(AfxGetResourceHandle(), first);
    // Changed while the lookup object is alive. A destructor that put back the module it found at
    // its start would bring the first handle back and fail the check after the block.
    AfxSetResourceHandle(second);
  }
  EXPECT_EQ(AfxGetResourceHandle(), second);
  std::atomic<int> changed{0};
  std::atomic<bool> reading{true};
  // Asks without pause, with a new object each time, so that the loop below looks at the module
  // while options are being read.
  std::thread reader([&] {
    while (reading) {
      QzvProduct product;
      DWORD number = 0;
      product.GetSetting("IDO_LIMIT", number);
    }
  });
  for (int i = 0; i < 2000; ++i)
    if (AfxGetResourceHandle() != second) ++changed;
  // Cleared before the join, since the reader's loop ends on nothing else.
  reading = false;
  reader.join();
  EXPECT_EQ(changed.load(), 0);
  EXPECT_EQ(AfxGetResourceHandle(), second);
  // Restored before the libraries are freed, so the resource module never names a handle already
  // given up.
  AfxSetResourceHandle(before);
  FreeLibrary(second);
  FreeLibrary(first);
}

TEST(QzvProductTest, NamesDependingOnTheSystemAreLookedUpUnderTheSystemsName) {
  // Holds only the names that the lookup translates to; a name passed on unchanged would read as
  // "ERROR".
  OptionLibrary options(
      "pnqtjswr.dll",
      {text("IDO_XKU_TECHNICALCONTACT_HELPFILE9X", "c9x.hlp"), text("IDO_XKU_TECHNICALCONTACT_HELPFILENT", "cnt.hlp"),
       text("IDO_XKU_EXECUTABLENAME_9X_PATH", "9x\\"), text("IDO_XKU_EXECUTABLENAME_NT_PATH", "2\\"),
       text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", "3\\"), text("IDO_FEATURE_ON", "on"),
       text("IDO_FEATURE_OFF", "off")});
  // The contact file has two variants and the path three: "nt4" shares the contact file of the
  // later systems but has a path of its own.
  struct {
    const char* os;
    const char* contact;
    const char* path;
  } const cases[] = {{"98", "c9x.hlp", "9x\\"},  {"me", "c9x.hlp", "9x\\"}, {"nt4", "cnt.hlp", "2\\"},
                     {"2000", "cnt.hlp", "3\\"}, {"xp", "cnt.hlp", "3\\"},  {"vista", "cnt.hlp", "3\\"}};
  for (const auto& c : cases) {
    platform::setRootSetting("os", c.os);
    QzvProduct product;
    CString value;
    EXPECT_EQ(product.GetSetting("IDO_XKU_TECHNICALCONTACT_HELPFILE", value), CString(c.contact)) << c.os;
    EXPECT_EQ(product.GetSetting("IDO_XKU_EXECUTABLENAME_PATH", value), CString(c.path)) << c.os;
    // This build's version text begins with "1": debugging messages are off.
    EXPECT_EQ(product.GetSetting("IDO_DEBUGMSG", value), CString("off")) << c.os;
  }
}

// The preload file's number wins over the option's own 80 or 48; whatever names no cartridge
// leaves those in place.
TEST(QzvProductTest, DefaultCartridgesComeFromThePreloadFileWhenItNamesOne) {
  OptionLibrary options(
      "pnqtjswr.dll",
      {text("IDO_PLC_FILENAME", "preload.ini"), text("IDO_PLC_SECTION_NAME", "Carts"),
       text("IDO_PRELOAD_KEY_DEFINEINSTALLEDCART1", "Color"), text("IDO_PRELOAD_KEY_DEFINEINSTALLEDCART2", "Black"),
       text("IDO_DEFAULTSTRING", "Default"), number("IDO_DEFAULT_COLORCART", 80), number("IDO_DEFAULT_BLACKCART", 48)});
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  const std::string file = std::string(system) + "\\preload.ini";
  struct {
    const char* contents;
    DWORD color;
    DWORD black;
  } const cases[] = {
      {nullptr, 80, 48},                              // no file
      {"[Carts]\n", 80, 48},                          // keys missing: the default text
      {"[Carts]\nColor=0\nBlack=Default\n", 80, 48},  // no preload
      {"[Carts]\nColor=5a\nBlack=3F\n", 0x5A, 0x3F},  // the installed cartridges
      {"[Carts]\nColor=zz\nBlack=12x\n", 80, 48},     // not numbers
  };
  for (const auto& c : cases) {
    // Removes the file of the row before, so the row without contents really runs without a file.
    DeleteFileA(file.c_str());
    if (c.contents) {
      ASSERT_TRUE(platform::testing::writeText(file, c.contents));
    }
    QzvProduct product;
    // One variable serves both questions, as each lookup sets it to 0 before it searches.
    DWORD value = 0;
    EXPECT_EQ(product.GetSetting("IDO_DEFAULT_COLORCART", value), c.color) << (c.contents ? c.contents : "none");
    EXPECT_EQ(product.GetSetting("IDO_DEFAULT_BLACKCART", value), c.black) << (c.contents ? c.contents : "none");
  }
}

// Builds no library of its own, so the expected values are tied to the edition's resources and
// have to change along with them.
TEST(QzvProductTest, TheDemoEditionAnswersItsModelThroughItsConfigurationLibrary) {
  QzvProduct product;
  CString value;
  EXPECT_EQ(product.GetSetting("IDO_MODEL", value), CString("Sablequist R7430"));
  EXPECT_EQ(product.GetSetting("IDO_MFG", value), CString("Dravik"));
  EXPECT_EQ(product.GetSetting("IDO_CONFIG_DLL", value), CString("wxhdcfg.dll"));
  EXPECT_TRUE(product.CompareSetting("IDO_SCANNER_SUPPORT", 1));
  DWORD width = 0;
  EXPECT_EQ(product.GetSetting("IDO_DMMAXWIDTHMM", width), 2159u);
  // Texts keep their backslashes, a folder its last one.
  EXPECT_EQ(product.GetSetting("IDO_INSTALL_ROOT_DIR", value), CString("C:\\Program Files\\Nuvela K470"));
  EXPECT_EQ(product.GetSetting("IDO_AIO_EXECUTABLENAME_PATH", value), CString("C:\\Program Files\\Nuvela K470\\"));
  EXPECT_EQ(product.GetSetting("IDO_BUNDLED_APP1_SPECIALPARAMS", value), CString(""));
  // The language strings of the edition.
  HMODULE edition = LoadLibraryA("pnqtjswr.dll");
  ASSERT_NE(edition, nullptr);
  char text[64] = {};
  // LoadStringA returns the number of characters copied, and 0 when the string does not exist.
  EXPECT_GT(LoadStringA(edition, 8003, text, sizeof text), 0);
  EXPECT_STREQ(text, "english");
  EXPECT_GT(LoadStringA(edition, 8009, text, sizeof text), 0);
  EXPECT_STREQ(text, "Tahoma");
  // Gives back the reference taken by the LoadLibraryA call above.
  FreeLibrary(edition);
}

}  // namespace
