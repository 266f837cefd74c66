/*
 * Exercises the Win32 spooler calls for printers, monitors, handles and documents, checking return
 * values, last-error codes and the state left behind. Small helpers build the records, add or open
 * a printer, and turn an enumeration or a registry value into plain strings that the tests
 * compare. State carries over from call to call: printers, registry keys and spool files made
 * early in a test are what its later lines look at. The expected counts are absolute, so a test
 * has to start with no printers, and the job ids in the last one have to start at 1.
 */
#include "platform/spooler/spooler.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The record only borrows its pointers, so the strings must outlive the spooler call that reads
// it. Fields not set here stay null or zero. A non-null share, even an empty one, marks the
// printer as shared.
PRINTER_INFO_2A printerInfo(const char* name, const char* port, const char* driver, const char* share = nullptr) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>(name);
  info.pPortName = const_cast<LPSTR>(port);
  info.pDriverName = const_cast<LPSTR>(driver);
  info.pShareName = const_cast<LPSTR>(share);
  if (share) info.Attributes = PRINTER_ATTRIBUTE_SHARED;
  return info;
}

// Returns 0 on success, otherwise the last-error code, so one comparison covers both outcomes. The
// handle is closed at once; the printer itself stays listed.
DWORD addPrinter(const char* name, const char* port, const char* driver = "Driver", const char* share = nullptr,
                 LPSTR server = nullptr, DWORD level = 2) {
  PRINTER_INFO_2A info = printerInfo(name, port, driver, share);
  // Cleared so that a code left by an earlier call cannot be taken for this one's.
  SetLastError(0);
  // The record has the level 2 layout whatever level is passed; another level is only for checking
  // that it is refused.
  HANDLE printer = AddPrinterA(server, level, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return GetLastError();
  EXPECT_TRUE(ClosePrinter(printer));
  return 0;
}

// Holds copies of the texts, because the records point into a buffer that is freed when
// listPrinters returns.
struct Listed {
  std::string name, share, port, driver;
  DWORD attributes;
};

// Asks for the size first, then fetches into a buffer of exactly that size.
std::vector<Listed> listPrinters(DWORD flags = PRINTER_ENUM_LOCAL) {
  DWORD needed = 0;
  DWORD returned = 0;
  // Success with no buffer can only mean there is nothing to list; with a printer present the call
  // has to fail and report the size.
  if (EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &returned)) return {};
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &returned));
  std::vector<Listed> listed;
  const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    // Every text lies inside the caller's buffer.
    for (const char* text : {records[i].pPrinterName, records[i].pShareName, records[i].pPortName,
                             records[i].pDriverName, records[i].pParameters}) {
      // A null pointer fails this check too, so a printer without a share or parameters must still
      // point at an empty string in the buffer.
      EXPECT_GE(reinterpret_cast<const BYTE*>(text), buffer.data());
      EXPECT_LT(reinterpret_cast<const BYTE*>(text), buffer.data() + buffer.size());
    }
    listed.push_back({records[i].pPrinterName, records[i].pShareName, records[i].pPortName, records[i].pDriverName,
                      records[i].Attributes});
  }
  return listed;
}

// The two markers keep a missing key, a missing value and an empty value apart: an empty value
// gives "", a missing one "<no value>".
std::string registryText(const std::string& key, const char* value) {
  char text[256] = {};
  DWORD size = sizeof text;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<no key>";
  const LONG result = RegQueryValueExA(handle, value, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
}

// Gives the machine's own name with two leading backslashes, the form in which the spooler calls
// take a server name.
std::string localServerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  EXPECT_TRUE(GetComputerNameA(name, &size));
  return std::string("\\\\") + name;
}

