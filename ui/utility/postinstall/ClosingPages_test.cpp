// The post-install wizard's closing pages as a person uses them, through the
// utility library its host loads by name: the test print and offer page,
// the registration page accepted and declined (the reminder recorded), the
// registration reminder, the registration and participation page, the
// closing page and the two-step wizard's congratulations page; and the
// pages in order from where the wizard opens to its end, for the main
// editions, with what reached the host and the registry on the way.
#include "platform/base/base.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/HostRecords.h"
#include "ui/utility/postinstall/testing/PageDriving.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"
#include "ui/utility/window/CXKUTabDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using postinstall::testing::ProgramRuns;
using ui::testing::HostDouble;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);

constexpr const char* kPrinter = "Office Printer";
constexpr const char* kPrinterKey = "SOFTWARE\\Nuvela\\Printers\\Office Printer";
constexpr const char* kRegistrationAddress =
    "https://www.example.com/go?page=registration.html&lang=0&prtr=K470%20plus&ctry=00000409&os=xp&src=xku";
constexpr const char* kOfferAddress =
    "https://www.example.com/go?page=offer.html&lang=0&prtr=K470%20plus&ctry=00000409&os=xp&src=xku";

// The pages, told apart by a control only they show.
enum class Page {
  None,
  First,
  ManualAlignment,
  AutomaticAlignment,
  Language,
  TestPrint,
  Registration,
  AreYouSure,
  Participation,
  Closing,
  Congratulations,
  Other
};

const char* Name(Page page) {
  switch (page) {
    case Page::First:
      return "first";
    case Page::ManualAlignment:
      return "manual alignment";
    case Page::AutomaticAlignment:
      return "automatic alignment";
    case Page::Language:
      return "language";
    case Page::TestPrint:
      return "test print";
    case Page::Registration:
      return "registration";
    case Page::AreYouSure:
      return "are you sure";
    case Page::Participation:
      return "participation";
    case Page::Closing:
      return "closing";
    case Page::Congratulations:
      return "congratulations";
    case Page::Other:
      return "other";
    default:
      return "none";
  }
}

void SetText(HKEY root, const char* path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

void SetNumber(const char* path, const char* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// A value of a machine key: its text or number, "<none>" when absent.
std::string Stored(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  BYTE data[300] = {};
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return "<none>";
  if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(data));
  return reinterpret_cast<char*>(data);
}

std::string Today() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%02u%02u%04u", now.wMonth, now.wDay, now.wYear);
  return text;
}

