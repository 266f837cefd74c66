// The service library through its exports, loaded by name as the
// communication server loads it: the exported names, the answers to bad
// handles and arguments, the counted start and stop, properties read from
// stored records, enumeration, discovery through the fake transport plug-in,
// installation, the port monitor, host values and the log.
#include "export/Common/Localize.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/TempRoot.h"
#include "service/api/QmxApi.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/ServiceLibrary.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The log test at the end expects "clientId=7" as literal text, so a new value here needs the same
// change there. The recording callbacks also check that this id comes back to them.
constexpr DWORD kClient = 7;
// The rows for unknown handles need a number that no test stores a record under. The stored
// handles here run from 11 to 64.
constexpr DWORD kUnknown = 4242;

// Compared for equality with the names found in the library's file, so a missing export and an
// extra one both fail. A new export needs an entry here and a new total in the test that counts
// them.
const std::set<std::string> kExports = {
    "QmxInitialize", "QmxUninitialize", "QmxGetClientId", "QmxSetClientInfo", "QmxResume", "QmxSuspend",
    "QmxOpenPrinter", "QmxClosePrinter", "QmxDeletePrinter", "QmxStartJobPrinter", "QmxWritePrinter",
    "QmxEndJobPrinter", "QmxCancelJobPrinter", "QmxExchangeNpaPrinter", "QmxGetCachePrinter",
    "QmxGetCurrentStatePrinter", "QmxRegisterForAlertsPrinter", "QmxUnregisterForAlertsPrinter",
    "QmxRegisterForNotificationsPrinter", "QmxUnregisterForNotificationsPrinter", "QmxGetLongPrinter",
    "QmxGetStringPrinter", "QmxGetWideStringPrinter", "QmxGetByteArrayPrinter", "QmxSetLongPrinter",
    "QmxSetStringPrinter", "QmxSetByteArrayPrinter", "QmxGetLongScanner", "QmxGetStringScanner", "QmxGetLongHid",
    "QmxGetStringHid", "QmxOpenScanner", "QmxCloseScanner", "QmxDeleteScanner", "QmxStartJobScanner",
    "QmxEndJobScanner", "QmxCancelJobScanner", "QmxExchangeDataScanner", "QmxGetCurrentStateScanner",
    "QmxSetJobLongScanner", "QmxSetJobStringScanner", "QmxRegisterForAsyncDataScanner",
    "QmxUnregisterForAsyncDataScanner", "QmxOpenHid", "QmxCloseHid", "QmxDeleteHid", "QmxRegisterForReportsHid",
    "QmxUnregisterForReportsHid", "QmxRegisterForNotificationsHid", "QmxUnregisterForNotificationsHid",
    "QmxGetCurrentStateHid", "QmxInstall", "QmxUninstall", "QmxAddMonitor", "QmxGetHostInfo", "QmxSetHostInfo",
    "QmxAddTransport", "QmxRemoveTransport", "QmxEnumPrinters", "QmxValidatePortName", "QmxEnumSpecificPrinter",
    "QmxEnumScanners", "QmxEnumHids", "QmxEnumWindowsScanners", "QmxEnumWindowsHids", "QmxEnumSpecificScanner",
    "QmxEnumSpecificHid", "QmxDiscovery", "QmxGetDiscoveryDefaults", "QmxSetDiscoveryDefaults"};

