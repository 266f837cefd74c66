// The utility window's contact and advanced pages as a person uses them:
// the library loaded by name by a host double, the window opened on the
// page by its topic, links and buttons clicked; what the shell was asked to
// open, what the registry holds and which programs started are checked.
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/user.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterDouble.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/ink/testing/PageDriving.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
using NoArguments = INT (*)();

constexpr const char* kPrinter = "Office Printer";
constexpr const char* kCaption = "Printer Utility - Office Printer";
constexpr int kContactTopic = 104;
constexpr int kAdvancedTopic = 105;

void SetLocale(const char* locale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

std::string SystemFolder() {
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, sizeof system);
  return system;
}

void MakeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('\\', 3); end != std::string::npos; end = folder.find('\\', end + 1))
    ::CreateDirectoryA(folder.substr(0, end).c_str(), nullptr);
}

// A printer value under the printer's key of the Windows 9x line.
DWORD PrinterNumber(const char* subkey, const char* name, DWORD fallback) {
  const std::string path =
      std::string("System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\") + subkey;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
  DWORD value = fallback;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
    value = fallback;
  RegCloseKey(key);
  return value;
}

// A text value under the printer's key of the Windows 9x line and its
// stored size; "<none>" when missing.
std::pair<std::string, DWORD> PrinterText(const char* subkey, const char* name) {
  const std::string path =
      std::string("System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\") + subkey;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {"<none>", 0};
  char value[64] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return {"<none>", 0};
  return {value, size};
}

void SetPrinterText(const char* subkey, const char* name, const char* value) {
  const std::string path =
      std::string("System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\") + subkey;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                 static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(key);
}

void SetClassText(const char* path, const char* value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                 static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(key);
}

// The runs of the program recorder: each its command line, then its
// arguments.
std::vector<std::vector<std::string>> RecordedRuns() {
  std::vector<std::vector<std::string>> runs;
  std::ifstream in(platform::rootPath() + "/programs.log");
  std::vector<std::string> run;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) {
      run.push_back(line);
      continue;
    }
    runs.push_back(run);
    run.clear();
  }
  return runs;
}

// Clicks `button`, whose action cannot store what it should, and answers
// the message box that tells so; false when no box with a text came.
bool ClickAndAnswerTheFailure(const UiDriver& ui, HWND button) {
  if (!ui.click(button)) return false;
  HWND box = ui.waitForMessageBox();
  if (!box || ui.messageBoxText(box).empty()) return false;
  return ui.answerMessageBox(box, IDOK);
}

// The program of a recorded command line: its first argument, unquoted.
std::string ProgramOf(const std::string& line) {
  if (!line.empty() && line[0] == '"') return line.substr(1, line.find('"', 1) - 1);
  return line.substr(0, line.find(' '));
}

class SettingsPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    SetLocale("00000409");
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.InkPercent1 = 60;
    ink.InkPercent2 = 40;
    ink.iLogCartID1 = 48;
    ink.iLogCartID2 = 80;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
    platform::shell::clearRequests();
    platform::setRootSetting("os", "98");
  }
  void TearDown() override { terminate(); }
  int init(int topic) {
    return host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &HostDouble::callback); });
  }
  int terminate() {
    return host.onHostThread([&] { return host.entry<NoArguments>("XKUTerminateNow")(); });
  }
  HWND openOn(int topic) {
    if (init(topic) != 1) return nullptr;
    return ui.waitFor(Query::ofText(kCaption));
  }
  // A control of the page that shows (pages share control numbers): the
  // contact page has its title 6077, the advanced page its label 6180.
  HWND control(HWND window, int id) {
    for (int mark : {6077, 6180}) {
      HWND marked = ui.find(Query::ofClass("Static").in(window).withId(mark).includingHidden());
      if (marked && IsWindowVisible(GetParent(marked)))
        return ui.find(Query().in(GetParent(marked)).withId(id).includingHidden());
    }
    return nullptr;
  }
  // The advanced page's two-way box clicked and its question answered OK:
  // true once the footer offers apply and discard.
  bool turnTwoWayOff(HWND window) {
    HWND box = ui.find(Query::ofClass("Button").in(window).withId(6099));
    if (!box || !ui.click(box)) return false;
    HWND question = ui.waitForMessageBox();
    return question && ui.answerMessageBox(question, IDOK) &&
           ui.waitUntil([&] { return shows(window, 6044) && shows(window, 6045); });
  }
  bool shows(HWND window, int id) {
    HWND found = control(window, id);
    return found && ui.isVisible(found);
  }
  std::string textOf(HWND window, int id) {
    HWND found = control(window, id);
    return found ? ui.text(found) : std::string("<none>");
  }
  // A link counts clicks on its picture and its text, which starts after
  // the picture: a click at the text's start.
  bool clickLink(HWND window, int id) { return ui.clickAt(control(window, id), {34, 8}); }
  // The files the shell was asked to open since the last look.
  std::vector<std::string> opened() {
    std::vector<std::string> files;
    for (const auto& request : platform::shell::requests()) files.push_back(request.file);
    platform::shell::clearRequests();
    return files;
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};
};

// Which links show by the user's locale (the special offer only in North
// America), the override options and the order-buttons option.
TEST_F(SettingsPagesTest, TheContactPageShowsItsLinksByLocaleAndTheEditionsOptions) {
  const struct {
    const char* locale;
    DWORD orderButtons;
    DWORD numbersButton;
    const char* overridden;  // an override option set to "1", or null
    std::vector<int> shown;
    std::vector<int> hidden;
  } cases[] = {
      {"00000409", 0, 1, nullptr, {6070, 6071, 6072, 6073, 6074, 6075, 6076, 6016, 6040, 6044, 6043}, {6030, 6003}},
      {"00001009", 0, 1, nullptr, {6076}, {}},
      {"00001009", 0, 1, "IDO_SPECIALOFFER_URL_OVERRIDE", {6070}, {6076}},
      {"00000407", 0, 1, nullptr, {6070}, {6076}},
      {"00000809", 0, 0, nullptr, {6075}, {6076, 6074}},
      {"00000409", 1, 1, nullptr, {6030, 6003, 6045, 6042, 6043}, {6074, 6075, 6044}},
      {"00000409", 0, 1, "IDO_SUPPLIES_URL_OVERRIDE", {6071}, {6070}},
      {"00000409", 0, 1, "IDO_SUPPORT_URL_OVERRIDE", {6070}, {6071}},
      {"00000409", 0, 1, "IDO_REGISTRATION_URL_OVERRIDE", {6070}, {6072}},
      {"00000409", 0, 1, "IDO_SOFTWARE_URL_OVERRIDE", {6070}, {6073}},
      {"00000409", 0, 1, "IDO_MORECONTACT_URL_OVERRIDE", {6070}, {6016, 6040}},
  };
  for (const auto& c : cases) {
    SetLocale(c.locale);
    std::vector<ui::testing::Option> options = {number("IDO_ORDER_INKCART_BUTTONS_OPTION", c.orderButtons),
                                                number("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", c.numbersButton)};
    if (c.overridden) options.push_back(text(c.overridden, "1"));
    OptionLibrary edition("pnqtjswr.dll", options);
    HWND window = openOn(kContactTopic);
    ASSERT_NE(window, nullptr);
    const std::string label = std::string(c.locale) + " " + (c.overridden ? c.overridden : "-");
    for (int id : c.shown) EXPECT_TRUE(ui.waitUntil([&] { return shows(window, id); })) << label << " " << id;
    for (int id : c.hidden) EXPECT_FALSE(shows(window, id)) << label << " " << id;
    EXPECT_EQ(textOf(window, 6077), "Contact information");
    if (&c == &cases[0]) {
      EXPECT_EQ(galleryPicture(window, "utility-contact"), std::vector<std::string>{});
    }
    if (c.orderButtons == 1) {
      EXPECT_EQ(textOf(window, 6045), "Close");
      EXPECT_EQ(textOf(window, 6043), "Order ink");
      EXPECT_EQ(galleryPicture(window, "utility-contact-order-buttons"), std::vector<std::string>{});
    }
    terminate();
  }
}

// Each web link opens its page's address: the edition's address of the
// page, or the PC maker's support address when the order buttons are on.
TEST_F(SettingsPagesTest, EachContactLinkOpensItsPagesAddress) {
  const std::string site = "https://www.example.com/k470/";
  const struct {
    DWORD orderButtons;
    int link;
    std::string address;
  } cases[] = {{1, 6070, site + "supplies/"},    {1, 6071, "https://support.example.com/"},
               {0, 6071, site + "support/"},     {1, 6072, site + "registration/"},
               {1, 6073, site + "software/"},    {1, 6016, site + "homepage/"},
               {1, 6076, site + "specialoffer/"}};
  for (const auto& c : cases) {
    std::unique_ptr<OptionLibrary> edition;
    if (c.orderButtons == 0)
      edition = std::make_unique<OptionLibrary>(
          "pnqtjswr.dll", std::vector<ui::testing::Option>{number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0),
                                                           text("IDO_SUPPORT_SUBURL", "support.html"),
                                                           text("IDO_SUPPORT_URL_OVERRIDE", site + "support/")});
    HWND window = openOn(kContactTopic);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return control(window, c.link) != nullptr; })) << c.link;
    ASSERT_TRUE(clickLink(window, c.link)) << c.link;
    ASSERT_TRUE(ui.waitUntil([&] { return !platform::shell::requests().empty(); })) << c.link;
    EXPECT_EQ(opened(), std::vector<std::string>{c.address}) << c.link;
    terminate();
  }
}