// What the usage-data double was asked, one line a call.
std::vector<std::string> UsageLines() {
  std::vector<std::string> lines;
  std::istringstream log(platform::testing::readText("C:\\usage.log"));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::string LastUsageLine() {
  const auto lines = UsageLines();
  return lines.empty() ? "<none>" : lines.back();
}

void ForgetProgramRuns() { std::filesystem::remove(platform::rootPath() + "/program-runs.log"); }

// What every case starts from: an edition whose web addresses are built
// from the maker's address, the printer's settings key, the preload file's
// names and automatic alignment (no alignment values to type).
std::vector<Option> BaseEdition() {
  return {number("IDO_SUPPORT_AUTOALIGNMENT", 1),
          text("IDO_INSTALL_MUTEX", "PnqtInstallMutex"),
          text("IDO_PLC_FILENAME", "pnqtplc.ini"),
          text("IDO_PLC_SECTION_NAME", "Preload"),
          text("IDO_DEFAULTSTRING", "Default"),
          text("IDO_WINNT_SUBKEY", "SOFTWARE\\Nuvela\\Printers\\"),
          text("IDO_SHOWREGISTRATIONREMINDER_KEYNAME", "ShowRegistrationReminder"),
          text("IDO_REGISTRATIONINSTALLTIME_KEYNAME", "RegistrationInstallTime"),
          text("IDO_SHOWCATSREMINDER_KEYNAME", "ShowCatsReminder"),
          text("IDO_CATSINSTALLTIME_KEYNAME", "CatsInstallTime"),
          text("IDO_PRELOAD_KEY_REMINDME", "RemindMe"),
          text("IDO_PRELOAD_KEY_DESKTOPICON1", "DesktopIcon1"),
          text("IDO_PRELOAD_KEY_DESKTOPICON2", "DesktopIcon2"),
          text("IDO_PRELOAD_KEY_LAUNCHAIO", "LaunchCenter"),
          text("IDO_PRELOAD_KEY_LAUNCHAIO_APPSEARCH", "LaunchCenterAppSearch"),
          text("IDO_PRELOAD_KEY_LAUNCHTHELAUNCHPAD", "LaunchTheLaunchPad"),
          text("IDO_PLC_KEYNAME_POSTINSTALLOPENQCTR", "OpenCenter"),
          text("IDO_PLC_KEYNAME_SYSTRAYICON", "SysTray"),
          text("IDO_AIO_EXECUTABLENAME_PATH", "\\Center\\"),
          text("IDO_AIO_EXE", "center.exe"),
          text("IDO_BMGR_EXE", "bmgr.exe"),
          text("IDO_LAUNCHPAD_EXECUTABLENAME_PATH", "\\Pad\\"),
          text("IDO_LAUNCHPAD_EXE", "launchpad.exe"),
          text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll"),
          text("IDO_REGISTRATION_SUBURL", "registration.html"),
          text("IDO_REGISTRATION_URL_OVERRIDE", "0"),
          text("IDO_SPECIALOFFER_SUBURL", "offer.html"),
          text("IDO_SPECIALOFFER_URL_OVERRIDE", "0"),
          text("IDO_OEM_URL_OVERRIDE", "1"),
          text("IDO_CORVEXAURL", "https://www.example.com/"),
          text("IDO_FUNC_URLPARAM", "go?page="),
          text("IDO_LANG_URLPARAM", "&lang="),
          text("IDO_PRTR_URLPARAM", "&prtr="),
          text("IDO_URL_PRINTER_CODE", "K470 plus"),
          text("IDO_CTRY_URLPARAM", "&ctry="),
          text("IDO_OS_URLPARAM", "&os="),
          text("IDO_URL_OSNT4_CODE", "xp"),
          text("IDO_URL_OSWIN2000_CODE", "xp"),
          text("IDO_URL_OSWINXP_CODE", "xp"),
          text("IDO_URL_OS9x_CODE", "xp"),
          text("IDO_SRC_URLPARAM", "&src="),
          text("IDO_URL_XKU_SOURCEVAR", "xku"),
          text("IDO_KEY_NAME_CART_ALREADY_ORDERED", "CartOrdered"),
          text("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_BLACK", "Warning1Black"),
          text("IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_BALCK", "Warning2Black"),
          text("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_COLOR", "Warning1Colour"),
          text("IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_COLOR", "Warning2Colour"),
          text("IDO_KEY_NAME_SERVICETAG", "ServiceTag"),
          text("IDO_PRINTER_MODEL", "Nuvela K470"),
          text("IDO_INSTALL_ROOT_DIR", "SOFTWARE\\Nuvela\\Install"),
          text("IDO_INSTALL_ROOT_DIR_KEYNAME", "RootDir")};
}

std::vector<Option> With(std::vector<Option> extra) {
  std::vector<Option> all = BaseEdition();
  for (auto& option : extra) {
    std::erase_if(all, [&](const Option& each) { return each.name == option.name; });
    all.push_back(option);
  }
  return all;
}

class ClosingPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN 0042");
    ink.InkStyle = 2;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 48;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
    SetText(HKEY_CURRENT_USER, "Control Panel\\International", "Locale", "00000409");
    SetText(HKEY_LOCAL_MACHINE,
            "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer\\PrinterDriverData",
            "OriginalFriendlyName", kPrinter);
    SetText(HKEY_LOCAL_MACHINE, kPrinterKey, "Probe", "x");
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\Program Files");
    // The browser and the programs the wizard starts are the program
    // double, which records each run.
    SetText(HKEY_CLASSES_ROOT, ".htm", nullptr, "htmlfile");
    SetText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", nullptr,
            "\"C:\\Browser\\browser.exe\" -nohome \"%1\"");
    const std::string double_ = platform::testing::programFolder() + "/postinstall_program_double";
    for (const char* program : {"browser.exe", "center.exe", "launchpad.exe", "bmgr.exe"})
      ASSERT_TRUE(platform::registerProgram(program, double_));
    runs_ = CreateSemaphoreA(nullptr, 0, 100, "PostInstallProgramRuns");
    ASSERT_NE(runs_, nullptr);
  }
  void TearDown() override {
    // A library that did not load has failed SetUp already: nothing to end.
    if (host.loaded()) host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    if (runs_) CloseHandle(runs_);
  }

  void Edition(std::vector<Option> extra) {
    options_.reset();
    options_ = std::make_unique<OptionLibrary>("pnqtjswr.dll", With(std::move(extra)));
  }
  // An edition that does not define the options `missing`.
  void EditionWithout(const std::vector<std::string>& missing, std::vector<Option> extra) {
    std::vector<Option> all = With(std::move(extra));
    std::erase_if(
        all, [&](const Option& each) { return std::find(missing.begin(), missing.end(), each.name) != missing.end(); });
    options_.reset();
    options_ = std::make_unique<OptionLibrary>("pnqtjswr.dll", std::move(all));
  }
  static void Preload(const std::string& lines) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, sizeof folder);
    HANDLE file = CreateFileA((std::string(folder) + "\\pnqtplc.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string content = "[Preload]\n" + lines;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
  }
  // A program of the product in the program-files folder.
  static void Install(const char* path) {
    const std::string full = std::string("C:\\Program Files") + path;
    for (std::size_t at = full.find('\\', 3); at != std::string::npos; at = full.find('\\', at + 1))
      CreateDirectoryA(full.substr(0, at).c_str(), nullptr);
    HANDLE file = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }

  // Opens the wizard for a topic and answers its sheet.
  HWND Open(int topic) {
    const int opened = host.onHostThread(
        [&] { return host.entry<InitFunction>("XKUInit")(kPrinter, topic, &status, &port, &HostDouble::callback); });
    EXPECT_EQ(opened, 1);
    return ui.waitFor(Query::ofText("Printer software setup"));
  }
  // A control of the page the sheet shows (hidden pages' controls are not
  // found).
  HWND Control(HWND sheet, int id) const {
    Query query;
    query.parent = sheet;
    query.id = id;
    return ui.find(query);
  }
  HWND HiddenOrShown(HWND sheet, int id) const {
    Query query;
    query.parent = sheet;
    query.id = id;
    query.visibleOnly = false;
    return ui.find(query);
  }
  Page Shown(HWND sheet) const {
    // The alignment pages share the first page's texts: their own fields
    // and help button are looked for first.
    const std::pair<int, Page> marks[] = {{1096, Page::ManualAlignment}, {6003, Page::AutomaticAlignment},
                                          {6054, Page::First},           {6215, Page::Language},
                                          {6214, Page::Language},        {6240, Page::Language},
                                          {6241, Page::Language},        {6074, Page::TestPrint},
                                          {7078, Page::Participation},   {6218, Page::AreYouSure},
                                          {6052, Page::Closing},         {6031, Page::Congratulations},
                                          {6109, Page::Registration},    {IDCLOSE, Page::Other}};
    for (const auto& [id, page] : marks)
      if (Control(sheet, id)) return page;
    return Page::None;
  }
  bool WaitForPage(HWND sheet, Page page) const {
    return ui.waitUntil([&] { return Shown(sheet) == page; });
  }
  bool Click(HWND sheet, int id) const {
    HWND control = Control(sheet, id);
    return control && ui.click(control);
  }
  std::string Text(HWND sheet, int id) const { return ui.text(HiddenOrShown(sheet, id)); }
  bool Visible(HWND sheet, int id) const { return Control(sheet, id) != nullptr; }
  // The captions of the step bar that show, left to right.
  std::vector<std::string> Steps(HWND sheet) const {
    std::vector<std::string> steps;
    for (int id : {6058, 6059, 6060, 6061, 6229})
      if (HWND step = Control(sheet, id)) steps.push_back(ui.text(step));
    return steps;
  }
  // The ground of each step caption that shows, by its text: the commonest
  // colour of its place as the sheet shows (its letters take the lesser
  // part).
  std::map<std::string, COLORREF> StepGrounds(HWND sheet) const {
    std::map<std::string, COLORREF> grounds;
    const RECT frame = ui.screenRect(sheet);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, picture);
    PrintWindow(sheet, dc, 0);
    for (int id : {6058, 6059, 6060, 6061, 6229}) {
      HWND step = Control(sheet, id);
      if (!step) continue;
      const RECT place = ui.screenRect(step);
      std::map<COLORREF, int> counts;
      for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x) ++counts[GetPixel(dc, x - frame.left, y - frame.top)];
      const auto commonest = std::max_element(counts.begin(), counts.end(),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
      if (commonest != counts.end()) grounds[ui.text(step)] = commonest->first;
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(picture);
    return grounds;
  }
  std::vector<std::int32_t> Codes() {
    std::vector<std::int32_t> result;
    for (const auto& call : host.calls()) result.push_back(call.code);
    return result;
  }
  // The browser's runs: each the address it was given, as one argument.
  std::vector<std::string> OpenedAddresses() const {
    std::vector<std::string> addresses;
    for (const std::string& run : ProgramRuns())
      if (run.find("browser.exe|-nohome|") != std::string::npos) addresses.push_back(run.substr(run.rfind('|') + 1));
    return addresses;
  }
  std::size_t Notices() {
    const auto codes = Codes();
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), CBNotifyXKUClosed));
  }
  // Waits (bounded) until the session has told its end once more than
  // `before` times.
  bool WaitForNotice(std::size_t before) {
    // The count and the number of calls come from one look: a notice that
    // arrives between two looks would leave the wait for a call that never
    // comes.
    for (;;) {
      const auto calls = host.calls();
      const auto notices =
          std::count_if(calls.begin(), calls.end(), [](const auto& call) { return call.code == CBNotifyXKUClosed; });
      if (static_cast<std::size_t>(notices) > before) return true;
      if (!host.waitForCalls(calls.size() + 1)) return Notices() > before;
    }
  }
  bool WaitForRuns(int count) {
    for (int i = 0; i < count; ++i)
      if (WaitForSingleObject(runs_, 20000) != WAIT_OBJECT_0) return false;
    return true;
  }
  // Waits (bounded) until the programs' runs show what `done` looks for;
  // each run's signal wakes it (a late run of an earlier case may signal
  // too, so the signals are not counted).
  bool WaitForRunsUntil(const std::function<bool()>& done) {
    const DWORD deadline = GetTickCount() + 20000;
    while (!done()) {
      const DWORD now = GetTickCount();
      if (static_cast<LONG>(deadline - now) <= 0) return false;
      WaitForSingleObject(runs_, deadline - now);
    }
    return true;
  }
  // Forgets the runs not waited for, so that the next wait counts afresh.
  void ForgetRunsNotWaitedFor() {
    while (WaitForSingleObject(runs_, 0) == WAIT_OBJECT_0) {
    }
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};

 private:
  std::unique_ptr<OptionLibrary> options_;
  HANDLE runs_ = nullptr;
};