// The functions a shared library exports, from its dynamic symbol table.
std::set<std::string> exportedFunctions(const std::string& path) {
  // A file that cannot be opened gives an empty vector, so the size check below returns an empty
  // set. The export test then fails on the comparison instead of reading past the buffer.
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (file.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr header;
  // The header is copied out rather than read through a cast pointer, because a char buffer
  // promises neither the alignment nor the object type of the ELF structures. The section and
  // symbol reads below do the same.
  std::memcpy(&header, file.data(), sizeof header);
  // Section header i lies at e_shoff + i * e_shentsize. The step comes from the file's own header
  // and not from sizeof.
  for (int i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section;
    std::memcpy(&section, file.data() + header.e_shoff + i * header.e_shentsize, sizeof section);
    // The dynamic symbol table is the one the loader resolves names from. The ordinary symbol
    // table would also list static functions, which no host can look up.
    if (section.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strings;
    // For a symbol table, sh_link is the section index of its string table. The st_name values
    // below are offsets into that table, so it must be found first.
    std::memcpy(&strings, file.data() + header.e_shoff + section.sh_link * header.e_shentsize, sizeof strings);
    // The bound admits whole entries only. With 24-byte symbols and a section of 72 bytes the
    // offsets are 0, 24 and 48; a trailing fragment would not be read.
    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size; offset += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, file.data() + section.sh_offset + offset, sizeof symbol);
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // An undefined section index marks a symbol the library imports from elsewhere. Data objects
      // are skipped as well, so the result holds functions that the library itself defines.
      if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(symbol.st_info) != STT_FUNC) continue;
      // Weak symbols count as exports too: inline functions and template instances are emitted
      // that way, and one that became visible by accident must make the comparison fail.
      if (binding != STB_GLOBAL && binding != STB_WEAK) continue;
      // Names in the string table end with a zero byte, so the pointer alone is enough to build
      // the string.
      names.insert(file.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

// These empty callbacks give a table row a callback that is not null, so that the argument named
// in the row is the one being refused.
void noDevice(DWORD, DWORD) {}
void noWindowsDevice(DWORD, const char*, const char*) {}
void noAlert(DWORD, const unsigned char*, DWORD, DWORD) {}
void noNotification(DWORD, DWORD, DWORD, const unsigned char*, DWORD, DWORD) {}
void noReport(DWORD, DWORD, const unsigned char*, DWORD) {}
LONG noData(DWORD, DWORD, DWORD, DWORD, const unsigned char*, DWORD) { return 0; }

// The enumeration callbacks are plain function pointers without a context argument, so their
// results go to variables at file scope. Nothing empties them between calls: a test clears them
// before it enumerates.
std::vector<DWORD> enumerated;
std::vector<std::string> windowsEnumerated;
// Appends in the order of the calls, so a comparison with an expected vector checks the order and
// duplicates as well as the handles.
void recordDevice(DWORD clientId, DWORD handle) {
  EXPECT_EQ(clientId, kClient);
  enumerated.push_back(handle);
}
// Joins both texts into one entry, such as "Alpha@USB001", so that a single vector comparison
// covers printer, port and order.
void recordWindowsDevice(DWORD clientId, const char* printer, const char* port) {
  EXPECT_EQ(clientId, kClient);
  windowsEnumerated.push_back(std::string(printer) + "@" + port);
}

// Gives a test a loaded library, a registered fake transport and one open start. The tests that
// must act before the start, or need none, use plain TEST and their own library object.
class ServiceLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test calls an export
    // through a missing module. TearDown still runs, and with running at 0 it stops nothing.
    ASSERT_NE(lib.module(), nullptr);
    fake_transport::registerTransport();
    // The transport is registered before this first start, so the service finds the registration
    // from its beginning.
    start();
  }
  void TearDown() override {
    while (running > 0) stop();
    // store() reaches the records through this singleton. It is dropped after the last stop, so
    // the next test begins with a new instance.
    PersistenceStore::destroyInstance();
  }
  // The assertion returns from this method when the start fails, so running counts successful
  // starts only and TearDown does not stop what never started.
  void start() {
    ASSERT_EQ(QMX(lib, QmxInitialize)(), 0u);
    ++running;
  }
  // Takes back one start and keeps running in step with the library's own count. Stops that are
  // meant to be unmatched call the export directly and leave this counter alone.
  void stop() {
    ASSERT_EQ(QMX(lib, QmxUninitialize)(), 0u);
    --running;
  }

  // A device record of the library's persistence store.
  static void store(const char* section, DWORD handle, const std::string& text) {
    // The section name selects the kind of device. The same handle may stand in several sections:
    // one test stores 21 as a printer and as a scanner.
    ASSERT_EQ(PersistenceStore::getInstance()->setEntry(section, handle, text), 0u);
  }
  // Builds the text of a device record without storing it, so a test can add further properties
  // before it passes the text to store().
  static std::string record(DWORD handle, const char* kind, const char* transport, const char* port) {
    std::string text = fake_transport::deviceText(handle, kind, transport);
    // A null port leaves the record as deviceText() made it, without setting a port name.
    if (port) setStringProperty(text, PropertyKey::Portname, port);
    return text;
  }
  // Writes a value of the edition's runtime key, as text here and as a number in the overload
  // below. The tests call it after SetUp has started the service, so the exports under test must
  // see values that were written after the start.
  static void setRuntime(const std::string& value, const std::string& text, ServiceLibrary& library) {
    RegistryKey key(library.runtimeKey(), true);
    key.setValue(value, text);
  }
  static void setRuntime(const std::string& value, DWORD number, ServiceLibrary& library) {
    RegistryKey key(library.runtimeKey(), true);
    key.setValue(value, number);
  }

  // As a member it is constructed before SetUp and destroyed after TearDown, so the library goes
  // away only after the open starts have been stopped.
  ServiceLibrary lib;
  // The number of starts made through start() and not yet taken back.
  int running = 0;
};

// Reads the library's file from disk, so it needs neither the fixture nor a running service.
TEST(ServiceLibraryExports, TheLibraryExportsExactlyTheSeventyQmxFunctions) {
  const std::set<std::string> names = exportedFunctions(ServiceLibrary::hostFile());
  EXPECT_EQ(names, kExports);
  // The comparison above would still pass if a name disappeared from the library and from the list
  // together. The fixed total catches that case.
  EXPECT_EQ(names.size(), 70u);
}

// One table drives the whole test: a row holds a label, the expected answer and a deferred call.
// The answers are Windows error codes, such as 6 for an invalid handle, 87 for an invalid
// parameter and 1168 for an element not found.
TEST_F(ServiceLibraryTest, BadHandlesAndBadArgumentsAreAnsweredBeforeAnyWork) {
  // Handle 11 exists as a printer, so a printer row that passes it is refused for the argument
  // named in its label. No scanner or panel record 11 exists, and the 87 of those rows shows that
  // arguments are checked before a record is looked up.
  store("PrinterStore", 11, record(11, "CpdPrinter", "FAKE", "P11"));
  // The rows share these output buffers. The loop compares return values only, so what one call
  // leaves behind does not disturb the next.
  char text[64] = {};
  WCHAR wide[8] = {};
  unsigned char bytes[64] = {};
  DWORD size = 0;
  LONG value = 0;
  // A request of six bytes, which the rows pass with size 6. The row for an incomplete packet
  // passes the same bytes with size 5 and expects the answer 5.
  const unsigned char npa[] = {0xA5, 0x00, 0x03, 0x50, 0x10, 0x20};
  // The three keys are of the types text, number and byte array, and the rows hand them to the
  // getter or setter of the matching type. A row is therefore not refused for a type mismatch,
  // which has its own answer, 1629.
  const char* key = PropertyKey::Portname;
  const char* longKey = PropertyKey::Handle;
  const char* bytesKey = PropertyKey::NpaRevisionLevel;
  // Many rows expect the same number, so the label in what is the way to tell from a failure
  // message which call went wrong.
  struct Case {
    const char* what;
    DWORD expected;
    // The lambdas capture the locals above by reference and run only in the loop at the end, so
    // the table must not outlive this scope.
    std::function<DWORD()> call;
  };
  const ServiceLibrary& l = lib;
  // The answers for an unknown handle differ by kind of call: opening, writing and registering
  // give 6, reading a property gives 1168, and cancelling or unregistering gives 0 because there
  // is nothing to undo. Pointers are checked before the handle: GetCurrentStatePrinter with handle
  // 0 gives 6 with a valid pointer and 87 with a null one.
  const std::vector<Case> cases = {
      // Handle 0 names no device.
      {"OpenPrinter 0", 6, [&] { return QMX(l, QmxOpenPrinter)(kClient, 0); }},
      {"ClosePrinter 0", 6, [&] { return QMX(l, QmxClosePrinter)(kClient, 0); }},
      {"DeletePrinter 0", 6, [&] { return QMX(l, QmxDeletePrinter)(kClient, 0); }},
      {"StartJobPrinter 0", 6, [&] { return QMX(l, QmxStartJobPrinter)(kClient, 0, 1, "job", "", "", ""); }},
      {"WritePrinter 0", 6, [&] { return QMX(l, QmxWritePrinter)(kClient, 0, npa, 6, &size); }},
      {"EndJobPrinter 0", 6, [&] { return QMX(l, QmxEndJobPrinter)(kClient, 0); }},
      {"CancelJobPrinter 0", 6, [&] { return QMX(l, QmxCancelJobPrinter)(kClient, 0); }},
      {"ExchangeNpaPrinter 0", 6,
       [&] { return QMX(l, QmxExchangeNpaPrinter)(kClient, 0, npa, 6, bytes, 64, &size); }},
      {"GetCachePrinter 0", 6, [&] { return QMX(l, QmxGetCachePrinter)(kClient, 0, bytes, 64, &size); }},
      {"GetCurrentStatePrinter 0", 6, [&] { return QMX(l, QmxGetCurrentStatePrinter)(kClient, 0, &value); }},
      {"RegisterForAlertsPrinter 0", 6, [&] { return QMX(l, QmxRegisterForAlertsPrinter)(kClient, 0, 1, noAlert); }},
      {"UnregisterForAlertsPrinter 0", 6, [&] { return QMX(l, QmxUnregisterForAlertsPrinter)(kClient, 0); }},
      {"RegisterForNotificationsPrinter 0", 6,
       [&] { return QMX(l, QmxRegisterForNotificationsPrinter)(kClient, 0, 1, noNotification); }},
      {"UnregisterForNotificationsPrinter 0", 6,
       [&] { return QMX(l, QmxUnregisterForNotificationsPrinter)(kClient, 0); }},
      {"GetLongPrinter 0", 6, [&] { return QMX(l, QmxGetLongPrinter)(kClient, 0, longKey, &value); }},
      {"GetStringPrinter 0", 6, [&] { return QMX(l, QmxGetStringPrinter)(kClient, 0, key, text, 64, &size); }},
      {"GetWideStringPrinter 0", 6,
       [&] { return QMX(l, QmxGetWideStringPrinter)(kClient, 0, key, wide, sizeof wide, &size); }},
      {"GetByteArrayPrinter 0", 6,
       [&] { return QMX(l, QmxGetByteArrayPrinter)(kClient, 0, bytesKey, bytes, 64, &size); }},
      {"SetLongPrinter 0", 6, [&] { return QMX(l, QmxSetLongPrinter)(kClient, 0, longKey, 1); }},
      {"SetStringPrinter 0", 6, [&] { return QMX(l, QmxSetStringPrinter)(kClient, 0, key, "x", 1); }},
      {"SetByteArrayPrinter 0", 6, [&] { return QMX(l, QmxSetByteArrayPrinter)(kClient, 0, bytesKey, bytes, 1); }},
      {"GetLongScanner 0", 6, [&] { return QMX(l, QmxGetLongScanner)(kClient, 0, longKey, &value); }},
      {"GetStringScanner 0", 6, [&] { return QMX(l, QmxGetStringScanner)(kClient, 0, key, text, 64, &size); }},
      {"GetLongHid 0", 6, [&] { return QMX(l, QmxGetLongHid)(kClient, 0, longKey, &value); }},
      {"GetStringHid 0", 6, [&] { return QMX(l, QmxGetStringHid)(kClient, 0, key, text, 64, &size); }},
      {"OpenScanner 0", 6, [&] { return QMX(l, QmxOpenScanner)(kClient, 0); }},
      {"CloseScanner 0", 6, [&] { return QMX(l, QmxCloseScanner)(kClient, 0); }},
      {"DeleteScanner 0", 6, [&] { return QMX(l, QmxDeleteScanner)(kClient, 0); }},
      {"StartJobScanner 0", 6, [&] { return QMX(l, QmxStartJobScanner)(kClient, 0, "job"); }},
      {"EndJobScanner 0", 6, [&] { return QMX(l, QmxEndJobScanner)(kClient, 0); }},
      {"CancelJobScanner 0", 6, [&] { return QMX(l, QmxCancelJobScanner)(kClient, 0); }},
      {"ExchangeDataScanner 0", 6,
       [&] { return QMX(l, QmxExchangeDataScanner)(kClient, 0, npa, 6, bytes, 64, &size); }},
      {"GetCurrentStateScanner 0", 6, [&] { return QMX(l, QmxGetCurrentStateScanner)(kClient, 0, &value); }},
      {"SetJobLongScanner 0", 6, [&] { return QMX(l, QmxSetJobLongScanner)(kClient, 0, "Speed", 30); }},
      {"SetJobStringScanner 0", 6, [&] { return QMX(l, QmxSetJobStringScanner)(kClient, 0, "Mode", "x"); }},
      {"RegisterForAsyncDataScanner 0", 6,
       [&] { return QMX(l, QmxRegisterForAsyncDataScanner)(kClient, 0, 1, noData); }},
      {"UnregisterForAsyncDataScanner 0", 6, [&] { return QMX(l, QmxUnregisterForAsyncDataScanner)(kClient, 0); }},
      {"OpenHid 0", 6, [&] { return QMX(l, QmxOpenHid)(kClient, 0); }},
      {"CloseHid 0", 6, [&] { return QMX(l, QmxCloseHid)(kClient, 0); }},
      {"DeleteHid 0", 6, [&] { return QMX(l, QmxDeleteHid)(kClient, 0); }},
      {"RegisterForReportsHid 0", 6, [&] { return QMX(l, QmxRegisterForReportsHid)(kClient, 0, noReport); }},
      {"UnregisterForReportsHid 0", 6, [&] { return QMX(l, QmxUnregisterForReportsHid)(kClient, 0); }},
      {"RegisterForNotificationsHid 0", 6,
       [&] { return QMX(l, QmxRegisterForNotificationsHid)(kClient, 0, noNotification); }},
      {"UnregisterForNotificationsHid 0", 6, [&] { return QMX(l, QmxUnregisterForNotificationsHid)(kClient, 0); }},
      {"GetCurrentStateHid 0", 6, [&] { return QMX(l, QmxGetCurrentStateHid)(kClient, 0, &value); }},

      // A handle that no store holds and no record names.
      {"OpenPrinter unknown", 6, [&] { return QMX(l, QmxOpenPrinter)(kClient, kUnknown); }},
      {"ClosePrinter unknown", 6, [&] { return QMX(l, QmxClosePrinter)(kClient, kUnknown); }},
      {"StartJobPrinter unknown", 6,
       [&] { return QMX(l, QmxStartJobPrinter)(kClient, kUnknown, 1, "job", nullptr, nullptr, nullptr); }},
      {"WritePrinter unknown", 6, [&] { return QMX(l, QmxWritePrinter)(kClient, kUnknown, npa, 6, &size); }},
      {"EndJobPrinter unknown", 6, [&] { return QMX(l, QmxEndJobPrinter)(kClient, kUnknown); }},
      {"CancelJobPrinter unknown", 0, [&] { return QMX(l, QmxCancelJobPrinter)(kClient, kUnknown); }},
      {"ExchangeNpaPrinter unknown", 6,
       [&] { return QMX(l, QmxExchangeNpaPrinter)(kClient, kUnknown, npa, 6, bytes, 64, &size); }},
      {"GetCachePrinter unknown", 6, [&] { return QMX(l, QmxGetCachePrinter)(kClient, kUnknown, bytes, 64, &size); }},
      {"GetCurrentStatePrinter unknown", 6,
       [&] { return QMX(l, QmxGetCurrentStatePrinter)(kClient, kUnknown, &value); }},
      {"RegisterForAlertsPrinter unknown", 6,
       [&] { return QMX(l, QmxRegisterForAlertsPrinter)(kClient, kUnknown, 1, noAlert); }},
      {"SetLongPrinter unknown", 6, [&] { return QMX(l, QmxSetLongPrinter)(kClient, kUnknown, longKey, 1); }},
      {"GetLongPrinter unknown", 1168, [&] { return QMX(l, QmxGetLongPrinter)(kClient, kUnknown, longKey, &value); }},
      {"GetStringHid unknown", 1168,
       [&] { return QMX(l, QmxGetStringHid)(kClient, kUnknown, key, text, 64, &size); }},
      {"OpenScanner unknown", 6, [&] { return QMX(l, QmxOpenScanner)(kClient, kUnknown); }},
      {"StartJobScanner unknown", 6, [&] { return QMX(l, QmxStartJobScanner)(kClient, kUnknown, nullptr); }},
      {"RegisterForAsyncDataScanner unknown", 6,
       [&] { return QMX(l, QmxRegisterForAsyncDataScanner)(kClient, kUnknown, 1, noData); }},
      {"UnregisterForAsyncDataScanner unknown", 0,
       [&] { return QMX(l, QmxUnregisterForAsyncDataScanner)(kClient, kUnknown); }},
      {"OpenHid unknown", 6, [&] { return QMX(l, QmxOpenHid)(kClient, kUnknown); }},
      {"RegisterForReportsHid unknown", 6,
       [&] { return QMX(l, QmxRegisterForReportsHid)(kClient, kUnknown, noReport); }},
      {"UnregisterForReportsHid unknown", 0, [&] { return QMX(l, QmxUnregisterForReportsHid)(kClient, kUnknown); }},
      {"GetCurrentStateHid unknown", 6, [&] { return QMX(l, QmxGetCurrentStateHid)(kClient, kUnknown, &value); }},

      // Missing pointers, texts and sizes.
      {"GetClientId null", 87, [&] { return QMX(l, QmxGetClientId)(nullptr, nullptr); }},
      {"SetClientInfo null key", 87, [&] { return QMX(l, QmxSetClientInfo)(kClient, nullptr, "v"); }},
      {"SetClientInfo null value", 87, [&] { return QMX(l, QmxSetClientInfo)(kClient, "k", nullptr); }},
      {"StartJobPrinter null print object", 87,
       [&] { return QMX(l, QmxStartJobPrinter)(kClient, 11, 1, nullptr, "", "", ""); }},
      {"WritePrinter null data", 87, [&] { return QMX(l, QmxWritePrinter)(kClient, 11, nullptr, 6, &size); }},
      {"WritePrinter size 0", 87, [&] { return QMX(l, QmxWritePrinter)(kClient, 11, npa, 0, &size); }},
      {"WritePrinter null written", 87, [&] { return QMX(l, QmxWritePrinter)(kClient, 11, npa, 6, nullptr); }},
      {"ExchangeNpaPrinter null request", 87,
       [&] { return QMX(l, QmxExchangeNpaPrinter)(kClient, 11, nullptr, 6, bytes, 64, &size); }},
      {"ExchangeNpaPrinter null reply", 87,
       [&] { return QMX(l, QmxExchangeNpaPrinter)(kClient, 11, npa, 6, nullptr, 64, &size); }},
      {"ExchangeNpaPrinter null length", 87,
       [&] { return QMX(l, QmxExchangeNpaPrinter)(kClient, 11, npa, 6, bytes, 64, nullptr); }},
      {"GetCachePrinter null buffer", 87,
       [&] { return QMX(l, QmxGetCachePrinter)(kClient, 11, nullptr, 64, &size); }},
      {"GetCachePrinter null length", 87,
       [&] { return QMX(l, QmxGetCachePrinter)(kClient, 11, bytes, 64, nullptr); }},
      {"GetCurrentStatePrinter null", 87, [&] { return QMX(l, QmxGetCurrentStatePrinter)(kClient, 0, nullptr); }},
      {"RegisterForAlertsPrinter null callback", 87,
       [&] { return QMX(l, QmxRegisterForAlertsPrinter)(kClient, 11, 1, nullptr); }},
      {"RegisterForAlertsPrinter client 0", 87,
       [&] { return QMX(l, QmxRegisterForAlertsPrinter)(0, 11, 1, noAlert); }},
      {"RegisterForNotificationsPrinter null callback", 87,
       [&] { return QMX(l, QmxRegisterForNotificationsPrinter)(kClient, 11, 1, nullptr); }},
      {"RegisterForNotificationsPrinter client 0", 87,
       [&] { return QMX(l, QmxRegisterForNotificationsPrinter)(0, 11, 1, noNotification); }},
      {"GetLongPrinter null key", 87, [&] { return QMX(l, QmxGetLongPrinter)(kClient, 11, nullptr, &value); }},
      {"GetLongPrinter null value", 87, [&] { return QMX(l, QmxGetLongPrinter)(kClient, 11, longKey, nullptr); }},
      {"GetStringPrinter null key", 87,
       [&] { return QMX(l, QmxGetStringPrinter)(kClient, 11, nullptr, text, 64, &size); }},
      {"GetStringPrinter null buffer", 87,
       [&] { return QMX(l, QmxGetStringPrinter)(kClient, 11, key, nullptr, 64, &size); }},
      {"GetStringPrinter size 0", 87, [&] { return QMX(l, QmxGetStringPrinter)(kClient, 11, key, text, 0, &size); }},
      {"GetStringPrinter null needed", 87,
       [&] { return QMX(l, QmxGetStringPrinter)(kClient, 11, key, text, 64, nullptr); }},
      {"GetWideStringPrinter size 0", 87,
       [&] { return QMX(l, QmxGetWideStringPrinter)(kClient, 11, key, wide, 0, &size); }},
      {"GetWideStringPrinter null buffer", 87,
       [&] { return QMX(l, QmxGetWideStringPrinter)(kClient, 11, key, nullptr, 16, &size); }},
      {"GetByteArrayPrinter null buffer", 87,
       [&] { return QMX(l, QmxGetByteArrayPrinter)(kClient, 11, bytesKey, nullptr, 64, &size); }},
      {"GetByteArrayPrinter null length", 87,
       [&] { return QMX(l, QmxGetByteArrayPrinter)(kClient, 11, bytesKey, bytes, 64, nullptr); }},
      {"SetLongPrinter null key", 87, [&] { return QMX(l, QmxSetLongPrinter)(kClient, 11, nullptr, 1); }},
      {"SetStringPrinter null value", 87, [&] { return QMX(l, QmxSetStringPrinter)(kClient, 11, key, nullptr, 1); }},
      {"SetByteArrayPrinter null bytes", 87,
       [&] { return QMX(l, QmxSetByteArrayPrinter)(kClient, 11, bytesKey, nullptr, 1); }},
      {"SetByteArrayPrinter length 0", 87,
       [&] { return QMX(l, QmxSetByteArrayPrinter)(kClient, 11, bytesKey, bytes, 0); }},
      {"GetLongScanner null value", 87, [&] { return QMX(l, QmxGetLongScanner)(kClient, 11, longKey, nullptr); }},
      {"GetStringScanner size 0", 87, [&] { return QMX(l, QmxGetStringScanner)(kClient, 11, key, text, 0, &size); }},
      {"GetLongHid null key, handle 0", 87, [&] { return QMX(l, QmxGetLongHid)(kClient, 0, nullptr, &value); }},
      {"GetLongHid null value, handle 0", 87, [&] { return QMX(l, QmxGetLongHid)(kClient, 0, longKey, nullptr); }},
      {"GetStringHid null buffer", 87,
       [&] { return QMX(l, QmxGetStringHid)(kClient, 11, key, nullptr, 64, &size); }},
      {"ExchangeDataScanner request size 0", 87,
       [&] { return QMX(l, QmxExchangeDataScanner)(kClient, 11, npa, 0, bytes, 64, &size); }},
      {"ExchangeDataScanner reply size 0", 87,
       [&] { return QMX(l, QmxExchangeDataScanner)(kClient, 11, npa, 6, bytes, 0, &size); }},
      {"ExchangeDataScanner null length", 87,
       [&] { return QMX(l, QmxExchangeDataScanner)(kClient, 11, npa, 6, bytes, 64, nullptr); }},
      {"GetCurrentStateScanner null", 87, [&] { return QMX(l, QmxGetCurrentStateScanner)(kClient, 11, nullptr); }},
      {"SetJobLongScanner null key", 87, [&] { return QMX(l, QmxSetJobLongScanner)(kClient, 11, nullptr, 30); }},
      {"SetJobLongScanner value 0", 87, [&] { return QMX(l, QmxSetJobLongScanner)(kClient, 11, "Speed", 0); }},
      {"SetJobStringScanner null value", 87,
       [&] { return QMX(l, QmxSetJobStringScanner)(kClient, 11, "Mode", nullptr); }},
      {"RegisterForNotificationsHid null callback", 87,
       [&] { return QMX(l, QmxRegisterForNotificationsHid)(kClient, 11, nullptr); }},
      {"RegisterForNotificationsHid client 0", 87,
       [&] { return QMX(l, QmxRegisterForNotificationsHid)(0, 11, noNotification); }},
      {"UnregisterForNotificationsHid client 0", 87,
       [&] { return QMX(l, QmxUnregisterForNotificationsHid)(0, 11); }},
      {"GetCurrentStateHid null", 87, [&] { return QMX(l, QmxGetCurrentStateHid)(kClient, 11, nullptr); }},
      {"GetHostInfo null key", 87, [&] { return QMX(l, QmxGetHostInfo)(kClient, nullptr, text, 64, &size); }},
      {"GetHostInfo size 0", 87, [&] { return QMX(l, QmxGetHostInfo)(kClient, PropertyKey::PcName, text, 0, &size); }},
      {"GetHostInfo null needed", 87,
       [&] { return QMX(l, QmxGetHostInfo)(kClient, PropertyKey::PcName, text, 64, nullptr); }},
      {"SetHostInfo null value", 87, [&] { return QMX(l, QmxSetHostInfo)(kClient, PropertyKey::PcName, nullptr, 1); }},
      {"SetHostInfo length 0", 87, [&] { return QMX(l, QmxSetHostInfo)(kClient, PropertyKey::PcName, "PC", 0); }},
      {"AddTransport null", 87, [&] { return QMX(l, QmxAddTransport)(nullptr); }},
      {"RemoveTransport null", 87, [&] { return QMX(l, QmxRemoveTransport)(nullptr); }},
      {"EnumPrinters null transport", 87,
       [&] { return QMX(l, QmxEnumPrinters)(kClient, nullptr, nullptr, noDevice); }},
      {"EnumPrinters null callback", 87,
       [&] { return QMX(l, QmxEnumPrinters)(kClient, "ALL_TRANSPORT", nullptr, nullptr); }},
      {"ValidatePortName null", 87, [&] { return QMX(l, QmxValidatePortName)(kClient, nullptr); }},
      {"EnumSpecificPrinter null name", 87, [&] { return QMX(l, QmxEnumSpecificPrinter)(kClient, nullptr, &size); }},
      {"EnumSpecificPrinter null handle", 87, [&] { return QMX(l, QmxEnumSpecificPrinter)(kClient, "P", nullptr); }},
      {"EnumScanners null callback", 87,
       [&] { return QMX(l, QmxEnumScanners)(kClient, "ALL_TRANSPORT", nullptr, nullptr); }},
      {"EnumHids null transport", 87, [&] { return QMX(l, QmxEnumHids)(kClient, nullptr, nullptr, noDevice); }},
      {"EnumWindowsScanners null callback", 87,
       [&] { return QMX(l, QmxEnumWindowsScanners)(kClient, "ALL_TRANSPORT", nullptr); }},
      {"EnumWindowsHids null transport", 87,
       [&] { return QMX(l, QmxEnumWindowsHids)(kClient, nullptr, noWindowsDevice); }},
      {"EnumSpecificScanner null handle", 87, [&] { return QMX(l, QmxEnumSpecificScanner)(kClient, "P", nullptr); }},
      {"EnumSpecificHid null name", 87, [&] { return QMX(l, QmxEnumSpecificHid)(kClient, nullptr, &size); }},
      {"Discovery null transport", 87, [&] { return QMX(l, QmxDiscovery)(kClient, nullptr, ""); }},
      {"GetDiscoveryDefaults size 0", 87,
       [&] { return QMX(l, QmxGetDiscoveryDefaults)(kClient, "FAKE", text, 0, &size); }},
      {"GetDiscoveryDefaults null buffer", 87,
       [&] { return QMX(l, QmxGetDiscoveryDefaults)(kClient, "FAKE", nullptr, 64, &size); }},
      {"SetDiscoveryDefaults null text", 87, [&] { return QMX(l, QmxSetDiscoveryDefaults)(kClient, "FAKE", nullptr); }},

      // Refusals that are not 87.
      {"RegisterForReportsHid null callback", 1, [&] { return QMX(l, QmxRegisterForReportsHid)(kClient, 11, nullptr); }},
      {"ExchangeNpaPrinter a request clients may not send", 5,
       [&] {
         // Handle, pointers and sizes of this row are valid, so the answer 5 comes from the
         // contents of the request. The size is taken with sizeof and follows the array when bytes
         // are added or removed.
         const unsigned char jobStart[] = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
         return QMX(l, QmxExchangeNpaPrinter)(kClient, 11, jobStart, sizeof jobStart, bytes, 64, &size);
       }},
      {"ExchangeNpaPrinter no whole packet", 5,
       [&] { return QMX(l, QmxExchangeNpaPrinter)(kClient, 11, npa, 5, bytes, 64, &size); }},
      {"GetDiscoveryDefaults of a word, not a transport", 1,
       [&] { return QMX(l, QmxGetDiscoveryDefaults)(kClient, "ALL_TRANSPORT", text, 64, &size); }},
      {"CancelJobPrinter without a job", 0, [&] { return QMX(l, QmxCancelJobPrinter)(kClient, 11); }},
      {"SetClientInfo", 0, [&] { return QMX(l, QmxSetClientInfo)(kClient, "Name", "Monitor"); }},
      {"Resume", 0, [&] { return QMX(l, QmxResume)(); }},
      {"Suspend", 0, [&] { return QMX(l, QmxSuspend)(); }},
  };
  // The rows run in table order against one started service. A failed expectation does not stop
  // the loop, so one run reports all wrong rows.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  // None of them loaded a device.
  EXPECT_FALSE(fake_transport::isLoaded());
}

// Tries names with a parent folder, a drive, a host path or a subfolder, a file that does not
// exist, and an empty name. A refusal must come before the plug-in is touched, which the two
// checks after the loop confirm.
TEST_F(ServiceLibraryTest, OnlyAPlainModuleFileOfTheProgramFolderIsAddedAsATransport) {
  const auto add = QMX(lib, QmxAddTransport);
  // A full host path to the plug-in's folder is refused, while the next test adds the plug-in by
  // its plain name, "FakeTransport.dll".
  const std::string hostPath = platform::testing::programFolder() + "/FakeTransport.so";
  for (const std::string& name : {std::string("..\\FakeTransport.dll"), std::string("C:\\plugins\\FakeTransport.dll"),
                                  hostPath, std::string("sub/FakeTransport.dll"), std::string("NotThere.dll"),
                                  std::string("")}) {
    // The name is added to the message because the six calls share this one line.
    EXPECT_EQ(add(name.c_str()), 87u) << name;
  }
  EXPECT_FALSE(fake_transport::isLoaded());
  // An empty call record shows that no function of the plug-in ran, neither for these names nor
  // during the start in SetUp.
  EXPECT_EQ(fake_transport::calls(), "");
}

// Follows one transport from adding to removal while the service keeps running. Adding takes the
// file name, but removing takes the transport's name, "FAKE".
TEST_F(ServiceLibraryTest, AddTransportRegistersInstallsAndDiscoversRemoveTransportUnloads) {
  QmxSettings settings;
  // SetUp has already registered the transport. Without this deletion the entry read below could
  // be that older one and would prove nothing about the export.
  settings.deleteValue("Transports\\Local", "FAKE", 0);
  ASSERT_EQ(QMX(lib, QmxAddTransport)("FakeTransport.dll"), 0u);
  std::string module;
  // The call passed a file name only, yet the entry must stand under "FAKE" in the local section,
  // with the file name as its value.
  EXPECT_TRUE(settings.getString("Transports\\Local", "FAKE", module, 0));
  EXPECT_EQ(module, "FakeTransport.dll");
  // Searches for one entry and does not compare the whole record, because adding a transport may
  // lead to other calls as well.
  EXPECT_NE(fake_transport::calls().find("TransportInstall;"), std::string::npos) << fake_transport::calls();
  // Fatal, because the next line goes through the control object of the loaded plug-in.
  ASSERT_TRUE(fake_transport::isLoaded());
  // Only a lower bound: the test requires that adding leads to a discovery, not how many there
  // are.
  EXPECT_GE(fake_transport::control()->getDiscoverCount(), 1);

  EXPECT_EQ(QMX(lib, QmxRemoveTransport)("FAKE"), 0u);
  // The setting and the loaded module must both go. An entry left behind could bring the transport
  // back at a later load.
  EXPECT_FALSE(settings.getString("Transports\\Local", "FAKE", module, 0));
  EXPECT_FALSE(fake_transport::isLoaded());
}

// The count runs from 1 after SetUp to 2, then back to 1 and 0. Whether the plug-in is loaded is
// the visible sign that the service still exists.
TEST_F(ServiceLibraryTest, StartsAndStopsAreCountedAndAnUnmatchedStopChangesNothing) {
  start();  // two starts
  // A discovery loads the plug-in into the running service.
  ASSERT_EQ(QMX(lib, QmxDiscovery)(kClient, "FAKE", ""), 0u);
  // Without a loaded plug-in at this point, the later checks that it is gone would pass without
  // showing anything.
  ASSERT_TRUE(fake_transport::isLoaded());
  stop();
  EXPECT_TRUE(fake_transport::isLoaded()) << "one start is still open";
  stop();
  EXPECT_FALSE(fake_transport::isLoaded()) << "the last stop unloads the transports";
  // Stops without starts answer 0 and do not count below zero: the next
  // start makes the service again.
  EXPECT_EQ(QMX(lib, QmxUninitialize)(), 0u);
  // The unmatched stops call the export directly, since stop() would take the fixture's counter
  // below zero.
  EXPECT_EQ(QMX(lib, QmxUninitialize)(), 0u);
  // Had the two extra stops counted, the library would stand at -1 after this start instead of 1.
  start();
  ASSERT_EQ(QMX(lib, QmxDiscovery)(kClient, "FAKE", ""), 0u);
  EXPECT_TRUE(fake_transport::isLoaded());
  stop();
  EXPECT_FALSE(fake_transport::isLoaded());
}

// Relies on no other caller taking an id between the two calls.
TEST_F(ServiceLibraryTest, ClientIdsFollowEachOther) {
  DWORD first = 0;
  DWORD second = 0;
  ASSERT_EQ(QMX(lib, QmxGetClientId)(&first, ""), 0u);
  // The second argument may be an empty text or null; both calls must succeed.
  ASSERT_EQ(QMX(lib, QmxGetClientId)(&second, nullptr), 0u);
  EXPECT_NE(first, 0u);
  // The id after 0xFFFFFFFF is 1 and not 0. Client id 0 is refused by the registering exports, so
  // it must never be given out.
  EXPECT_EQ(second, first == 0xFFFFFFFFu ? 1u : first + 1);
}

// Covers the four property types on stored records: numbers, texts, wide texts and bytes. No
// device is opened; the values come from the record text.
TEST_F(ServiceLibraryTest, PropertiesAreReadFromTheStoredRecord) {
  std::string text = record(21, "CpdPrinter", "FAKE", "USB001");
  // A negative number shows that the sign survives the way through the text record.
  setLongProperty(text, PropertyKey::TrueEndOfJob, -5);
  setStringProperty(text, PropertyKey::Address, "abc");
  // Appended as raw text to get hex digits in mixed case; the byte array read further down must
  // turn "0A1b" into 0x0A and 0x1B.
  text += "<NpaRevisionLevel>0A1b</NpaRevisionLevel>";
  store("PrinterStore", 21, text);
  // The same handle as the printer above with another port name. The reads below show that the
  // export, and not the number, decides which record is used.
  store("ScannerStore", 21, record(21, "CpdScanner", "FAKE", "SCAN1"));
  store("HidStore", 22, record(22, "CpdHid", "FAKE", "HID1"));

  // The preset 99 makes it visible whether a call writes the output at all.
  LONG value = 99;
  EXPECT_EQ(QMX(lib, QmxGetLongPrinter)(kClient, 21, PropertyKey::TrueEndOfJob, &value), 0u);
  EXPECT_EQ(value, -5);
  EXPECT_EQ(QMX(lib, QmxGetLongScanner)(kClient, 21, PropertyKey::Handle, &value), 0u);
  EXPECT_EQ(value, 21);
  EXPECT_EQ(QMX(lib, QmxGetLongHid)(kClient, 22, PropertyKey::Handle, &value), 0u);
  EXPECT_EQ(value, 22);

  // Wrong type and absent element.
  value = 99;
  EXPECT_EQ(QMX(lib, QmxGetLongPrinter)(kClient, 21, PropertyKey::Portname, &value), 1629u);
  // The port name exists but is text, so the answer is a type mismatch, and the output is set to 0
  // rather than left at 99.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(QMX(lib, QmxGetLongPrinter)(kClient, 21, PropertyKey::Pid, &value), 1168u);
  EXPECT_EQ(QMX(lib, QmxGetLongHid)(kClient, 21, PropertyKey::Handle, &value), 1168u) << "no HID record 21";

  // Strings: exactly length + 1 fits; one byte less is 122 with the size.
  char buffer[16];
  DWORD needed = 0;
  // "USB001" has six characters and needs seven bytes with its terminator, so 7 is the smallest
  // size that succeeds.
  EXPECT_EQ(QMX(lib, QmxGetStringPrinter)(kClient, 21, PropertyKey::Portname, buffer, 7, &needed), 0u);
  EXPECT_STREQ(buffer, "USB001");
  EXPECT_EQ(needed, 7u);
  // Filled with 'x' so that the zero byte checked below can only come from the refused call.
  std::memset(buffer, 'x', sizeof buffer);
  // One byte short: the call reports the needed size and empties the text, so a caller that
  // ignores the error does not read old contents.
  EXPECT_EQ(QMX(lib, QmxGetStringPrinter)(kClient, 21, PropertyKey::Portname, buffer, 6, &needed), 122u);
  EXPECT_EQ(needed, 7u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(QMX(lib, QmxGetStringPrinter)(kClient, 21, PropertyKey::Handle, buffer, 16, &needed), 1629u);
  // After a type mismatch there is no size to report, unlike after a short buffer, where the full
  // size is returned.
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(QMX(lib, QmxGetStringScanner)(kClient, 21, PropertyKey::Portname, buffer, 16, &needed), 0u);
  EXPECT_STREQ(buffer, "SCAN1");
  EXPECT_EQ(QMX(lib, QmxGetStringHid)(kClient, 22, PropertyKey::Portname, buffer, 16, &needed), 0u);
  EXPECT_STREQ(buffer, "HID1");
  EXPECT_EQ(QMX(lib, QmxGetStringHid)(kClient, 22, PropertyKey::Address, buffer, 16, &needed), 1168u);

  // Wide strings count bytes: three characters need 8.
  unsigned char wide[12];
  // The pattern 0xEE marks bytes the call has not written. The buffer is declared as bytes so that
  // writes past the given size show up one by one.
  std::memset(wide, 0xEE, sizeof wide);
  const auto getWide = QMX(lib, QmxGetWideStringPrinter);
  // The size is in bytes: three characters and the terminator, two bytes each, make 8.
  EXPECT_EQ(getWide(kClient, 21, PropertyKey::Address, reinterpret_cast<WCHAR*>(wide), 8, &needed), 0u);
  EXPECT_EQ(needed, 8u);
  // The expected text as little-endian 16-bit units: each letter is followed by a zero byte, and
  // the terminator takes two.
  const unsigned char abc[8] = {'a', 0, 'b', 0, 'c', 0, 0, 0};
  EXPECT_EQ(std::memcmp(wide, abc, 8), 0);
  // The first byte behind the given size must keep the pattern, although the array itself is
  // larger.
  EXPECT_EQ(wide[8], 0xEE);
  std::memset(wide, 0xEE, sizeof wide);
  // Seven bytes hold three characters but only half of the terminator, so the call is refused and
  // still reports 8.
  EXPECT_EQ(getWide(kClient, 21, PropertyKey::Address, reinterpret_cast<WCHAR*>(wide), 7, &needed), 122u);
  EXPECT_EQ(needed, 8u);
  // A buffer of one byte gets exactly one byte.
  std::memset(wide, 0xEE, sizeof wide);
  // The buffer is smaller than one wide character, so even the terminator does not fit. The call
  // may clear byte 0 but must leave byte 1 alone.
  EXPECT_EQ(getWide(kClient, 21, PropertyKey::Address, reinterpret_cast<WCHAR*>(wide), 1, &needed), 122u);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[1], 0xEE);

  // Byte arrays: any case of hex digits; a short buffer is 122 with the length.
  unsigned char bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  DWORD length = 0;
  // Two bytes are needed and one is offered. Unlike the text getters, this one leaves the buffer
  // untouched, as the next checks show.
  EXPECT_EQ(QMX(lib, QmxGetByteArrayPrinter)(kClient, 21, PropertyKey::NpaRevisionLevel, bytes, 1, &length), 122u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(bytes[0], 0xEE);
  EXPECT_EQ(QMX(lib, QmxGetByteArrayPrinter)(kClient, 21, PropertyKey::NpaRevisionLevel, bytes, 4, &length), 0u);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 0x1B);
  EXPECT_EQ(QMX(lib, QmxGetByteArrayPrinter)(kClient, 21, PropertyKey::Portname, bytes, 4, &length), 1629u);
  // As with texts, a type mismatch reports the length 0.
  EXPECT_EQ(length, 0u);
}

// Stores five records and checks which of them each transport word or filter selects. The results
// come from the records; whether a device is attached plays no part.
TEST_F(ServiceLibraryTest, PrintersAreEnumeratedByTransportFilterAndPortName) {
  // Adds a second transport, in the network section, beside "FAKE" in the local one. The test
  // registers nothing for "USB1", whose printer is therefore found by that name alone.
  fake_transport::registerTransport("NET9", Transports::kNetworkKey);
  store("PrinterStore", 31, record(31, "CpdPrinter", "FAKE", "USB001"));
  store("PrinterStore", 32, record(32, "CpdPrinter", "USB1", "USB002"));
  store("PrinterStore", 33, record(33, "CpdPrinter", "NET9", "Net Port"));
  std::string noHandle;
  // Record 34 has a transport but no handle, and record 35 below has a handle but no transport.
  // Neither may appear in a result.
  setStringProperty(noHandle, PropertyKey::Transport, "FAKE");
  store("PrinterStore", 34, noHandle);
  store("PrinterStore", 35, "<Handle>35</Handle>");
  const auto enumPrinters = QMX(lib, QmxEnumPrinters);
  struct Case {
    const char* transport;
    const char* filter;
    // The handles in the order of the callbacks. The rows show that the words are case-sensitive,
    // since "local_transport" selects nothing, while a port name in a filter is not: "net PORT"
    // finds "Net Port". A filter on an element the record lacks selects nothing, and an empty
    // filter acts like none.
    std::vector<DWORD> handles;
  } cases[] = {
      {"ALL_TRANSPORT", nullptr, {31, 33}},
      {"LOCAL_TRANSPORT", nullptr, {31}},
      {"NETWORK_TRANSPORT", nullptr, {33}},
      {"USB1", nullptr, {32}},
      {"local_transport", nullptr, {}},
      {"ALL_TRANSPORT", "<Portname>net PORT</Portname>", {33}},
      {"ALL_TRANSPORT", "<Address>1.2.3.4</Address>", {}},
      {"FAKE", "", {31}},
  };
  for (const Case& c : cases) {
    // The callback appends, so without this the handles of the previous row would be counted
    // again.
    enumerated.clear();
    EXPECT_EQ(enumPrinters(kClient, c.transport, c.filter, recordDevice), 0u);
    // A null filter is replaced by an empty text, since streaming a null character pointer is not
    // allowed.
    EXPECT_EQ(enumerated, c.handles) << c.transport << " " << (c.filter ? c.filter : "");
  }

  // Taken port names are compared exactly, lookups without case.
  EXPECT_EQ(QMX(lib, QmxValidatePortName)(kClient, "USB001"), 52u);
  EXPECT_EQ(QMX(lib, QmxValidatePortName)(kClient, "usb001"), 0u);
  DWORD handle = 0;
  // The lookup finds record 32 although its transport "USB1" was left out of "ALL_TRANSPORT"
  // above: a lookup by port does not depend on the registration.
  EXPECT_EQ(QMX(lib, QmxEnumSpecificPrinter)(kClient, "usb002", &handle), 0u);
  EXPECT_EQ(handle, 32u);
}

TEST_F(ServiceLibraryTest, AnUnknownPortIsLookedUpOnceMoreAfterOneLocalDiscovery) {
  // Preset to a value that is no result, so that the 0 checked below must have been written by the
  // failed lookup.
  DWORD handle = 99;
  EXPECT_EQ(QMX(lib, QmxEnumSpecificPrinter)(kClient, "Nowhere", &handle), 1796u);
  EXPECT_EQ(handle, 0u);
  // Fatal, because the counts below are read from the loaded plug-in.
  ASSERT_TRUE(fake_transport::isLoaded());
  // Loading the local plug-in runs one discovery, the lookup's discovery another.
  EXPECT_EQ(fake_transport::control()->getDiscoverCount(), 2);
  EXPECT_EQ(QMX(lib, QmxEnumSpecificScanner)(kClient, "Nowhere", &handle), 1796u);
  EXPECT_EQ(QMX(lib, QmxEnumSpecificHid)(kClient, "Nowhere", &handle), 1796u);
  // The plug-in is loaded by now, so these two lookups add one discovery each: 2 + 1 + 1 = 4.
  EXPECT_EQ(fake_transport::control()->getDiscoverCount(), 4);
}

// The record knows only the port. The path from the shared name to the device leads through the
// installed printer: "Office" is on USB007, and USB007 belongs to record 41.
TEST_F(ServiceLibraryTest, ASharedPrinterNameLeadsToThePrinterOnItsPort) {
  store("PrinterStore", 41, record(41, "CpdPrinter", "FAKE", "USB007"));
  // For the panel the network name itself is stored as the port name, so it is found without an
  // installed printer.
  store("HidStore", 42, record(42, "CpdHid", "FAKE", "\\\\pc\\office"));
  // Writable arrays, because the fields of PRINTER_INFO_2A are pointers to non-const characters.
  char name[] = "Office";
  char port[] = "USB007";
  char driver[] = "Driver";
  char share[] = "Office";
  PRINTER_INFO_2A info{};
  info.pPrinterName = name;
  info.pPortName = port;
  info.pDriverName = driver;
  info.pShareName = share;
  info.Attributes = PRINTER_ATTRIBUTE_SHARED;
  // Level 2 tells the spooler which structure the pointer refers to; a null server name means the
  // local machine.
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr);
  // Releases the handle only; the printer stays installed for the lookup below.
  ClosePrinter(printer);
  DWORD handle = 0;
  // No server called "ANYSERVER" is set up, so the server part does not take part in the match,
  // and the share is found without regard to case.
  EXPECT_EQ(QMX(lib, QmxEnumSpecificPrinter)(kClient, "\\\\ANYSERVER\\OFFICE", &handle), 0u);
  EXPECT_EQ(handle, 41u);
  // Panels take the name as it is.
  EXPECT_EQ(QMX(lib, QmxEnumSpecificHid)(kClient, "\\\\PC\\Office", &handle), 0u);
  EXPECT_EQ(handle, 42u);
}

