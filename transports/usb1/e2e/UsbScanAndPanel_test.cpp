// Scanners and the operator panel over USB end to end: the service library
// PNQTserv, loaded by name, with the plug-in PNQTusb1 discovering a whole
// simulated all-in-one of either generation, tying its printer, scanner and
// panel interfaces together, scanning through the Cpd (ESC) and the Bpd
// (object-store) scanner connections, delivering panel reports and
// notifications, recovering connections whose device went away, and
// handing the client every byte read before a Cpd scanner was lost (the
// simulator then runs as a program of its own, so that it can be killed).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "export/Common/QmxSettings.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/testing/CallbackRecorder.h"
#include "service/testing/CpdScanStream.h"
#include "sim/SimDevice.h"
#include "sim/testing/SimProgram.h"
#include "transports/usb1/e2e/LoadedService.h"

namespace {

using namespace std::chrono_literals;
using service_testing::CpdStream;
using service_testing::Event;
using service_testing::readCpdStream;
using service_testing::Recorder;
using service_testing::recordNotification;
using service_testing::recordReport;
using service_testing::recordScanData;
using Bytes = std::vector<unsigned char>;
using usb1_e2e::hidHandle;
using usb1_e2e::printerHandle;
using usb1_e2e::scannerHandle;

constexpr DWORD kClient = 7;
constexpr std::uint32_t kPort = 3;
constexpr auto kBound = 30s;

// Types of a Bpd scanner's asynchronous data.
constexpr DWORD kScanData = 0x1000;
constexpr DWORD kJobTag = 0x2000;
constexpr DWORD kStateEvent = 0x4000;

std::vector<DWORD> enumerated;
void recordHandle(DWORD, DWORD handle) { enumerated.push_back(handle); }

Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + seed) & 0xFF);
  return bytes;
}

bool hasEvent(const std::vector<Event>& events, const std::string& kind, DWORD type) {
  return std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind && e.type == type; });
}

class UsbScanAndPanelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (started) {
      EXPECT_EQ(QMX(QmxUninitialize)(), 0u);
    }
    device.reset();
    Recorder::instance().take();
  }

  // A whole all-in-one of one generation (the Bpd one has no panel), its
  // kinds enabled, the service started and discovery run.
  void start(sim::Generation generation) {
    ASSERT_NE(lib.handle, nullptr);
    if (generation == sim::Generation::Cpd) {
      usb1_e2e::useUsbTransport({"CpdPrinter", "CpdScanner", "CpdHid"});
    } else {
      usb1_e2e::useUsbTransport({"BpdPrinter", "BpdScanner"});
    }
    sim::Config config;
    config.printer = generation;
    config.scanner = generation;
    config.hid = generation == sim::Generation::Cpd;
    config.identity.portNumber = kPort;
    config.identity.serialNumber = "AIO0003";
    device = std::make_unique<sim::SimDevice>(config);
    ASSERT_EQ(device->plugIn(), 0u);
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    started = true;
    ASSERT_EQ(QMX(QmxDiscovery)(kClient, "USB1", ""), 0u);
  }

  std::vector<DWORD> enumerate(DWORD (*function)(DWORD, const char*, const char*, void (*)(DWORD, DWORD))) {
    enumerated.clear();
    EXPECT_EQ(function(kClient, "USB1", nullptr, recordHandle), 0u);
    std::sort(enumerated.begin(), enumerated.end());
    return enumerated;
  }

  std::string scannerString(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringScanner)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }
  std::string hidString(DWORD handle, const char* key) {
    char buffer[512] = {};
    DWORD needed = 0;
    EXPECT_EQ(QMX(QmxGetStringHid)(kClient, handle, key, buffer, sizeof buffer, &needed), 0u) << key;
    return buffer;
  }

  // The scanner's version through an ESC exchange; empty when it failed.
  std::string cpdVersion(DWORD handle) {
    const Bytes request = {0x1B, 0x53, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00};
    unsigned char reply[256] = {};
    DWORD length = 0;
    if (QMX(QmxExchangeDataScanner)(kClient, handle, request.data(), static_cast<DWORD>(request.size()), reply,
                                    sizeof reply, &length) != 0 ||
        length < 8)
      return {};
    return std::string(reinterpret_cast<const char*>(reply) + 8, length - 8);
  }

  // One Cpd scan from scan go to the status packet; the stream the client got.
  CpdStream cpdScan(DWORD handle) {
    Recorder::instance().take();
    EXPECT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
    EXPECT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) {
      return readCpdStream(events).statusPackets > 0;
    }));
    EXPECT_EQ(QMX(QmxEndJobScanner)(kClient, handle), 0u);
    return readCpdStream(Recorder::instance().take());
  }

  usb1_e2e::LoadedService lib;
  std::unique_ptr<sim::SimDevice> device;
  bool started = false;
};

