// Conversations with the simulated network devices, held by a host written
// from the wire formats alone (sim/testing/NetPeer.h): on a private network
// namespace, or on loopback where none can be made and the test needs no
// broadcast.
#include "sim/NetDevice.h"

#include "sim/Script.h"
#include "sim/testing/NetPeer.h"
#include "sim/testing/SimProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>

namespace sim {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::get16;
using testing::get32;
using testing::ipv4;
using testing::Stage;
using testing::Tcp;
using testing::Udp;

constexpr auto kBound = 5000ms;  // any answer comes well within this

// Builds the settings shared by the tests: the ports come from the stage, so the device and the
// host agree on them, and no test relies on the well-known numbers being free. Tests that need a
// different interval, result or fault change the returned copy before they build the device.
NetConfig configFor(const Stage& stage, NetProtocol protocol, std::uint32_t address) {
  NetConfig config;
  config.protocol = protocol;
  config.address = address;
  config.tcpPort = stage.tcpPort;
  config.udpPort = stage.udpPort;
  config.probePort = stage.probePort;
  config.hcpPort = stage.hcpPort;
  config.hcp1Port = stage.hcp1Port;
  config.daz1Port = stage.daz1Port;
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, static_cast<std::uint8_t>(address)};
  config.device.identity.vendorId = 0x0ABC;
  config.device.identity.productId = 0x0005;
  config.name = "SIMPRN";
  return config;
}

// Mirrors the bit order of one byte: bit k of the input lands in bit 7-k. 0xAA (10101010) becomes
// 0x55, and 20 (00010100) becomes 0x28. The host-configuration protocols carry the MAC in this
// form, while DOV3 and DAZ1 replies carry it plain.
std::uint8_t reversed(std::uint8_t byte) {
  std::uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (byte & (1 << bit)) out |= static_cast<std::uint8_t>(0x80 >> bit);
  return out;
}

// The two bytes after the 0xA5 are a big-endian length that counts what follows them: 3 here for
// 10 05 00, so the packet has 6 bytes in all. The reply below says 6 and has 9.
const Bytes kJobStart = {0xA5, 0x00, 0x03, 0x10, 0x05, 0x00};
const Bytes kJobStartReply1 = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x01};

// Opens a channel and reads the device's acknowledgement (a tickle frame).
void openChannel(Tcp& tcp, const Stage& stage, std::uint32_t channel) {
  // An ASSERT that fails in this helper returns from the helper only; the calling test is marked
  // failed but runs on with a channel that may not be open.
  ASSERT_EQ(tcp.connect(stage.device, stage.tcpPort), 0);
  ASSERT_TRUE(tcp.send(testing::openFrame(channel)));
  Bytes tickle;
  ASSERT_TRUE(tcp.read(9, tickle, kBound));
  // The frame is the four letters, a zero byte and a 32-bit length at offset 5. An empty frame
  // with length 0 both acknowledges the open and serves later as the keep-alive.
  EXPECT_EQ(tickle, (Bytes{'D', 'O', 'V', '3', 0, 0, 0, 0, 0}));
}

// =================================================================== DOV3

TEST(NetDevice, Dov3PrintChannelAcknowledgesTheOpenAndAnswersNpaInStreamFrames) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  Tcp tcp;
  openChannel(tcp, stage, 1);

  // A request cut in two arrives whole; print data follows on the same stream.
  ASSERT_TRUE(tcp.send(Bytes(kJobStart.begin(), kJobStart.begin() + 2)));
  // Waiting until the first two bytes are counted makes the device read them on their own. Without
  // the wait TCP could join both sends, and the case of a request cut inside its length field
  // would not be exercised.
  ASSERT_TRUE(device.waitFor([&] { return device.count("bytes.print") == 2; }, kBound));
  ASSERT_TRUE(tcp.send(Bytes(kJobStart.begin() + 2, kJobStart.end())));
  Bytes payload;
  ASSERT_TRUE(tcp.readFrame(payload, kBound));
  EXPECT_EQ(payload, kJobStartReply1);
  ASSERT_TRUE(tcp.send(testing::text("\x1B%-12345X@PJL")));
  // The escape sequence is 9 bytes and @PJL is 4, which makes 13. The size is reached only if the
  // six bytes of the request before it were kept out of the print data.
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() == 13; }, kBound));
  EXPECT_EQ(device.npaRequests(), std::vector<Bytes>{kJobStart});
  EXPECT_EQ(device.count("opens.print"), 1u);

  // An alert goes out framed like any answer.
  device.sendOnPrinterPipe({0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00});
  ASSERT_TRUE(tcp.readFrame(payload, kBound));
  EXPECT_EQ(payload, (Bytes{0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00}));
}