// The scanner and the panel share port USB001, and still each enumeration reports only records
// from its own section.
TEST_F(ServiceLibraryTest, ScannersAndPanelsAreEnumeratedByTheirOwnRecords) {
  store("ScannerStore", 51, record(51, "CpdScanner", "FAKE", "USB001"));
  store("ScannerStore", 52, record(52, "CpdScanner", "USB1", "USB002"));
  store("HidStore", 53, record(53, "CpdHid", "FAKE", "USB001"));
  enumerated.clear();
  EXPECT_EQ(QMX(lib, QmxEnumScanners)(kClient, "ALL_TRANSPORT", nullptr, recordDevice), 0u);
  // Scanner 52 is missing because the test registers no transport "USB1"; asked for by that name
  // below, it is found.
  EXPECT_EQ(enumerated, std::vector<DWORD>({51}));
  enumerated.clear();
  EXPECT_EQ(QMX(lib, QmxEnumScanners)(kClient, "USB1", nullptr, recordDevice), 0u);
  EXPECT_EQ(enumerated, std::vector<DWORD>({52}));
  enumerated.clear();
  // The filter of the panel enumeration has no effect: this text describes no property, and the
  // panel is still reported.
  EXPECT_EQ(QMX(lib, QmxEnumHids)(kClient, "FAKE", "ignored", recordDevice), 0u);
  EXPECT_EQ(enumerated, std::vector<DWORD>({53}));
}