TEST_F(UsbScanAndPanelTest, TheInterfacesOfACpdAllInOneAreTiedToItsPrinter) {
  start(sim::Generation::Cpd);
  EXPECT_EQ(enumerate(QMX(QmxEnumPrinters)), std::vector<DWORD>{printerHandle(kPort)});
  EXPECT_EQ(enumerate(QMX(QmxEnumScanners)), std::vector<DWORD>{scannerHandle(kPort)});
  EXPECT_EQ(enumerate(QMX(QmxEnumHids)), std::vector<DWORD>{hidHandle(kPort)});
  EXPECT_EQ(scannerString(scannerHandle(kPort), PropertyKey::Device), "CpdScanner");
  EXPECT_EQ(scannerString(scannerHandle(kPort), PropertyKey::Portname), "USB003");
  EXPECT_EQ(scannerString(scannerHandle(kPort), PropertyKey::SerialNumber), "AIO0003");
  EXPECT_EQ(scannerString(scannerHandle(kPort), PropertyKey::DevicePath), device->path(sim::InterfaceKind::Scanner));
  EXPECT_EQ(hidString(hidHandle(kPort), PropertyKey::Device), "CpdHid");
  EXPECT_EQ(hidString(hidHandle(kPort), PropertyKey::Portname), "USB003");
  EXPECT_EQ(hidString(hidHandle(kPort), PropertyKey::DevicePath), device->path(sim::InterfaceKind::Hid));
}

// The simulated all-in-one is the edition's model: with the filter lists of
// an installation that supports only that model, its printer, scanner and
// panel are all found, under the model's ids.
TEST_F(UsbScanAndPanelTest, TheSimulatedAllInOneIsTheModelTheInstalledFiltersAccept) {
  QmxSettings settings;
  ASSERT_TRUE(settings.setString("USB1\\Vids", "maker", "<Vid>0C5D</Vid>", 0));
  ASSERT_TRUE(settings.setString("USB1\\VidPidPairs", "model", "<Vid>0C5D</Vid><Pid>2F71</Pid>", 0));
  start(sim::Generation::Cpd);
  ASSERT_EQ(enumerate(QMX(QmxEnumPrinters)), std::vector<DWORD>{printerHandle(kPort)});
  ASSERT_EQ(enumerate(QMX(QmxEnumScanners)), std::vector<DWORD>{scannerHandle(kPort)});
  ASSERT_EQ(enumerate(QMX(QmxEnumHids)), std::vector<DWORD>{hidHandle(kPort)});
  const struct {
    const char* kind;
    DWORD (*get)(DWORD, DWORD, const char*, LONG*);
    DWORD handle;
  } interfaces[] = {{"printer", QMX(QmxGetLongPrinter), printerHandle(kPort)},
                    {"scanner", QMX(QmxGetLongScanner), scannerHandle(kPort)},
                    {"panel", QMX(QmxGetLongHid), hidHandle(kPort)}};
  for (const auto& each : interfaces) {
    LONG vid = 0;
    LONG pid = 0;
    EXPECT_EQ(each.get(kClient, each.handle, PropertyKey::Vid, &vid), 0u) << each.kind;
    EXPECT_EQ(each.get(kClient, each.handle, PropertyKey::Pid, &pid), 0u) << each.kind;
    EXPECT_EQ(vid, 0x0C5D) << each.kind;
    EXPECT_EQ(pid, 0x2F71) << each.kind;
  }
}