TEST_F(SettingsPagesTest, TheContactPagesLocalPagesOpenFromTheLibrarysFolder) {
  OptionLibrary edition("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0),
                                         number("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", 1)});
  HWND window = openOn(kContactTopic);
  ASSERT_NE(window, nullptr);
  for (const auto& [link, name] : {std::pair{6074, "pnqtsply.htm"}, std::pair{6075, "pnqttcsp.htm"}}) {
    ASSERT_TRUE(clickLink(window, link)) << link;
    ASSERT_TRUE(ui.waitUntil([&] { return !platform::shell::requests().empty(); })) << link;
    const auto files = opened();
    ASSERT_EQ(files.size(), 1u);
    const std::string file = files[0];
    EXPECT_EQ(file.substr(file.size() - std::strlen(name) - 1), std::string("\\") + name) << file;
    EXPECT_EQ(file.find(".."), std::string::npos) << file;
  }
}

// The supplies number by the locale's key in the driver's INI file, else
// the fallback key; a name with a folder in it reads nothing, while two dots
// inside a bare name are part of the name.
TEST_F(SettingsPagesTest, TheSuppliesNumberIsReadByTheLocalesKeyOrTheFallback) {
  const std::string folder = SystemFolder() + "\\spool\\drivers\\w32x86\\3\\";
  MakeFolders(folder);
  for (const char* name : {"pnqtphon.ini", "pnqt..phon.ini"}) {
    const std::string file = folder + name;
    ::WritePrivateProfileStringA("Phone", "0x0407", "555-0407", file.c_str());
    ::WritePrivateProfileStringA("Phone", "Default", "555-0100", file.c_str());
  }
  const struct {
    const char* locale;
    const char* fileName;
    const char* number;
  } cases[] = {{"00000407", "pnqtphon.ini", "555-0407"},
               {"0000040C", "pnqtphon.ini", "555-0100"},
               {"00000407", "pnqt..phon.ini", "555-0407"},
               {"00000407", "..\\3\\pnqtphon.ini", ""}};
  for (const auto& c : cases) {
    SetLocale(c.locale);
    OptionLibrary edition(
        "pnqtjswr.dll",
        {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 1), text("IDO_PHONENUMBER_INIFILE_NAME", c.fileName),
         text("IDO_PHONENUMBER_SECTION_NAME", "Phone"), text("IDO_PHONENNUMBER_DEFAULT_KEY_NAME", "Default"),
         text("IDO_DEFAULTSTRING", "Default")});
    HWND window = openOn(kContactTopic);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ui.waitUntil([&] { return shows(window, 6003); })) << c.locale;
    EXPECT_EQ(textOf(window, 6003), c.number) << c.locale << " " << c.fileName;
    terminate();
  }
}

// The footer's Close ends the session; with the order buttons "Close" is
// the second button.
TEST_F(SettingsPagesTest, TheContactFootersCloseEndsTheSession) {
  for (const auto& [option, close] : {std::pair{0u, 6044}, std::pair{1u, 6045}}) {
    OptionLibrary edition("pnqtjswr.dll", {number("IDO_ORDER_INKCART_BUTTONS_OPTION", option)});
    HWND window = openOn(kContactTopic);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.waitUntil([&, close = close] { return shows(window, close); }));
    ASSERT_TRUE(ui.click(control(window, close)));
    EXPECT_TRUE(ui.waitUntilGone(window)) << option;
    EXPECT_TRUE(host.waitForCall(6)) << option;
  }
}

// The options the advanced page reads, each entry shown.
std::vector<ui::testing::Option> AdvancedEdition(std::vector<ui::testing::Option> changed = {}) {
  std::vector<ui::testing::Option> options = {number("IDO_ORDER_INKCART_BUTTONS_OPTION", 0),
                                              number("IDO_PARALLELPORT", 1),
                                              number("IDO_PRINTERSUPPORTSTDOS", 1),
                                              number("IDO_SUPPORT_WEBUPDATE", 1),
                                              number("IDO_CORVEXAP2PFIGURATION", 1),
                                              number("IDO_CATS_GUI_SUPPORTED", 1),
                                              text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll"),
                                              text("IDO_WEBUPDATE_EXE", "pnqtupdx.exe")};
  for (auto& option : changed) {
    bool replaced = false;
    for (auto& existing : options)
      if (existing.name == option.name) existing = option, replaced = true;
    if (!replaced) options.push_back(option);
  }
  return options;
}

// The DOS entry only for a local printer on the Windows 9x line outside
// Japan in an edition that supports it; the two-way box only on a local
// port of a parallel-port edition; web update and network by the options.
TEST_F(SettingsPagesTest, TheAdvancedPageShowsItsEntriesByPortLocaleSystemAndOptions) {
  const struct {
    DWORD portType;
    const char* locale;
    const char* os;
    std::vector<ui::testing::Option> options;
    bool dos, twoWay, webUpdate, network;
  } cases[] = {
      {1, "00000409", "98", {}, true, true, true, true},
      {3, "00000409", "98", {}, false, false, true, true},
      {5, "00000409", "98", {}, false, false, true, true},
      {9, "00000409", "98", {}, false, false, true, true},
      {1, "00000411", "98", {}, false, true, true, true},
      {1, "00000409", "xp", {}, false, true, true, true},
      {1, "00000409", "98", {number("IDO_PRINTERSUPPORTSTDOS", 0)}, false, true, true, true},
      {1, "00000409", "98", {number("IDO_PARALLELPORT", 0)}, true, false, true, true},
      {1, "00000409", "98", {number("IDO_SUPPORT_WEBUPDATE", 0)}, true, true, false, true},
      {1, "00000409", "98", {number("IDO_CORVEXAP2PFIGURATION", 0)}, true, true, true, false},
  };
  for (const auto& c : cases) {
    port.iPortType = c.portType;
    SetLocale(c.locale);
    platform::setRootSetting("os", c.os);
    OptionLibrary edition("pnqtjswr.dll", AdvancedEdition(c.options));
    HWND window = openOn(kAdvancedTopic);
    ASSERT_NE(window, nullptr);
    const std::string label =
        std::to_string(c.portType) + " " + c.locale + " " + c.os + " " + (c.options.empty() ? "-" : c.options[0].name);
    ASSERT_TRUE(ui.waitUntil([&] { return shows(window, 6039); })) << label;
    EXPECT_EQ(textOf(window, 6041), "Advanced");
    EXPECT_EQ(shows(window, 6035), c.dos) << label;
    EXPECT_EQ(shows(window, 6178), c.dos) << label;
    HWND box = ui.find(Query::ofClass("Button").in(window).withId(6099).includingHidden());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.isVisible(box), c.twoWay) << label;
    EXPECT_EQ(shows(window, 6037), c.webUpdate) << label;
    EXPECT_EQ(shows(window, 6038), c.network) << label;
    if (&c == &cases[0]) {
      EXPECT_EQ(galleryPicture(window, "utility-advanced"), std::vector<std::string>{});
    }
    terminate();
  }
}

// Turning two-way communication off asks first: Cancel leaves it on and
// the footer as it was; OK makes the footer offer apply and discard, and
// apply stores the choice.
TEST_F(SettingsPagesTest, TurningTwoWayCommunicationOffAsksAndApplyStoresIt) {
  port.iPortType = 1;
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  HWND window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  HWND box = ui.find(Query::ofClass("Button").in(window).withId(6099));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.checkState(box), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(shows(window, 6043));

  ASSERT_TRUE(ui.click(box));
  HWND question = ui.waitForMessageBox();
  ASSERT_NE(question, nullptr);
  EXPECT_NE(ui.messageBoxText(question).find("Turn it off?"), std::string::npos);
  ASSERT_TRUE(ui.answerMessageBox(question, IDCANCEL));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
  EXPECT_TRUE(shows(window, 6043));
  EXPECT_FALSE(shows(window, 6044));

  ASSERT_TRUE(ui.click(box));
  question = ui.waitForMessageBox();
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(ui.answerMessageBox(question, IDOK));
  EXPECT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_CHECKED; }));
  EXPECT_TRUE(ui.waitUntil([&] { return shows(window, 6044) && shows(window, 6045); }));
  EXPECT_FALSE(shows(window, 6043));
  EXPECT_EQ(galleryPicture(window, "utility-advanced-changed"), std::vector<std::string>{});

  ASSERT_TRUE(ui.click(control(window, 6044)));
  EXPECT_TRUE(ui.waitUntilGone(window));
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Bidi", 7), 0u);
}