// Combines three sources: the printers installed in the spooler, the stored device records and the
// edition's model id. A printer is reported when its port leads to a device of that model.
TEST_F(ServiceLibraryTest, InstalledPrintersReportTheScannerOfTheEditionsModelOnTheirPort) {
  // The model id joins two 16-bit numbers: the high half 0x0C5D is the vendor id and the low half
  // 0x2F71 the product id of the matching records below.
  setRuntime("DefaultModelId", 0x0C5D2F71u, lib);
  // Takes the text by value and returns the changed copy, so it can wrap record() directly inside
  // a store() call.
  auto withId = [](std::string text, LONG vid, LONG pid) {
    setLongProperty(text, PropertyKey::Vid, vid);
    setLongProperty(text, PropertyKey::Pid, pid);
    return text;
  };
  store("PrinterStore", 61, withId(record(61, "CpdPrinter", "USB1", "USB001"), 0x0C5D, 0x2F71));
  store("ScannerStore", 62, withId(record(62, "CpdScanner", "USB1", "USB001"), 0x0C5D, 0x2F71));
  // The same vendor but another product id, so this scanner must not be reported for the printer
  // on USB002.
  store("ScannerStore", 63, withId(record(63, "CpdScanner", "USB1", "USB002"), 0x0C5D, 0x3C4D));
  store("HidStore", 64, withId(record(64, "CpdHid", "FAKE", "USB001"), 0x0C5D, 0x2F71));
  // Printer name and port in one text, split at the bar: "Alpha|USB001" becomes "Alpha" and
  // "USB001".
  for (const char* spec : {"Alpha|USB001", "Beta|USB002", "Gamma|USB003"}) {
    std::string all = spec;
    std::string name = all.substr(0, all.find('|'));
    std::string port = all.substr(all.find('|') + 1);
    char driver[] = "Driver";
    PRINTER_INFO_2A info{};
    // data() gives the writable pointers the structure needs. Both strings must stay alive and
    // unchanged until AddPrinterA has returned.
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver;
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);
  }
  // "USB1" counts as local whether or not it is registered; the scanner of
  // another model on USB002 is not reported, and USB003 (no printer record of
  // the model) runs no discovery.
  windowsEnumerated.clear();
  EXPECT_EQ(QMX(lib, QmxEnumWindowsScanners)(kClient, "LOCAL_TRANSPORT", recordWindowsDevice), 0u);
  EXPECT_EQ(windowsEnumerated, std::vector<std::string>({"Alpha@USB001"}));
  // The fake plug-in would have been loaded by a local discovery, so its absence shows that the
  // enumeration managed with the stored records.
  EXPECT_FALSE(fake_transport::isLoaded());
  windowsEnumerated.clear();
  // The same printers and records, asked for as network devices: a local transport must not show
  // up there.
  EXPECT_EQ(QMX(lib, QmxEnumWindowsScanners)(kClient, "NETWORK_TRANSPORT", recordWindowsDevice), 0u);
  EXPECT_TRUE(windowsEnumerated.empty());
  windowsEnumerated.clear();
  // The panel's record has the transport "FAKE" and the port USB001, which leads back to the
  // installed printer "Alpha".
  EXPECT_EQ(QMX(lib, QmxEnumWindowsHids)(kClient, "FAKE", recordWindowsDevice), 0u);
  EXPECT_EQ(windowsEnumerated, std::vector<std::string>({"Alpha@USB001"}));
}