TEST(Spooler, NoPrintersIsAnEmptyListWithoutSizeQuery) {
  // The sevens show that the call itself writes the zeros and does not just leave the variables
  // alone.
  DWORD needed = 7;
  DWORD returned = 7;
  EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST(Spooler, PrintersAreListedByNameWithTheirTextsInTheBuffer) {
  ASSERT_EQ(addPrinter("Zeta Printer", "USB001"), 0u);
  ASSERT_EQ(addPrinter("alpha", "PNQT Port", "Other Driver", "alphashare"), 0u);
  const auto listed = listPrinters();
  ASSERT_EQ(listed.size(), 2u);
  // Added second but listed first. In byte order 'Z' (0x5A) comes before 'a' (0x61), so this order
  // needs a comparison that ignores case.
  EXPECT_EQ(listed[0].name, "alpha");
  EXPECT_EQ(listed[0].share, "alphashare");
  EXPECT_EQ(listed[0].port, "PNQT Port");
  EXPECT_EQ(listed[0].driver, "Other Driver");
  // The helper sets only the shared bit; the local bit is added by the spooler.
  EXPECT_EQ(listed[0].attributes, PRINTER_ATTRIBUTE_SHARED | PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(listed[1].name, "Zeta Printer");
  EXPECT_EQ(listed[1].share, "");
  EXPECT_EQ(listed[1].port, "USB001");
  EXPECT_EQ(listed[1].attributes, PRINTER_ATTRIBUTE_LOCAL);
}

TEST(Spooler, TheDefaultFlagListsTheUsersDefaultPrinterAlone) {
  ASSERT_EQ(addPrinter("Zeta Printer", "USB001"), 0u);
  ASSERT_EQ(addPrinter("alpha", "PNQT Port", "Other Driver"), 0u);
  // Adding printers does not make one of them the default.
  EXPECT_TRUE(listPrinters(PRINTER_ENUM_DEFAULT).empty()) << "no default yet";
  ASSERT_TRUE(SetDefaultPrinterA("Zeta Printer"));
  const auto listed = listPrinters(PRINTER_ENUM_DEFAULT);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Zeta Printer");
  EXPECT_EQ(listed[0].attributes, PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(listPrinters().size(), 2u) << "the local list is the same as ever";
}

TEST(Spooler, ABufferOneByteShortIsRefusedWithTheSize) {
  ASSERT_EQ(addPrinter("P", "USB001"), 0u);
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
  // More than the bare record is needed, since the texts are stored in the same buffer.
  ASSERT_GT(needed, sizeof(PRINTER_INFO_2A));
  std::vector<BYTE> buffer(needed, 0xEE);
  DWORD again = 0;
  // A nonzero start shows that the refusal resets the count to 0.
  returned = 5;
  EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed - 1, &again, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(again, needed);
  EXPECT_EQ(returned, 0u);
  // The size passed was needed - 1, so this byte lies just past the end the call was told about.
  EXPECT_EQ(buffer[needed - 1], 0xEE);  // nothing written
}

TEST(Spooler, EnumerationRefusals) {
  ASSERT_EQ(addPrinter("P", "USB001"), 0u);
  char remote[] = "\\\\ELSEWHERE";
  // Must outlive the table, whose row keeps a pointer into it.
  std::string localName = localServerName();
  struct Case {
    DWORD flags;
    LPSTR name;
    DWORD level;
    // When false, both count pointers are passed as null; returned then keeps its 0, which is what
    // that row expects.
    bool withCounts;
    BOOL ok;
    DWORD error;
    DWORD printers;
  } cases[] = {
      {PRINTER_ENUM_LOCAL, nullptr, 1, true, FALSE, ERROR_INVALID_LEVEL, 0},
      {PRINTER_ENUM_LOCAL, nullptr, 4, true, FALSE, ERROR_INVALID_LEVEL, 0},
      {PRINTER_ENUM_LOCAL, nullptr, 2, false, FALSE, ERROR_INVALID_PARAMETER, 0},
      {PRINTER_ENUM_NAME, remote, 2, true, FALSE, RPC_S_SERVER_UNAVAILABLE, 0},
      {PRINTER_ENUM_NAME, nullptr, 2, true, TRUE, 0, 1},
      {PRINTER_ENUM_NAME, localName.data(), 2, true, TRUE, 0, 1},
      {PRINTER_ENUM_CONNECTIONS, nullptr, 2, true, TRUE, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> buffer(4096);
    DWORD needed = 0;
    DWORD returned = 0;
    SetLastError(0);
    const BOOL ok = EnumPrintersA(c.flags, c.name, c.level, buffer.data(), 4096, c.withCounts ? &needed : nullptr,
                                  c.withCounts ? &returned : nullptr);
    EXPECT_EQ(ok, c.ok) << c.flags << " " << c.level;
    // The error code is compared only for refusals; a successful row makes no claim about it.
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), c.error) << c.flags << " " << c.level;
    }
    EXPECT_EQ(returned, c.printers) << c.flags << " " << c.level;
  }
}

TEST(Spooler, AddPrinterRefusals) {
  // The table tries "taken" against this name, so the duplicate check has to ignore case.
  ASSERT_EQ(addPrinter("Taken", "USB001"), 0u);
  const std::string longName(221, 'n');
  char remote[] = "\\\\ELSEWHERE";
  struct Case {
    const char* name;
    const char* port;
    const char* driver;
    LPSTR server;
    DWORD level;
    DWORD error;
  } cases[] = {
      {"", "USB001", "D", nullptr, 2, ERROR_INVALID_PRINTER_NAME},
      {nullptr, "USB001", "D", nullptr, 2, ERROR_INVALID_PRINTER_NAME},
      {"a\\b", "USB001", "D", nullptr, 2, ERROR_INVALID_PRINTER_NAME},
      {"a,b", "USB001", "D", nullptr, 2, ERROR_INVALID_PRINTER_NAME},
      {longName.c_str(), "USB001", "D", nullptr, 2, ERROR_INVALID_PRINTER_NAME},
      {"NoPort", nullptr, "D", nullptr, 2, ERROR_INVALID_PARAMETER},
      {"NoDriver", "USB001", "", nullptr, 2, ERROR_INVALID_PARAMETER},
      {"taken", "USB002", "D", nullptr, 2, ERROR_PRINTER_ALREADY_EXISTS},
      {"Level", "USB001", "D", nullptr, 1, ERROR_INVALID_LEVEL},
      {"Remote", "USB001", "D", remote, 2, RPC_S_SERVER_UNAVAILABLE},
  };
  for (const Case& c : cases) EXPECT_EQ(addPrinter(c.name, c.port, c.driver, nullptr, c.server, c.level), c.error);
  SetLastError(0);
  // A null record is tried directly, because addPrinter always passes one.
  EXPECT_EQ(AddPrinterA(nullptr, 2, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Nothing of the refused printers was kept; the taken one kept its port.
  const auto listed = listPrinters();
  ASSERT_EQ(listed.size(), 1u);
  // The refused duplicate asked for USB002, so USB001 here shows that it did not overwrite the
  // existing printer.
  EXPECT_EQ(listed[0].port, "USB001");
}

TEST(Spooler, PrinterHandlesCloseOnce) {
  PRINTER_INFO_2A info = printerInfo("P", "USB001", "D");
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr);
  EXPECT_TRUE(ClosePrinter(printer));
  EXPECT_FALSE(ClosePrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A valid, non-null address that the spooler never handed out must be refused just like a closed
  // handle.
  int notAPrinter = 0;
  EXPECT_FALSE(ClosePrinter(&notAPrinter));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Spooler, AMonitorIsRecordedOnce) {
  char name[] = "PNQT Port";
  char library[] = "pnqtlmpm.dll";
  MONITOR_INFO_2A info{name, nullptr, library};
  EXPECT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  const std::string key = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\PNQT Port";
  EXPECT_EQ(registryText(key, "Driver"), "pnqtlmpm.dll");
  // An empty string, not "<no value>": a null environment is still written as a value.
  EXPECT_EQ(registryText(key, "Environment"), "");

  char other[] = "other.dll";
  char environment[] = "W32X86";
  MONITOR_INFO_2A again{name, environment, other};
  std::string localName = localServerName();
  // The machine's own name counts as local, so the call gets as far as the duplicate check instead
  // of failing with RPC_S_SERVER_UNAVAILABLE.
  EXPECT_FALSE(AddMonitorA(localName.data(), 2, reinterpret_cast<LPBYTE>(&again)));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
  // The refused second call named other.dll, and the first library is still recorded.
  EXPECT_EQ(registryText(key, "Driver"), "pnqtlmpm.dll");
}

TEST(Spooler, AddMonitorRefusals) {
  char name[] = "M";
  char empty[] = "";
  char library[] = "m.dll";
  char slashed[] = "a\\b";
  char remote[] = "\\\\ELSEWHERE";
  struct Case {
    LPSTR server;
    DWORD level;
    LPSTR name;
    LPSTR library;
    DWORD error;
  } cases[] = {
      {nullptr, 1, name, library, ERROR_INVALID_LEVEL},  {nullptr, 2, nullptr, library, ERROR_INVALID_PARAMETER},
      {nullptr, 2, empty, library, ERROR_INVALID_PARAMETER}, {nullptr, 2, name, nullptr, ERROR_INVALID_PARAMETER},
      {nullptr, 2, slashed, library, ERROR_INVALID_NAME},    {remote, 2, name, library, RPC_S_SERVER_UNAVAILABLE},
  };
  for (const Case& c : cases) {
    MONITOR_INFO_2A info{c.name, nullptr, c.library};
    SetLastError(0);
    EXPECT_FALSE(AddMonitorA(c.server, c.level, reinterpret_cast<LPBYTE>(&info)));
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(0);
  EXPECT_FALSE(AddMonitorA(nullptr, 2, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // None of them left a monitor behind.
  char good[] = "M";
  // Uses the same name as the refused rows: had one of them been recorded, this call would fail as
  // already installed.
  MONITOR_INFO_2A info{good, nullptr, library};
  EXPECT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
}

// A null name opens the spooler itself rather than a printer. The name is copied because
// OpenPrinterA takes a writable string. Returns null on failure; otherwise the caller closes the
// handle.
HANDLE openPrinter(const char* name, DWORD access) {
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, access};
  std::string copy = name ? name : "";
  HANDLE printer = nullptr;
  if (!OpenPrinterA(name ? copy.data() : nullptr, &printer, &defaults)) return nullptr;
  return printer;
}

TEST(Spooler, DeletePrinterRemovesThePrinterWithItsDataAndRefusesWhatItMust) {
  ASSERT_EQ(addPrinter("Gone", "USB001"), 0u);
  ASSERT_EQ(addPrinter("Stays", "USB002"), 0u);
  HANDLE user = openPrinter("Gone", PRINTER_ACCESS_USE);
  HANDLE admin = openPrinter("Gone", PRINTER_ACCESS_ADMINISTER);
  HANDLE all = openPrinter("Gone", PRINTER_ALL_ACCESS);
  HANDLE server = openPrinter(nullptr, SERVER_ACCESS_ADMINISTER);
  ASSERT_TRUE(user && admin && all && server);
  char value[] = "Setting";
  DWORD data = 5;
  ASSERT_EQ(SetPrinterDataA(all, value, REG_DWORD, reinterpret_cast<LPBYTE>(&data), sizeof data), 0u);
  int notAPrinter = 0;
  // The rows run in order and share state: the refusals come first while the printer still exists,
  // then the delete, then the same handle once more.
  struct Case {
    const char* what;
    HANDLE handle;
    DWORD error;
  } cases[] = {
      {"not a handle", &notAPrinter, ERROR_INVALID_HANDLE},
      {"the spooler's own handle", server, ERROR_INVALID_HANDLE},
      {"use access only", user, ERROR_ACCESS_DENIED},
      {"administration without DELETE", admin, ERROR_ACCESS_DENIED},
      {"all access", all, 0},
      {"deleted already", all, ERROR_INVALID_PRINTER_NAME},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(DeletePrinter(c.handle), c.error == 0 ? TRUE : FALSE) << c.what;
    // The successful row expects 0 as well, so a delete that works must leave the last error
    // untouched.
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  const auto listed = listPrinters();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "Stays");
  // Handles to a deleted printer stay open and still have to be closed.
  for (HANDLE handle : {user, admin, all, server}) EXPECT_TRUE(ClosePrinter(handle));
  // A printer of the same name is a new one: nothing of the old data.
  ASSERT_EQ(addPrinter("Gone", "USB003"), 0u);
  HANDLE again = openPrinter("Gone", PRINTER_ACCESS_USE);
  DWORD type = 0;
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataA(again, value, &type, reinterpret_cast<LPBYTE>(&data), sizeof data, &needed),
            ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(ClosePrinter(again));
}

// A printer with a job that has not ended goes when the job ends, and
// takes no new document meanwhile.
TEST(Spooler, DeletePrinterWaitsForThePrintersLastJob) {
  PRINTER_INFO_2A info = printerInfo("Busy", "USB001", "D");
  HANDLE owner = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(owner, nullptr);
  HANDLE writer = openPrinter("Busy", PRINTER_ACCESS_USE);
  ASSERT_NE(writer, nullptr);
  DOC_INFO_1A doc{const_cast<LPSTR>("open document"), nullptr, nullptr};
  // The document is left open on purpose, so its job is unfinished when the delete comes.
  ASSERT_NE(StartDocPrinterA(writer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);

  // Succeeds although the printer stays listed: with a job outstanding it is only marked for
  // deletion.
  ASSERT_TRUE(DeletePrinter(owner));
  ASSERT_EQ(listPrinters().size(), 1u);
  const std::string key = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Busy";
  HKEY handle = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle), ERROR_SUCCESS);
  DWORD status = 0;
  DWORD size = sizeof status;
  EXPECT_EQ(RegQueryValueExA(handle, "Status", nullptr, nullptr, reinterpret_cast<LPBYTE>(&status), &size),
            ERROR_SUCCESS);
  RegCloseKey(handle);
  EXPECT_NE(status & PRINTER_STATUS_PENDING_DELETION, 0u);
  // Opening a marked printer still works; it is starting a document that is refused.
  HANDLE late = openPrinter("Busy", PRINTER_ACCESS_USE);
  ASSERT_NE(late, nullptr);
  SetLastError(0);
  EXPECT_EQ(StartDocPrinterA(late, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DELETED);
  EXPECT_TRUE(DeletePrinter(owner));  // marked already: nothing more to do

  // The open document is given up with its handle: its job ends, and the
  // printer goes with it.
  EXPECT_TRUE(ClosePrinter(writer));
  // The printer is gone while late and owner are still open, so it is the job that kept it, not
  // the open handles.
  EXPECT_TRUE(listPrinters().empty());
  EXPECT_TRUE(ClosePrinter(late));
  EXPECT_TRUE(ClosePrinter(owner));
}

// The spool file is made with the job's record: one that cannot be made
// fails the document and leaves no job behind, and its id goes to the next.
TEST(Spooler, ADocumentWhoseSpoolFileCannotBeMadeLeavesNoJob) {
  ASSERT_EQ(addPrinter("Blocked", "USB001"), 0u);
  HANDLE writer = openPrinter("Blocked", PRINTER_ACCESS_USE);
  ASSERT_NE(writer, nullptr);
  const std::string jobs = platform::rootPath() + "/spooler/jobs";
  // A directory occupies the path that the first job's spool file, 1.spl, would take, so the file
  // cannot be created.
  std::filesystem::create_directories(jobs + "/1.spl");
  DOC_INFO_1A doc{const_cast<LPSTR>("document"), nullptr, nullptr};
  SetLastError(0);
  EXPECT_EQ(StartDocPrinterA(writer, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  DWORD needed = 0;
  DWORD returned = 7;
  // Success with no buffer and a needed size of 0 shows that the printer has no jobs.
  EXPECT_TRUE(EnumJobsA(writer, 0, 0xFFFF, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);

  std::filesystem::remove(jobs + "/1.spl");
  // The id is 1 again, so the failed attempt did not use up a number.
  EXPECT_EQ(StartDocPrinterA(writer, 1, reinterpret_cast<LPBYTE>(&doc)), 1u);
  EXPECT_TRUE(std::filesystem::is_regular_file(jobs + "/1.spl"));
  EXPECT_TRUE(ClosePrinter(writer));
}

}  // namespace