TEST_F(UsbScanAndPanelTest, ACpdScanArrivesWholeAfterAnEscExchange) {
  start(sim::Generation::Cpd);
  const DWORD handle = scannerHandle(kPort);
  const Bytes image = pattern(700000, 3);
  device->setCpdScan(image, 16384);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 1, recordScanData), 0u);
  EXPECT_EQ(cpdVersion(handle), "SIMSCAN 1.0");
  const CpdStream stream = cpdScan(handle);
  EXPECT_TRUE(stream.wellFormed);
  EXPECT_EQ(stream.statusPackets, 1);
  EXPECT_EQ(stream.image, image);
  // A second scan on the same connection.
  device->setCpdScan(pattern(20000, 9), 4096);
  EXPECT_EQ(cpdScan(handle).image, pattern(20000, 9));
  EXPECT_EQ(QMX(QmxUnregisterForAsyncDataScanner)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, handle), 0u);
  EXPECT_EQ(device->count("scanJobs"), 2u);
}

TEST_F(UsbScanAndPanelTest, ACpdScannerLostMidScanIsFoundAgainByItsConnection) {
  start(sim::Generation::Cpd);
  const DWORD handle = scannerHandle(kPort);
  device->setCpdScan(pattern(400000, 1), 16384);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 1, recordScanData), 0u);
  device->disconnectAfterScanBytes(100000, 300ms);
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  ASSERT_TRUE(device->waitUntil(
      [](const sim::SimDevice& d) { return d.count("disconnects") == 1 && d.isPlugged(); }, kBound));
  // The session finds the scanner again by itself: ESC requests work again.
  QMX(QmxCancelJobScanner)(kClient, handle);
  QMX(QmxEndJobScanner)(kClient, handle);
  std::string version;
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (version.empty() && std::chrono::steady_clock::now() < deadline) {
    const std::size_t opens = device->count("opens");
    version = cpdVersion(handle);
    // Not back yet: wait for the host's next open of a pipe.
    if (version.empty())
      device->waitUntil([opens](const sim::SimDevice& d) { return d.count("opens") > opens; }, 1s);
  }
  EXPECT_EQ(version, "SIMSCAN 1.0");
  device->setCpdScan(pattern(30000, 5), 16384);
  EXPECT_EQ(cpdScan(handle).image, pattern(30000, 5));
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, handle), 0u);
}

// How the device goes mid-scan.
enum class Loss { ProgramKilled, Unplugged, VanishedAfterAByteCount };

// A Cpd scanner lost while a scan-data packet is only partly sent. The
// device is pnqtsim in a process of its own; its answer to scan go is
// scripted (esc-reply), so the test knows every byte: whole scan-data
// packets, then either a packet cut short (and the device killed or
// unplugged once the host has read all of it), or more whole packets that
// the simulator's fault cuts after a byte count.
class CpdScanLossTest : public UsbScanAndPanelTest, public ::testing::WithParamInterface<Loss> {
 protected:
  static constexpr std::size_t kPayload = 3000;
  static constexpr std::size_t kPacket = kPayload + 8;

  void startProgram() {
    ASSERT_NE(lib.handle, nullptr);
    usb1_e2e::useUsbTransport({"CpdPrinter", "CpdScanner", "CpdHid"});
    program = std::make_unique<sim::testing::SimProgram>(
        "scan-loss", std::vector<std::string>{"config port " + std::to_string(kPort), "config serial AIO0005"});
    ASSERT_TRUE(program->isReady());
    ASSERT_EQ(QMX(QmxInitialize)(), 0u);
    started = true;
    ASSERT_EQ(QMX(QmxDiscovery)(kClient, "USB1", ""), 0u);
  }
  void TearDown() override {
    // The service lets go of the device before the device goes.
    UsbScanAndPanelTest::TearDown();
    program.reset();
  }