// This test installs no printer. An empty list is a success with no callback, not an error.
TEST_F(ServiceLibraryTest, NoInstalledPrinterReportsNothing) {
  windowsEnumerated.clear();
  EXPECT_EQ(QMX(lib, QmxEnumWindowsScanners)(kClient, "ALL_TRANSPORT", recordWindowsDevice), 0u);
  EXPECT_EQ(QMX(lib, QmxEnumWindowsHids)(kClient, "ALL_TRANSPORT", recordWindowsDevice), 0u);
  EXPECT_TRUE(windowsEnumerated.empty());
}

TEST_F(ServiceLibraryTest, DiscoveryRunsThroughTheTransportsOfTheWord) {
  // The first discovery of a local plug-in that is not loaded yet runs two
  // cycles: the load's own, then the one asked for.
  EXPECT_EQ(QMX(lib, QmxDiscovery)(kClient, "LOCAL_TRANSPORT", "<Device>CpdPrinter</Device>"), 0u);
  FakeTransportControl* control = fake_transport::control();
  // Fatal, because the object is used throughout the rest of the test.
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getDiscoverCount(), 2);
  // The parameters reach the plug-in as the same text the caller gave.
  EXPECT_EQ(control->getLastDiscoverParameters(), "<Device>CpdPrinter</Device>");
  // A missing parameters text is an empty one.
  EXPECT_EQ(QMX(lib, QmxDiscovery)(kClient, "FAKE", nullptr), 0u);
  EXPECT_EQ(control->getLastDiscoverParameters(), "");
  // A busy transport's answer reaches the caller when it is the last one.
  control->setDiscoverResult(170);
  // "FAKE" is the only transport registered in this test, so its answer is also the last one of
  // the word.
  EXPECT_EQ(QMX(lib, QmxDiscovery)(kClient, "ALL_TRANSPORT", ""), 170u);
  // Set back so that the calls below do not meet the busy answer.
  control->setDiscoverResult(0);
  // A transport that is registered nowhere is discovered by the default
  // discoverer: nothing found, 0.
  const int before = control->getDiscoverCount();
  EXPECT_EQ(QMX(lib, QmxDiscovery)(kClient, "NOPE", ""), 0u);
  // An unchanged count shows that the unknown name did not fall through to the fake transport.
  EXPECT_EQ(control->getDiscoverCount(), before);

  char defaults[16] = {};
  DWORD needed = 0;
  EXPECT_EQ(QMX(lib, QmxGetDiscoveryDefaults)(kClient, "FAKE", defaults, sizeof defaults, &needed), 0u);
  EXPECT_EQ(QMX(lib, QmxSetDiscoveryDefaults)(kClient, "FAKE", "x"), 0u);
  // Defaults belong to one transport, so a word that stands for a group is refused, as it is when
  // reading them in the table above.
  EXPECT_EQ(QMX(lib, QmxSetDiscoveryDefaults)(kClient, "LOCAL_TRANSPORT", "x"), 1u);
}