// A stream has no write boundaries: the host's end-of-job packet may come
// in the same read as the last print data, right behind the end-of-job
// marker, or behind a marker cut between two reads; inside a job's data a
// 0xA5 is data, wherever a read begins.
TEST(NetDevice, Dov3PrintDataEndsAtTheEndOfJobMarkerAndThePacketBehindIsAnswered) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  Tcp tcp;
  openChannel(tcp, stage, 1);
  const Bytes jobEnd = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x01, 0x00, 0x00, 0x01};
  const Bytes data = testing::text("\x1B%-12345X@PJL ENTER LANGUAGE");
  Bytes job = data;
  job.insert(job.end(), npa::kEndOfJob.begin(), npa::kEndOfJob.end());
  // Cut nowhere, and cut inside the marker at every byte.
  for (std::size_t cut = job.size(); cut > data.size(); --cut) {
    // The cut runs from the end of the job down to one byte past the start of the marker, so the
    // first send holds all the data and at least one marker byte. At the first value nothing is
    // cut, and the second send is the packet alone.
    SCOPED_TRACE("cut at " + std::to_string(cut));
    // The connection stays open through all the cuts and only the records are emptied, so each
    // round starts from whatever state the last job left in the stream. The size compared with the
    // cut below counts from zero because of this.
    device.clearRecords();
    Bytes second(job.begin() + static_cast<std::ptrdiff_t>(cut), job.end());
    second.insert(second.end(), jobEnd.begin(), jobEnd.end());
    ASSERT_TRUE(tcp.send(Bytes(job.begin(), job.begin() + static_cast<std::ptrdiff_t>(cut))));
    // With a cut, the wait forces a read to end inside the marker. With no cut there is no wait,
    // so the marker and the packet behind it may also arrive in one read.
    if (cut < job.size()) {
      ASSERT_TRUE(device.waitFor([&] { return device.printData().size() == cut; }, kBound));
    }
    ASSERT_TRUE(tcp.send(second));
    Bytes payload;
    ASSERT_TRUE(tcp.readFrame(payload, kBound));
    EXPECT_EQ(payload, npa::jobEndReply(jobEnd));
    // The marker itself counts as print data; only the packet behind it is taken out and answered.
    EXPECT_EQ(device.printData(), job);
    EXPECT_EQ(device.npaRequests(), std::vector<Bytes>{jobEnd});
  }
  // Inside a job's data a packet's first byte is data, also where a read
  // begins; after the job's marker a packet is a packet again.
  device.clearRecords();
  // No marker stands between the data and the packet here, so the 9 packet bytes belong to the
  // job. The wait after the send lets the next packet begin a read of its own, and it must be
  // taken as data all the same.
  Bytes glued = data;
  glued.insert(glued.end(), jobEnd.begin(), jobEnd.end());
  ASSERT_TRUE(tcp.send(glued));
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() == glued.size(); }, kBound));
  ASSERT_TRUE(tcp.send(jobEnd));
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() == glued.size() + jobEnd.size(); }, kBound));
  EXPECT_TRUE(device.npaRequests().empty());
  // A cancelled job's NULs end its data too: a packet may follow them.
  Bytes flush(4096, 0x00);
  // The job is still open at this point, so it is the run of 4096 zero bytes that ends it and lets
  // the packet behind be answered.
  flush.insert(flush.end(), jobEnd.begin(), jobEnd.end());
  ASSERT_TRUE(tcp.send(flush));
  Bytes payload;
  ASSERT_TRUE(tcp.readFrame(payload, kBound));
  EXPECT_EQ(device.npaRequests(), std::vector<Bytes>{jobEnd});
  // The records were last cleared before the glued job, so the sizes add up: 28 data bytes and 9
  // packet bytes, another 9, then 4096 zeros, 4142 in all. The packet behind the zeros is not
  // among them.
  EXPECT_EQ(device.printData().size(), glued.size() + jobEnd.size() + 4096);
  Bytes end = data;
  end.insert(end.end(), npa::kEndOfJob.begin(), npa::kEndOfJob.end());
  end.insert(end.end(), jobEnd.begin(), jobEnd.end());
  ASSERT_TRUE(tcp.send(end));
  ASSERT_TRUE(tcp.readFrame(payload, kBound));
  // Two requests, because the records still hold the one answered after the zeros.
  EXPECT_EQ(device.npaRequests(), (std::vector<Bytes>{jobEnd, jobEnd}));
}

TEST(NetDevice, Dov3ChannelsKeepAliveWithTicklesAndRefuseABadOpen) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetConfig config = configFor(stage, NetProtocol::Dov3, stage.device);
  // A short interval, so that keep-alives come quickly while the host stays silent. The helper has
  // already taken the acknowledging tickle, so the two read in the loop were sent by the timer.
  config.tickleInterval = 20ms;
  NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Tcp hid;
  openChannel(hid, stage, 4);
  Bytes tickle;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(hid.read(9, tickle, kBound));
    EXPECT_EQ(get32(tickle, 5), 0u);
  }

  Tcp bad;
  ASSERT_EQ(bad.connect(stage.device, stage.tcpPort), 0);
  ASSERT_TRUE(bad.send(testing::openFrame(3)));
  Bytes nothing;
  // The read fails without a byte, so no acknowledgement was sent first, and the error code shows
  // the connection was reset and not merely closed. Channels 1, 2 and 4 are opened elsewhere in
  // these tests; 3 is refused.
  EXPECT_FALSE(bad.read(1, nothing, kBound));
  EXPECT_EQ(bad.errorCode(), ECONNRESET);
  EXPECT_EQ(device.count("badOpens"), 1u);
}

TEST(NetDevice, Dov3ScanChannelAnswersEscAndTakesTheReplyToAPanelScanRequest) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  device.setCpdScan(Bytes(100, 0x42), 60, 0);
  Tcp scan;
  openChannel(scan, stage, 2);
  ASSERT_TRUE(scan.send({0x1B, 0x53, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00}));  // a setting
  Bytes payload;
  ASSERT_TRUE(scan.readFrame(payload, kBound));
  EXPECT_EQ(payload, (Bytes{0x1B, 0x53, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00}));

  ASSERT_TRUE(scan.send({0x1B, 0x53, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00}));  // scan go
  // Sums the image over its frames: each data frame (0x73) starts with an 8-byte header that is
  // not image data. The total must be 100 however the device divides the image, and the status
  // frame (0x53) ends the loop.
  std::size_t image = 0;
  for (;;) {
    ASSERT_TRUE(scan.readFrame(payload, kBound));
    if (payload[1] == 0x53) break;  // the closing status
    ASSERT_EQ(payload[1], 0x73);
    image += payload.size() - 8;
  }
  EXPECT_EQ(image, 100u);

  // The panel asks for a scan; the host's 24-byte reply is taken off the stream.
  device.sendScanRequest({0x01, 0x02});
  Bytes request;
  // This request is a bare message and no stream frame: a 24-byte header and the 2 payload bytes
  // given above. The word at offset 8 is the payload length, the one at 16 the command.
  ASSERT_TRUE(scan.read(26, request, kBound));
  EXPECT_EQ(get32(request, 16), 5u);
  EXPECT_EQ(get32(request, 8), 2u);
  // The reply hands back the words at offsets 4 and 12 and sets the top bit of the command: 5
  // becomes 0x80000005, as 1 becomes 0x80000001 in the cache replies.
  ASSERT_TRUE(scan.send(testing::dov3Message(get32(request, 4), 2, get32(request, 12), 0x80000005)));
  // An ordinary command follows at once to check the position in the stream. If the device left
  // part of the 24-byte reply unread, it would take those bytes for a command, and either this
  // answer or the malformed count would show it.
  ASSERT_TRUE(scan.send({0x1B, 0x53, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00}));
  ASSERT_TRUE(scan.readFrame(payload, kBound));
  EXPECT_EQ(device.count("scanReplies"), 1u);
  EXPECT_EQ(device.count("malformed"), 0u);
}