  static Bytes scanPacket(const Bytes& payload) {
    Bytes packet = {0x1B, 0x73, 0x64, static_cast<unsigned char>(payload.size() & 0xFF),
                    static_cast<unsigned char>(payload.size() >> 8), 0, 0, 0};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
  }
  static std::string hexOf(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
      text += digits[b >> 4];
      text += digits[b & 0xF];
    }
    return text;
  }
  // Whole packets of kPayload bytes of the image, the last one cut after
  // `lastPacketBytes` bytes (header included) when that is not 0.
  static Bytes packetsOf(const Bytes& image, std::size_t lastPacketBytes) {
    Bytes stream;
    for (std::size_t at = 0; at < image.size(); at += kPayload) {
      Bytes packet = scanPacket(Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                                      image.begin() + static_cast<std::ptrdiff_t>(std::min(at + kPayload, image.size()))));
      if (at + kPayload >= image.size() && lastPacketBytes != 0) packet.resize(lastPacketBytes);
      stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
  }

  std::unique_ptr<sim::testing::SimProgram> program;
};

TEST_P(CpdScanLossTest, TheClientGetsEveryImageByteReadBeforeTheLossThenTheLossStatus) {
  startProgram();
  const DWORD handle = scannerHandle(kPort);
  const Bytes image = pattern(4 * kPayload, 11);
  const bool byFault = GetParam() == Loss::VanishedAfterAByteCount;
  // Cut short: 2 whole packets and 1234 image bytes of the third.
  const std::size_t cutImage = 2 * kPayload + 1234;
  const Bytes sent = byFault ? packetsOf(image, 0) : packetsOf(Bytes(image.begin(), image.begin() + 3 * kPayload), 8 + 1234);
  ASSERT_EQ(program->command("esc-reply 1B5347 " + hexOf(sent)), "ok");
  // Two whole packets and half of the third, whatever the host's read size.
  if (byFault) {
    ASSERT_EQ(program->command("disconnect-after scan " + std::to_string(2 * kPacket + kPacket / 2)), "ok");
  }
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  // The open ends any scan left at the device: the answer to its status
  // request comes on the scan pipe before the image.
  const std::string opened = program->command("count scanBytes");
  ASSERT_EQ(opened.rfind("ok ", 0), 0u) << opened;
  const std::size_t beforeImage = std::stoul(opened.substr(3));
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 1, recordScanData), 0u);
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  if (!byFault) {
    // The host has read every byte; then the device goes.
    ASSERT_EQ(program->command("wait count scanBytes " + std::to_string(sent.size()) + " 8000"), "ok");
    if (GetParam() == Loss::ProgramKilled) {
      ASSERT_TRUE(program->kill());
    } else {
      ASSERT_EQ(program->command("unplug"), "ok");
    }
  }
  ASSERT_TRUE(Recorder::instance().waitFor(
      [](const std::vector<Event>& events) { return readCpdStream(events).statusPackets > 0; }));
  std::size_t expected = cutImage;
  if (byFault) {
    // What the device sent before it vanished, less the packet headers.
    const std::string count = program->command("count scanBytes");
    ASSERT_EQ(count.rfind("ok ", 0), 0u) << count;
    const std::size_t read = std::stoul(count.substr(3)) - beforeImage;
    ASSERT_GT(read % kPacket, 8u) << "the loss is meant to cut a payload";
    ASSERT_LT(read, sent.size());
    expected = read / kPacket * kPayload + read % kPacket - 8;
  }
  const std::vector<Event> events = Recorder::instance().take();
  const CpdStream stream = readCpdStream(events);
  EXPECT_TRUE(stream.wellFormed);
  EXPECT_EQ(stream.statusPackets, 1);
  EXPECT_EQ(stream.image.size(), expected);
  EXPECT_TRUE(stream.image.size() <= image.size() &&
              std::equal(stream.image.begin(), stream.image.end(), image.begin()));
  // The status comes last and tells of the loss.
  ASSERT_FALSE(events.empty());
  const Bytes& last = events.back().bytes;
  ASSERT_EQ(last.size(), 8u);
  EXPECT_EQ(last[1], 0x53);
  EXPECT_EQ(last[2], 0x53);
  EXPECT_EQ(last[3], 0x0B);
  EXPECT_EQ(QMX(QmxEndJobScanner)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxUnregisterForAsyncDataScanner)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, handle), 0u);
}