// The offer is for English-speaking North America, unless the edition
// switches it off; the step bar is short on network and unreachable
// printers and when the edition asks for the cartridges, and loses its
// registration step when registration is switched off.
TEST_F(ClosingPagesTest, TheTestPrintPageOffersAndShowsItsStepAsTheEditionAndPrinterSay) {
  const struct {
    const char* what;
    const char* locale;
    std::vector<Option> options;
    DWORD portType;
    bool offer;
    std::vector<std::string> steps;
    bool backEnabled;
  } cases[] = {
      {"United States", "00000409", {}, 3, true, {"Welcome", "Alignment", "Software", "Test page", "Registration"}, true},
      {"Canada", "00001009", {}, 3, true, {"Welcome", "Alignment", "Software", "Test page", "Registration"}, true},
      {"United Kingdom", "00000809", {}, 3, false, {"Welcome", "Alignment", "Software", "Test page", "Registration"}, true},
      {"offer switched off",
       "00000409",
       {text("IDO_SPECIALOFFER_URL_OVERRIDE", "1")},
       3,
       false,
       {"Welcome", "Alignment", "Software", "Test page", "Registration"},
       true},
      {"registration switched off",
       "00000409",
       {text("IDO_REGISTRATION_URL_OVERRIDE", "1")},
       3,
       true,
       {"Welcome", "Alignment", "Software", "Test page"},
       true},
      {"unreachable printer", "00000409", {}, 9, true, {"Welcome", "Alignment", "Software"}, true},
      {"network printer, registration off",
       "00000409",
       {text("IDO_REGISTRATION_URL_OVERRIDE", "1")},
       5,
       true,
       {"Welcome", "Alignment"},
       true},
      {"cartridges specified",
       "00000409",
       {number("IDO_SPECIFY_CARTRIDGE_INFO", 1)},
       1,
       true,
       {"Welcome", "Alignment", "Software"},
       false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Edition(each.options);
    SetText(HKEY_CURRENT_USER, "Control Panel\\International", "Locale", each.locale);
    port.iPortType = each.portType;
    HWND sheet = Open(413);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::TestPrint)) << Name(Shown(sheet));
    EXPECT_EQ(Visible(sheet, 6005), each.offer);
    EXPECT_EQ(Visible(sheet, 6072), each.offer);
    EXPECT_EQ(Visible(sheet, 6075), each.offer);
    EXPECT_EQ(Steps(sheet), each.steps);
    EXPECT_EQ(ui.isEnabled(Control(sheet, 6002)), each.backEnabled);
    EXPECT_EQ(Text(sheet, 6057), "Print a test page");
    if (std::string(each.what) == "United States") {
      EXPECT_EQ(galleryPicture(sheet, "postinstall-test-print"), std::vector<std::string>{});
    }
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

// The contrast of white letters on a colour (1 to 21), as readability
// guidelines measure it.
double ContrastWithWhite(COLORREF colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance =
      0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) + 0.0722 * linear(GetBValue(colour));
  return 1.05 / (luminance + 0.05);
}

// The page's own step is drawn white on the bar's lit place: its ground
// differs from the other captions' and white letters read on it (the
// contrast guidelines ask for 4.5).
TEST_F(ClosingPagesTest, TheWhiteStepCaptionStandsOnTheBarsLitPlace) {
  const struct {
    const char* what;
    DWORD portType;
    int topic;
    Page page;
    const char* white;
  } cases[] = {{"test print, full bar", 3, 413, Page::TestPrint, "Software"},
               {"test print, short bar", 9, 413, Page::TestPrint, "Welcome"},
               {"registration page", 3, 415, Page::Registration, "Test page"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Edition({});
    port.iPortType = each.portType;
    HWND sheet = Open(each.topic);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, each.page)) << Name(Shown(sheet));
    const std::map<std::string, COLORREF> grounds = StepGrounds(sheet);
    ASSERT_EQ(grounds.count(each.white), 1u);
    const COLORREF lit = grounds.at(each.white);
    EXPECT_GE(ContrastWithWhite(lit), 4.5);
    for (const auto& [caption, ground] : grounds) {
      if (caption != each.white) {
        EXPECT_NE(ground, lit) << caption;
      }
    }
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

// The offer opens in the browser with the address as one argument, its
// query values percent-encoded; Next closes the device session and goes to
// the registration page.
TEST_F(ClosingPagesTest, TheOfferOpensItsAddressAndNextClosesTheSessionBeforeTheRegistration) {
  Edition({});
  HWND sheet = Open(413);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::TestPrint));
  ASSERT_TRUE(Click(sheet, 6005));
  ASSERT_TRUE(WaitForRuns(1));
  EXPECT_EQ(OpenedAddresses(), std::vector<std::string>{kOfferAddress});
  ASSERT_TRUE(Click(sheet, 6000));
  ASSERT_TRUE(WaitForPage(sheet, Page::Registration)) << Name(Shown(sheet));
  const auto codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBCloseSession), 1);
  EXPECT_EQ(Steps(sheet), (std::vector<std::string>{"Welcome", "Alignment", "Software", "Test page", "Registration"}));
  EXPECT_EQ(galleryPicture(sheet, "postinstall-registration"), std::vector<std::string>{});
  // Back returns to the test print page without asking the printer.
  ASSERT_TRUE(Click(sheet, 6002));
  EXPECT_TRUE(WaitForPage(sheet, Page::TestPrint));
}

// Back asks the printer first (the host answers the status) and returns to
// the first page, except on a network printer, whose wizard has no
// alignment to go back to.
TEST_F(ClosingPagesTest, BackAsksThePrinterAndReturnsToTheFirstPageExceptOnTheNetwork) {
  const struct {
    DWORD portType;
    Page after;
  } cases[] = {{3, Page::First}, {6, Page::TestPrint}, {5, Page::TestPrint}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.portType);
    Edition({});
    port.iPortType = each.portType;
    HWND sheet = Open(413);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::TestPrint));
    const auto before = Codes();
    ASSERT_TRUE(Click(sheet, 6002));
    host.onHostThread([] { return 1; });
    const auto after = Codes();
    EXPECT_NE(std::find(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end(), CBGetStatus),
              after.end());
    EXPECT_TRUE(WaitForPage(sheet, each.after)) << Name(Shown(sheet));
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

// With registration switched off, Next passes over the registration pages
// to the closing page of whichever page set the sheet holds: there is no
// page beyond it to go to.
TEST_F(ClosingPagesTest, WithRegistrationSwitchedOffNextGoesToTheClosingPageOfEitherPageSet) {
  for (const bool participation : {false, true}) {
    SCOPED_TRACE(participation ? "with participation" : "with registration");
    Edition({text("IDO_REGISTRATION_URL_OVERRIDE", "1"), number("IDO_CATS_GUI_SUPPORTED", participation ? 1 : 0)});
    HWND sheet = Open(413);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::TestPrint));
    ASSERT_TRUE(Click(sheet, 6000));
    EXPECT_TRUE(WaitForPage(sheet, Page::Closing)) << Name(Shown(sheet));
    EXPECT_EQ(Steps(sheet), (std::vector<std::string>{"Welcome", "Alignment", "Software", "Test page"}));
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

