// Scan benchmarks shared by the service and client benchmarks: the raw scan
// pipe of a simulated device (scan go written, packets read until the
// closing status), and whole scan jobs through a library's Qmx functions
// with the scan data counted at the callback (its bytes, and its calls per
// scan as the "callbacks" counter). Header only.
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"
#include "service/api/QmxApi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace bench {

// The simulated Cpd scanner's image bytes per scan-data packet.
constexpr std::size_t kScanPacket = 16384;
// What a raw bulk-in read asks for: a large piece (the link's ceiling), or
// as much as the plug-in's reader asks for (the read size that discovery
// gives the scanner's bulk-in pipe).
constexpr DWORD kRawScanRead = 64 * 1024;
constexpr DWORD kPluginScanRead = 4096;
// The handle of the first Cpd scanner the service library records.
constexpr DWORD kCpdScannerHandle = 0x2000 | (1 + 400);

// The status packet that closes a scan comes up on its own.
inline bool isClosingStatus(const unsigned char* data, DWORD length) {
  return length == 8 && data[0] == 0x1B && data[1] == 0x53 && data[2] == 0x53;
}

// What the scan callback has had of the current scan.
struct ScanClient {
  std::mutex mutex;
  std::condition_variable done;
  bool ended = false;
  // Bytes of the current scan at the callback (image with its packets'
  // headers): a scan that lost data ends below the image's size.
  std::size_t bytes = 0;
  // Callbacks of all scans of the run so far.
  std::uint64_t callbacks = 0;
};

inline ScanClient& scanClient() {
  static ScanClient client;
  return client;
}

inline LONG countScanData(DWORD, DWORD, DWORD, DWORD, const unsigned char* data, DWORD length) {
  ScanClient& client = scanClient();
  std::lock_guard guard(client.mutex);
  client.bytes += length;
  ++client.callbacks;
  if (isClosingStatus(data, length)) {
    client.ended = true;
    client.done.notify_all();
  }
  return 0;
}

// Scans of `size` bytes straight from the scanner interface at `path`,
// reading `readSize` bytes at a time.
inline void rawScanPipe(benchmark::State& state, const std::string& path, std::size_t size, DWORD readSize) {
  HANDLE out = CreateFileA((path + "\\1").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE in = CreateFileA((path + "\\0").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const unsigned char scanGo[8] = {0x1B, 0x53, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00};
  std::vector<unsigned char> buffer(readSize);
  for (auto _ : state) {
    DWORD count = 0;
    if (!WriteFile(out, scanGo, sizeof scanGo, &count, nullptr)) {
      state.SkipWithError("scan go failed");
      break;
    }
    do {
      if (!ReadFile(in, buffer.data(), readSize, &count, nullptr)) {
        state.SkipWithError("read failed");
        break;
      }
    } while (!isClosingStatus(buffer.data(), count));
  }
  CloseHandle(in);
  CloseHandle(out);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

// Scan jobs of `size` bytes on `scanner` through a library whose
// get<F>(name) finds its Qmx functions.
template <class Library>
void scanJobs(benchmark::State& state, const Library& library, DWORD clientId, DWORD scanner, std::size_t size) {
  const auto startJob = library.template get<decltype(&QmxStartJobScanner)>("QmxStartJobScanner");
  const auto endJob = library.template get<decltype(&QmxEndJobScanner)>("QmxEndJobScanner");
  if (library.template get<decltype(&QmxOpenScanner)>("QmxOpenScanner")(clientId, scanner) != 0 ||
      library.template get<decltype(&QmxRegisterForAsyncDataScanner)>("QmxRegisterForAsyncDataScanner")(
          clientId, scanner, 1, countScanData) != 0) {
    state.SkipWithError("the scanner did not open");
    return;
  }
  ScanClient& client = scanClient();
  const std::uint64_t callbacksBefore = client.callbacks;
  for (auto _ : state) {
    {
      std::lock_guard guard(client.mutex);
      client.ended = false;
      client.bytes = 0;
    }
    if (startJob(clientId, scanner, "") != 0) {
      state.SkipWithError("scan go failed");
      break;
    }
    std::unique_lock lock(client.mutex);
    if (!client.done.wait_for(lock, std::chrono::seconds(60), [&] { return client.ended; })) {
      state.SkipWithError("the scan did not end");
      break;
    }
    const bool whole = client.bytes >= size;
    lock.unlock();
    if (!whole) {
      state.SkipWithError("the scan lost data");
      break;
    }
    endJob(clientId, scanner);
  }
  {
    std::lock_guard guard(client.mutex);
    state.counters["callbacks"] = benchmark::Counter(static_cast<double>(client.callbacks - callbacksBefore),
                                                     benchmark::Counter::kAvgIterations);
  }
  library.template get<decltype(&QmxUnregisterForAsyncDataScanner)>("QmxUnregisterForAsyncDataScanner")(clientId,
                                                                                                         scanner);
  library.template get<decltype(&QmxCloseScanner)>("QmxCloseScanner")(clientId, scanner);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

}  // namespace bench