INSTANTIATE_TEST_SUITE_P(ThreeWaysToGo, CpdScanLossTest,
                         ::testing::Values(Loss::ProgramKilled, Loss::Unplugged, Loss::VanishedAfterAByteCount),
                         [](const ::testing::TestParamInfo<Loss>& info) {
                           switch (info.param) {
                             case Loss::ProgramKilled: return "ProgramKilled";
                             case Loss::Unplugged: return "Unplugged";
                             default: return "VanishedAfterAByteCount";
                           }
                         });

// When a Cpd scanner goes at the end of a scan (for good): once the host
// has read the last image data, before the closing status; or once it has
// read the status, before the client ends the job.
enum class ScanEndLoss { BeforeTheStatus, BeforeTheEndCall };

class CpdScanEndLossTest : public UsbScanAndPanelTest, public ::testing::WithParamInterface<ScanEndLoss> {};

TEST_P(CpdScanEndLossTest, TheScanIsReportedFailedOrArrivedWhole) {
  start(sim::Generation::Cpd);
  const DWORD handle = scannerHandle(kPort);
  constexpr std::size_t kPacketPayload = 16384;
  const Bytes image = pattern(100000, 12);
  device->setCpdScan(image, kPacketPayload);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 1, recordScanData), 0u);
  Recorder::instance().take();
  // Scan-data packets have an 8-byte header; so has the status.
  const std::size_t imageBytes = image.size() + 8 * ((image.size() + kPacketPayload - 1) / kPacketPayload);
  const bool statusSent = GetParam() == ScanEndLoss::BeforeTheEndCall;
  device->disconnectAfterScanBytes(imageBytes + (statusSent ? 8 : 0));
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  ASSERT_TRUE(device->waitUntil([](const sim::SimDevice& d) { return d.count("disconnects") == 1; }, kBound));
  ASSERT_TRUE(Recorder::instance().waitFor(
      [](const std::vector<Event>& events) { return readCpdStream(events).statusPackets > 0; }));
  const auto start = std::chrono::steady_clock::now();
  QMX(QmxEndJobScanner)(kClient, handle);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  const std::vector<Event> events = Recorder::instance().take();
  const CpdStream stream = readCpdStream(events);
  EXPECT_TRUE(stream.wellFormed);
  EXPECT_EQ(stream.statusPackets, 1);
  EXPECT_TRUE(stream.image.size() <= image.size() &&
              std::equal(stream.image.begin(), stream.image.end(), image.begin()));
  // The status comes last: the device's own, or the loss (0x0B) when the
  // device never sent one.
  ASSERT_FALSE(events.empty());
  const Bytes& last = events.back().bytes;
  ASSERT_EQ(last.size(), 8u);
  EXPECT_EQ(last[1], 0x53);
  EXPECT_EQ(last[2], 0x53);
  EXPECT_EQ(last[3] != 0, !statusSent);
  // Every image byte was read before the loss: none is held back.
  EXPECT_EQ(stream.image, image);
  const auto closing = std::chrono::steady_clock::now();
  QMX(QmxUnregisterForAsyncDataScanner)(kClient, handle);
  QMX(QmxCloseScanner)(kClient, handle);
  EXPECT_LT(std::chrono::steady_clock::now() - closing, 10s);
}

INSTANTIATE_TEST_SUITE_P(TwoMoments, CpdScanEndLossTest,
                         ::testing::Values(ScanEndLoss::BeforeTheStatus, ScanEndLoss::BeforeTheEndCall),
                         [](const ::testing::TestParamInfo<ScanEndLoss>& info) {
                           return info.param == ScanEndLoss::BeforeTheStatus ? "BeforeTheStatus" : "BeforeTheEndCall";
                         });

