// The exports of the service library called in one process, as the
// communication server calls them: QmxGetCurrentStatePrinter on an open
// printer (a store look-up and a state read), and QmxWritePrinter in 64 KiB
// pieces into the fake transport plug-in, beside memcpy of the same pieces.
#include "export/Common/Data.h"
#include "export/Common/PersistenceStore.h"
#include "export/Common/QmxSettings.h"
#include "platform/modules/modules.h"
#include "protocols/TransportNames.h"
#include "service/api/QmxApi.h"
#include "service/model/frame/DeviceFactory.h"
#include "service/model/frame/Printer.h"
#include "service/model/frame/PrinterInterface.h"
#include "service/model/plugins/Transports.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "service/testing/FakeTransportControl.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kClient = 7;
constexpr DWORD kHandle = 300;
constexpr int kPiece = 64 * 1024;

// A printer that hands its print data to its "print" connection.
class BenchPrinter : public Printer {
 public:
  ~BenchPrinter() override {
    if (print) releaseConnection(print);
  }
  DWORD doOpen() override {
    if (!print) print = getConnection(ConnectionName::print);
    return 0;
  }
  DWORD doClose() override { return 0; }
  DWORD doStartJob(const PrintJobInfo&) override { return 0; }
  DWORD doEndJob() override { return 0; }
  DWORD doPrint(Data& data) override {
    print->doWrite(data);
    return data.getErrorCode();
  }
  DWORD doGetCurrentState(LONG& state) override {
    state = 3;
    return 0;
  }

 private:
  LinkedComponent* print = nullptr;
};

class BenchPrinterInterface : public PrinterInterface {
 public:
  explicit BenchPrinterInterface(const std::string& text) {
    auto* printer = new BenchPrinter();
    printer->setTransportString(text);
    bind(printer);
  }
};

class BenchFactory : public DeviceFactory {
 public:
  BenchFactory() : DeviceFactory("BenchPrinter", true) {}
  PrinterInterface* doMakePrinter(const std::string& text) override { return new BenchPrinterInterface(text); }
};

FakeTransportControl* fakeControl() {
  HMODULE module = GetModuleHandleA(fake_transport::kModuleFile);
  FARPROC address = module ? GetProcAddress(module, fake_transport::kControlExport) : nullptr;
  return address ? reinterpret_cast<FakeTransportGetControlExport>(reinterpret_cast<void (*)()>(address))() : nullptr;
}

// The service running with one open printer of the fake transport.
class OpenPrinter {
 public:
  OpenPrinter() {
    QmxInitialize();
    QmxSettings().setString(Transports::kLocalKey, fake_transport::kDefaultName, fake_transport::kModuleFile, 0);
    factory = std::make_unique<BenchFactory>();
    std::string text;
    setLongProperty(text, PropertyKey::Handle, kHandle);
    setStringProperty(text, PropertyKey::Device, "BenchPrinter");
    setStringProperty(text, PropertyKey::Transport, fake_transport::kDefaultName);
    PersistenceStore::getInstance()->setEntry("PrinterStore", kHandle, text);
    opened = QmxOpenPrinter(kClient, kHandle) == 0;
  }
  ~OpenPrinter() {
    QmxClosePrinter(kClient, kHandle);
    QmxUninitialize();
  }
  std::unique_ptr<BenchFactory> factory;
  bool opened = false;
};

void BM_GetCurrentStatePrinter(benchmark::State& state) {
  OpenPrinter service;
  if (!service.opened) state.SkipWithError("the printer did not open");
  LONG printerState = 0;
  for (auto _ : state) {
    if (QmxGetCurrentStatePrinter(kClient, kHandle, &printerState) != 0) state.SkipWithError("state failed");
    benchmark::DoNotOptimize(printerState);
  }
}
BENCHMARK(BM_GetCurrentStatePrinter);

void BM_WritePrinter64K(benchmark::State& state) {
  OpenPrinter service;
  if (!service.opened || QmxStartJobPrinter(kClient, kHandle, 1, "bench", "", "", "") != 0)
    state.SkipWithError("no job");
  FakeTransportControl* control = fakeControl();
  const std::vector<unsigned char> piece(kPiece, 0x5A);
  int sinceReset = 0;
  for (auto _ : state) {
    DWORD written = 0;
    if (QmxWritePrinter(kClient, kHandle, piece.data(), kPiece, &written) != 0 || written != kPiece)
      state.SkipWithError("write failed");
    // The plug-in keeps a record of every write; it is emptied outside the
    // timing so that it does not grow without bound.
    if (++sinceReset == 64 && control) {
      state.PauseTiming();
      control->reset();
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPiece);
  QmxEndJobPrinter(kClient, kHandle);
}
BENCHMARK(BM_WritePrinter64K);

void BM_Memcpy64K(benchmark::State& state) {
  const std::vector<unsigned char> piece(kPiece, 0x5A);
  std::vector<unsigned char> target(kPiece);
  for (auto _ : state) {
    std::memcpy(target.data(), piece.data(), kPiece);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPiece);
}
BENCHMARK(BM_Memcpy64K);

}  // namespace