// The localised settings of the edition, as the installation media carry them.
void writeLocalizationFile(ServiceLibrary& library, const std::string& modelName) {
  char folder[MAX_PATH] = {};
  // A helper's fatal assertion ends the helper only; the calling test goes on and fails on the
  // values it expects.
  ASSERT_NE(GetSystemDirectoryA(folder, sizeof folder), 0u);
  const std::string path = std::string(folder) + "\\pnqt.loc";
  // The text form of a registry export: a signature line, an empty line, the key in brackets and
  // the quoted values. The model name is inserted as it is, so it must not contain quotes or
  // backslashes.
  const std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + library.runtimeKey() + "]\r\n" +
                           "\"DefaultModelName\"=\"" + modelName + "\"\r\n";
  // CREATE_ALWAYS replaces an earlier file, which the second call in the install test relies on.
  // Share mode 0 keeps others from opening the file while this handle is open.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  // Must happen before the install is called, since the file cannot be opened for reading until
  // the handle is closed.
  CloseHandle(file);
}

std::string runtimeText(ServiceLibrary& library, const char* name) {
  RegistryKey key(library.runtimeKey(), true);
  std::string value;
  // The marker keeps a value that is absent apart from one that is present but empty.
  return key.getValue(name, value) ? value : "<none>";
}

