// A Cpd print job's data path: the printer interface's write, the printer,
// its print writer (a copy into the queue, a hand-over to the writer
// thread), the printing state and the job's "print" connection, which here
// only counts the bytes; beside memcpy of the same 64 KiB pieces. A USB 2.0
// link carries at most 60 MB/s, so the writer must stay far above that.
#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "service/cpd/CpdPrinter.h"
#include "service/model/frame/PrintJobInfo.h"
#include "service/model/frame/PrinterInterface.h"
#include "service/model/plugins/Transports.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPiece = 64 * 1024;
constexpr DWORD kClient = 1;

// The "print" (and every other) connection of the printer: takes whatever
// is written and counts it.
class CountingConnection : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override { doWrite(data); }
  void doWrite(Data& data) override {
    bytes.fetch_add(static_cast<unsigned long long>(data.size()), std::memory_order_relaxed);
    data.setTransferred(data.size());
    data.setErrorCode(0);
  }
  DWORD doOpen() override { return 0; }
  DWORD doClose() override { return 0; }

  std::atomic<unsigned long long> bytes{0};
};

class CountingCpdPrinter : public CpdPrinter {
 public:
  LinkedComponent* doGetConnection(std::string) override { return &connection; }
  DWORD releaseConnection(LinkedComponent*) override { return 0; }

  CountingConnection connection;
};

class CountingPrinterInterface : public PrinterInterface {
 public:
  CountingPrinterInterface() {
    printer = new CountingCpdPrinter();
    printer->setTransportString("<Device>CpdPrinter</Device><Handle>1</Handle>");
    bind(printer);
  }
  CountingCpdPrinter* printer;
};

// The settings store and an empty transport list: job start and end find
// no exchange partner (no bidi), the true end of the job is not awaited.
struct Service {
  Service() {
    Localize::createInstance(nullptr);
    QmxSettings settings;
    settings.install();
    settings.setLong("Settings\\", "TeojDuration", 0, 0);
  }
  ~Service() {
    Transports::destroyInstance();
    Localize::destroyInstance();
  }
};

void BM_PrintJobThroughTheWriter(benchmark::State& state) {
  Service service;
  auto printer = std::make_unique<CountingPrinterInterface>();
  if (printer->open(kClient) != 0 ||
      printer->startJob(kClient, PrintJobInfo(1, 0, "queue", WideString(), "host", "job", "user", "")) != 0) {
    state.SkipWithError("the job did not start");
    return;
  }
  const std::vector<unsigned char> piece(kPiece, 0x5A);
  // The caller's buffer, as a spooler reuses its own.
  Data data(piece.data(), kPiece);
  long long refused = 0;
  for (auto _ : state) {
    int result = printer->write(kClient, data);
    // A full queue asks the caller to come again, as the print monitor does.
    while (result == 122) {
      ++refused;
      result = printer->write(kClient, data);
    }
    if (result != 0) {
      state.SkipWithError("a write failed");
      break;
    }
  }
  const unsigned char marker[] = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
  Data last(marker, sizeof marker);
  const DWORD lastWritten = printer->write(kClient, last);
  const int ended = printer->endJob(kClient);
  const DWORD closed = printer->close(kClient);
  const unsigned long long expected = static_cast<unsigned long long>(state.iterations()) * kPiece + sizeof marker;
  if (lastWritten != 0 || ended != 0 || printer->printer->connection.bytes.load() != expected)
    state.SkipWithError("bytes were lost");
  if (closed != 0) state.SkipWithError("the printer did not close");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPiece);
  state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_PrintJobThroughTheWriter)->UseRealTime();

void BM_MemcpyOfTheSamePieces(benchmark::State& state) {
  const std::vector<unsigned char> piece(kPiece, 0x5A);
  std::vector<unsigned char> target(kPiece);
  for (auto _ : state) {
    std::memcpy(target.data(), piece.data(), kPiece);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target.data());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPiece);
}
BENCHMARK(BM_MemcpyOfTheSamePieces);

}  // namespace