// Registration accepted: the registration page opens in the browser and
// the closing page follows; nothing is recorded for a reminder.
TEST_F(ClosingPagesTest, RegistrationAcceptedOpensTheRegistrationPageAndGoesToTheClosingPage) {
  Edition({});
  HWND sheet = Open(415);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::Registration)) << Name(Shown(sheet));
  ASSERT_TRUE(Click(sheet, 6000));
  ASSERT_TRUE(WaitForRuns(1));
  EXPECT_EQ(OpenedAddresses(), std::vector<std::string>{kRegistrationAddress});
  EXPECT_TRUE(WaitForPage(sheet, Page::Closing)) << Name(Shown(sheet));
  EXPECT_EQ(Stored(kPrinterKey, "ShowRegistrationReminder"), "<none>");
  EXPECT_EQ(Stored(kPrinterKey, "RegistrationInstallTime"), "<none>");
}

// Registration declined: "not now" asks whether to be reminded; the box
// starts as the preload file says, and Finish records the choice and ends
// the wizard.
TEST_F(ClosingPagesTest, RegistrationDeclinedRecordsTheReminderChoiceAndEndsTheWizard) {
  const struct {
    const char* what;
    const char* preload;  // null: no preload file
    bool untick;          // the person unticks the box
    bool ticked;          // how the box starts
    std::string reminder;
    std::string installTime;
  } cases[] = {
      {"no preload file: reminded", nullptr, false, true, "1", Today()},
      {"preload 1: reminded", "RemindMe=1\n", false, true, "1", Today()},
      {"preload 0: not reminded", "RemindMe=0\n", false, false, "<none>", "<none>"},
      {"the person unticks the box", nullptr, true, true, "<none>", "<none>"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Edition({});
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, sizeof folder);
    DeleteFileA((std::string(folder) + "\\pnqtplc.ini").c_str());
    if (each.preload) Preload(each.preload);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "ShowRegistrationReminder");
    RegSetValueExA(key, "RegistrationInstallTime", 0, REG_SZ, reinterpret_cast<const BYTE*>("01022026"), 9);
    RegCloseKey(key);
    const std::size_t notices = Notices();

    HWND sheet = Open(415);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::Registration));
    ASSERT_TRUE(Click(sheet, 6001));
    ASSERT_TRUE(WaitForPage(sheet, Page::AreYouSure)) << Name(Shown(sheet));
    HWND box = Control(sheet, 6218);
    EXPECT_EQ(ui.checkState(box), each.ticked ? BST_CHECKED : BST_UNCHECKED);
    if (std::string(each.what) == "no preload file: reminded") {
      EXPECT_EQ(galleryPicture(sheet, "postinstall-are-you-sure"), std::vector<std::string>{});
      // Back shows the registration page again.
      ASSERT_TRUE(Click(sheet, 6002));
      ASSERT_TRUE(WaitForPage(sheet, Page::Registration));
      ASSERT_TRUE(Click(sheet, 6001));
      ASSERT_TRUE(WaitForPage(sheet, Page::AreYouSure));
    }
    if (each.untick) {
      ASSERT_TRUE(ui.click(box));
      ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
    }
    ASSERT_TRUE(Click(sheet, 6000));
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(WaitForNotice(notices));
    EXPECT_EQ(Stored(kPrinterKey, "ShowRegistrationReminder"), each.reminder);
    EXPECT_EQ(Stored(kPrinterKey, "RegistrationInstallTime"), each.installTime);
    EXPECT_TRUE(OpenedAddresses().empty());
  }
}

// Opened as the registration reminder, the page has no step bar, cannot go
// back, and Next forgets the reminder's date.
TEST_F(ClosingPagesTest, TheRegistrationReminderHasNoStepBarAndNextForgetsItsDate) {
  Edition({});
  SetText(HKEY_LOCAL_MACHINE, kPrinterKey, "RegistrationInstallTime", "01022026");
  HWND sheet = Open(600);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::Registration)) << Name(Shown(sheet));
  EXPECT_TRUE(Steps(sheet).empty());
  EXPECT_FALSE(Visible(sheet, 6138));
  EXPECT_FALSE(ui.isEnabled(Control(sheet, 6002)));
  EXPECT_EQ(Text(sheet, 6057), "Register your printer now");
  EXPECT_EQ(galleryPicture(sheet, "postinstall-registration-reminder"), std::vector<std::string>{});
  ASSERT_TRUE(Click(sheet, 6000));
  ASSERT_TRUE(WaitForRuns(1));
  EXPECT_EQ(OpenedAddresses(), std::vector<std::string>{kRegistrationAddress});
  EXPECT_TRUE(WaitForPage(sheet, Page::Closing)) << Name(Shown(sheet));
  EXPECT_EQ(Stored(kPrinterKey, "RegistrationInstallTime"), "<none>");
  EXPECT_TRUE(Steps(sheet).empty());
}

// The confirmation ends the wizard as its last page: the center application
// starts, except when the wizard was opened as the registration reminder.
TEST_F(ClosingPagesTest, TheConfirmationStartsTheCenterApplicationExceptForTheRegistrationReminder) {
  const struct {
    int topic;
    std::size_t runs;
  } cases[] = {{415, 1}, {600, 0}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.topic);
    Edition({number("IDO_AIO_FAMILY", 1)});
    Install("\\Center\\center.exe");
    ForgetProgramRuns();
    const std::size_t notices = Notices();
    HWND sheet = Open(each.topic);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::Registration)) << Name(Shown(sheet));
    ASSERT_TRUE(Click(sheet, 6001));
    ASSERT_TRUE(WaitForPage(sheet, Page::AreYouSure)) << Name(Shown(sheet));
    ASSERT_TRUE(Click(sheet, 6000));
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(WaitForNotice(notices));
    if (each.runs) {
      ASSERT_TRUE(WaitForRuns(1));
    }
    EXPECT_EQ(ProgramRuns().size(), each.runs);
  }
}