TEST_F(ServiceLibraryTest, InstallImportsTheLocalizedSettingsOnceAndInstallsTheTransports) {
  writeLocalizationFile(lib, "PNQT_Model_1");
  EXPECT_EQ(QMX(lib, QmxInstall)(), 0u);
  EXPECT_EQ(runtimeText(lib, "DefaultModelName"), "PNQT_Model_1");
  // Installing also reaches the registered transports, whose plug-in records the call.
  EXPECT_NE(fake_transport::calls().find("TransportInstall;"), std::string::npos) << fake_transport::calls();

  // Once the edition names its model, installing again does nothing.
  writeLocalizationFile(lib, "Other");
  // Empties the record of calls, so that the check below sees only what the second install does.
  fake_transport::setSetting(fake_transport::kCalls, std::string());
  EXPECT_EQ(QMX(lib, QmxInstall)(), 0u);
  // The file now names another model. The old value shows that it was not imported again.
  EXPECT_EQ(runtimeText(lib, "DefaultModelName"), "PNQT_Model_1");
  EXPECT_EQ(fake_transport::calls(), "");
}

// A missing file is not an error: the model name stays absent, and the rest of the install goes
// on.
TEST_F(ServiceLibraryTest, InstallWithoutALocalizationFileStillInstallsTheTransports) {
  EXPECT_EQ(QMX(lib, QmxInstall)(), 0u);
  EXPECT_EQ(runtimeText(lib, "DefaultModelName"), "<none>");
  EXPECT_NE(fake_transport::calls().find("TransportInstall;"), std::string::npos);
}

TEST_F(ServiceLibraryTest, UninstallUninstallsTheTransportsAndRemovesTheSettings) {
  QmxSettings settings;
  // Creates the settings first; otherwise their absence at the end would not show that the
  // uninstall removed them.
  ASSERT_EQ(settings.install(), 0u);
  // Ends the start made in SetUp, so the uninstall runs without a running service and TearDown has
  // nothing left to stop.
  stop();
  EXPECT_EQ(QMX(lib, QmxUninstall)(), 0u);
  EXPECT_NE(fake_transport::calls().find("TransportUninstall;"), std::string::npos) << fake_transport::calls();
  HKEY key = nullptr;
  // Only the failure to open the key is checked. Since the open must fail, there is no key handle
  // to close.
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, lib.localSection().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
}