// Discard after a change keeps the stored setting and closes the window.
TEST_F(SettingsPagesTest, DiscardAfterTurningTwoWayOffKeepsItOnAndCloses) {
  port.iPortType = 1;
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  HWND window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(turnTwoWayOff(window));
  EXPECT_EQ(textOf(window, 6045), "Cancel");
  ASSERT_TRUE(ui.click(control(window, 6045)));
  EXPECT_TRUE(ui.waitUntilGone(window));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Bidi", 7), 1u);
}

// Every call on the printer's "XKU" and "PrinterDriverData" keys fails: the
// window opens with the defaults over the settings it cannot read (two-way
// communication on). An Apply that cannot store the choice is told and
// keeps the window with the choice; it stores once the registry answers.
TEST_F(SettingsPagesTest, ARegistryThatFailsOpensWithTheDefaultsAndAnApplyItCannotStoreIsTold) {
  port.iPortType = 1;
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  const std::string printerKey = "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\";
  const auto storeBidi = [&](DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (printerKey + "GUI\\XKU").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Bidi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  };
  const auto failAll = [&] {
    for (const char* subkey : {"GUI\\XKU", "PrinterDriverData"})
      platform::failRegistryCalls(HKEY_LOCAL_MACHINE, printerKey + subkey, 1000, ERROR_NOT_ENOUGH_MEMORY);
  };
  storeBidi(0);
  failAll();
  HWND window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  HWND box = ui.find(Query::ofClass("Button").in(window).withId(6099));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.checkState(box), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(terminate(), 1);
  EXPECT_TRUE(ui.waitUntilGone(window));
  platform::clearRegistryFaults();
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Bidi", 7), 0u);

  storeBidi(1);
  window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(turnTwoWayOff(window));
  box = ui.find(Query::ofClass("Button").in(window).withId(6099));
  failAll();
  ASSERT_TRUE(ClickAndAnswerTheFailure(ui, control(window, 6044)));
  EXPECT_TRUE(ui.isVisible(window));
  EXPECT_TRUE(shows(window, 6044));
  EXPECT_EQ(ui.checkState(box), static_cast<UINT>(BST_CHECKED));
  platform::clearRegistryFaults();
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Bidi", 7), 1u);
  // Away from the first click's point: the same point again so soon would
  // be a double click.
  RECT apply{};
  GetClientRect(control(window, 6044), &apply);
  ASSERT_TRUE(ui.clickAt(control(window, 6044), POINT{apply.right / 2 - 10, apply.bottom / 2}));
  EXPECT_TRUE(ui.waitUntilGone(window));
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Bidi", 7), 0u);
}

// The settings of a printer an administrator installed, opened by a user
// who may not write them: the page shows the machine's two-way switch (off),
// and reading the settings makes no key of his, so no default of a fresh
// copy of his hides what the machine stores.
TEST_F(SettingsPagesTest, AUserWithoutAdministratorRightsSeesTheMachinesSettingsAndReadingMakesNoKeyOfHis) {
  port.iPortType = 1;
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  const std::string printerKey = "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (printerKey + "GUI\\XKU").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const char* name : {"Bidi", "Show Network Errors"}) {
    const DWORD off = 0;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
  }
  RegCloseKey(key);
  SetPrinterText("PrinterDriverData", "DisableDOS", "1");
  platform::setRootSetting("administrator", "0");

  HWND window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  HWND box = ui.find(Query::ofClass("Button").in(window).withId(6099));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ui.checkState(box), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(terminate(), 1);
  EXPECT_TRUE(ui.waitUntilGone(window));
  for (const char* subkey : {"GUI\\XKU", "PrinterDriverData"}) {
    SCOPED_TRACE(subkey);
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (printerKey + subkey).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  }
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Bidi", 7), 0u);
  EXPECT_EQ(PrinterText("PrinterDriverData", "DisableDOS").first, "1");
}

// Each footer button of the contact and advanced pages by the order-buttons
// option: help opens the page's topic, order starts the edition's ordering
// program by its path, close ends the session.
TEST_F(SettingsPagesTest, EachFooterButtonOfTheSettingsPagesActsByTheOrderButtonsOption) {
  ASSERT_TRUE(
      platform::registerProgram("pnqtdiro.exe", platform::testing::programFolder() + "/utility_program_recorder"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "UtilityProgramRecorder");
  ASSERT_NE(ran, nullptr);
  enum Action { kHelp, kOrder, kClose };
  const struct {
    int topic;
    DWORD orderButtons;
    int button;
    Action action;
  } cases[] = {
      {kContactTopic, 0, 6043, kHelp},   {kContactTopic, 1, 6042, kHelp},   {kContactTopic, 1, 6043, kOrder},
      {kContactTopic, 1, 6045, kClose},  {kAdvancedTopic, 0, 6042, kHelp},  {kAdvancedTopic, 1, 6045, kHelp},
      {kAdvancedTopic, 1, 6042, kOrder}, {kAdvancedTopic, 1, 6044, kClose},
  };
  std::size_t orders = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.topic << " " << c.orderButtons << " " << c.button);
    OptionLibrary edition(
        "pnqtjswr.dll",
        AdvancedEdition({number("IDO_ORDER_INKCART_BUTTONS_OPTION", c.orderButtons),
                         text("IDO_XKU_EXECUTABLENAME_9X_PATH", "Nuvela"), text("IDO_DIRO_NT", "pnqtdiro.exe"),
                         text("IDO_DESKTOPICON_EXECUTABLENAME_ARGUMENTS", "/order /quiet")}));
    HWND window = openOn(c.topic);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return shows(window, c.button); }));
    if (c.action == kOrder) {
      EXPECT_EQ(textOf(window, c.button), "Order ink");
    }
    if (c.action == kClose) {
      EXPECT_EQ(textOf(window, c.button), "Close");
    }
    const std::size_t before = host.calls().size();
    ASSERT_TRUE(ui.click(control(window, c.button)));
    if (c.action == kHelp) {
      const std::string topic = c.topic == kContactTopic ? "220" : "221";
      EXPECT_TRUE(ui.waitUntil([&] { return ui::testing::lastHelpShown() == "pnqtxku.hlp>main2 1 " + topic; }))
          << ui::testing::lastHelpShown();
    } else if (c.action == kOrder) {
      ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
      ++orders;
    } else {
      EXPECT_TRUE(ui.waitUntilGone(window));
      EXPECT_TRUE(host.waitForCalls(before + 1));
    }
    if (c.action != kClose) {
      EXPECT_TRUE(ui.isVisible(window));
    }
    terminate();
  }
  const auto runs = RecordedRuns();
  ASSERT_EQ(runs.size(), orders);
  for (const auto& run : runs) {
    EXPECT_EQ(ProgramOf(run[0]), SystemFolder() + "\\Nuvela\\pnqtdiro.exe");
    EXPECT_EQ(std::vector<std::string>(run.begin() + 1, run.end()), (std::vector<std::string>{"/order", "/quiet"}));
  }
  CloseHandle(ran);
}

// Web update starts the edition's program by its path with its arguments
// apart; exit code 1 closes the window, any other leaves it open. A name
// that is no bare file name starts nothing.
TEST_F(SettingsPagesTest, WebUpdateStartsTheEditionsProgramAndItsExitCodeOneClosesTheWindow) {
  ASSERT_TRUE(
      platform::registerProgram("pnqtupdx.exe", platform::testing::programFolder() + "/utility_program_recorder"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "UtilityProgramRecorder");
  ASSERT_NE(ran, nullptr);
  const struct {
    const char* exitCode;
    bool closes;
  } cases[] = {{"0", false}, {"1", true}, {"2", false}};
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  for (const auto& c : cases) {
    platform::setRootSetting("recorder-exit", c.exitCode);
    HWND window = openOn(kAdvancedTopic);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.click(control(window, 6037)));
    ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0) << c.exitCode;
    if (c.closes) {
      EXPECT_TRUE(ui.waitUntilGone(window)) << c.exitCode;
    } else {
      // The window answers once the wait is over and stays.
      EXPECT_EQ(host.onHostThread([&] { return IsWindowVisible(window) ? 1 : 0; }), 1) << c.exitCode;
    }
    terminate();
  }
  const auto runs = RecordedRuns();
  ASSERT_EQ(runs.size(), 3u);
  for (const auto& run : runs) {
    ASSERT_EQ(run.size(), 2u);
    const std::string program = ProgramOf(run[0]);
    EXPECT_EQ(program.substr(program.size() - 13), "\\pnqtupdx.exe") << run[0];
    EXPECT_EQ(program.find(".."), std::string::npos) << run[0];
    EXPECT_EQ(run[1], "english");
  }
  CloseHandle(ran);
}