// The participation page: the participation box starts as the edition's
// locale option says; unticking a box asks at once about a reminder;
// Next applies both choices and the programme's reminder bookkeeping.
TEST_F(ClosingPagesTest, TheParticipationPageAppliesBothChoicesAndTheReminderBookkeeping) {
  const struct {
    const char* what;
    std::vector<Option> options;
    const char* storedReminder;  // null: none stored
    bool participates;           // how the box starts
    bool register_;              // the person leaves the registration box ticked
    std::string installTime;
    std::string level;
  } cases[] = {
      {"by locale: taking part",
       {number("IDO_CATS_DEFAULT_BY_LOCALE", 1), number("IDO_CATS_DEFAULT_BY_LOCALE_00000409", 1)},
       nullptr,
       true,
       true,
       "<none>",
       "participation 2"},
      {"no locale rule, reminder value 1", {}, "1", false, true, Today(), "participation 3"},
      {"no locale rule, reminder value 0", {}, "0", false, true, "<none>", "participation 3"},
      {"no locale rule, no reminder value", {}, nullptr, false, false, Today(), "participation 3"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    std::vector<Option> options = each.options;
    options.push_back(number("IDO_CATS_GUI_SUPPORTED", 1));
    Edition(options);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "ShowCatsReminder");
    RegSetValueExA(key, "CatsInstallTime", 0, REG_SZ, reinterpret_cast<const BYTE*>("01022026"), 9);
    RegCloseKey(key);
    if (each.storedReminder) SetNumber(kPrinterKey, "ShowCatsReminder", each.storedReminder[0] - '0');
    DeleteFileA("C:\\usage.log");
    ForgetProgramRuns();

    HWND sheet = Open(415);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::Participation)) << Name(Shown(sheet));
    EXPECT_EQ(ui.checkState(Control(sheet, 7078)), BST_CHECKED);
    EXPECT_EQ(ui.checkState(Control(sheet, 7080)), each.participates ? BST_CHECKED : BST_UNCHECKED);
    if (each.participates) {
      EXPECT_EQ(galleryPicture(sheet, "postinstall-participation"), std::vector<std::string>{});
    }
    if (!each.register_) {
      // Unticking shows the registration reminder's choice at once.
      ASSERT_TRUE(Click(sheet, 7078));
      HWND choice = ui.waitFor(Query::ofText("Reminder"));
      ASSERT_NE(choice, nullptr);
      ASSERT_TRUE(ui.click(GetDlgItem(choice, 7075)));
      ASSERT_TRUE(ui.waitUntilGone(choice));
      EXPECT_EQ(ui.checkState(Control(sheet, 7078)), BST_UNCHECKED);
    }
    ASSERT_TRUE(Click(sheet, 6000));
    ASSERT_TRUE(WaitForPage(sheet, Page::Closing)) << Name(Shown(sheet));
    if (each.register_) {
      ASSERT_TRUE(WaitForRuns(1));
      EXPECT_EQ(OpenedAddresses(), std::vector<std::string>{kRegistrationAddress});
    } else {
      EXPECT_TRUE(OpenedAddresses().empty());
    }
    EXPECT_EQ(Stored(kPrinterKey, "CatsInstallTime"), each.installTime);
    EXPECT_EQ(LastUsageLine(), each.level);
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

// Unticking participation shows the programme's reminder and leaves the
// level at "not taking part"; ticking again forgets the reminder's date and
// takes part.
TEST_F(ClosingPagesTest, UntickingParticipationAsksAboutTheReminderAndTickingItAgainTakesPart) {
  Edition({number("IDO_CATS_GUI_SUPPORTED", 1), number("IDO_CATS_DEFAULT_BY_LOCALE", 1),
           number("IDO_CATS_DEFAULT_BY_LOCALE_00000409", 1)});
  HWND sheet = Open(415);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::Participation));
  ASSERT_TRUE(Click(sheet, 7080));
  HWND reminder = ui.waitFor(Query::ofText("Reminder"));
  ASSERT_NE(reminder, nullptr);
  ASSERT_TRUE(ui.click(GetDlgItem(reminder, 7075)));
  ASSERT_TRUE(ui.waitUntilGone(reminder));
  // The page's handler goes on after the reminder: the host's thread takes
  // the next call once it has returned.
  host.onHostThread([] { return 1; });
  EXPECT_EQ(Stored(kPrinterKey, "ShowCatsReminder"), "1");
  EXPECT_EQ(Stored(kPrinterKey, "CatsInstallTime"), Today());
  EXPECT_EQ(LastUsageLine(), "participation 3");
  ASSERT_TRUE(Click(sheet, 7080));
  host.onHostThread([] { return 1; });
  EXPECT_EQ(ui.checkState(Control(sheet, 7080)), BST_CHECKED);
  EXPECT_EQ(Stored(kPrinterKey, "CatsInstallTime"), "<none>");
  EXPECT_EQ(LastUsageLine(), "participation 2");
}

// The programme's help opens the help file beside the utility library, at
// the programme's topic.
TEST_F(ClosingPagesTest, TheProgrammesHelpOpensTheHelpFileBesideTheLibrary) {
  Edition({number("IDO_CATS_GUI_SUPPORTED", 1), text("IDO_CATS_HELPFILE", "pnqtcats.hlp"),
           text("IDO_HELPFILEMAINWND", ">main2")});
  HWND sheet = Open(415);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::Participation));
  // On the link's words, which start at its left.
  ASSERT_TRUE(ui.clickAt(Control(sheet, 7082), POINT{12, 6}));
  host.onHostThread([] { return 1; });
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::string last;
  for (std::string line; std::getline(log, line);) last = line;
  const std::size_t name = last.rfind('\\');
  ASSERT_NE(name, std::string::npos) << last;
  EXPECT_EQ(last.substr(name + 1), "pnqtcats.hlp>main2\t1\t577");
  // The folder is the library's own, a full path with nothing cut from a name.
  EXPECT_EQ(last.find(".."), std::string::npos) << last;
  EXPECT_EQ(last.find(":\\"), 1u) << last;
}

// The closing page's boxes start as the preload file says and are cleared
// and disabled when their program is missing; Finish places the icon and
// starts the program the boxes ask for.
TEST_F(ClosingPagesTest, TheClosingPagesBoxesFollowThePreloadAndTheProgramsThatAreThere) {
  const struct {
    const char* what;
    std::vector<Option> options;
    const char* preload;
    bool centerInstalled;
    bool padInstalled;
    UINT icon;
    UINT launch;
    bool launchShown;
    bool enabled;
  } cases[] = {
      {"all-in-one, no preload",
       {number("IDO_AIO_FAMILY", 1)},
       nullptr,
       true,
       false,
       BST_CHECKED,
       BST_CHECKED,
       true,
       true},
      {"all-in-one, icon 0",
       {number("IDO_AIO_FAMILY", 1)},
       "DesktopIcon2=0\n",
       true,
       false,
       BST_UNCHECKED,
       BST_CHECKED,
       true,
       true},
      {"all-in-one, the marker",
       {number("IDO_AIO_FAMILY", 1)},
       "DesktopIcon2=Default\nLaunchCenter=0\n",
       true,
       false,
       BST_CHECKED,
       BST_UNCHECKED,
       true,
       true},
      {"all-in-one without its center",
       {number("IDO_AIO_FAMILY", 1)},
       nullptr,
       false,
       false,
       BST_UNCHECKED,
       BST_UNCHECKED,
       true,
       false},
      {"launch pad decides",
       {number("IDO_SUPPORT_LAUNCHPAD", 1)},
       "LaunchTheLaunchPad=0\nLaunchCenter=1\n",
       false,
       true,
       BST_CHECKED,
       BST_UNCHECKED,
       true,
       true},
      {"printer only", {}, "DesktopIcon1=0\n", false, false, BST_UNCHECKED, BST_CHECKED, false, true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Edition(each.options);
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, sizeof folder);
    DeleteFileA((std::string(folder) + "\\pnqtplc.ini").c_str());
    if (each.preload) Preload(each.preload);
    DeleteFileA("C:\\Program Files\\Center\\center.exe");
    if (each.centerInstalled) Install("\\Center\\center.exe");
    DeleteFileA("C:\\Program Files\\Pad\\launchpad.exe");
    if (each.padInstalled) Install("\\Pad\\launchpad.exe");
    const std::size_t notices = Notices();
    HWND sheet = Open(412);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitForPage(sheet, Page::Closing)) << Name(Shown(sheet));
    HWND icon = HiddenOrShown(sheet, 6052);
    HWND launch = HiddenOrShown(sheet, 6231);
    EXPECT_EQ(ui.checkState(icon), each.icon);
    EXPECT_EQ(ui.checkState(launch), each.launch);
    EXPECT_EQ(ui.isVisible(launch), each.launchShown);
    EXPECT_EQ(ui.isEnabled(icon), each.enabled);
    EXPECT_EQ(ui.isVisible(HiddenOrShown(sheet, 6073)), each.icon == BST_CHECKED);
    if (std::string(each.what) == "all-in-one, no preload") {
      EXPECT_EQ(galleryPicture(sheet, "postinstall-closing"), std::vector<std::string>{});
      // The note and the preview follow the icon box.
      ASSERT_TRUE(ui.click(icon));
      ASSERT_TRUE(ui.waitUntil([&] { return !ui.isVisible(HiddenOrShown(sheet, 6073)); }));
      ASSERT_TRUE(ui.click(icon));
      ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(HiddenOrShown(sheet, 6073)); }));
      ForgetProgramRuns();
      ASSERT_TRUE(Click(sheet, 6000));
      ASSERT_TRUE(ui.waitUntilGone(sheet));
      ASSERT_TRUE(WaitForRuns(1));
      const auto runs = ProgramRuns();
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_NE(runs[0].find("center.exe"), std::string::npos) << runs[0];
      ASSERT_TRUE(WaitForNotice(notices));
      continue;
    }
    host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
    ASSERT_TRUE(ui.waitUntilGone(sheet));
  }
}