// A device that goes in the middle of a scan: the channel is reset once so
// many bytes went out, and the rest of the image never comes.
TEST(NetDevice, Dov3ScanChannelIsResetOnceSoManyBytesWentOut) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  // The image is four times the size of the reset limit set below, so the reset falls well before
  // the closing status could be sent.
  device.setCpdScan(Bytes(200000, 0x42), 4000, 0);
  NetFault fault;
  fault.resetSentChannel = 2;
  fault.resetSentAfter = 50000;
  device.setFault(fault);
  Tcp scan;
  openChannel(scan, stage, 2);
  ASSERT_TRUE(scan.send({0x1B, 0x53, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00}));  // scan go
  std::size_t image = 0;
  Bytes payload;
  // The loop ends when a read fails, which here is the expected way out; the error code after it
  // tells a reset from other ends.
  while (scan.readFrame(payload, kBound)) {
    ASSERT_EQ(payload[1], 0x73);  // no closing status
    image += payload.size() - 8;
  }
  // What was on its way when the reset came may be dropped with it.
  EXPECT_EQ(scan.errorCode(), ECONNRESET);
  EXPECT_LT(image, 50000u);
  EXPECT_EQ(device.count("resets"), 1u);
}

TEST(NetDevice, Dov3CacheRequestIsAnsweredWithMacAddressAndUsbIds) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetConfig config = configFor(stage, NetProtocol::Dov3, stage.device);
  config.printServerPort = 2;
  NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  // Both UDP ports give the same answer, so the loop runs the same checks on each; the request
  // count at the end is therefore 2.
  for (const std::uint16_t port : {stage.udpPort, stage.probePort}) {
    SCOPED_TRACE(port);
    ASSERT_TRUE(host.send(stage.device, port, testing::dov3Message(0xFFFFFFFF, 1, 0x77, 1)));
    Bytes reply;
    ASSERT_TRUE(host.receive(reply, kBound));
    // The checks below read up to offset 45, so 46 bytes are the least that keeps them inside the
    // reply.
    ASSERT_GE(reply.size(), 40u + 6);
    EXPECT_EQ(get32(reply, 16), 0x80000001u);
    EXPECT_EQ(get32(reply, 12), 0x77u);
    EXPECT_EQ(get32(reply, 4), 2u);  // print-server port 2
    // The sixth byte follows the device's address, which depends on the stage, so it is compared
    // with itself and the first five bytes are what this line checks.
    EXPECT_EQ(Bytes(reply.begin() + 24, reply.begin() + 30), (Bytes{0x00, 0x00, 0xAA, 0x11, 0xBB, reply[29]}));
    EXPECT_EQ(get32(reply, 32), stage.device);
    // The host's NPA form: A5, length, 50 E0 81 00 FF, the payload from its sixth byte.
    Bytes cache = {0xA5, 0, 0, 0x50, 0xE0, 0x81, 0x00, 0xFF};
    // The cache data begins at offset 40. Its first five bytes are skipped and the eight-byte head
    // above takes their place; the head's length bytes stay zero. Record 19 then holds the vendor
    // and product ids, high byte first: 0x0ABC and 0x0005 give 0A BC 00 05.
    cache.insert(cache.end(), reply.begin() + 45, reply.end());
    EXPECT_EQ(testing::cacheRecord(cache, 19), (Bytes{0x0A, 0xBC, 0x00, 0x05}));
  }
  EXPECT_EQ(device.count("cacheRequests"), 2u);
}

TEST(NetDevice, Dov3RegisteredScanHostGetsPanelReportsFromTheDevicePort) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  Udp listener(stage.host, 0);
  const Bytes uniqueId = {1, 2, 3, 4, 5, 6};
  // The same socket registers and then listens, so it receives both the answer to the registration
  // and the reports that follow.
  ASSERT_TRUE(listener.send(stage.device, stage.udpPort, testing::registration(true, "9137", uniqueId, 1252, "TESTPC")));
  Bytes reply;
  ASSERT_TRUE(listener.receive(reply, kBound));
  EXPECT_EQ(get32(reply, 16), 0x80000004u);
  EXPECT_EQ(get32(reply, 24), 0u);
  const auto registrations = device.registrations();
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].pcName, "TESTPC");
  EXPECT_EQ(registrations[0].pin, "9137");
  EXPECT_EQ(registrations[0].uniqueId, uniqueId);
  EXPECT_EQ(registrations[0].codePage, 1252);

  device.queueHidReport({0x10, 0x20, 0x30});
  std::uint16_t fromPort = 0;
  // The report must come from the port the host registered at. It has the layout of a stream
  // frame: the letters, a zero byte, the 32-bit length 3 and the three bytes.
  ASSERT_TRUE(listener.receive(reply, kBound, nullptr, &fromPort));
  EXPECT_EQ(fromPort, stage.udpPort);
  EXPECT_EQ(reply, (Bytes{'D', 'O', 'V', '3', 0, 0, 0, 0, 3, 0x10, 0x20, 0x30}));

  ASSERT_TRUE(listener.send(stage.device, stage.udpPort, testing::registration(false, "9137", uniqueId, 1252, "TESTPC")));
  // The answer is read before the next report is queued, so that report comes after the host has
  // been taken off. The count of 1 is the report sent while it was registered.
  ASSERT_TRUE(listener.receive(reply, kBound));
  device.queueHidReport({0x11});
  EXPECT_EQ(device.count("hidReports"), 1u);  // nobody left to send it to
}

TEST(NetDevice, Dov3RegistrationResultIsTheConfiguredOne) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetConfig config = configFor(stage, NetProtocol::Dov3, stage.device);
  // The result is returned at offset 24 of the reply. Any host that gets 2 is not kept as a
  // listener, so the report queued below has no one to go to.
  config.registerResult = 2;
  NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  ASSERT_TRUE(host.send(stage.device, stage.udpPort, testing::registration(true, "1", {1, 2, 3, 4, 5, 6}, 0, "X")));
  Bytes reply;
  ASSERT_TRUE(host.receive(reply, kBound));
  EXPECT_EQ(get32(reply, 24), 2u);
  device.queueHidReport({0x01});
  EXPECT_EQ(device.count("hidReports"), 0u);  // refused hosts get none

  // A registration cut short is no registration.
  const Bytes whole = testing::registration(true, "1", {1, 2, 3, 4, 5, 6}, 0, "LONGNAME");
  // Three bytes are missing from the end, so the text fields inside no longer fit in the datagram
  // although its head is whole.
  const Bytes cut(whole.begin(), whole.end() - 3);
  ASSERT_TRUE(host.send(stage.device, stage.udpPort, cut));
  // The count is awaited before looking for an answer. Looking first would find nothing simply
  // because the datagram had not been handled yet.
  ASSERT_TRUE(device.waitFor([&] { return device.count("malformed") == 1; }, kBound));
  EXPECT_FALSE(host.pending());
}

