// The print benchmarks' baseline: a job's bytes written straight into the
// simulated printer's first bulk-out pipe in packet-sized writes, with no
// library in between. Header only.
#pragma once

#include "platform/base/base.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Writes `size` bytes of filler through the pipe at `path` (the printer
// interface's path with "\PIPE00"); a failed write skips the run with an
// error. The caller waits for the device to have them.
inline void writeRawPrintJob(benchmark::State& state, const std::string& path, std::size_t size,
                             std::size_t packet = 4096) {
  const std::vector<unsigned char> bytes(packet, 0x55);
  HANDLE pipe = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  for (std::size_t done = 0; done < size; done += packet) {
    DWORD written = 0;
    if (!WriteFile(pipe, bytes.data(), static_cast<DWORD>(packet), &written, nullptr)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  CloseHandle(pipe);
}

// Raw jobs of `size` bytes through the pipe at `path`, each until the device
// has them all: `received()` is what it had so far, `receivedAll(count)`
// waits for `count`. The bytes written are counted as the run's.
template <typename Received, typename ReceivedAll>
void timeRawPrintJobs(benchmark::State& state, const std::string& path, std::size_t size, Received received,
                      ReceivedAll receivedAll) {
  for (auto _ : state) {
    const std::size_t before = received();
    writeRawPrintJob(state, path, size);
    if (!receivedAll(before + size)) state.SkipWithError("the device did not receive the data");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

}  // namespace bench