TEST_F(UsbScanAndPanelTest, PanelReportsAndNotificationsReachTheirClients) {
  start(sim::Generation::Cpd);
  const DWORD handle = hidHandle(kPort);
  ASSERT_EQ(QMX(QmxOpenHid)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForNotificationsHid)(kClient, handle, recordNotification), 0u);
  ASSERT_EQ(QMX(QmxRegisterForReportsHid)(kClient, handle, recordReport), 0u);
  const Bytes report = {0x02, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  device->queueHidReport(report);
  ASSERT_TRUE(Recorder::instance().waitFor([&](const std::vector<Event>& events) {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& e) { return e.kind == "report" && e.bytes == report; });
  }));
  // Unplugged: the clients hear of the error; back again: of the open, and
  // reports flow again.
  device->unplug();
  ASSERT_TRUE(Recorder::instance().waitFor(
      [](const std::vector<Event>& events) { return hasEvent(events, "note", 0x202); }));
  Recorder::instance().take();
  ASSERT_EQ(device->plugIn(), 0u);
  ASSERT_TRUE(Recorder::instance().waitFor(
      [](const std::vector<Event>& events) { return hasEvent(events, "note", 0x201); }));
  const Bytes second = {0x02, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  device->queueHidReport(second);
  EXPECT_TRUE(Recorder::instance().waitFor([&](const std::vector<Event>& events) {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& e) { return e.kind == "report" && e.bytes == second; });
  }));
  EXPECT_EQ(QMX(QmxUnregisterForReportsHid)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxUnregisterForNotificationsHid)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxCloseHid)(kClient, handle), 0u);
}

class UsbBpdScanTest : public UsbScanAndPanelTest {
 protected:
  // The scan data and the job tags of one job, as the clients got them.
  struct Job {
    std::vector<Bytes> pages;
    std::vector<std::string> tags;
    std::vector<std::string> states;
  };

  static Job readJob(const std::vector<Event>& events) {
    Job job;
    for (const Event& e : events) {
      const std::string text(e.bytes.begin(), e.bytes.end());
      if (e.type == kJobTag) {
        job.tags.push_back(text);
        if (text == "Page.Start") job.pages.emplace_back();
      } else if (e.type == kScanData && !job.pages.empty()) {
        job.pages.back().insert(job.pages.back().end(), e.bytes.begin(), e.bytes.end());
      } else if (e.type == kStateEvent) {
        job.states.push_back(text);
      }
    }
    return job;
  }

  static bool jobEnded(const std::vector<Event>& events) {
    return std::any_of(events.begin(), events.end(), [](const Event& e) {
      return e.type == kJobTag && std::string(e.bytes.begin(), e.bytes.end()) == "Job.End";
    });
  }

  // The service ends a job with "Job.End"; one that failed has an error
  // told before it. (The device's own state texts, "Complete" among them,
  // are passed on as they come and may run ahead of its data.)
  static bool reportedComplete(const std::vector<Event>& events) {
    bool failed = false;
    for (const Event& e : events) {
      if (e.type != kJobTag) continue;
      const std::string text(e.bytes.begin(), e.bytes.end());
      if (text == "Scan.Error" || text == "Job.DataTimeout") failed = true;
      if (text == "Job.End" && !failed) return true;
    }
    return false;
  }
};

TEST_F(UsbBpdScanTest, AWholeJobWithFeederAndFlatbedPages) {
  start(sim::Generation::Bpd);
  const DWORD handle = scannerHandle(kPort);
  EXPECT_EQ(enumerate(QMX(QmxEnumScanners)), std::vector<DWORD>{handle});
  EXPECT_EQ(scannerString(handle, PropertyKey::Device), "BpdScanner");
  EXPECT_EQ(scannerString(handle, PropertyKey::Portname), "USB003");
  const std::vector<sim::ScanPage> pages = {
      {"ADF", pattern(90000, 1)}, {"ADF", pattern(50000, 2)}, {"Flatbed", pattern(120000, 3)}};
  device->setBpdJob(pages, 32768);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 0x7000, recordScanData), 0u);
  ASSERT_EQ(QMX(QmxSetJobStringScanner)(kClient, handle, "resolution", "300"), 0u);
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  ASSERT_TRUE(Recorder::instance().waitFor(jobEnded));
  EXPECT_EQ(QMX(QmxEndJobScanner)(kClient, handle), 0u);
  const Job job = readJob(Recorder::instance().take());
  ASSERT_EQ(job.pages.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(job.pages[i], pages[i].image) << i;
  EXPECT_NE(std::find(job.states.begin(), job.states.end(), "Enter HostSend OK"), job.states.end());
  EXPECT_EQ(QMX(QmxUnregisterForAsyncDataScanner)(kClient, handle), 0u);
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, handle), 0u);
  const auto requests = device->objectStoreRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const std::string& r) { return r.find("<IntegerElem>300</IntegerElem>") != std::string::npos; }));
  EXPECT_EQ(device->count("scanJobs"), 1u);
}