TEST(NetDevice, HostConfigurationQueryByBroadcastIsAnsweredByEveryDeviceOfTheSubnet) {
  Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice first(configFor(stage, NetProtocol::Dov3, stage.device));
  NetDevice second(configFor(stage, NetProtocol::Dov3, stage.otherDevice));
  ASSERT_EQ(first.start(), "");
  ASSERT_EQ(second.start(), "");
  Udp host(stage.host, 0);
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.hcpPort, testing::hostConfigQuery()));
  // Keyed by the sender's address, so two answers from one device would leave a single entry and
  // fail the size check.
  std::map<std::uint32_t, std::vector<std::string>> answers;
  for (int i = 0; i < 2; ++i) {
    Bytes answer;
    std::uint32_t from = 0;
    ASSERT_TRUE(host.receive(answer, kBound, &from));
    answers[from] = testing::txtStrings(answer);
  }
  ASSERT_EQ(answers.size(), 2u);
  const auto& strings = answers[stage.device];
  const auto has = [&](const std::string& s) { return std::find(strings.begin(), strings.end(), s) != strings.end(); };
  EXPECT_TRUE(has("IPADDRESS \"10.9.0.20\"")) << ::testing::PrintToString(strings);
  EXPECT_TRUE(has("IPNETMASK \"255.255.255.0\""));
  EXPECT_TRUE(has("PRINTERVIDPID 1\"0ABC0005\""));
  EXPECT_TRUE(has("IPADDRSOURCE \"0\""));
  char mac[13];
  // Twelve digits and the terminating zero fill the 13 characters. Each byte is mirrored but the
  // order of the bytes is kept: 00 00 AA 11 BB 14 is printed as 00005588DD28.
  std::snprintf(mac, sizeof mac, "%02X%02X%02X%02X%02X%02X", reversed(0x00), reversed(0x00), reversed(0xAA),
                reversed(0x11), reversed(0xBB), reversed(20));
  EXPECT_TRUE(has("MACUAA \"" + std::string(mac) + "\""));
}

// Devices answer a host-configuration query after their random wait (here
// fixed at 150 ms): nothing comes before it, then every answer does.
TEST(NetDevice, HostConfigurationAnswersWaitTheirSpread) {
  Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  std::vector<std::unique_ptr<NetDevice>> devices;
  for (std::uint32_t address : {stage.device, stage.otherDevice}) {
    NetConfig config = configFor(stage, NetProtocol::Dov3, address);
    // Equal limits leave the random wait a single value, which makes the lower bound below exact.
    config.hcpAnswerSpreadMin = config.hcpAnswerSpreadMax = 150ms;
    devices.push_back(std::make_unique<NetDevice>(config));
    ASSERT_EQ(devices.back()->start(), "");
  }
  Udp host(stage.host, 0);
  // Measured from before the query went: a device answers at the earliest
  // 150 ms after it got it, however late this thread looks.
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.hcpPort, testing::hostConfigQuery()));
  std::set<std::uint32_t> from;
  for (int i = 0; i < 2; ++i) {
    Bytes answer;
    std::uint32_t source = 0;
    ASSERT_TRUE(host.receive(answer, kBound, &source));
    // Only the first answer needs the time check: the second is received later, so it satisfies
    // the same bound. There is no upper limit besides the general one, because a busy machine may
    // be slow.
    if (i == 0) {
      EXPECT_GE(std::chrono::steady_clock::now() - sent, 150ms) << "answered before its wait";
    }
    from.insert(source);
  }
  EXPECT_EQ(from, (std::set<std::uint32_t>{stage.device, stage.otherDevice}));
}

TEST(NetDevice, Hcp1SetAddressIsAnsweredAndTheDeviceMovesToItsNewAddress) {
  Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  Bytes wireMac;
  // The set-address message names its target by the mirrored MAC, here 00 00 55 88 DD 28. The
  // device must compare it in that form, and it returns it in that form in bytes 6 to 11 of the
  // reply.
  for (std::uint8_t b : {0x00, 0x00, 0xAA, 0x11, 0xBB, 20}) wireMac.push_back(reversed(b));

  // Another device's MAC: no answer.
  Bytes otherMac = wireMac;
  // One bit is enough to name another device: the last byte goes from 0x28 to 0x29. The device
  // counts the message as meant for others and must not answer it.
  otherMac[5] ^= 1;
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.hcp1Port, testing::setAddress(otherMac, 0, "IPDHCPENABLE 1\n")));
  ASSERT_TRUE(device.waitFor([&] { return device.count("setAddressOthers") == 1; }, kBound));
  EXPECT_FALSE(host.pending());

  const std::string body = "IPADDRESS 10.9.0.30\nIPNETMASK 255.255.255.0\nIPGATEWAY 10.9.0.1\n";
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.hcp1Port, testing::setAddress(wireMac, stage.device, body)));
  Bytes reply;
  ASSERT_TRUE(host.receive(reply, kBound));
  ASSERT_GE(reply.size(), 28u);
  EXPECT_EQ(Bytes(reply.begin() + 6, reply.begin() + 12), wireMac);
  EXPECT_EQ(get16(reply, 26), 0u);
  // The reply arrives separately from the move, so the move has to be awaited on its own before
  // the new address is used.
  ASSERT_TRUE(device.waitFor([&] { return device.count("readdresses") == 1; }, kBound)) << device.lastError();
  // The body above spells the address out, so it has to match the stage's spare one, 10.9.0.30.
  EXPECT_EQ(device.currentAddress(), stage.spare);
  ASSERT_TRUE(host.send(stage.spare, stage.udpPort, testing::dov3Message(0xFFFFFFFF, 1, 0, 1)));
  ASSERT_TRUE(host.receive(reply, kBound));
  EXPECT_EQ(get32(reply, 32), stage.spare);
}

// =================================================================== DAZ1

NetConfig daz1Config(const Stage& stage) {
  NetConfig config = configFor(stage, NetProtocol::Daz1, stage.device);
  // A minute is far longer than any of these tests, so an unacknowledged frame is not repeated
  // between the frames they read in order. The test of the repeats sets 20 ms instead.
  config.deviceDataRetry = 60000ms;  // the tests acknowledge by hand
  return config;
}