// The two-step wizard ends on its congratulations page: shown, it makes the
// missing supplies-alert flags (keeping those there) and stores the service
// tag; Finish closes the
// session, starts the center application and ends the utility window.
TEST_F(ClosingPagesTest, TheTwoStepWizardsCongratulationsPageFinishesTheInstallation) {
  Edition({number("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", 1), number("IDO_AIO_FAMILY", 1),
           text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela")});
  Install("\\Center\\center.exe");
  SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\Install", "RootDir", "D:\\");
  SetText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer\\PrinterDriverData",
          "Probe", "x");
  SetNumber("SOFTWARE\\Nuvela\\IJPrtSettings\\Office Printer\\GUI\\PSW", "Warning1Black", 5);
  const std::size_t notices = Notices();
  HWND sheet = Open(401);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::Congratulations)) << Name(Shown(sheet));
  EXPECT_EQ(ui.checkState(Control(sheet, 6231)), BST_CHECKED);
  EXPECT_EQ(Text(sheet, 6057), "The installation is finished");
  EXPECT_EQ(Stored("SOFTWARE\\ORNA\\SUPPLIES\\Nuvela K470", "ServiceTag"), "SN 0042");
  // Only the flags that were missing start at 0.
  const char* flags = "SOFTWARE\\Nuvela\\IJPrtSettings\\Office Printer\\GUI\\PSW";
  EXPECT_EQ(Stored(flags, "Warning1Black"), "5");
  for (const char* name : {"CartOrdered", "Warning2Black", "Warning1Colour", "Warning2Colour"})
    EXPECT_EQ(Stored(flags, name), "0") << name;
  postinstall::testing::ExpectCornerPicture(ui, Control(sheet, 6050), Control(sheet, 6057));
  EXPECT_EQ(galleryPicture(sheet, "postinstall-congratulations"), std::vector<std::string>{});
  ASSERT_TRUE(Click(sheet, 6000));
  ASSERT_TRUE(ui.waitUntilGone(sheet));
  ASSERT_TRUE(WaitForNotice(notices));
  ASSERT_TRUE(WaitForRuns(1));
  const auto runs = ProgramRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find("center.exe"), std::string::npos) << runs[0];
  const auto codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBCloseSession), codes.end());
  EXPECT_EQ(Stored("SOFTWARE\\Nuvela\\Install", "RootDir"), "<none>");
}

// An edition that names only some of the supplies-alert flags and no
// service tag: the page makes the flags it names and nothing under the
// missing option's text.
TEST_F(ClosingPagesTest, TheCongratulationsPageMakesOnlyTheFlagsTheEditionNames) {
  EditionWithout({"IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_BALCK", "IDO_KEY_NAME_WARNING2_ALREADY_OCCURED_COLOR",
                  "IDO_KEY_NAME_SERVICETAG"},
                 {number("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", 1), number("IDO_AIO_FAMILY", 1),
                  text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela")});
  SetText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer\\PrinterDriverData",
          "Probe", "x");
  HWND sheet = Open(401);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::Congratulations)) << Name(Shown(sheet));
  const char* flags = "SOFTWARE\\Nuvela\\IJPrtSettings\\Office Printer\\GUI\\PSW";
  for (const char* name : {"CartOrdered", "Warning1Black", "Warning1Colour"})
    EXPECT_EQ(Stored(flags, name), "0") << name;
  EXPECT_EQ(Stored(flags, "ERROR"), "<none>");
  const std::string tag = Stored("SOFTWARE\\ORNA\\SUPPLIES\\Nuvela K470", "ERROR");
  EXPECT_TRUE(tag == "<none>" || tag == "<no key>") << tag;
}

// The whole wizard from where it opens for a network printer (past the
// alignment) to its end, for the main editions: the pages in order, each
// left by the button a person would take.
TEST_F(ClosingPagesTest, TheWizardWalksItsPagesInOrderForEachEdition) {
  struct Step {
    Page page;
    int button;
  };
  const struct {
    const char* what;
    std::vector<Option> options;
    std::vector<Step> steps;
  } cases[] = {
      {"registration accepted", {}, {{Page::TestPrint, 6000}, {Page::Registration, 6000}, {Page::Closing, 6000}}},
      {"registration declined", {}, {{Page::TestPrint, 6000}, {Page::Registration, 6001}, {Page::AreYouSure, 6000}}},
      {"registration switched off",
       {text("IDO_REGISTRATION_URL_OVERRIDE", "1")},
       {{Page::TestPrint, 6000}, {Page::Closing, 6000}}},
      {"participation",
       {number("IDO_CATS_GUI_SUPPORTED", 1)},
       {{Page::TestPrint, 6000}, {Page::Participation, 6000}, {Page::Closing, 6000}}},
      {"participation, registration off",
       {number("IDO_CATS_GUI_SUPPORTED", 1), text("IDO_REGISTRATION_URL_OVERRIDE", "1")},
       {{Page::TestPrint, 6000}, {Page::Closing, 6000}}},
      {"two steps", {number("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", 1)}, {{Page::Congratulations, 6000}}},
  };
  port.iPortType = 5;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Edition(each.options);
    const std::size_t notices = Notices();
    HWND sheet = Open(400);
    ASSERT_NE(sheet, nullptr);
    for (const Step& step : each.steps) {
      ASSERT_TRUE(WaitForPage(sheet, step.page)) << Name(step.page) << " expected, " << Name(Shown(sheet)) << " shown";
      ASSERT_TRUE(Click(sheet, step.button)) << Name(step.page);
    }
    EXPECT_TRUE(ui.waitUntilGone(sheet));
    EXPECT_TRUE(WaitForNotice(notices));
  }
}

