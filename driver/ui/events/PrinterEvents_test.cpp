// Printer installation in a fresh root: what the printer event writes, which
// programs it starts with which arguments, the print processor it sets, the
// systems it refuses, and the driver event's count of reinstallations.
#include "driver/ui/events/PrinterEvents.h"

#include "driver/ui/events/EventsServices.h"
#include "driver/ui/events/testing/EventsFixture.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::ui::testing;

// Ends in a backslash, so a file name can be appended directly. The checks compare whole strings,
// so the letter case here has to match what the event writes.
const std::string kDriverFiles = "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";
const std::string kServer = "C:\\WINDOWS\\system32\\EVTScoms.exe";

// The tests call the event functions directly, then read back the registry, the printer data, the
// message box log and the program log, rather than any inner state of the installation.
class PrinterEventsTest : public ::testing::Test {
 protected:
  // If one of these assertions fails, GoogleTest skips the test body but still runs TearDown, so
  // TearDownEvents has to cope with a half-made set-up. The doubles must be registered before a
  // test installs a printer, because the installation starts programs by these names.
  void SetUp() override {
    ASSERT_TRUE(SetUpEvents(lock_));
    platform::setRootSetting("messagebox", "ok");
    ASSERT_TRUE(RegisterProgramDoubles({"EVTScoms", "EVTSDIRO", "wavs", "qzsupmon"}));
  }
  void TearDown() override { TearDownEvents(); }

  // Raises the event with no flags and no parameter, and hands back its BOOL unchanged. The name
  // may carry a suffix after a comma.
  BOOL initialize(const std::u16string& name) { return PrinterEvent(name.c_str(), PRINTER_EVENT_INITIALIZE, 0, 0); }
  std::string settingsRoot() const { return std::string(kRegistryRoot) + "\\IjPrtSettings\\"; }
  std::string printerKey(const std::string& name) const {
    return "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + name;
  }
  // A null value removes the key from the file, as WritePrivateProfileStringA defines it, so a
  // test can put an option back to unset. Options have to be written before initialize, which acts
  // on them.
  void writeOption(const char* key, const char* value) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    WritePrivateProfileStringA("Options", key, value, (std::string(system) + "\\EVTSPLC.INI").c_str());
  }

  // SetUpEvents initialises this and hands its address to the services, so it must live until
  // TearDownEvents has reset them and deleted the section.
  CRITICAL_SECTION lock_{};
};