TEST(NetDevice, Daz1DiscoverByBroadcastGetsTheDeviceInformation) {
  Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(daz1Config(stage));
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.daz1Port, testing::daz1(0x01, 0)));
  Bytes reply;
  ASSERT_TRUE(host.receive(reply, kBound));
  ASSERT_GE(reply.size(), 56u);
  EXPECT_EQ(reply[5], 0x00);
  // A DAZ1 frame has a 14-byte header with the payload length at offset 12. The payload starts
  // with the MAC at 14 and the address at 20, has the owner at 26, and the name at 34.
  EXPECT_EQ(get16(reply, 12), reply.size() - 14);
  EXPECT_EQ(Bytes(reply.begin() + 14, reply.begin() + 20), (Bytes{0x00, 0x00, 0xAA, 0x11, 0xBB, 20}));
  EXPECT_EQ(get32(reply, 20), stage.device);
  EXPECT_EQ(get32(reply, 26), 0u);  // no owner
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply[34])), "SIMPRN");
  Bytes cache = {0xA5, 0, 0, 0x50, 0xE0, 0x81, 0x00, 0xFF};
  // The name field is 16 bytes long, from 34 to 49, so the cache data begins at 50. As in the DOV3
  // reply its first five bytes are skipped, which gives 55.
  cache.insert(cache.end(), reply.begin() + 55, reply.end());
  EXPECT_EQ(testing::cacheRecord(cache, 19), (Bytes{0x0A, 0xBC, 0x00, 0x05}));
}

TEST(NetDevice, Daz1SessionCarriesSequencedDataBothWays) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(daz1Config(stage));
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  Bytes frame;
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x03, 0)));  // Open
  ASSERT_TRUE(host.receive(frame, kBound));
  // The answer to an Open names the owner by address and port. This is also how a host learns that
  // it did not get the device: the second host below receives the first one's port.
  EXPECT_EQ(get32(frame, 26), stage.host);
  EXPECT_EQ(get16(frame, 30), host.port());

  // Another host finds the device held.
  Udp other(stage.host, 0);
  ASSERT_TRUE(other.send(stage.device, stage.daz1Port, testing::daz1(0x03, 0)));
  ASSERT_TRUE(other.receive(frame, kBound));
  EXPECT_EQ(get16(frame, 30), host.port());

  // The two directions are numbered separately. The host's data 1 is acknowledged with 1, and the
  // device's answer is its own data 1, which the host must acknowledge in turn.
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x20, 1, kJobStart)));
  Bytes ack, data;
  ASSERT_TRUE(host.receive(ack, kBound));
  ASSERT_TRUE(host.receive(data, kBound));
  if (ack[5] == 0x40) std::swap(ack, data);  // either may come first
  EXPECT_EQ(ack, testing::daz1(0x30, 1));
  EXPECT_EQ(data, testing::daz1(0x40, 1, kJobStartReply1));

  // Acknowledged DeviceData are not sent again; the next one has the next number.
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x50, 1)));
  ASSERT_TRUE(device.waitFor([&] { return device.count("deviceDataAcks") == 1; }, kBound));

  // A repeated ForwardData (its acknowledgement lost) is acknowledged again, not taken twice.
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x20, 1, kJobStart)));
  ASSERT_TRUE(host.receive(ack, kBound));
  EXPECT_EQ(ack, testing::daz1(0x30, 1));
  // The request is still recorded once, so the repeat was recognised by its number. Only an
  // acknowledgement came back this time, and no second answer.
  EXPECT_EQ(device.npaRequests().size(), 1u);

  // A keep-alive (empty, the next number) is answered with the last number taken.
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x20, 2)));
  ASSERT_TRUE(host.receive(ack, kBound));
  EXPECT_EQ(ack, testing::daz1(0x30, 1));

  // The keep-alive did not use up number 2, so real data may carry it now and is taken as new.
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x20, 2, kJobStart)));
  ASSERT_TRUE(host.receive(ack, kBound));
  ASSERT_TRUE(host.receive(data, kBound));
  if (ack[5] == 0x40) std::swap(ack, data);
  EXPECT_EQ(data[6], 2);

  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x04, 0)));  // Close
  // The device's second data frame was never acknowledged, and other frames may still come ahead
  // of the answer to the Close. The loop skips them until command 0x00 appears, whose owner is
  // zero again.
  ASSERT_TRUE(host.receive(frame, kBound));
  while (frame[5] != 0x00) ASSERT_TRUE(host.receive(frame, kBound));
  EXPECT_EQ(get32(frame, 26), 0u);
}

TEST(NetDevice, Daz1ConfigureMovesTheDeviceItNames) {
  Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(daz1Config(stage));
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  // The payload is the target's MAC, in plain bit order unlike the set-address message, then the
  // new address, then the name padded with zeros to 16 bytes: seven letters and nine zeros. It is
  // sent by broadcast, so the MAC alone picks the device.
  Bytes payload = {0x00, 0x00, 0xAA, 0x11, 0xBB, 20};
  testing::put32(payload, stage.spare);
  const std::string name = "NEWNAME";
  payload.insert(payload.end(), name.begin(), name.end());
  for (std::size_t i = name.size(); i < 16; ++i) payload.push_back(0);
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.daz1Port, testing::daz1(0x0F, 0, payload)));
  ASSERT_TRUE(device.waitFor([&] { return device.count("readdresses") == 1; }, kBound)) << device.lastError();
  ASSERT_TRUE(host.send(stage.spare, stage.daz1Port, testing::daz1(0x02, 0)));  // GetCache
  Bytes reply;
  ASSERT_TRUE(host.receive(reply, kBound));
  EXPECT_EQ(get32(reply, 20), stage.spare);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply[34])), "NEWNAME");
}

// ================================================================= faults

TEST(NetDevice, RefusedConnectionsAndAResetMidJob) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  NetFault fault;
  fault.refuse = true;
  // The fault is set before the start, so the very first connection already finds the port
  // refusing.
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  Tcp refused;
  EXPECT_EQ(refused.connect(stage.device, stage.tcpPort), ECONNREFUSED);

  fault.refuse = false;
  fault.resetChannel = 1;
  fault.resetAfter = 1000;
  device.setFault(fault);
  Tcp tcp;
  // The listener comes back on the device's thread.
  ASSERT_TRUE(device.waitFor([&] { return tcp.connect(stage.device, stage.tcpPort) == 0; }, kBound));
  // The channel is opened by hand because the polling above has already made the connection, and
  // the helper would connect again.
  ASSERT_TRUE(tcp.send(testing::openFrame(1)));
  Bytes tickle;
  ASSERT_TRUE(tcp.read(9, tickle, kBound));
  // The limit is 1000 bytes: the first 600 stay below it, and the second 600 bring the total to
  // 1200 and set the reset off.
  ASSERT_TRUE(tcp.send(Bytes(600, 0x20)));
  ASSERT_TRUE(tcp.send(Bytes(600, 0x20)));
  Bytes nothing;
  EXPECT_FALSE(tcp.read(1, nothing, kBound));
  EXPECT_EQ(tcp.errorCode(), ECONNRESET);
  EXPECT_EQ(device.count("resets"), 1u);
}