// The whole wizard from the page it opens on to its end, as the host opens
// it after an installation (topics 400 and 401), as the registration
// reminder (600) and at its alignment (416): the first page, the alignment
// done by hand, by the printer or skipped, the language page where the
// edition has one, registration accepted or declined, to the closing or
// congratulations page. Each page is left as a person would leave it; what
// the host was sent, what was started and what the registry holds are
// checked at the end.
TEST_F(ClosingPagesTest, TheWizardWalksFromItsOpeningPageToItsEndForEachEdition) {
  enum class Act { Next, AlignNow, SkipAlignment, TypeValues, ChooseFrench, Decline };
  struct Step {
    Page page;
    Act act;
  };
  // Application n of the edition, installed from the disc by "setup.exe".
  // An application installs once in the host's process: each case that
  // installs takes an application of its own.
  const auto bundled = [](int n) {
    const std::string k = std::to_string(n);
    return std::vector<Option>{number("IDO_BUNDLED_APPS", 1),
                               number("IDO_APP" + k, 1),
                               number("IDO_APP" + k + "_JAPANESE", 1),
                               text("IDO_APP" + k + "KEYNAME", "App" + k),
                               text("IDO_BUNDLED_APP" + k + "_PATH", "Apps\\App" + k + "\\"),
                               text("IDO_BUNDLED_APP" + k + "_DIRNAME", "App" + k + "Mark"),
                               text("IDO_BUNDLED_APP" + k + "_NAME", "setup.exe"),
                               text("IDO_BUNDLED_APP" + k + "_PARAMETER", " /s"),
                               text("IDO_APP" + k + "_CD", "pnqtcd1.tag"),
                               text("IDO_CD1_FILENAME", "pnqtcd1.tag"),
                               text("IDO_PRODUCT_PREFIX", "K470"),
                               text("IDO_REGISTRY_INSTALL_KEYNAME", "Install")};
  };
  const auto with = [](std::vector<Option> first, const std::vector<Option>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const struct {
    const char* what;
    std::vector<Option> options;
    int topic;
    int application;  // on the disc in French and German (0: no disc)
    std::vector<Step> steps;
    std::vector<std::string> files;  // the files sent to the printer
    bool valuesSent;                 // the typed alignment values reached the host
    std::vector<std::string> addresses;  // opened in the browser
    std::string reminder;                // "ShowRegistrationReminder"
    std::string reminderDate;            // "RegistrationInstallTime"
    const char* usage;                   // the last participation level set, or null
  } cases[] = {
      {"alignment by hand, registration accepted",
       {number("IDO_SUPPORT_AUTOALIGNMENT", 0)},
       400,
       0,
       {{Page::First, Act::AlignNow},
        {Page::ManualAlignment, Act::TypeValues},
        {Page::TestPrint, Act::Next},
        {Page::Registration, Act::Next},
        {Page::Closing, Act::Next}},
       {"pnqtalgn.out"},
       true,
       {kRegistrationAddress},
       "<none>",
       "<none>",
       nullptr},
      {"alignment by the printer, registration declined",
       {},
       400,
       0,
       {{Page::First, Act::AlignNow},
        {Page::AutomaticAlignment, Act::Next},
        {Page::TestPrint, Act::Next},
        {Page::Registration, Act::Decline},
        {Page::AreYouSure, Act::Next}},
       {"pnqtaual.out"},
       false,
       {},
       "1",
       Today(),
       nullptr},
      {"alignment skipped, language chosen, registration accepted",
       bundled(3),
       400,
       3,
       {{Page::First, Act::SkipAlignment},
        {Page::Language, Act::ChooseFrench},
        {Page::TestPrint, Act::Next},
        {Page::Registration, Act::Next},
        {Page::Closing, Act::Next}},
       {},
       false,
       {kRegistrationAddress},
       "<none>",
       "<none>",
       nullptr},
      {"alignment by hand, language chosen, registration declined",
       with(bundled(4), {number("IDO_SUPPORT_AUTOALIGNMENT", 0)}),
       400,
       4,
       {{Page::First, Act::AlignNow},
        {Page::ManualAlignment, Act::TypeValues},
        {Page::Language, Act::ChooseFrench},
        {Page::TestPrint, Act::Next},
        {Page::Registration, Act::Decline},
        {Page::AreYouSure, Act::Next}},
       {"pnqtalgn.out"},
       true,
       {},
       "1",
       Today(),
       nullptr},
      {"alignment skipped, registration and participation",
       {number("IDO_CATS_GUI_SUPPORTED", 1)},
       400,
       0,
       {{Page::First, Act::SkipAlignment},
        {Page::TestPrint, Act::Next},
        {Page::Participation, Act::Next},
        {Page::Closing, Act::Next}},
       {},
       false,
       {kRegistrationAddress},
       "<none>",
       "<none>",
       "participation 3"},
      {"two steps with the language page, topic 401",
       with(bundled(2), {number("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", 1)}),
       401,
       2,
       {{Page::Language, Act::ChooseFrench}, {Page::Congratulations, Act::Next}},
       {},
       false,
       {},
       "<none>",
       "<none>",
       nullptr},
      {"the registration reminder, topic 600",
       {},
       600,
       0,
       {{Page::Registration, Act::Next}, {Page::Closing, Act::Next}},
       {},
       false,
       {kRegistrationAddress},
       "<none>",
       "<none>",
       nullptr},
      // The topic's language page is passed over: nothing is left to install.
      {"from the alignment, topic 416",
       {},
       416,
       0,
       {{Page::AutomaticAlignment, Act::Next},
        {Page::TestPrint, Act::Next},
        {Page::Registration, Act::Decline},
        {Page::AreYouSure, Act::Next}},
       {},
       false,
       {},
       "1",
       Today(),
       nullptr},
  };

  ASSERT_TRUE(
      platform::registerProgram("setup.exe", platform::testing::programFolder() + "/postinstall_program_double"));
  // What the host is sent: the files to print and the alignment values.
  std::mutex lock;
  std::vector<std::string> files;
  std::vector<ALIGNINFO> values;
  host.setAction(CBSendFile, [&](void* data, std::int32_t, std::int32_t) {
    std::lock_guard hold(lock);
    files.push_back(data ? static_cast<const char*>(data) : "");
    return 1;
  });
  host.setAction(CBSendAlignment, [&](void* data, std::int32_t, std::int32_t) {
    std::lock_guard hold(lock);
    values.push_back(data ? *static_cast<ALIGNINFO*>(data) : ALIGNINFO{});
    return 1;
  });
  // Colour and black cartridges the printer knows: no cartridge check
  // comes before the alignment.
  ink.iPhysCartID1 = ink.iLogCartID1;
  ink.iPhysCartID2 = ink.iLogCartID2;
  host.pushStatus({1, 0, 0, ink, align});
  const char* running = "SOFTWARE\\Nuvela\\IJPrtSettings\\Office Printer\\GUI\\XKU";
  const std::string drive = platform::rootPath() + "/drive_d";
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    std::vector<Option> options = each.options;
    options.push_back(text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela"));
    Edition(options);
    std::filesystem::remove_all(drive);
    const std::string app = "App" + std::to_string(each.application);
    if (each.application) {
      for (const char* language : {"french", "german"}) {
        std::filesystem::create_directories(drive + "/Apps/" + app + "/" + language);
        std::ofstream(drive + "/Apps/" + app + "/" + language + "/setup.exe") << "1";
      }
      std::ofstream(drive + "/pnqtcd1.tag") << "1";
      std::ofstream(drive + "/" + app + "Mark") << "1";
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrinterKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    for (const char* name : {"ShowRegistrationReminder", "RegistrationInstallTime", "ShowCatsReminder"})
      RegDeleteValueA(key, name);
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\K470\\Install");
    DeleteFileA("C:\\usage.log");
    ForgetProgramRuns();
    ForgetRunsNotWaitedFor();
    {
      std::lock_guard hold(lock);
      files.clear();
      values.clear();
    }
    const std::size_t notices = Notices();

    HWND sheet = Open(each.topic);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Stored(running, "Install Running"), "1");
    for (const Step& step : each.steps) {
      ASSERT_TRUE(WaitForPage(sheet, step.page)) << Name(step.page) << " expected, " << Name(Shown(sheet)) << " shown";
      switch (step.act) {
        case Act::Next:
          ASSERT_TRUE(Click(sheet, 6000)) << Name(step.page);
          break;
        case Act::Decline:
          ASSERT_TRUE(Click(sheet, 6001)) << Name(step.page);
          break;
        case Act::AlignNow:
        case Act::SkipAlignment: {
          HWND box = Control(sheet, 6052);
          ASSERT_NE(box, nullptr);
          const UINT wanted = step.act == Act::AlignNow ? BST_CHECKED : BST_UNCHECKED;
          if (ui.checkState(box) != wanted) {
            ASSERT_TRUE(ui.click(box));
          }
          ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == wanted; }));
          ASSERT_TRUE(Click(sheet, 6000));
          break;
        }
        case Act::TypeValues:
          for (const auto& [id, value] : std::vector<std::pair<int, const char*>>{
                   {1096, "3"}, {1099, "12"}, {1098, "9"}, {1097, "18"}, {6040, "4"}})
            ASSERT_TRUE(postinstall::testing::Retype(ui, Control(sheet, id), value)) << id;
          ASSERT_TRUE(Click(sheet, 6000));
          break;
        case Act::ChooseFrench: {
          // The lists of applications 1 to 4.
          const int lists[] = {6215, 6214, 6240, 6241};
          HWND list = Control(sheet, lists[each.application - 1]);
          ASSERT_NE(list, nullptr);
          ASSERT_TRUE(ui.selectText(list, "French"));
          ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(Control(sheet, 6000)); }));
          ASSERT_TRUE(Click(sheet, 6000));
          break;
        }
      }
    }
    ASSERT_TRUE(ui.waitUntilGone(sheet));
    ASSERT_TRUE(WaitForNotice(notices));
    // The sheet goes with the utility window, once the host's thread is
    // back from the exit.
    host.onHostThread([] { return 1; });
    EXPECT_EQ(Stored(running, "Install Running"), "0");
    // The browser for each address, the installer of the application.
    const auto installerRuns = [&] {
      std::size_t count = 0;
      for (const std::string& run : ProgramRuns()) count += run.find("setup.exe") != std::string::npos ? 1 : 0;
      return count;
    };
    EXPECT_TRUE(WaitForRunsUntil([&] {
      return OpenedAddresses().size() >= each.addresses.size() && installerRuns() >= (each.application ? 1u : 0u);
    }));

    {
      std::lock_guard hold(lock);
      EXPECT_EQ(files, each.files);
      ASSERT_EQ(values.size(), each.valuesSent ? 1u : 0u);
      if (each.valuesSent) {
        EXPECT_EQ(values[0].iAlign1, 3u);
        EXPECT_EQ(values[0].iAlign2, 12u);
        EXPECT_EQ(values[0].iAlign5, 9u);
        EXPECT_EQ(values[0].iAlign6, 18u);
        EXPECT_EQ(values[0].iAlign12, 4u);
      }
    }
    std::vector<std::string> installers;
    for (const std::string& run : ProgramRuns())
      if (run.find("setup.exe") != std::string::npos) installers.push_back(run);
    if (each.application) {
      EXPECT_EQ(installers, std::vector<std::string>{"D:\\Apps\\" + app + "\\french\\setup.exe|/s"});
      EXPECT_EQ(Stored("SOFTWARE\\Nuvela\\K470\\Install", (app + "Mark").c_str()), "1036");
    } else {
      EXPECT_TRUE(installers.empty());
    }
    EXPECT_EQ(OpenedAddresses(), each.addresses);
    EXPECT_EQ(Stored(kPrinterKey, "ShowRegistrationReminder"), each.reminder);
    EXPECT_EQ(Stored(kPrinterKey, "RegistrationInstallTime"), each.reminderDate);
    if (each.usage) {
      EXPECT_EQ(LastUsageLine(), each.usage);
    }
  }
}

}  // namespace

