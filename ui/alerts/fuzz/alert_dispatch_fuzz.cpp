// The status bytes, ink and port records of a status host into the alert
// library: one or more reports (PSWDisplayAlert or PSWDisplayOtherError)
// for one printer, the windows they open shown and answered as a person
// clicking at random would, and every window ended again
// (PSWTerminate). The input: the port record (44 bytes), the ink record
// (84), eight answers for the modal windows, then the reports separated by
// "\n##\n", each a byte that picks the export and which records go with
// it, then the status bytes (given in a buffer of exactly their length).
#include "platform/user/user.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/testing/FuzzHost.h"
#include "ui/util/HostRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using Display = INT (*)(LPCSTR, BYTE*, DWORD, PORTINFO*, INKINFO*, PSWCALLBACK);
using NoArguments = INT (*)();

INT answer(INT, INT, LONG_PTR) { return 0; }

ui::testing::FuzzHost& host() {
  static ui::testing::FuzzHost library("pnqtpsw.dll", "PSWFilterDllMsg");
  return library;
}

}  // namespace

// Loaded before the run, so that the fuzzer counts the library's code from
// the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kRecords = sizeof(PORTINFO) + sizeof(INKINFO) + 8;
  if (size < kRecords) return 0;
  ui::testing::FuzzHost& library = host();
  if (!library.loaded()) return 0;
  PORTINFO port{};
  INKINFO ink{};
  std::memcpy(&port, data, sizeof port);
  std::memcpy(&ink, data + sizeof port, sizeof ink);
  library.answers(data + sizeof port + sizeof ink, 8);

  const std::string_view reports(reinterpret_cast<const char*>(data + kRecords), size - kRecords);
  constexpr std::string_view kSeparator = "\n##\n";
  const auto alert = library.entry<Display>("PSWDisplayAlert");
  const auto otherError = library.entry<Display>("PSWDisplayOtherError");
  const auto query = library.entry<NoArguments>("PSWQueryIsAlertDisplayed");
  std::size_t at = 0;
  for (int count = 0; count < 8 && at <= reports.size(); ++count) {
    std::size_t end = reports.find(kSeparator, at);
    if (end == std::string_view::npos) end = reports.size();
    const std::string_view report = reports.substr(at, end - at);
    at = end + kSeparator.size();
    if (report.empty()) continue;
    const auto how = static_cast<std::uint8_t>(report[0]);
    std::vector<BYTE> bytes(report.begin() + 1, report.end());
    const auto display = how & 1 ? otherError : alert;
    display("Office Printer", bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()),
            how & 2 ? nullptr : &port, how & 4 ? nullptr : &ink, &answer);
    library.pump();
    query();
  }
  library.entry<NoArguments>("PSWTerminate")();
  library.pump();
  return 0;
}