TEST_F(SettingsPagesTest, AWebUpdateProgramNamedWithAFolderIsNotStarted) {
  ASSERT_TRUE(
      platform::registerProgram("pnqtupdx.exe", platform::testing::programFolder() + "/utility_program_recorder"));
  for (const char* name : {"..\\pnqtupdx.exe", "C:\\Temp\\pnqtupdx.exe", ""}) {
    OptionLibrary edition("pnqtjswr.dll", AdvancedEdition({text("IDO_WEBUPDATE_EXE", name)}));
    HWND window = openOn(kAdvancedTopic);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.click(control(window, 6037)));
    EXPECT_EQ(host.onHostThread([&] { return IsWindowVisible(window) ? 1 : 0; }), 1) << name;
    terminate();
  }
  EXPECT_TRUE(RecordedRuns().empty());
}

// The job status options and the version dialog open from their buttons
// and close again.
TEST_F(SettingsPagesTest, TheJobStatusAndVersionButtonsOpenTheirDialogs) {
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  HWND window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  for (const auto& [button, caption] : {std::pair{6036, kPrinter}, std::pair{6039, "About"}}) {
    ASSERT_TRUE(ui.click(control(window, button))) << button;
    HWND dialog = ui.waitFor(Query::ofText(caption));
    ASSERT_NE(dialog, nullptr) << caption;
    EXPECT_EQ(galleryPicture(dialog, std::string("utility-advanced-") + std::to_string(button)),
              std::vector<std::string>{});
    ASSERT_TRUE(ui.click(ui.find(Query::ofClass("Button").in(dialog).withId(IDCANCEL))));
    EXPECT_TRUE(ui.waitUntilGone(dialog)) << caption;
  }
  EXPECT_TRUE(ui.isVisible(window));
}

// The participation entry follows the retriever's level: 2 and 3 enable
// the button (with their texts), anything else disables it.
TEST_F(SettingsPagesTest, TheParticipationEntryFollowsTheRetrieversLevel) {
  OptionLibrary edition("pnqtjswr.dll", AdvancedEdition());
  const struct {
    const char* level;
    bool enabled;
    const char* label;
  } cases[] = {{"2", true, "You take part in improving the printer."},
               {"3", true, "You do not take part in improving the printer."},
               {"0", false, "You do not take part in improving the printer."}};
  for (const auto& c : cases) {
    platform::setRootSetting("participation", c.level);
    HWND window = openOn(kAdvancedTopic);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window, 7108), c.label) << c.level;
    EXPECT_EQ(ui.isEnabled(control(window, 7107)), c.enabled) << c.level;
    EXPECT_EQ(textOf(window, 7107), "Usage data");
    terminate();
  }
}

// The DOS printing settings, opened from the advanced page of a local
// printer on the Windows 9x line.
class DosSettingsTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    port.iPortType = 1;
  }
  HWND openDialog() {
    HWND window = openOn(kAdvancedTopic);
    if (!window || !ui.click(control(window, 6035))) return nullptr;
    return ui.waitFor(Query::ofText("DOS printing settings"));
  }
  HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  std::string typeface(HWND dialog) { return ui.items(item(dialog, 6075)).at(ui.selection(item(dialog, 6075))); }
  std::string characterSet(HWND dialog) { return ui.items(item(dialog, 6074)).at(ui.selection(item(dialog, 6074))); }
  static std::string Value(const char* name) { return PrinterText("PrinterDriverData", name).first; }
  OptionLibrary edition{"pnqtjswr.dll", AdvancedEdition()};
};

// A printer without the settings gets the locale's defaults, each text
// stored with its end and no more.
TEST_F(DosSettingsTest, APrinterWithoutSettingsGetsTheLocalesDefaults) {
  const struct {
    const char* locale;
    const char* charSet;
    const char* shown;
  } cases[] = {{"00000409", "341", "Symbol set 10U"},
               {"00000419", "114", "Symbol set 3R"},
               {"0000040E", "565", "Symbol set 17U"},
               {"0000040C", "437", "Symbol set 13U"}};
  for (const auto& c : cases) {
    SetLocale(c.locale);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE,
                  "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\PrinterDriverData");
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << c.locale;
    EXPECT_EQ(ui.items(item(dialog, 6075)).size(), 5u);
    EXPECT_EQ(ui.items(item(dialog, 6074)).size(), 52u);
    EXPECT_EQ(typeface(dialog), "Courier 10 cpi");
    EXPECT_EQ(characterSet(dialog), c.shown) << c.locale;
    EXPECT_EQ(ui.checkState(item(dialog, 6099)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ui.checkState(item(dialog, 6052)), static_cast<UINT>(BST_UNCHECKED));
    if (&c == &cases[0]) {
      EXPECT_EQ(galleryPicture(dialog, "utility-dos-settings"), std::vector<std::string>{});
    }
    const std::pair<const char*, std::string> stored[] = {
        {"CharSet", c.charSet}, {"TypeFace", "3"}, {"Pitch", "1000"}, {"CarriageDef", "0"}, {"DisableDOS", "0"}};
    for (const auto& [name, value] : stored) {
      EXPECT_EQ(PrinterText("PrinterDriverData", name), std::make_pair(value, static_cast<DWORD>(value.size() + 1)))
          << c.locale << " " << name;
    }
    ASSERT_TRUE(ui.click(item(dialog, 6002)));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    terminate();
  }
}

// Save writes the chosen rows; with DOS printing off its controls look
// and act disabled, and their values are still written.
TEST_F(DosSettingsTest, SaveWritesTheChosenRowsAndDosOffDisablesItsControls) {
  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.select(item(dialog, 6075), 4));
  ASSERT_TRUE(ui.selectText(item(dialog, 6074), "Symbol set 0N"));
  ASSERT_TRUE(ui.click(item(dialog, 6052)));
  ASSERT_TRUE(ui.click(item(dialog, 6099)));
  EXPECT_TRUE(ui.waitUntil([&] { return !ui.isEnabled(item(dialog, 6075)); }));
  for (int id : {6074, 6052, 6000, 6076, 6077}) EXPECT_FALSE(ui.isEnabled(item(dialog, id))) << id;
  EXPECT_TRUE(ui.isEnabled(item(dialog, 6078)));
  ASSERT_TRUE(ui.click(item(dialog, 6078)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(Value("Pitch"), "1200");
  EXPECT_EQ(Value("TypeFace"), "6");
  EXPECT_EQ(Value("CharSet"), "14");
  EXPECT_EQ(Value("CarriageDef"), "1");
  EXPECT_EQ(Value("DisableDOS"), "1");
}

// A save the registry refuses is told and closes nothing: the choice stays
// on screen and a second save stores it.
TEST_F(DosSettingsTest, ASaveThatFailsIsToldAndKeepsTheDialogOpen) {
  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.select(item(dialog, 6075), 4));
  platform::failRegistryCalls(HKEY_LOCAL_MACHINE,
                              "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\PrinterDriverData",
                              1, ERROR_NOT_ENOUGH_MEMORY);
  ASSERT_TRUE(ClickAndAnswerTheFailure(ui, item(dialog, 6078)));
  EXPECT_TRUE(ui.isVisible(dialog));
  EXPECT_EQ(Value("Pitch"), "1000");
  ASSERT_TRUE(ui.click(item(dialog, 6078)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(Value("Pitch"), "1200");
  EXPECT_EQ(Value("TypeFace"), "6");
}

// Stored values choose their rows; Defaults shows the locale's choices and
// Cancel afterwards keeps what was stored. Values outside the tables show
// the first rows.
TEST_F(DosSettingsTest, StoredValuesChooseTheRowsAndDefaultsThenCancelKeepThem) {
  const struct {
    const char* typeface;
    const char* pitch;
    const char* charSet;
    const char* shownTypeface;
    const char* shownSet;
  } cases[] = {{"6", "1200", "14", "Letter Gothic 12 cpi", "Symbol set 0N"},
               {"4101", "2000", "757", "Times 20 cpi", "Symbol set 23U"},
               {"77", "1000", "9999", "Times (proportional)", "Symbol set 10U"}};
  for (const auto& c : cases) {
    SetPrinterText("PrinterDriverData", "TypeFace", c.typeface);
    SetPrinterText("PrinterDriverData", "Pitch", c.pitch);
    SetPrinterText("PrinterDriverData", "CharSet", c.charSet);
    SetPrinterText("PrinterDriverData", "CarriageDef", "1");
    SetPrinterText("PrinterDriverData", "DisableDOS", "1");
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(typeface(dialog), c.shownTypeface) << c.typeface;
    EXPECT_EQ(characterSet(dialog), c.shownSet) << c.charSet;
    EXPECT_EQ(ui.checkState(item(dialog, 6052)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ui.checkState(item(dialog, 6099)), static_cast<UINT>(BST_UNCHECKED));
    // Defaults are offered only while DOS printing is on.
    ASSERT_TRUE(ui.click(item(dialog, 6099)));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(item(dialog, 6000)); }));
    ASSERT_TRUE(ui.click(item(dialog, 6000)));
    EXPECT_TRUE(ui.waitUntil([&] { return typeface(dialog) == "Courier 10 cpi"; }));
    EXPECT_EQ(characterSet(dialog), "Symbol set 10U");
    EXPECT_EQ(ui.checkState(item(dialog, 6052)), static_cast<UINT>(BST_UNCHECKED));
    ASSERT_TRUE(ui.click(item(dialog, 6002)));
    EXPECT_TRUE(ui.waitUntilGone(dialog));
    EXPECT_EQ(Value("TypeFace"), c.typeface);
    EXPECT_EQ(Value("Pitch"), c.pitch);
    EXPECT_EQ(Value("CharSet"), c.charSet);
    EXPECT_EQ(Value("CarriageDef"), "1");
    EXPECT_EQ(Value("DisableDOS"), "1");
    terminate();
  }
}