// The host may end the wizard while the language page's installation waits
// (here at application 1's prompt for its disc): the page touches nothing
// of the sheet that went meanwhile.
TEST_F(ClosingPagesTest, TheHostEndingTheWizardWhileTheLanguagePageInstallsEndsItCleanly) {
  Edition({number("IDO_BUNDLED_APPS", 1), number("IDO_APP1", 1), number("IDO_APP1_JAPANESE", 1),
           text("IDO_APP1KEYNAME", "App1"), text("IDO_BUNDLED_APP1_PATH", "Apps\\App1\\"),
           text("IDO_BUNDLED_APP1_DIRNAME", "App1Mark"), text("IDO_BUNDLED_APP1_NAME", "setup.exe"),
           text("IDO_BUNDLED_APP1_PARAMETER", " /s"), text("IDO_APP1_CD", "pnqtcd1.tag"),
           text("IDO_CD1_FILENAME", "pnqtcd1.tag"), text("IDO_PRODUCT_PREFIX", "K470"),
           text("IDO_REGISTRY_INSTALL_KEYNAME", "Install")});
  const std::string drive = platform::rootPath() + "/drive_d";
  std::filesystem::remove_all(drive);
  std::filesystem::create_directories(drive + "/Apps/App1/french");
  std::ofstream(drive + "/Apps/App1/french/setup.exe") << "1";
  std::ofstream(drive + "/pnqtcd1.tag") << "1";
  std::ofstream(drive + "/App1Mark") << "1";
  HWND sheet = Open(400);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(WaitForPage(sheet, Page::First)) << Name(Shown(sheet));
  HWND box = Control(sheet, 6052);
  ASSERT_NE(box, nullptr);
  if (ui.checkState(box) != BST_UNCHECKED) {
    ASSERT_TRUE(ui.click(box));
  }
  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
  ASSERT_TRUE(Click(sheet, 6000));
  ASSERT_TRUE(WaitForPage(sheet, Page::Language)) << Name(Shown(sheet));
  HWND list = Control(sheet, 6215);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(ui.selectText(list, "French"));
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(Control(sheet, 6000)); }));
  ASSERT_TRUE(Click(sheet, 6000));
  HWND prompt = nullptr;
  ASSERT_TRUE(ui.waitUntil([&] {
    for (HWND each : ui.topLevelWindows())
      if (each != sheet && ui.isVisible(each) && ui.child(each, 6036)) prompt = each;
    return prompt != nullptr;
  }));
  host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
  EXPECT_TRUE(ui.waitUntilGone(sheet));
  // The prompt ends with the wizard, or stays until it is answered.
  if (IsWindow(prompt)) ui.pressKey(ui.child(prompt, 6036), VK_ESCAPE);
  EXPECT_TRUE(ui.waitUntilGone(prompt));
  host.onHostThread([] { return 1; });
}
