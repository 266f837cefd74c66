/*
 * Starts the print program as a child process and supplies the data and checks around it. A
 * document from pattern can go to disk through writeFile, be printed by PrintCommand and be
 * compared by startOf with what arrived. Mismatches come back as gtest results that carry the
 * reason.
 */
#include "monitor/testing/PrintCommand.h"

#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <fstream>

namespace monitor_testing {

PrintCommand::PrintCommand(const std::string& arguments) {
  std::string commandLine = "pnqtprint " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // A failed start leaves both handles empty, which exitCode later reports as 999.
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    process_.reset(process.hProcess);
    thread_.reset(process.hThread);
  }
}

DWORD PrintCommand::exitCode(DWORD bound) {
  // Not started, still running at the bound and a failed wait all give 999; a timed-out process
  // runs on, so a later call can still get its code.
  if (!process_ || WaitForSingleObject(process_.get(), bound) != WAIT_OBJECT_0) return 999;
  DWORD code = 999;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

std::string writeFile(const std::string& name, const Bytes& data) {
  const std::string path = platform::rootPath() + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return path;
}

Bytes readFile(const std::string& path) {
  return platform::testing::hostFileBytes<Bytes>(path);
}

bool addPrinter(const char* name, const char* port) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>(name);
  info.pPortName = const_cast<LPSTR>(port);
  info.pDriverName = const_cast<LPSTR>("Driver");
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return false;
  ClosePrinter(printer);
  return true;
}

std::string spoolFile(DWORD job) { return platform::rootPath() + "/spooler/jobs/" + std::to_string(job) + ".spl"; }

std::size_t requestsOf(const sim::Device& device, unsigned char command, unsigned char sub) {
  std::size_t count = 0;
  // The size check must come first: index 5 exists only from six bytes on.
  for (const Bytes& request : device.npaRequests())
    if (request.size() >= 6 && request[4] == command && request[5] == sub) ++count;
  return count;
}

::testing::AssertionResult startOf(const Bytes& got, const Bytes& sent, bool whole) {
  // Has to precede std::mismatch, which may read as many bytes of sent as got holds.
  if (got.size() > sent.size())
    return ::testing::AssertionFailure() << got.size() << " bytes got, more than the " << sent.size() << " sent";
  const auto differ = std::mismatch(got.begin(), got.end(), sent.begin());
  if (differ.first != got.end())
    return ::testing::AssertionFailure() << "byte " << (differ.first - got.begin()) << " of the " << got.size()
                                         << " got differs from what was sent";
  if (whole && got.size() != sent.size())
    return ::testing::AssertionFailure() << "only " << got.size() << " of " << sent.size() << " bytes got";
  return ::testing::AssertionSuccess();
}

const Bytes kEndOfJob = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};

Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  // i * 37 alone repeats every 256 bytes; the shifted index alters the sequence every 2048. With
  // seed 0, byte 0 is 0 and byte 2048 is 0 ^ 1 = 1.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 37 + seed) ^ (i >> 11));
  // The result is eight bytes longer than size: pattern(100, 0) gives 108.
  bytes.insert(bytes.end(), kEndOfJob.begin(), kEndOfJob.end());
  return bytes;
}

}  // namespace monitor_testing