// A slow device reads each channel in pieces of at most so many bytes with
// a pause after each: the stream still arrives whole and in order.
TEST(NetDevice, ASlowDeviceReadsItsChannelsInSmallPiecesWithPauses) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  NetFault fault;
  fault.readAtMost = 1000;
  fault.readPause = 10ms;
  device.setFault(fault);
  ASSERT_EQ(device.start(), "");
  Tcp tcp;
  openChannel(tcp, stage, 1);
  Bytes data(20000);
  // Repeats the bytes 0x20 to 0x7E, so the stream holds neither a 0xA5 nor a zero. The period of
  // 95 does not divide the piece size of 1000, so two pieces in the wrong order would show in the
  // comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(0x20 + i % 0x5F);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(tcp.send(data));
  ASSERT_TRUE(device.waitFor([&] { return device.printData().size() == data.size(); }, kBound));
  // 20000 bytes at no more than 1000 a read need at least 20 reads, and 19 pauses lie between
  // them, which makes 190 ms the least possible time.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 19 * fault.readPause) << "a pause after each of 20 reads";
  EXPECT_EQ(device.printData(), data);
  std::size_t reads = 0;
  // Each read is recorded with where it came from, so the records show the size of the pieces.
  // Other sources are skipped. There may be more than 20 pieces, since a read can return less than
  // the limit.
  for (const NetReceived& each : device.received()) {
    if (each.where != "tcp:print") continue;
    ++reads;
    EXPECT_LE(each.bytes.size(), 1000u);
  }
  EXPECT_GE(reads, 20u);
}

// The cache request under each datagram fault: what the host gets.
struct DatagramCase {
  const char* name;
  NetFault fault;
  // With 0 here the test reads nothing and relies on the check for pending datagrams instead.
  int answers;        // datagrams that come back for one request
  std::size_t size;   // bytes of each (0: the whole reply)
};

TEST(NetDevice, DatagramFaultsShapeTheAnswers) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  // Each case names one setting and leaves the others at their defaults, so a single fault acts at
  // a time.
  const DatagramCase cases[] = {
      {"none", {}, 1, 0},
      {"silent", {.silent = true}, 0, 0},
      {"drop", {.drop = 1}, 0, 0},
      {"duplicate", {.duplicate = 1}, 2, 0},
      {"cut", {.cut = 10}, 1, 10},
      {"delay", {.delay = 30ms}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
    device.setFault(c.fault);
    ASSERT_EQ(device.start(), "");
    Udp host(stage.host, 0);
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.send(stage.device, stage.udpPort, testing::dov3Message(0xFFFFFFFF, 1, 0, 1)));
    for (int i = 0; i < c.answers; ++i) {
      Bytes reply;
      ASSERT_TRUE(host.receive(reply, kBound));
      if (c.size) {
        EXPECT_EQ(reply.size(), c.size);
      } else {
        EXPECT_EQ(get32(reply, 16), 0x80000001u);
      }
    }
    // Holds trivially for a delay of zero, so the one line serves all the cases.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, c.fault.delay);
    // The device has dealt with the request (and sent what it sends at once).
    ASSERT_TRUE(device.waitFor([&] { return device.count("datagrams") == 1; }, kBound));
    // Once the request is counted, the answers to it have been sent, so anything beyond the
    // expected number would be found here. With a delay the count says nothing about what is still
    // to be sent, and the check is left out.
    if (c.fault.delay.count() == 0) {
      EXPECT_FALSE(host.pending());
    }
    // The next case starts a new device on the same address and ports, so this one has to let go
    // of them first.
    device.stop();
  }
}

TEST(NetDevice, ReorderedAnswersComeSwapped) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  device.setFault({.reorder = 1});
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  ASSERT_TRUE(host.send(stage.device, stage.udpPort, testing::dov3Message(0xFFFFFFFF, 1, 1, 1)));
  // The first request must have been handled before the second goes out, or it would not be
  // certain which answer is held back.
  ASSERT_TRUE(device.waitFor([&] { return device.count("cacheRequests") == 1; }, kBound));
  EXPECT_FALSE(host.pending());  // held back
  ASSERT_TRUE(host.send(stage.device, stage.udpPort, testing::dov3Message(0xFFFFFFFF, 1, 2, 1)));
  Bytes first, second;
  ASSERT_TRUE(host.receive(first, kBound));
  ASSERT_TRUE(host.receive(second, kBound));
  // The word at offset 12 repeats the number the host put in its request, which is how the answers
  // are told apart: the one to request 2 comes first.
  EXPECT_EQ(get32(first, 12), 2u);
  EXPECT_EQ(get32(second, 12), 1u);
}

TEST(NetDevice, OpenAcknowledgedLateOrNever) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  device.setFault({.ackLate = 40ms});
  ASSERT_EQ(device.start(), "");
  Tcp late;
  // The clock starts before the connection is made, so the connecting time is included; that can
  // only lengthen the span and keeps the lower bound true.
  const auto sent = std::chrono::steady_clock::now();
  openChannel(late, stage, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 40ms);

  device.setFault({.noAck = true});
  Tcp never;
  ASSERT_EQ(never.connect(stage.device, stage.tcpPort), 0);
  ASSERT_TRUE(never.send(testing::openFrame(1)));
  // The late channel was the first print open, so this one is the second. Once it is counted the
  // device has read the open, and an empty socket means the acknowledgement was withheld.
  ASSERT_TRUE(device.waitFor([&] { return device.count("opens.print") == 2; }, kBound));
  EXPECT_FALSE(never.pending());
}

TEST(NetDevice, Daz1NackAndLateAcknowledgement) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(daz1Config(stage));
  device.setFault({.nack = 1});
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  Bytes frame;
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x03, 0)));
  ASSERT_TRUE(host.receive(frame, kBound));
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x20, 1, {0x41})));
  ASSERT_TRUE(host.receive(frame, kBound));
  // 0x31 refuses the data with that number, where 0x30 would accept it. A refused number is not
  // used up: the host sends the same data as number 1 again below, and only then does it reach the
  // print data.
  EXPECT_EQ(frame, testing::daz1(0x31, 1));
  EXPECT_TRUE(device.printData().empty());

  device.setFault({.ackLate = 40ms});
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x20, 1, {0x41})));
  ASSERT_TRUE(host.receive(frame, kBound));
  EXPECT_EQ(frame, testing::daz1(0x30, 1));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 40ms);
  EXPECT_EQ(device.printData(), Bytes{0x41});
}