// The DOS settings an administrator stored, opened by a user who may not
// write them: the dialog shows the machine's rows and switches, and reading
// them makes no key of his.
TEST_F(DosSettingsTest, AUserWithoutAdministratorRightsSeesTheMachinesSettingsAndReadingMakesNoKeyOfHis) {
  SetPrinterText("PrinterDriverData", "TypeFace", "6");
  SetPrinterText("PrinterDriverData", "Pitch", "1200");
  SetPrinterText("PrinterDriverData", "CharSet", "14");
  SetPrinterText("PrinterDriverData", "CarriageDef", "1");
  SetPrinterText("PrinterDriverData", "DisableDOS", "1");
  platform::setRootSetting("administrator", "0");
  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(typeface(dialog), "Letter Gothic 12 cpi");
  EXPECT_EQ(characterSet(dialog), "Symbol set 0N");
  EXPECT_EQ(ui.checkState(item(dialog, 6052)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.checkState(item(dialog, 6099)), static_cast<UINT>(BST_UNCHECKED));
  ASSERT_TRUE(ui.click(item(dialog, 6002)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  terminate();
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER,
                          "System\\CurrentControlSet\\control\\Print\\Printers\\Office Printer\\PrinterDriverData", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
}

// The network settings, opened from the advanced page.
class NetworkSettingsTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    port.iPortType = 5;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const DWORD one = 1;
    RegSetValueExA(key, "Enable P2P", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);
    for (const char* program : {"pnqtnetc.exe", "pnqtinsh.exe"})
      ASSERT_TRUE(platform::registerProgram(program, platform::testing::programFolder() + "/utility_program_recorder"));
    ran = CreateSemaphoreA(nullptr, 0, 100, "UtilityProgramRecorder");
    ASSERT_NE(ran, nullptr);
  }
  void TearDown() override {
    SettingsPagesTest::TearDown();
    CloseHandle(ran);
  }
  static std::vector<ui::testing::Option> Edition(std::vector<ui::testing::Option> changed = {}) {
    std::vector<ui::testing::Option> options = {text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\NuvelaInkjet"),
                                                number("IDO_NETWORKCONFIGURATION", 1),
                                                number("IDO_PCNAMEPIN_DIALOG", 1),
                                                text("IDO_NETWORKCONFIGUTIL_EXE", "pnqtnetc.exe"),
                                                text("IDO_INSTALLHELPER_EXE", "pnqtinsh.exe"),
                                                text("IDO_INSTALLHELPER_PARAM", "/s"),
                                                text("IDO_XKU_HELPFILE", "pnqtxku.hlp"),
                                                text("IDO_HELPFILEMAINWND", ">main2"),
                                                text("IDO_HELPFILEHOWTOWND", ">howtos")};
    for (auto& option : changed) options.push_back(option);
    return AdvancedEdition(options);
  }
  HWND openDialog() {
    HWND window = openOn(kAdvancedTopic);
    if (!window || !ui.click(control(window, 6038))) return nullptr;
    return ui.waitFor(Query::ofText("Network settings"));
  }
  // Clicks the peer-to-peer box and answers its notice; the notice's text.
  std::string togglePeerToPeer(HWND dialog) {
    if (!ui.click(GetDlgItem(dialog, 6265))) return "<no click>";
    HWND notice = ui.waitForMessageBox();
    if (!notice) return "<no notice>";
    const std::string said = ui.messageBoxText(notice);
    ui.answerMessageBox(notice, IDOK);
    return said;
  }
  static DWORD MakerNumber() {
    HKEY key = nullptr;
    DWORD value = 7;
    DWORD size = sizeof value;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet", 0, KEY_READ, &key) == ERROR_SUCCESS) {
      RegQueryValueExA(key, "Enable P2P", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      RegCloseKey(key);
    }
    return value;
  }
  HANDLE ran = nullptr;
};

// Cancel after toggling keeps everything; OK stores both switches.
TEST_F(NetworkSettingsTest, OkStoresBothSwitchesAndCancelAfterTogglingKeepsThem) {
  OptionLibrary edition("pnqtjswr.dll", Edition());
  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ui.checkState(GetDlgItem(dialog, 6176)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.checkState(GetDlgItem(dialog, 6265)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(galleryPicture(dialog, "utility-network-settings"), std::vector<std::string>{});
  EXPECT_NE(togglePeerToPeer(dialog).find("no longer"), std::string::npos);
  EXPECT_NE(togglePeerToPeer(dialog).find("can print"), std::string::npos);
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6176)));
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6000)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Show Network Errors", 7), 1u);
  EXPECT_EQ(MakerNumber(), 1u);

  HWND window = ui.waitFor(Query::ofText(kCaption));
  ASSERT_TRUE(ui.click(control(window, 6038)));
  dialog = ui.waitFor(Query::ofText("Network settings"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6176)));
  EXPECT_NE(togglePeerToPeer(dialog).find("no longer"), std::string::npos);
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6024)));
  EXPECT_TRUE(ui.waitUntilGone(dialog));
  EXPECT_EQ(PrinterNumber("GUI\\XKU", "Show Network Errors", 7), 0u);
  EXPECT_EQ(MakerNumber(), 0u);
}

// The configuration program and the install helper start from the system
// folder by path, the helper with its edition's argument; a name with a
// folder in it starts nothing.
TEST_F(NetworkSettingsTest, TheProgramsStartFromTheSystemFolderByPathWithTheirArguments) {
  const struct {
    int command;
    const char* parameter;
    std::vector<std::string> arguments;
  } cases[] = {{6100, "/s", {}},
               {7121, "/s", {"/s"}},
               {7121, "", {}},
               {7121, "/s /pin", {"/s", "/pin"}},
               // Split as the started program splits its line.
               {7121, "/s \"C:\\My Files\\setup.log\"", {"/s", "C:\\My Files\\setup.log"}}};
  for (const auto& c : cases) {
    OptionLibrary edition("pnqtjswr.dll", Edition({text("IDO_INSTALLHELPER_PARAM", c.parameter)}));
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    HWND target = GetDlgItem(dialog, c.command);
    ASSERT_TRUE(c.command == 7121 ? ui.clickAt(target, {34, 8}) : ui.click(target)) << c.command;
    ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0) << c.command;
    EXPECT_TRUE(ui.isVisible(dialog));
    terminate();
  }
  const auto runs = RecordedRuns();
  ASSERT_EQ(runs.size(), std::size(cases));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string program = cases[i].command == 6100 ? "pnqtnetc.exe" : "pnqtinsh.exe";
    EXPECT_EQ(ProgramOf(runs[i][0]), SystemFolder() + "\\" + program);
    EXPECT_EQ(std::vector<std::string>(runs[i].begin() + 1, runs[i].end()), cases[i].arguments) << runs[i][0];
  }

  OptionLibrary edition("pnqtjswr.dll", Edition({text("IDO_NETWORKCONFIGUTIL_EXE", "..\\pnqtnetc.exe")}));
  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6100)));
  EXPECT_EQ(host.onHostThread([&] { return IsWindowVisible(dialog) ? 1 : 0; }), 1);
  EXPECT_EQ(RecordedRuns().size(), std::size(cases));
}

