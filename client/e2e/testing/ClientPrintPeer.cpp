// A client process of the client library's tests: prints one job through
// PNQTcomc, loaded by name, beside another such process.
//
//   client_print_peer NAME HANDLE FILL SIZE
//
// opens printer HANDLE, sets "NAME.ready" and waits for "PrintPeersGo";
// then starts a job and writes SIZE bytes of FILL in spooler-sized pieces
// and ends it. It asks nothing again itself: a printer busy with another
// client's job is the library's to wait for. Exit code 0, or the number of
// the step that failed (see Step).
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "service/api/QmxApi.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum Step : int { Arguments = 2, Library, Initialize, Open, Go, Start, Write, End };

constexpr DWORD kWait = 60000;

template <class Function>
Function find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HANDLE event(const std::string& name) { return CreateEventA(nullptr, TRUE, FALSE, name.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Arguments;
  const std::string name = argv[1];
  const auto handle = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0));
  const auto fill = static_cast<unsigned char>(std::strtoul(argv[3], nullptr, 0));
  const std::size_t size = std::strtoul(argv[4], nullptr, 0);

  HMODULE library = LoadLibraryA("PNQTcomc.dll");
  if (!library) return Library;
  const auto initialize = find<decltype(&QmxInitialize)>(library, "QmxInitialize");
  const auto uninitialize = find<decltype(&QmxUninitialize)>(library, "QmxUninitialize");
  const auto getClientId = find<decltype(&QmxGetClientId)>(library, "QmxGetClientId");
  const auto open = find<decltype(&QmxOpenPrinter)>(library, "QmxOpenPrinter");
  const auto close = find<decltype(&QmxClosePrinter)>(library, "QmxClosePrinter");
  const auto start = find<decltype(&QmxStartJobPrinter)>(library, "QmxStartJobPrinter");
  const auto write = find<decltype(&QmxWritePrinter)>(library, "QmxWritePrinter");
  const auto end = find<decltype(&QmxEndJobPrinter)>(library, "QmxEndJobPrinter");
  if (!initialize || !uninitialize || !getClientId || !open || !close || !start || !write || !end) return Library;

  DWORD clientId = 0;
  if (initialize() != 0 || getClientId(&clientId, nullptr) != 0) return Initialize;
  if (open(clientId, handle) != 0) return Open;
  SetEvent(event(name + ".ready"));
  if (WaitForSingleObject(event("PrintPeersGo"), kWait) != WAIT_OBJECT_0) return Go;

  if (start(clientId, handle, 1, name.c_str(), nullptr, nullptr, nullptr) != 0) return Start;
  const std::vector<unsigned char> data(size, fill);
  for (std::size_t at = 0; at < size; at += 4096) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(4096, size - at));
    DWORD written = 0;
    if (write(clientId, handle, data.data() + at, piece, &written) != 0 || written != piece) return Write;
  }
  if (end(clientId, handle) != 0) return End;
  close(clientId, handle);
  uninitialize();
  return 0;
}