TEST_F(PrinterEventsTest, InstallingAPrinterWritesItsSettingsAndStartsTheServerAndStatusProgram) {
  // A printer-named key under the old drivers' version is no place for the
  // port monitor and stays untouched.
  const std::string version2 =
      "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-2\\Office";
  // The value only serves to create the key; what matters is that the key exists and is named like
  // the printer.
  WriteMachineDword(version2, "Marker", 1);
  ASSERT_TRUE(AddTestPrinter("Office", "USB001"));
  // The part from the comma on does not belong to the printer's name: the checks below look under
  // plain "Office".
  ASSERT_TRUE(initialize(u"Office,LocalsplOnly"));

  struct Value {
    const char* name;
    std::string expected;
  };
  // Read back as printer data. The three PATH entries are bare file names, while VersionFile is a
  // full path. OFN1 is the first settings name in a fresh root.
  const Value values[] = {
      {"Printer Prefix", "EVTS"},       {"DORA PATH", "EVTSDORA.EXE"}, {"DORA TITLE", "EVTSDORA - "},
      {"DIRO PATH", "EVTSDIRO.EXE"},    {"DIRO TITLE", "DIRO - "},     {"VersionFile", kDriverFiles + "EVTSVER.INI"},
      {"OriginalFriendlyName", "OFN1"}, {"EDF PATH", "YVQEDF.DLL"},
  };
  for (const Value& value : values) EXPECT_EQ(PrinterText("Office", value.name), value.expected) << value.name;
  EXPECT_TRUE(KeyExists(settingsRoot() + "OFN1"));
  // With MinimizeStatusInfo unset, this subkey is not made; the test of the installation options
  // sets it and finds its value there.
  EXPECT_FALSE(KeyExists(settingsRoot() + "OFN1\\GUI\\JSW"));
  const std::string uninstall = std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kModelTitle;
  EXPECT_EQ(ReadMachineText(uninstall, "DisplayName"), kModelTitle);
  EXPECT_EQ(ReadMachineText(uninstall, "DisplayIcon"), kDriverFiles + "EVTSUNST.EXE");
  DWORD attributes = 0;
  ASSERT_TRUE(ReadMachineDword(printerKey("Office"), "Attributes", attributes));
  EXPECT_EQ(attributes, PRINTER_ATTRIBUTE_ENABLE_BIDI | PRINTER_ATTRIBUTE_LOCAL) << "the spooler's attributes stay";
  // "<no value>" rather than "<no key>" proves both halves: the key written above still exists,
  // and no Monitor value was added to it.
  EXPECT_EQ(ReadMachineText(version2, "Monitor"), "<no value>");
  EXPECT_EQ(ReadMachineText(printerKey("Office"), "Print Processor"), std::string(kModelTitle) + " Print Processor");
  EXPECT_EQ(ReadMachineText(printerKey("Office"), "Datatype"), "QEMF");
  DWORD needed = 0;
  DWORD returned = 0;
  // This call has no buffer and only fetches the needed size. The extra byte in the vector keeps
  // its data pointer usable even if that size is zero.
  EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> processors(needed + 1);
  ASSERT_TRUE(EnumPrintProcessorsA(nullptr, nullptr, 1, processors.data(), needed, &needed, &returned));
  std::vector<std::string> names;
  // A level 1 entry consists of a single string pointer, so the buffer can be read as an array of
  // pointers. The strings lie in the same buffer, hence the copies.
  for (DWORD i = 0; i < returned; ++i) names.push_back(reinterpret_cast<LPSTR*>(processors.data())[i]);
  EXPECT_NE(std::find(names.begin(), names.end(), std::string(kModelTitle) + " Print Processor"), names.end());
  DWORD edge = 0;
  EXPECT_FALSE(ReadMachineDword(std::string(kRegistryRoot) + "\\" + kModelTitle, "Edge Detect", edge))
      << "a missing model key is skipped";

  // Waits for four programs before reading the log: two server commands, the status program and
  // the sound installer. Reading at once could miss the two that run on their own.
  const std::vector<std::string> ran = ProgramsRan(4);
  ASSERT_EQ(ran.size(), 4u);
  // The status program and the sound installer are not waited for: their
  // place among the others is free; the server's two commands come in order.
  std::vector<std::string> server;
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
  for (const std::string& line : ran)
    if (line.rfind(kServer, 0) == 0) server.push_back(line);
  EXPECT_EQ(server, (std::vector<std::string>{kServer + " -install", kServer + " -addMonitor"}));
  auto ranLine = [&](const std::string& line) {
    for (const std::string& one : ran)
      if (one == line) return true;
    return false;
  };
  // With neither dialog option in the file the mode is 400; the options test covers 401 and no
  // start at all.
  EXPECT_TRUE(ranLine(kDriverFiles + "EVTSDIRO.EXE /F=Office /T=400"));
  EXPECT_TRUE(ranLine(kDriverFiles + "wavs.exe -d -o " + kDriverFiles));
  EXPECT_EQ(MessageBoxLog(), "");
  char defaultPrinter[64] = {};
  DWORD size = sizeof defaultPrinter;
  ASSERT_TRUE(GetDefaultPrinterA(defaultPrinter, &size));
  EXPECT_STREQ(defaultPrinter, "Office");
  HANDLE office = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Office"), &office, nullptr));
  DWORD type = 0;
  DWORD printColor = 0;
  // The data is binary and may be shorter than the variable. Because printColor starts at zero, a
  // single byte of 1 also reads as 1.
  EXPECT_EQ(GetPrinterDataExA(office, "DsDriver", "printColor", &type, reinterpret_cast<LPBYTE>(&printColor),
                              sizeof printColor, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(printColor, 1u);
  DWORD commandSet = 0;
  EXPECT_EQ(GetPrinterDataA(office, const_cast<LPSTR>("CommandSet"), &type, reinterpret_cast<LPBYTE>(&commandSet),
                            sizeof commandSet, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(commandSet, 0x102u);
  ClosePrinter(office);
}

// Each installation takes the first free settings name: the first printer gets OFN1, and the
// second finds it taken and gets OFN11.
TEST_F(PrinterEventsTest, ASecondPrinterOfTheModelGetsTheNextSettingsName) {
  ASSERT_TRUE(AddTestPrinter("First"));
  ASSERT_TRUE(AddTestPrinter("Second", "LPT2:"));
  // All three options must be in the file before the first installation. The two dialog options at
  // 0 together keep the status program from starting, which makes three programs per printer.
  writeOption("DefaultPrinter", "0");
  writeOption("PostInstallDialogs", "0");
  writeOption("DesktopIcon", "0");
  ASSERT_TRUE(initialize(u"First"));
  ASSERT_TRUE(initialize(u"Second"));
  EXPECT_EQ(PrinterText("First", "OriginalFriendlyName"), "OFN1");
  EXPECT_EQ(PrinterText("Second", "OriginalFriendlyName"), "OFN11");
  EXPECT_TRUE(KeyExists(settingsRoot() + "OFN11"));
  EXPECT_EQ(ProgramsRan(6).size(), 6u) << "no status program; wavs and the two commands each time";
  char defaultPrinter[64] = {};
  DWORD size = sizeof defaultPrinter;
  // A fresh root has no default printer, so an untouched default shows up as a failing call.
  EXPECT_FALSE(GetDefaultPrinterA(defaultPrinter, &size)) << "the option keeps the default printer as it was";
}

TEST_F(PrinterEventsTest, TheInstallationOptionsChooseTheStatusModeAndTheMinimisedJobWindow) {
  struct Case {
    const char* postInstall;
    const char* desktopIcon;
    const char* mode;  // none: not started
  };
  // A null removes the option. The status program starts with 400 unless PostInstallDialogs is
  // "0"; an unset option or "yes" both count as on. With "0", DesktopIcon decides: "1" or unset
  // gives 401, and "0" gives no start.
  const Case cases[] = {
      {nullptr, nullptr, "400"}, {"0", "1", "401"}, {"0", nullptr, "401"}, {"0", "0", nullptr}, {"yes", "0", "400"}};
  // Stays set for all the cases, unlike the two options that the loop rewrites.
  writeOption("MinimizeStatusInfo", "1");
  int n = 0;
  int programs = 0;
  for (const Case& c : cases) {
    // A new name per case keeps the search below from matching a status program line that an
    // earlier case left in the log.
    const std::string name = "Option" + std::to_string(n++);
    SCOPED_TRACE(name);
    writeOption("PostInstallDialogs", c.postInstall);
    writeOption("DesktopIcon", c.desktopIcon);
    ASSERT_TRUE(AddTestPrinter(name));
    ASSERT_TRUE(initialize(std::u16string(name.begin(), name.end())));
    // The log is never emptied between cases, while ProgramsRan waits only for the new programs.
    // The expected line count therefore runs 4, 8, 12, 15, 19.
    programs += c.mode ? 4 : 3;
    const std::vector<std::string> ran = ProgramsRan(c.mode ? 4 : 3);
    ASSERT_EQ(static_cast<int>(ran.size()), programs);
    bool started = false;
    for (const std::string& line : ran)
      if (c.mode && line == kDriverFiles + "EVTSDIRO.EXE /F=" + name + " /T=" + c.mode) started = true;
    EXPECT_EQ(started, c.mode != nullptr);
    DWORD minimized = 0;
    // Every printer gets its own settings key, so the path goes through the printer's
    // OriginalFriendlyName instead of a fixed OFN name.
    EXPECT_TRUE(ReadMachineDword(settingsRoot() + PrinterText(name, "OriginalFriendlyName") + "\\GUI\\JSW",
                                 "Job Progress Minimized", minimized));
    EXPECT_EQ(minimized, 1u);
  }
}

TEST_F(PrinterEventsTest, UnsuitableSystemsAreRefusedAndThePrinterDeleted) {
  struct Case {
    const char* setting;
    const char* value;
    const char* message;
  };
  // The order matters: the system setting of the first case can be cleared again, while the
  // RunOnce value written by the second stays for the rest of the test.
  const Case cases[] = {{"os", "nt4", "System\tThis system is too old"},
                        {"runonce", "", "Restart\tAn uninstallation waits for the next start"}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "Refused" + std::to_string(n++);
    SCOPED_TRACE(name);
    if (std::string(c.setting) == "os") {
      platform::setRootSetting("os", c.value);
    } else {
      // Without clearing the old system here, the second refusal could still come from the first
      // case's check.
      platform::setRootSetting("os", "");
      WriteMachineDword("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "CorvexaUninstallRan", 1);
    }
    ASSERT_TRUE(AddTestPrinter(name));
    EXPECT_FALSE(initialize(std::u16string(name.begin(), name.end())));
    // A refusal is more than a FALSE result: the printer that the spooler had already added must
    // be gone as well.
    EXPECT_FALSE(PrinterExists(name));
    // The message box log grows over both cases, so the message is searched for in it, not
    // compared with the whole text.
    EXPECT_NE(MessageBoxLog().find(c.message), std::string::npos) << MessageBoxLog();
  }
  // A count of 0 reads the log without waiting. Both refusals must therefore come before any
  // program is started.
  EXPECT_TRUE(ProgramsRan(0).empty());
}

TEST_F(PrinterEventsTest, WithoutItsStringLibraryTheDriverRefusesThePrinter) {
  EventsServices services = Services();
  // Only the services' copy of the handle is cleared. The fixture keeps its own and still frees
  // the library at tear-down.
  services.stringLibrary = nullptr;
  SetEventsServices(services);
  ASSERT_TRUE(AddTestPrinter("Mute"));
  EXPECT_FALSE(initialize(u"Mute"));
  EXPECT_FALSE(PrinterExists("Mute"));
}

TEST_F(PrinterEventsTest, TheSuitesInstallerMarkSkipsTheChecksAndIsConsumed) {
  const std::string marks = std::string(kRegistryRoot) + "\\CustomInstall";
  // This system alone would have the printer refused, so the success below shows that the mark
  // skips the check.
  platform::setRootSetting("os", "nt4");
  WriteMachineDword(marks, kModelTitle, 3);
  ASSERT_TRUE(AddTestPrinter("Custom"));
  EXPECT_TRUE(initialize(u"Custom"));
  EXPECT_TRUE(PrinterExists("Custom"));
  DWORD mark = 9;
  ASSERT_TRUE(ReadMachineDword(marks, kModelTitle, mark));
  EXPECT_EQ(mark, 0u);
  EXPECT_EQ(ProgramsRan(3).size(), 3u) << "no status program for a custom installation";
  char defaultPrinter[64] = {};
  DWORD size = sizeof defaultPrinter;
  EXPECT_FALSE(GetDefaultPrinterA(defaultPrinter, &size)) << "nor the default printer";

  // The nt4 setting still applies. The accepted 3 was reset to 0 above, while a value that is not
  // accepted is left as it was.
  WriteMachineDword(marks, kModelTitle, 2);
  ASSERT_TRUE(AddTestPrinter("NotCustom"));
  EXPECT_FALSE(initialize(u"NotCustom")) << "2 is no mark: the old system is refused";
  ASSERT_TRUE(ReadMachineDword(marks, kModelTitle, mark));
  EXPECT_EQ(mark, 2u);
}

TEST_F(PrinterEventsTest, AMissingServerProgramOrAFailingCommandDoesNotStopTheInstallation) {
  // The failing command: the double exits with 1 on "-install".
  platform::setRootSetting("programfail", "-install");
  // No options are written, so the status program starts too and the log is expected to reach four
  // lines.
  ASSERT_TRUE(AddTestPrinter("Failing"));
  EXPECT_TRUE(initialize(u"Failing"));
  std::vector<std::string> ran = ProgramsRan(4);
  int server = 0;
  for (const std::string& line : ran) server += line.rfind(kServer, 0) == 0 ? 1 : 0;
  EXPECT_EQ(server, 2) << "-addMonitor is still run";

  // The missing program: another prefix whose server program does not exist.
  EventsServices services = Services();
  services.prefix = "EVTX";
  SetEventsServices(services);
  const std::string folder = kDriverFiles;
  // The fixture put the configuration library in place only under its own prefix, so the new
  // prefix needs a copy under its name before the installation.
  ASSERT_TRUE(CopyFileA((folder + "EVTScfg.so").c_str(), (folder + "EVTXcfg.so").c_str(), FALSE));
  ASSERT_TRUE(AddTestPrinter("Serverless"));
  EXPECT_TRUE(initialize(u"Serverless"));
  EXPECT_EQ(PrinterText("Serverless", "Printer Prefix"), "EVTX");
  // The first printer still holds OFN1. Settings names are counted under the registry root,
  // whatever the prefix.
  EXPECT_EQ(PrinterText("Serverless", "OriginalFriendlyName"), "OFN11");
  DWORD commandSet = 0;
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Serverless"), &printer, nullptr));
  DWORD type = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataA(printer, const_cast<LPSTR>("CommandSet"), &type, reinterpret_cast<LPBYTE>(&commandSet),
                            sizeof commandSet, &needed),
            ERROR_SUCCESS);
  ClosePrinter(printer);
  EXPECT_EQ(commandSet, 0x102u) << "the steps after the server's commands ran";
  // No double is registered under an EVTX name, so neither the server commands nor the status
  // program run. The log still holds the first printer's four lines, hence 4 + 1 = 5.
  ran = ProgramsRan(1);  // wavs only
  EXPECT_EQ(ran.size(), 5u);
}

TEST_F(PrinterEventsTest, DeletingTheLastPrinterOfTheDriverRemovesItsRunEntry) {
  const std::string run = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
  WriteMachineDword(run, "EVTSDIZO", 1);
  ASSERT_TRUE(AddTestPrinter("One"));
  ASSERT_TRUE(AddTestPrinter("Two"));
  // Stays installed to the end, yet the entry goes when "Two" is deleted: printers of another
  // driver do not count.
  ASSERT_TRUE(AddTestPrinter("Other", "LPT1:", 0, "WinPrint", "RAW", "Another Driver"));
  DWORD value = 0;
  EXPECT_TRUE(PrinterEvent(u"One", PRINTER_EVENT_DELETE, 0, 0));
  EXPECT_TRUE(ReadMachineDword(run, "EVTSDIZO", value)) << "another printer of the driver is left";
  HANDLE one = nullptr;
  // DeletePrinter needs administer access, which a handle opened with null defaults need not
  // carry.
  PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  // The event only announces the deletion. "One" has to be removed through the spooler as well, or
  // it would still count as another printer of the driver when "Two" goes.
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("One"), &one, &all));
  ASSERT_TRUE(DeletePrinter(one));
  ClosePrinter(one);
  EXPECT_TRUE(PrinterEvent(u"Two", PRINTER_EVENT_DELETE, 0, 0));
  EXPECT_FALSE(ReadMachineDword(run, "EVTSDIZO", value));

  // Of the events that do no installation work here, adding a connection reports success and a
  // configuration change reports failure.
  EXPECT_TRUE(PrinterEvent(u"Two", PRINTER_EVENT_ADD_CONNECTION, 0, 0));
  EXPECT_FALSE(PrinterEvent(u"Two", PRINTER_EVENT_CONFIGURATION_CHANGE, 0, 0));
  // Cleared first, so that the code checked below can only come from this call.
  SetLastError(0);
  EXPECT_FALSE(PrinterEvent(u"Nowhere", PRINTER_EVENT_INITIALIZE, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(PrinterEventsTest, InstallStatisticsAreWrittenOncePerPortAndTheDriverEventCountsReinstallations) {
  // readTestDevmode copies this knob into dmUsageLog, so it has to be set before the printer is
  // installed.
  Knobs().usageLog = 1;
  writeOption("PostInstallDialogs", "0");
  writeOption("DesktopIcon", "0");
  ASSERT_TRUE(AddTestPrinter("Counted", "USB001"));
  ASSERT_TRUE(initialize(u"Counted"));
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string file = std::string(windows) + "\\dvstat.ini";
  // Statistics are kept per model and port, so "Again" on USB001 below meets this same section.
  const std::string section = std::string(kModelTitle) + ", USB001";
  auto value = [&](const char* key) {
    char text[64] = {};
    GetPrivateProfileStringA(section.c_str(), key, "<none>", text, sizeof text, file.c_str());
    return std::string(text);
  };
  EXPECT_EQ(value("ST"), TodayText());
  EXPECT_EQ(value("LT"), TodayText());
  EXPECT_EQ(value("MJV"), "5");
  EXPECT_EQ(value("MNV"), "1");
  EXPECT_EQ(value("NU"), "1");
  EXPECT_EQ(value("INFO"), "Service Pack 2");
  // Plants a date that differs from today's as a marker: if the second installation rewrote the
  // section, ST would be back at today's date.
  WritePrivateProfileStringA(section.c_str(), "ST", "01/02/03", file.c_str());
  // Another section of another driver stays as it is.
  WritePrivateProfileStringA("Other Driver, USB002", "NU", "7", file.c_str());

  // The same port again: nothing written.
  ASSERT_TRUE(AddTestPrinter("Again", "USB001"));
  ASSERT_TRUE(initialize(u"Again"));
  EXPECT_EQ(value("ST"), "01/02/03");
  EXPECT_EQ(value("NU"), "1");

  // Widens the title character by character, which is enough for ASCII. Both info structures below
  // point into this string, so it must outlive the calls.
  std::u16string driver(kModelTitle, kModelTitle + std::char_traits<char>::length(kModelTitle));
  DRIVER_INFO_2W info{3, driver.data()};
  // Levels 2 and 1 both carry the driver's name, and each call adds one to NU: from 1 to 2 here,
  // then to 3.
  EXPECT_TRUE(DriverEvent(DRIVER_EVENT_INITIALIZE, 2, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(value("NU"), "2");
  DRIVER_INFO_1W first{driver.data()};
  EXPECT_TRUE(DriverEvent(DRIVER_EVENT_INITIALIZE, 1, reinterpret_cast<LPBYTE>(&first), 0));
  EXPECT_EQ(value("NU"), "3");
  char other[16] = {};
  GetPrivateProfileStringA("Other Driver, USB002", "NU", "", other, sizeof other, file.c_str());
  EXPECT_STREQ(other, "7");

  // A deletion is accepted at level 0 without any data, while an initialisation at level 0 fails
  // because that level gives no driver name.
  EXPECT_TRUE(DriverEvent(DRIVER_EVENT_DELETE, 0, nullptr, 0));
  SetLastError(0);
  EXPECT_FALSE(DriverEvent(DRIVER_EVENT_INITIALIZE, 0, reinterpret_cast<LPBYTE>(&info), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The result is not needed. The call waits for the three programs of each of the two
  // installations, so that they have signalled before TearDown closes the semaphore.
  ProgramsRan(6);
}

TEST_F(PrinterEventsTest, ARestartIsPendingOnlyForARenameOfOneOfTheDriversFiles) {
  HKEY key = nullptr;
  const std::string driverKey =
      std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\") +
      kModelTitle;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, driverKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  // A REG_MULTI_SZ list ends with an empty string. The literal's own terminator supplies that last
  // zero, and sizeof counts it.
  const char files[] = "evtsdr5c.dll\0EVTSUI5C.DLL\0";
  RegSetValueExA(key, "Dependent Files", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(files), sizeof files);
  RegCloseKey(key);
  struct Case {
    std::vector<std::u16string> renames;
    bool pending;
  };
  // Only the file name counts, in any letter case and any folder: C:\temp\evtsui5c.dll matches the
  // entry EVTSUI5C.DLL. An empty second string stands for a deletion at the next start, and it is
  // pending just like a rename.
  const Case cases[] = {
      {{}, false},
      {{u"\\??\\C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\EVTSDR5C.DLL", u""}, true},
      {{u"\\??\\C:\\temp\\evtsui5c.dll", u"\\??\\C:\\x"}, true},
      {{u"C:\\WINDOWS\\EVTSDR5C.DLL"}, false},  // no "?": not a rename entry
      {{u"\\??\\C:\\WINDOWS\\other.dll"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RestartPending(c.renames, kModelTitle), c.pending);
  // The same renames that were pending for the model are not for a driver without a key, as it has
  // no list of files to match.
  EXPECT_FALSE(RestartPending(cases[1].renames, "Unknown Driver"));
}

TEST_F(PrinterEventsTest, SettingsNamesGrowByOneDigitUntilOneIsFree) {
  EXPECT_EQ(FreeSettingsName(kRegistryRoot), "OFN1");
  // Writing a value creates the key, and the key alone makes the name taken. With OFN1 and OFN11
  // in use, another 1 is appended.
  WriteMachineDword(settingsRoot() + "OFN1", "x", 1);
  WriteMachineDword(settingsRoot() + "OFN11", "x", 1);
  EXPECT_EQ(FreeSettingsName(kRegistryRoot), "OFN111");
}

}  // namespace
}  // namespace driver::ui