// Without the configuration option the configure and main help buttons
// are hidden; help opens the utility's help file in its window.
TEST_F(NetworkSettingsTest, TheOptionsChooseTheEntriesAndHelpOpensItsTopic) {
  for (DWORD option : {0u, 1u}) {
    OptionLibrary edition("pnqtjswr.dll", Edition({number("IDO_NETWORKCONFIGURATION", option)}));
    HWND dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ui.isVisible(GetDlgItem(dialog, 6100)), option == 1) << option;
    EXPECT_EQ(ui.isVisible(GetDlgItem(dialog, 6177)), option == 1) << option;
    terminate();
  }
  OptionLibrary edition("pnqtjswr.dll", Edition());
  HWND dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6177)));
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6175)));
  const std::string log = platform::rootPath() + "/user/help.log";
  std::vector<std::string> lines;
  ASSERT_TRUE(ui.waitUntil([&] {
    std::ifstream in(log);
    lines.clear();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines.size() >= 2;
  }));
  EXPECT_NE(lines[0].find("pnqtxku.hlp>main2"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("999"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("pnqtxku.hlp>howtos"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("223"), std::string::npos) << lines[1];
}

// The printer chooser behind the host's XKUChoosePrinter, with the host's
// list of names.
class PrinterChooserTest : public SettingsPagesTest {
 protected:
  using ChooseFunction = INT (*)(LPCSTR);
  void TearDown() override {
    if (runner.joinable()) runner.join();
    SettingsPagesTest::TearDown();
  }
  // Opens the chooser on `list` from the host's thread; the dialog.
  HWND choose(const std::string& list) {
    hostList = list;
    runner = std::thread([this] {
      result = host.onHostThread([this] { return host.entry<ChooseFunction>("XKUChoosePrinter")(hostList.data()); });
    });
    return ui.waitFor(Query::ofText("Printer Utility"));
  }
  int answer() {
    runner.join();
    return result;
  }
  // The names one after another, each ended, and the empty name.
  static std::string HostList(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) list += name + std::string(1, '\0');
    return list + std::string(1, '\0');
  }
  std::string hostList;
  std::thread runner;
  int result = -2;
};

// Each name answers where it starts in the host's list; Cancel and the
// close box answer -1; a double click accepts the entry under it.
TEST_F(PrinterChooserTest, TheChosenNameAnswersItsPlaceInTheHostsList) {
  const struct {
    int entry;  // -1: no choice
    int how;    // 0 OK, 1 double click, 2 Cancel, 3 close box
    int place;
  } cases[] = {{0, 0, 0}, {1, 0, 2}, {2, 0, 4}, {2, 1, 4}, {1, 2, -1}, {1, 3, -1}};
  for (const auto& c : cases) {
    HWND dialog = choose(HostList({"A", "B", "C"}));
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, 6093);
    EXPECT_EQ(ui.items(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ui.selection(list), 0);
    if (&c == &cases[0]) {
      EXPECT_EQ(galleryPicture(dialog, "utility-choose-printer"), std::vector<std::string>{});
    }
    ASSERT_TRUE(ui.select(list, c.entry));
    if (c.how == 0) {
      ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6000)));
    } else if (c.how == 1) {
      RECT item{};
      SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(c.entry), reinterpret_cast<LPARAM>(&item));
      ASSERT_TRUE(ui.doubleClickAt(list, {item.left + 5, (item.top + item.bottom) / 2}));
    } else if (c.how == 2) {
      ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6092)));
    } else {
      PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(answer(), c.place) << c.entry << " " << c.how;
  }
}

// Enter in the list does not end the dialog.
TEST_F(PrinterChooserTest, EnterInTheListKeepsTheDialogOpen) {
  HWND dialog = choose(HostList({"A", "B"}));
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, 6093);
  ASSERT_TRUE(ui.select(list, 1));
  ASSERT_TRUE(ui.pressKey(list, VK_RETURN));
  EXPECT_EQ(host.onHostThread([&] { return IsWindowVisible(dialog) ? 1 : 0; }), 1);
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6000)));
  EXPECT_EQ(answer(), 2);
}