TEST(NetDevice, Daz1UnacknowledgedDeviceDataIsSentAgain) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetConfig config = daz1Config(stage);
  config.deviceDataRetry = 20ms;
  NetDevice device(config);
  ASSERT_EQ(device.start(), "");
  Udp host(stage.host, 0);
  Bytes frame;
  ASSERT_TRUE(host.send(stage.device, stage.daz1Port, testing::daz1(0x03, 0)));
  ASSERT_TRUE(host.receive(frame, kBound));
  // The session is opened first, so the device has a host to send this to. The host never
  // acknowledges it, and the same frame, with the same number, has to come twice.
  device.sendOnPrinterPipe({0xA5, 0x00, 0x05, 0x40, 0xFF, 0x01, 0x00, 0x00});
  Bytes first, second;
  ASSERT_TRUE(host.receive(first, kBound));
  ASSERT_TRUE(host.receive(second, kBound));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first[5], 0x40);
}

TEST(NetDevice, ComesBackUnderANewAddress) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice device(configFor(stage, NetProtocol::Dov3, stage.device));
  ASSERT_EQ(device.start(), "");
  Tcp tcp;
  openChannel(tcp, stage, 1);
  device.readdress(stage.spare, 10ms);
  Bytes nothing;
  EXPECT_FALSE(tcp.read(1, nothing, kBound));  // the old channel ends
  ASSERT_TRUE(device.waitFor([&] { return device.count("readdresses") == 1; }, kBound)) << device.lastError();
  Tcp moved;
  ASSERT_EQ(moved.connect(stage.spare, stage.tcpPort), 0);
  // The helper connects to the stage's first address, so the open at the new address is written
  // out here.
  ASSERT_TRUE(moved.send(testing::openFrame(1)));
  ASSERT_TRUE(moved.read(9, nothing, kBound));
}

TEST(NetDevice, MalformedAndShortDatagramsAreCountedNotAnswered) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  NetDevice dov3(configFor(stage, NetProtocol::Dov3, stage.device));
  NetDevice daz1(configFor(stage, NetProtocol::Daz1, stage.otherDevice));
  ASSERT_EQ(dov3.start(), "");
  ASSERT_EQ(daz1.start(), "");
  Udp host(stage.host, 0);
  Bytes lying = testing::daz1(0x20, 1, {1, 2, 3});
  // The length field is at offsets 12 and 13; this sets its low byte to claim 200 bytes where 3
  // follow.
  lying[13] = 200;  // a length beyond the datagram
  Bytes reserved = testing::daz1(0x01, 0);
  reserved[4] = 1;
  ASSERT_TRUE(host.send(stage.device, stage.udpPort, {'D', 'O', 'V'}));
  // These 25 bytes are longer than the 24-byte message head, so the datagram fails for its content
  // and not for its length, unlike the three letters before it.
  ASSERT_TRUE(host.send(stage.device, stage.udpPort, testing::text("NOT A DOV3 MESSAGE AT ALL")));
  ASSERT_TRUE(host.send(stage.otherDevice, stage.daz1Port, lying));
  const Bytes whole = testing::daz1(0x01, 0);
  ASSERT_TRUE(host.send(stage.otherDevice, stage.daz1Port, Bytes(whole.begin(), whole.begin() + 10)));
  ASSERT_TRUE(host.send(stage.otherDevice, stage.daz1Port, reserved));
  ASSERT_TRUE(dov3.waitFor([&] { return dov3.count("malformed") == 2; }, kBound));
  // The three are the false length, a frame cut to 10 bytes when the header alone takes 14, and
  // the one with byte 4 set to something other than zero.
  ASSERT_TRUE(daz1.waitFor([&] { return daz1.count("malformed") == 3; }, kBound));
  EXPECT_FALSE(host.pending());
  // Still answering.
  ASSERT_TRUE(host.send(stage.otherDevice, stage.daz1Port, testing::daz1(0x02, 0)));
  Bytes reply;
  ASSERT_TRUE(host.receive(reply, kBound));
  EXPECT_EQ(reply[5], 0x00);
}

// ======================================================== the language

// The commands that set a network device up, in the stage's addresses and ports.
std::vector<std::string> setUp(const Stage& stage, const std::string& name, const char* protocol,
                               std::uint32_t address) {
  // The address is a plain number with the first octet on top: 0x0A090014 gives 10.9.0.20. The
  // shifts bind tighter than the masks, so each octet is moved down before it is cut to 8 bits.
  const auto text = [](std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." + std::to_string(a >> 8 & 255) + "." +
           std::to_string(a & 255);
  };
  // The order matters: the device must be added before it can be set, and the ports are given
  // before the start that opens them. The test with its own script and the one that passes
  // arguments to the program both use this list as it stands.
  return {"net add " + name + " " + protocol + " " + text(address),
          "net set " + name + " tcp-port " + std::to_string(stage.tcpPort),
          "net set " + name + " udp-port " + std::to_string(stage.udpPort),
          "net set " + name + " probe-port " + std::to_string(stage.probePort),
          "net set " + name + " hcp-port " + std::to_string(stage.hcpPort),
          "net set " + name + " hcp1-port " + std::to_string(stage.hcp1Port),
          "net set " + name + " daz1-port " + std::to_string(stage.daz1Port),
          "net start " + name};
}

struct Case {
  const char* command;
  const char* reply;
};