TEST_F(UsbBpdScanTest, AJobEndedMidPageIsCancelledAndTheNextOneRuns) {
  start(sim::Generation::Bpd);
  const DWORD handle = scannerHandle(kPort);
  device->setBpdJob({{"ADF", pattern(600000, 4)}, {"ADF", pattern(600000, 5)}}, 4096);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 0x7000, recordScanData), 0u);
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  ASSERT_TRUE(Recorder::instance().waitFor([](const std::vector<Event>& events) {
    return std::any_of(events.begin(), events.end(), [](const Event& e) { return e.type == kScanData; });
  }));
  EXPECT_EQ(QMX(QmxEndJobScanner)(kClient, handle), 0u);
  const auto requests = device->objectStoreRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const std::string& r) { return r.find("cancel") != std::string::npos; }));
  Recorder::instance().take();
  // The scanner takes the next job.
  device->setBpdJob({{"Flatbed", pattern(40000, 6)}}, 32768);
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  ASSERT_TRUE(Recorder::instance().waitFor(jobEnded));
  EXPECT_EQ(QMX(QmxEndJobScanner)(kClient, handle), 0u);
  const Job job = readJob(Recorder::instance().take());
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(job.pages[0], pattern(40000, 6));
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, handle), 0u);
}

TEST_F(UsbBpdScanTest, AScannerLostMidJobIsFoundAgainForTheNextJob) {
  start(sim::Generation::Bpd);
  const DWORD handle = scannerHandle(kPort);
  const Bytes image = pattern(300000, 7);
  device->setBpdJob({{"ADF", image}}, 8192);
  ASSERT_EQ(QMX(QmxOpenScanner)(kClient, handle), 0u);
  ASSERT_EQ(QMX(QmxRegisterForAsyncDataScanner)(kClient, handle, 0x7000, recordScanData), 0u);
  device->disconnectAfterScanBytes(60000, 300ms);
  ASSERT_EQ(QMX(QmxStartJobScanner)(kClient, handle, ""), 0u);
  ASSERT_TRUE(device->waitUntil(
      [](const sim::SimDevice& d) { return d.count("disconnects") == 1 && d.isPlugged(); }, kBound));
  // The lost job ends one way or another; then a new job runs through the
  // recovered connection.
  QMX(QmxEndJobScanner)(kClient, handle);
  // The lost job is ended for the clients: what they got of it is a first
  // part of its page, and the job is not reported complete.
  EXPECT_TRUE(Recorder::instance().waitFor(jobEnded));
  const std::vector<Event> lostEvents = Recorder::instance().take();
  const Job lost = readJob(lostEvents);
  ASSERT_LE(lost.pages.size(), 1u);
  if (!lost.pages.empty()) {
    EXPECT_LT(lost.pages[0].size(), image.size());
    EXPECT_TRUE(lost.pages[0].size() <= image.size() &&
                std::equal(lost.pages[0].begin(), lost.pages[0].end(), image.begin()));
  }
  EXPECT_FALSE(reportedComplete(lostEvents));
  device->setBpdJob({{"Flatbed", pattern(30000, 8)}}, 32768);
  bool ran = false;
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!ran && std::chrono::steady_clock::now() < deadline) {
    const std::size_t opens = device->count("opens");
    if (QMX(QmxStartJobScanner)(kClient, handle, "") == 0) {
      ran = Recorder::instance().waitFor(jobEnded, 10s);
      QMX(QmxEndJobScanner)(kClient, handle);
    } else {
      // Not back yet: wait for the host's next open of a pipe.
      device->waitUntil([opens](const sim::SimDevice& d) { return d.count("opens") > opens; }, 1s);
    }
  }
  ASSERT_TRUE(ran);
  const Job job = readJob(Recorder::instance().take());
  ASSERT_FALSE(job.pages.empty());
  EXPECT_EQ(job.pages.back(), pattern(30000, 8));
  EXPECT_EQ(QMX(QmxCloseScanner)(kClient, handle), 0u);
}

}  // namespace