// Thirty printers of the spooler: the host hands their names; the first
// 24 are listed in a scrolling list and each answers its place; the rest
// are not read past the table's end.
TEST_F(PrinterChooserTest, ThirtyPrintersOfTheSpoolerListTheFirst24InAScrollingList) {
  for (int i = 1; i <= 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Office Printer %02d", i);
    ASSERT_TRUE(ui::testing::InstallDoublePrinter(name, {{9, 0, 4960, 7015, 100, 100, 4760, 6815}}, 600, 600)) << name;
  }
  DWORD needed = 0;
  DWORD count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
  ASSERT_EQ(count, 30u);
  std::vector<std::string> names;
  for (DWORD i = 0; i < count; ++i) names.push_back(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[i].pPrinterName);
  const std::string list = HostList(names);

  HWND dialog = choose(list);
  ASSERT_NE(dialog, nullptr);
  HWND box = GetDlgItem(dialog, 6093);
  const auto shown = ui.items(box);
  EXPECT_EQ(shown, std::vector<std::string>(names.begin(), names.begin() + 24));
  EXPECT_NE(GetWindowLongA(box, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(galleryPicture(dialog, "utility-choose-printer-30"), std::vector<std::string>{});
  ASSERT_TRUE(ui.select(box, 23));
  ASSERT_TRUE(ui.click(GetDlgItem(dialog, 6000)));
  EXPECT_EQ(answer(), static_cast<int>(list.find(names[23])));
}

// A list whose first name is empty shows the window's notice instead.
TEST_F(PrinterChooserTest, AnEmptyListShowsTheNoPrinterNotice) {
  hostList = std::string(2, '\0');
  runner = std::thread([this] {
    result = host.onHostThread([this] { return host.entry<ChooseFunction>("XKUChoosePrinter")(hostList.data()); });
  });
  HWND notice = ui.waitForMessageBox();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(ui.messageBoxText(notice), "No printer of this kind is installed.");
  ASSERT_TRUE(ui.answerMessageBox(notice, IDOK));
  EXPECT_EQ(answer(), 0);
}

// The registration reminder of topic 600 and its choice, on a printer
// whose driver data names its original name.
class RegistrationReminderTest : public SettingsPagesTest {
 protected:
  static constexpr const char* kPrinterKey = "SOFTWARE\\Nuvela\\Printers\\Office Printer";
  void SetUp() override {
    SettingsPagesTest::SetUp();
    SetPrinterText("PrinterDriverData", "OriginalFriendlyName", "Office Printer");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrinterKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "RegistrationInstallTime", 0, REG_SZ, reinterpret_cast<const BYTE*>("01022026"), 9);
    RegCloseKey(key);
  }
  static std::vector<ui::testing::Option> Edition() {
    return {number("IDO_CATS_GUI_SUPPORTED", 1),
            text("IDO_WINNT_SUBKEY", "SOFTWARE\\Nuvela\\Printers\\"),
            text("IDO_SHOWREGISTRATIONREMINDER_KEYNAME", "ShowRegistrationReminder"),
            text("IDO_REGISTRATIONINSTALLTIME_KEYNAME", "RegistrationInstallTime"),
            text("IDO_REGISTRATION_SUBURL", "registration.html"),
            text("IDO_REGISTRATION_URL_OVERRIDE", "https://www.example.com/k470/registration/"),
            text("IDO_PLC_FILENAME", "pnqtplc.ini"),
            text("IDO_PLC_SECTION_NAME", "Preload"),
            text("IDO_PRELOAD_KEY_REMINDME", "RemindMe"),
            text("IDO_DEFAULTSTRING", "Default"),
            text("IDO_SHOWCATSREMINDER_KEYNAME", "ShowCatsReminder"),
            text("IDO_CATSINSTALLTIME_KEYNAME", "CatsInstallTime"),
            text("IDO_CATS_HELPFILE", "pnqtcats.hlp"),
            text("IDO_HELPFILEMAINWND", ">main2"),
            text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")};
  }
  // A value of the printer key: its text or number, "<none>" when absent.
  static std::string Stored(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    BYTE data[64] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return "<none>";
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
    return reinterpret_cast<char*>(data);
  }
  static std::string Today() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u%02u%04u", now.wMonth, now.wDay, now.wYear);
    return text;
  }
  OptionLibrary edition{"pnqtjswr.dll", Edition()};
};

// Register opens the registration page, forgets the reminder's date and
// ends the session.
TEST_F(RegistrationReminderTest, RegisterOpensThePageForgetsTheDateAndEndsTheSession) {
  // The page opens in the registered browser, the address one argument.
  SetClassText(".htm", "htmlfile");
  SetClassText("htmlfile\\shell\\open\\command", "\"C:\\Browser\\browser.exe\" -nohome \"%1\"");
  ASSERT_TRUE(
      platform::registerProgram("browser.exe", platform::testing::programFolder() + "/utility_program_recorder"));
  HANDLE ran = CreateSemaphoreA(nullptr, 0, 100, "UtilityProgramRecorder");
  ASSERT_NE(ran, nullptr);
  ASSERT_EQ(init(600), 1);
  HWND reminder = ui.waitFor(Query::ofText("Registration"));
  ASSERT_NE(reminder, nullptr);
  EXPECT_EQ(galleryPicture(reminder, "utility-registration-reminder"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(GetDlgItem(reminder, 7065)));
  EXPECT_TRUE(ui.waitUntilGone(reminder));
  EXPECT_TRUE(host.waitForCall(6));
  ASSERT_EQ(WaitForSingleObject(ran, 20000), WAIT_OBJECT_0);
  CloseHandle(ran);
  const auto runs = RecordedRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(runs[0].begin() + 1, runs[0].end()),
            (std::vector<std::string>{"-nohome", "https://www.example.com/k470/registration/"}));
  EXPECT_EQ(Stored("RegistrationInstallTime"), "<none>");
  EXPECT_EQ(Stored("ShowRegistrationReminder"), "<none>");
  std::vector<std::int32_t> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_EQ(codes, (std::vector<std::int32_t>{8, 6}));
}

// Later asks whether to remind again; the box starts as the preload file
// says, and OK stores the flag with today's date, or 0 without a date.
// The close box acts as Later.
TEST_F(RegistrationReminderTest, LaterAsksAndOkRemembersTheChoice) {
  const struct {
    const char* preload;  // null: no preload file
    bool checked;
    bool toggle;  // the person changes the box
    bool closeBox;
  } cases[] = {{nullptr, true, false, false},
               {"0", false, false, false},
               {"1", true, true, true},
               {"maybe", false, false, false},
               {"Default", true, false, true}};
  const std::string preload = SystemFolder() + "\\pnqtplc.ini";
  for (const auto& c : cases) {
    DeleteFileA(preload.c_str());
    if (c.preload) WritePrivateProfileStringA("Preload", "RemindMe", c.preload, preload.c_str());
    const std::string label = c.preload ? c.preload : "<no file>";
    ASSERT_EQ(init(600), 1);
    HWND reminder = ui.waitFor(Query::ofText("Registration"));
    ASSERT_NE(reminder, nullptr);
    if (c.closeBox) {
      PostMessageA(reminder, WM_CLOSE, 0, 0);
    } else {
      ASSERT_TRUE(ui.click(GetDlgItem(reminder, 7066)));
    }
    HWND choice = ui.waitFor(Query::ofText("Reminder"));
    ASSERT_NE(choice, nullptr) << label;
    HWND box = GetDlgItem(choice, 7089);
    EXPECT_EQ(ui.checkState(box), static_cast<UINT>(c.checked ? BST_CHECKED : BST_UNCHECKED)) << label;
    if (!c.preload) {
      EXPECT_EQ(galleryPicture(choice, "utility-reminder-choice"), std::vector<std::string>{});
    }
    if (c.toggle) {
      ASSERT_TRUE(ui.click(box));
    }
    const bool remind = c.checked != c.toggle;
    ASSERT_TRUE(ui.click(GetDlgItem(choice, 7075)));
    EXPECT_TRUE(ui.waitUntilGone(choice)) << label;
    EXPECT_TRUE(ui.waitUntilGone(reminder)) << label;
    EXPECT_TRUE(host.waitForCall(6)) << label;
    EXPECT_EQ(Stored("ShowRegistrationReminder"), remind ? "1" : "0") << label;
    EXPECT_EQ(Stored("RegistrationInstallTime"), remind ? Today() : "<none>") << label;
    EXPECT_TRUE(opened().empty()) << label;
    terminate();
  }
}

// The reminder waits while its choice is open: Escape given to it then
// opens no second choice, and the answer of the one choice is kept (a
// second Cancel would end the reminder under its own choice's loop, which
// then returns into a dialog that is gone).
TEST_F(RegistrationReminderTest, TheReminderTakesNoEscapeWhileItsChoiceIsOpen) {
  ASSERT_EQ(init(600), 1);
  HWND reminder = ui.waitFor(Query::ofText("Registration"));
  ASSERT_NE(reminder, nullptr);
  ASSERT_TRUE(ui.pressKey(reminder, VK_ESCAPE));
  HWND choice = ui.waitFor(Query::ofText("Reminder"));
  ASSERT_NE(choice, nullptr);
  EXPECT_FALSE(ui.isEnabled(reminder));
  ui.focusOn(reminder);
  ui.pressKey(reminder, VK_ESCAPE);
  ui.pressKey(reminder, VK_ESCAPE);
  int choices = 0;
  for (HWND window : ui.topLevelWindows())
    if (ui.isVisible(window) && ui.text(window) == "Reminder") ++choices;
  EXPECT_EQ(choices, 1);
  if (IsWindow(choice)) {
    ASSERT_TRUE(ui.click(GetDlgItem(choice, 7075)));
  }
  EXPECT_TRUE(ui.waitUntilGone(choice));
  EXPECT_TRUE(ui.waitUntilGone(reminder));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_EQ(Stored("ShowRegistrationReminder"), "1");
  EXPECT_EQ(Stored("RegistrationInstallTime"), Today());
  std::vector<std::int32_t> codes;
  for (const auto& call : host.calls()) codes.push_back(call.code);
  EXPECT_EQ(codes, (std::vector<std::int32_t>{8, 6}));
}

// The usage-data reminder of topics 649 (captioned with the printer) and
// 650: closing it by its button or its close box records whether to remind
// again and since when; its help opens the programme's topic.
TEST_F(RegistrationReminderTest, TheUsageDataReminderRemembersTheChoiceWhenClosed) {
  const struct {
    int topic;
    const char* caption;
    bool untick;
    bool closeBox;
  } cases[] = {{649, kPrinter, false, false}, {650, "Reminder", true, false}, {650, "Reminder", false, true}};
  for (const auto& c : cases) {
    const std::size_t before = host.calls().size();
    ASSERT_EQ(init(c.topic), 1);
    HWND reminder = ui.waitFor(Query::ofText(c.caption));
    ASSERT_NE(reminder, nullptr) << c.topic;
    EXPECT_EQ(ui.checkState(GetDlgItem(reminder, 7098)), static_cast<UINT>(BST_CHECKED));
    if (&c == &cases[0]) {
      EXPECT_EQ(galleryPicture(reminder, "utility-usage-data-reminder"), std::vector<std::string>{});
      ASSERT_TRUE(ui.click(GetDlgItem(reminder, 7096)));
      std::vector<std::string> lines;
      ASSERT_TRUE(ui.waitUntil([&] {
        std::ifstream in(platform::rootPath() + "/user/help.log");
        lines.clear();
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return !lines.empty();
      }));
      EXPECT_NE(lines[0].find("pnqtcats.hlp>main2"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("577"), std::string::npos) << lines[0];
    }
    if (c.untick) {
      ASSERT_TRUE(ui.click(GetDlgItem(reminder, 7098)));
    }
    if (c.closeBox) {
      PostMessageA(reminder, WM_CLOSE, 0, 0);
    } else {
      ASSERT_TRUE(ui.click(GetDlgItem(reminder, 7075)));
    }
    EXPECT_TRUE(ui.waitUntilGone(reminder)) << c.topic;
    EXPECT_TRUE(host.waitForCalls(before + 2)) << c.topic;
    std::vector<std::int32_t> codes;
    for (std::size_t i = before; i < host.calls().size(); ++i) codes.push_back(host.calls()[i].code);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{8, 6})) << c.topic;
    EXPECT_EQ(Stored("ShowCatsReminder"), c.untick ? "0" : "1") << c.topic;
    EXPECT_EQ(Stored("CatsInstallTime"), c.untick ? "<none>" : Today()) << c.topic;
    terminate();
  }
}

// The usage-data wizard of topics 651 (welcome page) and 652 (thank-you
// page), on a printer whose programme reminder counts from a stored date.
class CatsWizardTest : public RegistrationReminderTest {
 protected:
  static constexpr const char* kWizard = "Help improve your printer";
  void SetUp() override {
    RegistrationReminderTest::SetUp();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPrinterKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "CatsInstallTime", 0, REG_SZ, reinterpret_cast<const BYTE*>("01022026"), 9);
    RegCloseKey(key);
  }
  HWND openWizard(int topic) {
    if (init(topic) != 1) return nullptr;
    return ui.waitFor(Query::ofText(kWizard));
  }
  static Query byId(HWND sheet, int id) {
    Query query;
    query.parent = sheet;
    query.id = id;
    return query;
  }
  HWND control(HWND sheet, int id) { return ui.find(byId(sheet, id)); }
  bool shows(HWND sheet, int id) {
    HWND found = ui.find(byId(sheet, id).includingHidden());
    return found && ui.isVisible(found);
  }
  bool clickButton(HWND sheet, int id) {
    HWND button = control(sheet, id);
    return button && ui.click(button);
  }
  // The levels the retriever was given, one a line.
  static std::string Levels() {
    const std::string log = platform::testing::readText("C:\\usage.log");
    return log.rfind("<error", 0) == 0 ? std::string() : log;
  }
  std::vector<std::int32_t> codesSince(std::size_t before) {
    std::vector<std::int32_t> codes;
    const auto calls = host.calls();
    for (std::size_t i = before; i < calls.size(); ++i) codes.push_back(calls[i].code);
    return codes;
  }
  // Answers the usage-data reminder that a refusal brings, captioned with
  // the printer's name, with its box as it starts.
  bool closeReminder() {
    HWND reminder = ui.waitFor(Query::ofText(kPrinter));
    if (!reminder || !ui.click(GetDlgItem(reminder, 7075))) return false;
    return ui.waitUntilGone(reminder);
  }
};