std::string monitorValue(const std::string& monitor, const char* value) {
  // Port monitors are registered under this key of the print system, one subkey for each monitor
  // name.
  RegistryKey key("SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + monitor, true);
  std::string text;
  return key.getValue(value, text) ? text : "<none>";
}

// The monitor's name comes from the model name: underscores become spaces and " Port" is added, so
// "PNQT_Model_1" gives "PNQT Model 1 Port".
TEST_F(ServiceLibraryTest, ThePortMonitorIsAddedUnderTheModelsPortName) {
  setRuntime("DefaultModelName", "PNQT_Model_1", lib);
  EXPECT_EQ(QMX(lib, QmxAddMonitor)(), 0u);
  EXPECT_EQ(monitorValue("PNQT Model 1 Port", "Driver"), "pnqtlmpm.dll");
  EXPECT_EQ(monitorValue("PNQT Model 1 Port", "Environment"), "");
  // Already there: the spooler's answer.
  EXPECT_EQ(QMX(lib, QmxAddMonitor)(), 3006u);
}

// Does not use the fixture, which would load and start the library before the test body could set
// the system version.
TEST(ServiceLibraryMonitor, OnTheWindows9xLineTheMonitorNamesItsEnvironment) {
  // The system's version is read once per process, before the library runs.
  platform::setRootSetting("os", "98");
  ServiceLibrary lib;
  {
    // The inner block closes the key before the library reads the value.
    RegistryKey key(lib.runtimeKey(), true);
    key.setValue("DefaultModelName", std::string("Model"));
  }
  // There is no start before this call: adding the monitor does not need a running service.
  EXPECT_EQ(QMX(lib, QmxAddMonitor)(), 0u);
  EXPECT_EQ(monitorValue("Model Port", "Environment"), "W32X86");
}

// With an empty model name the composed name would be " Port", with its leading space. The call
// must fail and must not leave a monitor under that name.
TEST_F(ServiceLibraryTest, AnEditionWithoutModelNameCannotAddTheMonitor) {
  EXPECT_NE(QMX(lib, QmxAddMonitor)(), 0u);
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ Port", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
}

std::string hostInfo() {
  QmxSettings settings;
  std::string text;
  // Returns the whole stored text with its elements, so tests can check what was saved and not
  // only what the export answers.
  return settings.getString("Settings\\", "HostInfo", text, 1) ? text : "<none>";
}

// The first successful read stores the value, and later reads take the stored one. A read that
// fails because of its buffer must store nothing.
TEST_F(ServiceLibraryTest, HostValuesComeFromTheSystemOnceAndFromTheRegistryAfterwards) {
  platform::setRootSetting("computername", "ACCOUNTINGSRV01");
  const auto get = QMX(lib, QmxGetHostInfo);
  char buffer[32] = {};
  DWORD needed = 0;
  // The fifteen characters of the computer name are cut to thirteen, so the needed size is 14 with
  // the terminator. Ten bytes are too few.
  EXPECT_EQ(get(kClient, PropertyKey::PcName, buffer, 10, &needed), 122u);
  EXPECT_EQ(needed, 14u);
  EXPECT_EQ(hostInfo(), "<none>");
  EXPECT_EQ(get(kClient, PropertyKey::PcName, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "ACCOUNTINGSRV");
  EXPECT_EQ(needed, 14u);
  // Changes the system's name after the value was stored; the next read must still give the first
  // one.
  platform::setRootSetting("computername", "ELSEWHERE");
  EXPECT_EQ(get(kClient, PropertyKey::PcName, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "ACCOUNTINGSRV");

  EXPECT_EQ(get(kClient, PropertyKey::CodePage, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "1252");
  EXPECT_EQ(needed, 5u);

  // Four bytes hold the digits but not the terminator, so five are needed.
  EXPECT_EQ(get(kClient, PropertyKey::PinNumber, buffer, 4, &needed), 122u);
  EXPECT_EQ(needed, 5u);
  EXPECT_EQ(hostInfo().find("PinNumber"), std::string::npos) << "a refused read stores nothing";
  EXPECT_EQ(get(kClient, PropertyKey::PinNumber, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "9137");
  // The value is stored as an element with the name from the key, beside the other host values in
  // the same text.
  EXPECT_NE(hostInfo().find("<PinNumber>9137</PinNumber>"), std::string::npos);

  // Only the three host keys, byte for byte.
  EXPECT_EQ(get(kClient, "<Name>Other</Name><Type>String</Type><Access>Writeable</Access>", buffer, 32, &needed),
            1168u);
  // This key names a host value but lacks the access part. Keys are compared as whole texts, so it
  // is not recognised.
  EXPECT_EQ(get(kClient, "<Name>PinNumber</Name><Type>String</Type>", buffer, 32, &needed), 1168u);
}

TEST_F(ServiceLibraryTest, TheDefaultPinIsASetting) {
  QmxSettings settings;
  // Written before the first read, because that read stores its result and the setting would no
  // longer be asked.
  ASSERT_TRUE(settings.setString("Settings\\", "DefaultPinNumber", "2468", 1));
  char buffer[8] = {};
  DWORD needed = 0;
  EXPECT_EQ(QMX(lib, QmxGetHostInfo)(kClient, PropertyKey::PinNumber, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "2468");
  // A setting that is no four-digit PIN is not used.
  ASSERT_TRUE(settings.setString("Settings\\", "HostInfo", "", 1));
  // Nine digits do not form a PIN of four. The read ignores the setting and falls back to the
  // built-in default.
  ASSERT_TRUE(settings.setString("Settings\\", "DefaultPinNumber", "123456789", 1));
  EXPECT_EQ(QMX(lib, QmxGetHostInfo)(kClient, PropertyKey::PinNumber, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "9137");
}

TEST_F(ServiceLibraryTest, HostValuesAreSetOnlyUnderTheHostKeys) {
  const auto set = QMX(lib, QmxSetHostInfo);
  // The length counts the nine characters without a terminator; the read at the end reports 10,
  // with it.
  EXPECT_EQ(set(kClient, PropertyKey::PcName, "OFFICE-PC", 9), 0u);
  // Differs from the real key only in the case of the name. Setting answers 87 for a foreign key,
  // while reading answers 1168.
  EXPECT_EQ(set(kClient, "<Name>pcname</Name><Type>String</Type><Access>Writeable</Access>", "X", 1), 87u);
  // A valid property key, but one of devices and not of the host.
  EXPECT_EQ(set(kClient, PropertyKey::Portname, "X", 1), 87u);
  EXPECT_EQ(set(kClient, PropertyKey::CodePage, "850", 3), 0u);
  // The code page stands first although it was set last, so the order in the text does not follow
  // the order of the calls. The refused keys have left no trace.
  EXPECT_EQ(hostInfo(), "<CodePage>850</CodePage><PcName>OFFICE-PC</PcName>");
  char buffer[16] = {};
  DWORD needed = 0;
  EXPECT_EQ(QMX(lib, QmxGetHostInfo)(kClient, PropertyKey::PcName, buffer, sizeof buffer, &needed), 0u);
  EXPECT_STREQ(buffer, "OFFICE-PC");
  EXPECT_EQ(needed, 10u);
}

// Does not use the fixture: the log must be switched on before the first start, whose line is
// expected with a count of 1.
TEST(ServiceLibraryLog, TheExportsTraceEntryAndExitAndNeverThePin) {
  ServiceLibrary lib;
  lib.enableLog();
  ASSERT_EQ(QMX(lib, QmxInitialize)(), 0u);
  EXPECT_EQ(QMX(lib, QmxOpenPrinter)(kClient, 0), 6u);
  LONG value = 0;
  // No panel record 9 exists. The trace of a failed read shows the code and the value 0.
  EXPECT_EQ(QMX(lib, QmxGetLongHid)(kClient, 9, PropertyKey::Handle, &value), 1168u);
  // This value and the one in the next call must not appear in the log; the two searches near the
  // end check for them.
  EXPECT_EQ(QMX(lib, QmxSetHostInfo)(kClient, PropertyKey::PinNumber, "4321", 4), 0u);
  EXPECT_EQ(QMX(lib, QmxSetClientInfo)(kClient, "Password", "secret"), 0u);
  const unsigned char data[3] = {1, 2, 3};
  DWORD written = 0;
  // Handle 5 has no record, so the write is refused, but its entry line must still be there. That
  // line is expected to name the size of the data.
  EXPECT_EQ(QMX(lib, QmxWritePrinter)(kClient, 5, data, 3, &written), 6u);
  // Read while the service still runs, so the lines must already have been written by then.
  const std::string log = lib.logText();
  EXPECT_NE(log.find("QmxInitialize() initializeCount=1"), std::string::npos) << log;
  EXPECT_NE(log.find("+QmxOpenPrinter(0) clientId=7"), std::string::npos) << log;
  EXPECT_NE(log.find("-QmxOpenPrinter(0) clientId=7 rc=6"), std::string::npos) << log;
  // The key is logged as its full text, and the expected line is built from the same constant.
  EXPECT_NE(log.find("QmxGetLongHid(clientId=7, handle=9, key=" + std::string(PropertyKey::Handle) +
                     ") rc=1168, value=0x0"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("+QmxWritePrinter(5) clientId=7 bufferSize=3"), std::string::npos) << log;
  EXPECT_NE(log.find("+QmxSetHostInfo() clientId=7"), std::string::npos) << log;
  EXPECT_EQ(log.find("4321"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret"), std::string::npos) << log;
  // There is no TearDown here, so the test takes back its own start.
  ASSERT_EQ(QMX(lib, QmxUninitialize)(), 0u);
}

}  // namespace