TEST(SimScript, NetCommandsSetUpFaultAndReadANetworkDevice) {
  Stage stage(false);
  PNQT_REQUIRE_STAGE(stage);
  SimDevice usb;
  Script script(usb);
  for (const auto& line : setUp(stage, "p", "dov3", stage.device)) ASSERT_EQ(script.run(line), "ok") << line;
  // The cases run in order on one script. The failed attempts to add q must leave nothing behind,
  // since later cases expect that there is no such device, and the counts of zero hold because no
  // host has connected yet.
  const Case cases[] = {
      {"net add p dov3 10.0.0.1", "error network device p exists"},
      {"net add q dov4 10.0.0.1", "error expected dov3 or daz1"},
      {"net add q dov3 10.0.0", "error ADDRESS: 10.0.0 is no dotted IPv4 address"},
      {"net add q dov3 10.0.0.256", "error ADDRESS: 10.0.0.256 is no dotted IPv4 address"},
      {"net set p colour red", "error unknown setting colour"},
      {"net set p port 5", "error N: 5 is not a number from 1 to 4"},
      {"net set p tcp-port 65536", "error PORT: 65536 is not a number from 0 to 65535"},
      {"net set p mac 0102", "error MAC: expected six hexadecimal bytes"},
      {"net fault p explode", "error unknown fault explode"},
      {"net fault p reset print", "error reset print|scan|hid BYTES"},
      {"net fault p slow 1000", "error slow BYTES MS"},
      {"net fault p delay 600001", "error MS: 600001 is not a number from 0 to 600000"},
      {"net start q", "error no network device q"},
      {"on q count jobs", "error no network device q"},
      {"on p plug", "error plug is no command for a network device"},
      {"on p path printer", "error path is no command for a network device"},
      {"on p", "error on NAME COMMAND"},
      {"net dance p", "error unknown net command dance"},
      {"on p cpd-scan 100 50", "ok"},
      {"on p npa rule A5 reply default delay 10", "ok"},
      {"on p count opens", "ok 0"},
      {"net received p", "ok 0"},
      {"net registrations p", "ok 0"},
      {"net registration p 0", "error no such registration"},
  };
  for (const auto& c : cases) EXPECT_EQ(script.run(c.command), c.reply) << c.command;

  // A wait on the network device is met by what a host does there.
  std::optional<Wait> wait;
  // Starting a wait returns at once and hands back the device and the condition, so this thread
  // can play the host before it waits. Running the command would block here until its time ran
  // out.
  ASSERT_EQ(script.start("on p wait count opens.print 1 5000", wait), "");
  ASSERT_TRUE(wait);
  Tcp tcp;
  openChannel(tcp, stage, 1);
  EXPECT_TRUE(wait->device->waitFor(wait->met, 5000ms));
  EXPECT_EQ(script.run("on p count opens"), "ok 1");
  EXPECT_EQ(script.run("net received p"), "ok 1");
  // A search limited to position 0 tests for a prefix. The record is the open frame, received
  // before the channel was known, hence the question mark in its source.
  EXPECT_EQ(script.run("net received p 0").rfind("ok tcp:? ", 0), 0u);

  EXPECT_EQ(script.run("net send p print 0102"), "ok");
  Bytes raw;
  // The send command puts its bytes on the stream as they are, so they are read raw; the alert
  // after it comes inside a frame.
  ASSERT_TRUE(tcp.read(2, raw, kBound));
  EXPECT_EQ(raw, (Bytes{0x01, 0x02}));
  EXPECT_EQ(script.run("on p alert power-on-reset"), "ok");
  ASSERT_TRUE(tcp.readFrame(raw, kBound));
  EXPECT_EQ(raw[4], 0xFF);

  EXPECT_EQ(script.run("net fault p refuse"), "ok");
  // The condition looks only at the network, and the USB device merely lends its waiting loop.
  // Each try uses a new socket, because the listener may still accept until the device's thread
  // has closed it.
  ASSERT_TRUE(usb.waitFor([&] { return Tcp().connect(stage.device, stage.tcpPort) == ECONNREFUSED; }, kBound));
  EXPECT_EQ(script.run("net stop p"), "ok");
  EXPECT_EQ(script.run("net start p"), "ok");
  // A time limit of 0 makes the wait fail at once when the condition is not met yet.
  EXPECT_EQ(script.run("on p wait count opens 2 0"), "error timeout");
}

// The program plays the device inside the test's network: a host on the
// subnet finds it by broadcast and opens a channel, the control socket
// reads back what it received.
TEST(SimProgram, PlaysNetworkDevicesForAnotherProcess) {
  Stage stage(true);
  PNQT_REQUIRE_STAGE(stage);
  // A manual-reset event, not yet signalled. The program gets its name in the arguments and
  // signals it when it is ready, so the control connection below is tried only after that.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "pnqtsim-net-ready");
  ASSERT_NE(ready, nullptr);
  std::string arguments = "--no-plug --control net --ready pnqtsim-net-ready";
  // Each command becomes a quoted argument, since it contains spaces. They are passed in the order
  // of the list, so each device is set up before its start command.
  for (const auto& line : setUp(stage, "p", "dov3", stage.device)) arguments += " -c \"" + line + "\"";
  for (const auto& line : setUp(stage, "d", "daz1", stage.otherDevice)) arguments += " -c \"" + line + "\"";
  testing::SimProcess process(arguments);
  ASSERT_TRUE(process.started) << GetLastError();
  ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
  ControlClient control;
  ASSERT_TRUE(control.connect("net"));

  Udp host(stage.host, 0);
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.hcpPort, testing::hostConfigQuery()));
  ASSERT_TRUE(host.send(stage.broadcastAddress, stage.daz1Port, testing::daz1(0x01, 0)));
  // The two queries use different protocols, so each device answers one of them. The answers may
  // come in either order and are sorted by sender.
  std::map<std::uint32_t, Bytes> answers;
  for (int i = 0; i < 2; ++i) {
    Bytes answer;
    std::uint32_t from = 0;
    ASSERT_TRUE(host.receive(answer, kBound, &from));
    answers[from] = answer;
  }
  EXPECT_FALSE(testing::txtStrings(answers[stage.device]).empty());
  EXPECT_EQ(std::string(answers[stage.otherDevice].begin(), answers[stage.otherDevice].begin() + 4), "DAZ1");

  Tcp tcp;
  openChannel(tcp, stage, 1);
  ASSERT_TRUE(tcp.send(kJobStart));
  Bytes payload;
  ASSERT_TRUE(tcp.readFrame(payload, kBound));
  EXPECT_EQ(payload, kJobStartReply1);
  // The job is counted in another process, so the test waits for the count and does not assume
  // that it is there as soon as the reply is.
  EXPECT_EQ(control.command("on p wait count jobs 1 5000"), "ok");
  EXPECT_EQ(control.command("on p request npa 0"), "ok A5 00 03 10 05 00");
  EXPECT_EQ(control.command("on d count discovers"), "ok 1");
  EXPECT_EQ(control.command("quit"), "ok");
  EXPECT_EQ(process.exitCode(), 0u);
  CloseHandle(ready);
}

}  // namespace
}  // namespace sim