// Taking part records it, forgets the reminder's date and moves on to the
// thank-you page, whose finish button closes the session.
TEST_F(CatsWizardTest, TakingPartRecordsItAndFinishEndsTheSession) {
  HWND sheet = openWizard(651);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7065); }));
  EXPECT_EQ(ui.text(control(sheet, 7058)), "Help improve your printer");
  EXPECT_EQ(ui.text(control(sheet, 7064)), "Would you like to take part?");
  EXPECT_EQ(ui.text(control(sheet, 7065)), "Next");
  EXPECT_EQ(ui.text(control(sheet, 7066)), "Cancel");
  EXPECT_NE(GetWindowLongA(sheet, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(galleryPicture(sheet, "utility-usage-data-wizard"), std::vector<std::string>{});
  ASSERT_TRUE(clickButton(sheet, 7065));
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7075); }));
  EXPECT_FALSE(shows(sheet, 7065));
  EXPECT_EQ(ui.text(control(sheet, 7068)), "Thank you");
  EXPECT_EQ(galleryPicture(sheet, "utility-usage-data-wizard-thanks"), std::vector<std::string>{});
  EXPECT_EQ(Levels(), "participation 2\n");
  EXPECT_EQ(Stored("CatsInstallTime"), "<none>");
  ASSERT_TRUE(clickButton(sheet, 7075));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_EQ(codesSince(0), (std::vector<std::int32_t>{8, 6}));
  EXPECT_EQ(Levels(), "participation 2\n");
}

// Enter presses the focused button, not the sheet's default one.
TEST_F(CatsWizardTest, EnterPressesTheFocusedButton) {
  HWND sheet = openWizard(651);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7065); }));
  HWND participate = control(sheet, 7065);
  ASSERT_TRUE(ui.focusOn(participate));
  ASSERT_TRUE(ui.pressKey(participate, VK_RETURN));
  EXPECT_TRUE(ui.waitUntil([&] { return shows(sheet, 7075); }));
  EXPECT_EQ(Levels(), "participation 2\n");
}

// Declining, or closing the sheet before taking part, records a refusal,
// shows the reminder captioned with the printer's name, and ends the
// session once the reminder is closed.
TEST_F(CatsWizardTest, DecliningOrClosingRecordsARefusalAndShowsTheReminder) {
  const struct {
    int topic;
    bool closeBox;
    const char* label;
  } cases[] = {{651, false, "decline"},
               {651, true, "close box on the welcome page"},
               {652, true, "close box on the thank-you page"}};
  for (const auto& c : cases) {
    DeleteFileA("C:\\usage.log");
    const std::size_t before = host.calls().size();
    HWND sheet = openWizard(c.topic);
    ASSERT_NE(sheet, nullptr) << c.label;
    ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, c.topic == 651 ? 7066 : 7075); })) << c.label;
    if (c.closeBox) {
      PostMessageA(sheet, WM_CLOSE, 0, 0);
    } else {
      ASSERT_TRUE(clickButton(sheet, 7066)) << c.label;
    }
    EXPECT_TRUE(closeReminder()) << c.label;
    EXPECT_TRUE(ui.waitUntilGone(sheet)) << c.label;
    EXPECT_TRUE(host.waitForCalls(before + 3)) << c.label;
    // The wizard closes the session, the reminder again, then the end.
    EXPECT_EQ(codesSince(before), (std::vector<std::int32_t>{8, 8, 6})) << c.label;
    EXPECT_EQ(Levels(), "participation 3\n") << c.label;
    EXPECT_EQ(Stored("ShowCatsReminder"), "1") << c.label;
    EXPECT_EQ(Stored("CatsInstallTime"), Today()) << c.label;
    terminate();
  }
}

// Closing the sheet after taking part keeps the answer: no refusal and no
// reminder; the session ends as the finish button ends it.
TEST_F(CatsWizardTest, ClosingAfterTakingPartKeepsTheAnswer) {
  HWND sheet = openWizard(651);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7065); }));
  ASSERT_TRUE(clickButton(sheet, 7065));
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7075); }));
  PostMessageA(sheet, WM_CLOSE, 0, 0);
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_EQ(codesSince(0), (std::vector<std::int32_t>{8, 6}));
  EXPECT_EQ(Levels(), "participation 2\n");
  EXPECT_EQ(ui.find(Query::ofText(kPrinter)), nullptr);
}

// Opened at the thank-you page, finish sets no level; the help buttons of
// both pages open the programme's help topic.
TEST_F(CatsWizardTest, TheThankYouPageAloneSetsNoLevelAndBothPagesOpenTheHelp) {
  HWND sheet = openWizard(652);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7072); }));
  ASSERT_TRUE(clickButton(sheet, 7072));
  EXPECT_TRUE(ui.waitUntil([] { return ui::testing::lastHelpShown() == "pnqtcats.hlp>main2 1 577"; }))
      << ui::testing::lastHelpShown();
  ASSERT_TRUE(clickButton(sheet, 7075));
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  EXPECT_TRUE(host.waitForCall(6));
  EXPECT_EQ(Levels(), "");
  EXPECT_EQ(Stored("CatsInstallTime"), "01022026");

  std::remove((platform::rootPath() + "/user/help.log").c_str());
  sheet = openWizard(651);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7055); }));
  ASSERT_TRUE(clickButton(sheet, 7055));
  EXPECT_TRUE(ui.waitUntil([] { return ui::testing::lastHelpShown() == "pnqtcats.hlp>main2 1 577"; }))
      << ui::testing::lastHelpShown();
  EXPECT_TRUE(ui.isVisible(sheet));
}

// A topic given again while its reminder or wizard shows opens no second
// window.
TEST_F(CatsWizardTest, ATopicGivenAgainWhileItsWindowShowsOpensNoSecondOne) {
  using DisplayTopic = INT (*)(INT, STATUSINFO*);
  const struct {
    int topic;
    const char* caption;
  } cases[] = {{600, "Registration"}, {601, "Reminder"}, {649, kPrinter}, {651, kWizard}, {652, kWizard}};
  for (const auto& c : cases) {
    ASSERT_EQ(init(c.topic), 1) << c.topic;
    ASSERT_NE(ui.waitFor(Query::ofText(c.caption)), nullptr) << c.topic;
    host.onHostThread([&] { return host.entry<DisplayTopic>("XKUDisplayTopic")(c.topic, &status); });
    int shown = 0;
    for (HWND window : ui.topLevelWindows())
      if (ui.text(window) == c.caption && ui.isVisible(window)) ++shown;
    EXPECT_EQ(shown, 1) << c.topic;
    terminate();
  }
}

// Taking part, the advanced page's button shows the reminder; closing it
// leaves the person taking part.
TEST_F(CatsWizardTest, TheAdvancedPageKeepsAPersonWhoTakesPartTakingPart) {
  OptionLibrary advanced("pnqtjswr.dll", AdvancedEdition(Edition()));
  platform::setRootSetting("participation", "2");
  DeleteFileA("C:\\usage.log");
  HWND window = openOn(kAdvancedTopic);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(SettingsPagesTest::control(window, 7107)); }));
  ASSERT_TRUE(ui.click(SettingsPagesTest::control(window, 7107)));
  EXPECT_TRUE(closeReminder());
  EXPECT_EQ(host.onHostThread([&] { return IsWindowVisible(window) ? 1 : 0; }), 1);
  EXPECT_EQ(Levels(), "participation 2\n");
  EXPECT_EQ(Stored("ShowCatsReminder"), "1");
  EXPECT_EQ(Stored("CatsInstallTime"), Today());
  terminate();
}

// The advanced page runs the wizard modally when the retriever's level is
// 3: declining or closing ends it and the page stays with the window.
TEST_F(CatsWizardTest, TheAdvancedPageRunsTheWizardModally) {
  OptionLibrary advanced("pnqtjswr.dll", AdvancedEdition(Edition()));
  platform::setRootSetting("participation", "3");
  for (bool closeBox : {false, true}) {
    DeleteFileA("C:\\usage.log");
    HWND window = openOn(kAdvancedTopic);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(SettingsPagesTest::control(window, 7107)); }));
    ASSERT_TRUE(ui.click(SettingsPagesTest::control(window, 7107)));
    HWND sheet = ui.waitFor(Query::ofText(kWizard));
    ASSERT_NE(sheet, nullptr) << closeBox;
    ASSERT_TRUE(ui.waitUntil([&] { return shows(sheet, 7066); })) << closeBox;
    if (closeBox) {
      PostMessageA(sheet, WM_CLOSE, 0, 0);
    } else {
      ASSERT_TRUE(clickButton(sheet, 7066));
    }
    EXPECT_TRUE(closeReminder()) << closeBox;
    EXPECT_TRUE(ui.waitUntilGone(sheet)) << closeBox;
    EXPECT_EQ(host.onHostThread([&] { return IsWindowVisible(window) ? 1 : 0; }), 1) << closeBox;
    EXPECT_EQ(Levels(), "participation 3\n") << closeBox;
    terminate();
  }
}

}  // namespace
