// Conversations with the simulated device driven straight through the
// devices layer, as the USB transport holds them.
#include "sim/SimDevice.h"

#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sim {
namespace {

using namespace std::chrono_literals;

// Dereferences the result of parseHex without a check, so it is meant for literals that are known
// to parse.
Bytes hex(const std::string& text) { return *parseHex(text); }

// Owns one Win32 handle and closes it when it leaves scope, including when a failed ASSERT returns
// early from a test. Copying is deleted because two copies would close the same handle twice.
struct Handle {
  HANDLE value;
  explicit Handle(HANDLE h) : value(h) {}
  ~Handle() {
    if (valid()) CloseHandle(value);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  // Lets a Handle stand wherever the API wants a HANDLE. Ownership stays here, so the result must
  // not be closed by the caller or kept beyond this object.
  operator HANDLE() const { return value; }
  // CreateFileA reports failure with INVALID_HANDLE_VALUE, while other calls use null. Both count
  // as no handle, and the destructor then closes nothing.
  bool valid() const { return value && value != INVALID_HANDLE_VALUE; }
};

// Shares reading and writing so that a second handle can be opened on the same end point, as the
// stalled print data test does. With flags 0 the calls on the handle block; a test that must go on
// during a transfer passes FILE_FLAG_OVERLAPPED. The raw handle belongs to the caller, who wraps
// it in a Handle.
HANDLE open(const std::string& path, DWORD flags = 0) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, flags, nullptr);
}

// Lists the paths through SetupAPI, as a host finds its devices, not by asking the simulator.
// DIGCF_PRESENT leaves out interfaces that are registered but not there now, so a vanished path
// must not show up.
std::vector<std::string> presentPaths(const GUID& interfaceClass) {
  std::vector<std::string> paths;
  HDEVINFO set = SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  for (DWORD i = 0;; ++i) {
    SP_DEVICE_INTERFACE_DATA data{};
    // SetupAPI uses cbSize to recognise the structure and fails the call when it is not set.
    data.cbSize = sizeof data;
    // Enumeration has no count to ask for beforehand; the call fails once the index is past the
    // last interface, and that ends the loop.
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &interfaceClass, i, &data)) break;
    DWORD required = 0;
    // This call passes no buffer and is expected to fail; it serves to put the needed size, which
    // depends on the path's length, into required.
    SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &required, nullptr);
    std::vector<char> buffer(required);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    // cbSize is the size of the fixed structure, not of the allocated buffer; the API rejects any
    // other value.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr)) paths.push_back(detail->DevicePath);
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

// The printer's two pipes, as the transport's print adapter holds them:
// writes on "\PIPE00" opened around each transfer, blocking reads on "\PIPE01".
class PrinterPipes {
 public:
  // Both pipes are opened here once and stay open as long as the object lives. A fault on opening
  // must therefore be set before construction, and one object accounts for the two opens the
  // unplug test waits for.
  explicit PrinterPipes(const std::string& path)
      : out_(open(path + "\\PIPE00")), in_(open(path + "\\PIPE01")) {}
  bool valid() const { return out_.valid() && in_.valid(); }

  // True only when the whole buffer was taken: a write the device cuts short succeeds for
  // WriteFile but counts as a failure here.
  bool write(const Bytes& bytes) {
    DWORD written = 0;
    return WriteFile(out_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  }
  // One transfer from the device.
  Bytes read(DWORD size = 4096) {
    // A failed read gives an empty result, and callers then look at GetLastError for the reason.
    // On success the buffer shrinks to what arrived, which may be less than size because a read
    // ends with the device's transfer.
    Bytes buffer(size);
    DWORD got = 0;
    if (!ReadFile(in_, buffer.data(), size, &got, nullptr)) return {};
    buffer.resize(got);
    return buffer;
  }
  // For requests that get exactly one transfer back. The read blocks, so a request the device
  // leaves unanswered would hang the test, and an older answer still waiting in the pipe would be
  // returned in place of this one. When the write fails nothing is read.
  Bytes exchange(const Bytes& request) {
    if (!write(request)) return {};
    return read();
  }

 private:
  Handle out_, in_;
};

// Returns just the bytes the driver reported, or nothing on failure, so a test can compare the
// result directly. outputSize is the room offered, not the size expected.
Bytes ioControl(HANDLE device, DWORD code, const Bytes& input, DWORD outputSize, DWORD* error = nullptr) {
  Bytes output(outputSize);
  DWORD returned = 0;
  // DeviceIoControl takes its input through a non-const pointer, hence the cast; the request bytes
  // are input only.
  const BOOL ok = DeviceIoControl(device, code, const_cast<BYTE*>(input.data()), static_cast<DWORD>(input.size()),
                                  output.data(), outputSize, &returned, nullptr);
  // The error is fetched before any other call can replace the thread's last error.
  if (error) *error = ok ? 0 : GetLastError();
  output.resize(ok ? returned : 0);
  return output;
}

// =============================================================== identity

TEST(SimDevice, OffersItsInterfacesWithTheirIdentities) {
  Config config;
  config.identity.serialNumber = "SN4711";
  config.identity.portNumber = 5;
  // This interface is off by default. Switching it on makes the device publish all four kinds,
  // which the next checks look up class by class.
  config.usbDeviceInterface = true;
  SimDevice device(config);
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);

  // Comparing the whole list checks two things: the path is the one the device reports, and
  // nothing else is present in that class.
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_USBPRINT), std::vector<std::string>{device.path(InterfaceKind::Printer)});
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_USB_DEVICE).size(), 1u);
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_IMAGE), std::vector<std::string>{device.path(InterfaceKind::Scanner)});
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_HID), std::vector<std::string>{device.path(InterfaceKind::Hid)});
  // The edition's all-in-one: its ids, the printer, panel and scanner as the
  // composite device's interfaces 0, 1 and 2.
  EXPECT_EQ(device.path(InterfaceKind::Printer),
            platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, "USB\\VID_0C5D&PID_2F71&MI_00\\SN4711"));
  EXPECT_EQ(device.path(InterfaceKind::Hid),
            platform::deviceInterfacePath(GUID_DEVINTERFACE_HID, "HID\\VID_0C5D&PID_2F71&MI_01\\SN4711"));
  EXPECT_EQ(device.path(InterfaceKind::Scanner),
            platform::deviceInterfacePath(GUID_DEVINTERFACE_IMAGE, "USB\\VID_0C5D&PID_2F71&MI_02\\SN4711"));

  // The printer's 1284 id, with the length in front as a real device gives it.
  Handle printer(CreateFileA(device.path(InterfaceKind::Printer).c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(printer.valid());
  const Bytes id = ioControl(printer, IOCTL_USBPRINT_GET_1284_ID, Bytes(16, 0), 1024);
  ASSERT_GT(id.size(), 2u);
  // The length is big-endian and counts its own two bytes, so it equals the size of the whole
  // reply: one of 100 bytes would begin 00 64. The text therefore starts at byte 2.
  EXPECT_EQ(id[0] << 8 | id[1], static_cast<int>(id.size()));
  EXPECT_NE(std::string(id.begin() + 2, id.end()).find("CPDNPA00"), std::string::npos);

  // The scanner's descriptors and pipes.
  Handle scanner(open(device.path(InterfaceKind::Scanner)));
  ASSERT_TRUE(scanner.valid());
  const Bytes descriptor = ioControl(scanner, IOCTL_GET_USB_DESCRIPTOR, {USB_DEVICE_DESCRIPTOR_TYPE, 0, 0, 0}, 18);
  ASSERT_EQ(descriptor.size(), 18u);
  // Descriptor fields are little-endian, unlike the 1284 length above: the vendor id 0x0C5D stands
  // as 5D 0C in bytes 8 and 9, and the product id follows in bytes 10 and 11.
  EXPECT_EQ(descriptor[8] | descriptor[9] << 8, 0x0C5D);
  EXPECT_EQ(descriptor[10] | descriptor[11] << 8, 0x2F71);
  // Byte 16 of a device descriptor is the index of the serial number string, so the request
  // follows the device's own reference instead of assuming an index. The last two bytes are
  // language 0x0409, low byte first.
  const Bytes serial = ioControl(scanner, IOCTL_GET_USB_DESCRIPTOR, {USB_STRING_DESCRIPTOR_TYPE, descriptor[16], 0x09, 0x04}, 259);
  EXPECT_EQ(serial, usb::stringDescriptor(3, "SN4711"));
  const Bytes configuration =
      ioControl(scanner, IOCTL_GET_USB_DESCRIPTOR, {USB_STRING_DESCRIPTOR_TYPE, 4, 0x09, 0x04}, 259);
  EXPECT_EQ(configuration, usb::stringDescriptor(4, "SCANIN=1 BI=81 BO=2;"));
  const Bytes pipes = ioControl(scanner, IOCTL_GET_PIPE_CONFIGURATION, {}, sizeof(USBSCAN_PIPE_CONFIGURATION));
  ASSERT_EQ(pipes.size(), sizeof(USBSCAN_PIPE_CONFIGURATION));
  USBSCAN_PIPE_CONFIGURATION parsed;
  // Copied rather than cast, since a byte vector is not a USBSCAN_PIPE_CONFIGURATION object that
  // may be read through a pointer.
  std::memcpy(&parsed, pipes.data(), sizeof parsed);
  ASSERT_EQ(parsed.NumberOfPipes, 2u);
  EXPECT_EQ(parsed.PipeInfo[0].EndpointAddress, 0x81);
  EXPECT_EQ(parsed.PipeInfo[1].EndpointAddress, 0x02);
  EXPECT_EQ(parsed.PipeInfo[0].PipeType, USBSCAN_PIPE_BULK);

  // The panel.
  Handle panel(open(device.path(InterfaceKind::Hid)));
  HIDD_ATTRIBUTES attributes{};
  ASSERT_TRUE(HidD_GetAttributes(panel, &attributes));
  EXPECT_EQ(attributes.VendorID, 0x0C5D);
  EXPECT_EQ(attributes.ProductID, 0x2F71);
  char16_t text[64] = {};
  // The length is given in bytes, not characters: 64 two-byte characters make 128.
  ASSERT_TRUE(HidD_GetSerialNumberString(panel, text, sizeof text));
  EXPECT_EQ(std::u16string(text), u"SN4711");
}

TEST(SimDevice, ABpdPrinterGivesAnIdWithoutTheCpdCommandSet) {
  Config config;
  config.printer = Generation::Bpd;
  config.scanner = Generation::Bpd;
  // Without the length in front the id text begins at byte 0, so this test reads it from the start
  // and not from byte 2.
  config.identity.deviceIdLengthPrefix = false;
  SimDevice device(config);
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  Handle printer(open(device.path(InterfaceKind::Printer)));
  const Bytes id = ioControl(printer, IOCTL_USBPRINT_GET_1284_ID, Bytes(16, 0), 1024);
  const std::string text(id.begin(), id.end());
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test.
  EXPECT_EQ(text.rfind("MFG:", 0), 0u);
  EXPECT_EQ(text.find("CPDNPA00"), std::string::npos);
  Handle scanner(open(device.path(InterfaceKind::Scanner)));
  // 68 is the size of USBSCAN_PIPE_CONFIGURATION: a 4-byte pipe count and eight entries of 8
  // bytes. The count is little-endian, so byte 0 holds 3, the Bpd set of one pipe out and two in.
  const Bytes pipes = ioControl(scanner, IOCTL_GET_PIPE_CONFIGURATION, {}, 68);
  ASSERT_EQ(pipes.size(), 68u);
  EXPECT_EQ(pipes[0], 3);
}

// ================================================================= printer

TEST(SimDevice, AnswersNpaRequestsOnTheReadPipe) {
  // Runs one exchange after another on the same pipes, so each answer must be consumed before the
  // next request. In these packets the two bytes after A5 are a big-endian length of what follows
  // them: the 9-byte start request carries 00 06 for its last six bytes.
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  ASSERT_TRUE(pipes.valid());

  const Bytes start = pipes.exchange(hex("A5 00 06 50 05 00 00 00 00"));
  EXPECT_EQ(start, hex("A5 00 06 50 05 00 00 00 01"));  // job id 1
  EXPECT_EQ(pipes.exchange(hex("A5 00 06 50 05 01 00 00 01")), hex("A5 00 06 50 05 01 00 00 01"));
  // The same query is sent twice and the device's answer changes: the first uses up the one
  // pending reply and gets the short packet, the second gets the full one.
  device.setJobsPending(1);
  EXPECT_EQ(pipes.exchange(hex("A5 00 08 50 05 02 00 00 00 00 01")).size(), 11u);  // not yet
  EXPECT_EQ(pipes.exchange(hex("A5 00 08 50 05 02 00 00 00 00 01")).size(), 26u);  // all done
  const Bytes cache = pipes.exchange(hex("A5 00 05 50 E0 81 00 FF"));
  ASSERT_GE(cache.size(), 10u);
  // Bytes 4 to 7 of the reply repeat the command and its data, which lets the host match an answer
  // to its request.
  EXPECT_EQ(Bytes(cache.begin() + 4, cache.begin() + 8), hex("E0 81 00 FF"));
  const Bytes serial = pipes.exchange(hex("A5 00 07 50 E0 81 00 02 00 16"));
  EXPECT_EQ(serial, npa::serialNumberReply("SIM0000001"));
  const Bytes summary = pipes.exchange(hex("A5 00 03 50 01 00"));
  ASSERT_GE(summary.size(), 31u);
  // The announced packet size is big-endian in bytes 29 and 30: the configured default of 4096
  // appears as 10 00. The size check above keeps these indexes within the reply.
  EXPECT_EQ(summary[29] << 8 | summary[30], 4096);
  // Alert registrations are answered with their command and data.
  EXPECT_EQ(pipes.exchange(hex("A5 00 05 50 E0 E1 03 01")), hex("A5 00 05 50 E0 E1 03 01"));
  // The read-break packet comes back.
  EXPECT_EQ(pipes.exchange(npa::kReadBreak), npa::kReadBreak);

  const auto requests = device.npaRequests();
  // Nine packets were exchanged: start, end, two queries, cache, serial number, summary and alert
  // registration make eight, and the read-break packet is counted apart.
  ASSERT_EQ(requests.size(), 8u);  // the read-break packet is no request
  EXPECT_EQ(requests[0], hex("A5 00 06 50 05 00 00 00 00"));
  EXPECT_EQ(device.count("jobs"), 1u);
  EXPECT_EQ(device.count("readBreaks"), 1u);
}

// The host's own status requests and the status cache follow the
// printer's condition as it is set.
TEST(SimDevice, ThePrintersConditionAnswersTheHostsStatusRequestsAndTheCache) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  ASSERT_TRUE(pipes.valid());
  const Bytes ink = hex("A5 00 03 50 E7 00"), errors = hex("A5 00 03 50 E8 00"), cache = hex("A5 00 05 50 E0 81 00 FF");
  // Each ink level is one byte holding a percentage, so four full supplies read 64 64 64 64 in
  // hex.
  EXPECT_EQ(pipes.exchange(ink), hex("A5 00 07 50 E7 00 64 64 64 64"));
  EXPECT_EQ(pipes.exchange(errors), hex("A5 00 09 50 E8 00 00 00 00 00 00 00"));
  EXPECT_EQ(pipes.exchange(cache), npa::cacheReply(0, 0));

  // The levels 5, 50, 0 and 100 become 05 32 00 64. The first flag shows as 10 in byte 8 of the
  // error reply and as the paper-out code in the cache; the second shows as 01 in the last error
  // byte and leaves the cache at zero.
  const struct {
    PrinterCondition condition;
    Bytes ink, errors, cache;
  } cases[] = {
      {{{5, 50, 0, 100}, true, false}, hex("A5 00 07 50 E7 00 05 32 00 64"), hex("A5 00 09 50 E8 00 00 00 10 00 00 00"),
       npa::cacheReply(0, npa::kPaperOutAlertCode)},
      {{{100, 100, 100, 100}, false, true}, hex("A5 00 07 50 E7 00 64 64 64 64"),
       hex("A5 00 09 50 E8 00 00 00 00 00 00 01"), npa::cacheReply(0, 0)},
  };
  for (const auto& c : cases) {
    // Each call replaces the whole condition: the second case must bring full ink back and clear
    // the first flag's traces in both replies.
    device.setPrinterCondition(c.condition);
    EXPECT_EQ(device.printerCondition(), c.condition);
    EXPECT_EQ(pipes.exchange(ink), c.ink);
    EXPECT_EQ(pipes.exchange(errors), c.errors);
    EXPECT_EQ(pipes.exchange(cache), c.cache);
  }
  // A rule still overrides.
  NpaRule rule;
  // The prefix here is the complete ink request, so the error and cache requests would still be
  // answered from the condition.
  rule.prefix = ink;
  rule.reply = hex("A5 00 07 50 E7 00 01 02 03 04");
  device.addNpaRule(rule);
  EXPECT_EQ(pipes.exchange(ink), rule.reply);
}

// Three rules with different prefixes are in force together, and a request is handled by the one
// whose prefix it begins with. Two of them apply once, through times.
TEST(SimDevice, NpaRulesDelayDropRejectAndKeepTheHostWaiting) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  NpaRule busy;
  busy.prefix = hex("A5 00 06 50 05 00");
  // One matching request yields three transfers: two keep-waiting packets and then the normal
  // answer with job id 1. That is why the request is written on its own and followed by three
  // reads instead of going through exchange.
  busy.keepWaiting = 2;
  busy.delay = 50ms;
  busy.times = 1;
  device.addNpaRule(busy);
  NpaRule silent;
  silent.prefix = hex("A5 00 05 50 E0 81");
  silent.action = NpaRule::Action::Drop;
  silent.times = 1;
  device.addNpaRule(silent);
  NpaRule refused;
  refused.prefix = hex("A5 00 06 50 05 01");
  refused.action = NpaRule::Action::Reject;
  device.addNpaRule(refused);

  ASSERT_TRUE(pipes.write(hex("A5 00 06 50 05 00 00 00 00")));
  EXPECT_EQ(pipes.read(), npa::kKeepWaiting);
  EXPECT_EQ(pipes.read(), npa::kKeepWaiting);
  EXPECT_EQ(pipes.read(), hex("A5 00 06 50 05 00 00 00 01"));

  // Silence cannot be shown with a blocking read, which would never return. The next request is
  // sent instead: its answer being the first thing to arrive proves that this one had none.
  ASSERT_TRUE(pipes.write(hex("A5 00 05 50 E0 81 00 FF")));  // dropped: no answer
  const Bytes rejected = pipes.exchange(hex("A5 00 06 50 05 01 00 00 01"));  // what comes next is this
  ASSERT_GE(rejected.size(), 5u);
  // A refusal is marked by the top bit of byte 3. Byte 4 still names the command, here 05, so the
  // host can tell which request was refused.
  EXPECT_EQ(rejected[3] & 0x80, 0x80);
  EXPECT_EQ(rejected[4], 0x05);
}

TEST(SimDevice, PrintDataIsRecordedAndNulBlocksBringTheCancelAcknowledgement) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  // The alert is due with the second 4096-byte block of zeros; the job text and the end-of-job
  // marker before them do not count towards it.
  device.setCancelAcknowledgeAfter(2);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  const Bytes job = bytesOf("\x1B%-12345X@PJL JOB\r\n");
  ASSERT_TRUE(pipes.write(job));
  ASSERT_TRUE(pipes.write(npa::kEndOfJob));
  ASSERT_TRUE(pipes.write(Bytes(4096, 0)));
  ASSERT_TRUE(pipes.write(Bytes(4096, 0)));
  EXPECT_EQ(pipes.read(), npa::cancelAcknowledgedAlert());
  // The job text is 19 bytes, the marker 8 and the zero blocks 8192, so 8219 in all: marker and
  // zeros are kept as print data too. The wait is needed because, without a write fault, a write
  // can end before the device has recorded it.
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.printData().size() == 19 + 8 + 8192; }, 5s));
  const Bytes data = device.printData();
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 19), job);
  EXPECT_EQ(device.count("nulBlocks"), 2u);
  EXPECT_EQ(device.count("endOfJobMarkers"), 1u);
}

// Aims at a search that must survive partial matches. In the first case several ESC bytes begin
// something that is not the marker, and in the second 5000 of them run straight into it; skipping
// too far after a mismatch would miss the real one.
TEST(SimDevice, AnEndOfJobMarkerIsCountedWhereverItStandsInAWrite) {
  const Bytes& marker = npa::kEndOfJob;
  // The marker without its last byte: a write that ends there must not be counted.
  const Bytes cut(marker.begin(), marker.end() - 1);
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // The marker's first byte (ESC) stands in print data of its own too.
  const struct {
    const char* name;
    Bytes write;
    std::size_t markers;
  } cases[] = {
      {"after false starts", join({bytesOf("\x1B\x1B*x\x1B*\x82"), marker, Bytes(4000, 0x55)}), 1},
      {"at the very end", join({Bytes(5000, 0x1B), marker}), 1},
      {"cut at the end", join({Bytes(100, 0x55), cut}), 0},
      {"none at all", Bytes(4096, 0x55), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each case starts the counters at zero, so the expected numbers need no
    // correction for earlier cases.
    SimDevice device;
    ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
    PrinterPipes pipes(device.path(InterfaceKind::Printer));
    ASSERT_TRUE(pipes.write(c.write));
    const std::size_t size = c.write.size();
    // The marker count is looked at only after every byte has arrived. Otherwise an expected 0
    // could hold merely because the data was still on its way.
    ASSERT_TRUE(device.waitUntil([size](const SimDevice& d) { return d.count("printBytes") == size; }, 5s));
    EXPECT_EQ(device.count("endOfJobMarkers"), c.markers);
  }
}

TEST(SimDevice, ABpdPrinterAcknowledgesOrRefusesWrappedPrintData) {
  Config config;
  config.printer = Generation::Bpd;
  SimDevice device(config);
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  Bytes mode = npa::kStartNpaModePrefix;
  // Fills the prefix up to a 19-byte packet; the test relies on the device recognising the packet
  // by its beginning.
  mode.resize(19, 0x5A);
  ASSERT_TRUE(pipes.write(mode));  // no answer to this one
  // Set after the mode packet, and for one packet: the first exchange below is refused and the
  // identical second one is accepted.
  device.refuseWrappedPackets(1);
  const Bytes packet = npa::packet(0x10, 0x00, bytesOf("page one"));
  // The two answers differ in their fourth byte: 80 refuses the packet, 00 accepts it.
  EXPECT_EQ(pipes.exchange(packet), hex("A5 00 02 80 00"));
  EXPECT_EQ(pipes.exchange(packet), hex("A5 00 02 00 00"));
  // The text was sent twice but appears once, without its wrapping: a refused packet adds nothing
  // to the print data, though it does count among the wrapped packets below.
  EXPECT_EQ(device.printData(), bytesOf("page one"));
  EXPECT_EQ(device.count("wrappedPackets"), 2u);
  EXPECT_EQ(device.count("refusedPackets"), 1u);
  EXPECT_EQ(device.count("npaMode"), 1u);
}

TEST(SimDevice, UnsolicitedAlertsArriveOnTheReadPipe) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  // Both alerts are sent before anything is read, so the device has to hold them. They must come
  // back in order and one per read, although the first read has room for both.
  device.sendOnPrinterPipe(npa::powerOnResetAlert());
  device.sendOnPrinterPipe(npa::statusAlert(0x02, 0x0304));
  EXPECT_EQ(pipes.read(), npa::powerOnResetAlert());
  EXPECT_EQ(pipes.read(64), npa::statusAlert(0x02, 0x0304));
  // A read smaller than the packet gets the rest next time.
  device.sendOnPrinterPipe(npa::panelAlert(Bytes(10, 7)));
  // Six bytes are less than the alert, so the read ends inside it; the two pieces joined must give
  // the packet without loss or repetition.
  const Bytes first = pipes.read(6);
  const Bytes rest = pipes.read(64);
  Bytes whole = first;
  whole.insert(whole.end(), rest.begin(), rest.end());
  EXPECT_EQ(whole, npa::panelAlert(Bytes(10, 7)));
}

// ================================================================ scanners

TEST(SimDevice, CpdScanGoStreamsTheImageThenAStatus) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  Bytes image(50000);
  // The pattern repeats every 253 bytes, which does not divide the packet size, so a lost,
  // repeated or swapped packet changes the result.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 253);
  // 50000 bytes in packets of at most 16384 make three full packets and one of 848. The final
  // status 3 differs from the 0 that answers ordinary requests, so the two can be told apart in
  // the stream.
  device.setCpdScan(image, 16384, 3);
  const std::string path = device.path(InterfaceKind::Scanner);
  Handle in(open(path + "\\0", FILE_FLAG_OVERLAPPED));
  Handle out(open(path + "\\1", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(in.valid() && out.valid());
  // One event per pipe, as the adapter keeps them.
  HANDLE writeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // Both events reset themselves when a wait is satisfied, so each can serve the next transfer
  // without ResetEvent.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);

  // Waits for the transfer to finish before returning, because the OVERLAPPED lives on this
  // lambda's stack and must outlast the operation.
  const auto write = [&](const Bytes& bytes) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = writeEvent;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped);
    DWORD written = 0;
    return GetOverlappedResult(out, &overlapped, &written, TRUE) && written == bytes.size();
  };
  Bytes stream;
  const auto readPacket = [&] {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    Bytes buffer(4096);
    ReadFile(in, buffer.data(), 4096, nullptr, &overlapped);
    // The wait is bounded, so an answer that does not come turns into a failed test instead of a
    // hang.
    if (WaitForSingleObject(event, 5000) != WAIT_OBJECT_0) return false;
    DWORD got = 0;
    if (!GetOverlappedResult(in, &overlapped, &got, FALSE)) return false;
    // Reads are gathered in one buffer because a packet can span several of them: a full one is 8
    // + 16384 bytes, read at most 4096 at a time.
    stream.insert(stream.end(), buffer.begin(), buffer.begin() + got);
    return true;
  };

  ASSERT_TRUE(write(hex("1B 53 44 01 2C 01 2C 00")));  // a resolution request
  ASSERT_TRUE(readPacket());
  EXPECT_EQ(stream, esc::status(0));
  stream.clear();
  ASSERT_TRUE(write(hex("1B 53 47 00 00 00 00 00")));  // scan go
  // Neither a request answered during the scan nor a new image changes the
  // scan under way: the answer comes after its closing status.
  ASSERT_TRUE(write(hex("1B 53 44 01 2C 01 2C 00")));
  // The third recorded request shows that the scan go before it was taken as well. Only then may
  // the image be replaced; earlier, the scan could start with the new one.
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.escRequests().size() == 3; },
                               std::chrono::seconds(5)));
  device.setCpdScan(Bytes(100, 1), 16384, 0);
  // Data packets, each complete with its header, then the status.
  Bytes received;
  // Each pass first reads until a whole packet is in the buffer, then takes it off the front. Byte
  // 1 tells the kinds apart: 0x73 is a data packet, 0x53 the status that ends the scan.
  for (;;) {
    while (stream.size() < 8 || (stream[1] == 0x73 && stream.size() < 8u + (stream[3] | stream[4] << 8))) ASSERT_TRUE(readPacket());
    if (stream[1] == 0x53) break;
    // The length is little-endian in bytes 3 and 4 and leaves out the 8-byte header: the last
    // packet's 848 bytes stand as 50 03.
    const std::size_t length = stream[3] | stream[4] << 8;
    received.insert(received.end(), stream.begin() + 8, stream.begin() + 8 + static_cast<std::ptrdiff_t>(length));
    stream.erase(stream.begin(), stream.begin() + 8 + static_cast<std::ptrdiff_t>(length));
  }
  EXPECT_EQ(received, image);
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 8), esc::status(3));
  // Drops the closing status. What remains, or still has to be read, must be exactly the answer to
  // the request sent during the scan.
  stream.erase(stream.begin(), stream.begin() + 8);
  while (stream.size() < 8) ASSERT_TRUE(readPacket());
  EXPECT_EQ(stream, esc::status(0));
  EXPECT_EQ(device.escRequests().size(), 3u);
  EXPECT_EQ(device.count("scanJobs"), 1u);
  CloseHandle(event);
  CloseHandle(writeEvent);
}

// Scan abort in the middle of a packet: the rest of that packet still comes,
// the packets not made yet never do, then the abort's status.
TEST(SimDevice, CpdScanAbortDropsThePacketsNotReadYet) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  // Far more than one packet, so there is plenty left to drop when the abort arrives.
  device.setCpdScan(Bytes(200000, 7), 16384, 3);
  const std::string path = device.path(InterfaceKind::Scanner);
  Handle in(open(path + "\\0"));
  Handle out(open(path + "\\1"));
  ASSERT_TRUE(in.valid() && out.valid());
  const auto write = [&](const Bytes& bytes) {
    DWORD written = 0;
    return WriteFile(out.value, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
  };
  Bytes buffer(4096);
  DWORD got = 0;
  ASSERT_TRUE(write(hex("1B 53 47 00 00 00 00 00")));  // scan go
  ASSERT_TRUE(ReadFile(in.value, buffer.data(), 4096, &got, nullptr));
  // The first read takes 4096 of the first packet's 16392 bytes and thereby leaves the device in
  // the middle of it.
  ASSERT_EQ(got, 4096u);
  ASSERT_TRUE(write(hex("1B 53 41 00 00 00 00 00")));  // scan abort
  // The write is done when sent; the simulator serves the read pipe apart,
  // and a busy read pipe could make the next packet before it sees the abort.
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.escRequests().size() == 2; }, 5s));
  std::size_t rest = 0;
  // The abort's status comes as a transfer of its own, so it can be recognised by comparing a
  // whole read. The limit of ten reads ends the loop even when the status does not come.
  for (int reads = 0; reads < 10; ++reads) {
    ASSERT_TRUE(ReadFile(in.value, buffer.data(), 4096, &got, nullptr));
    if (Bytes(buffer.begin(), buffer.begin() + got) == esc::status(0)) break;
    rest += got;
  }
  // The remainder is 16392 - 4096 = 12296 bytes, read as 4096 three times and then 8. One more
  // packet in the stream would make the sum larger.
  EXPECT_EQ(rest, 8u + 16384u - 4096u);
  // This counter covers everything sent on the scan pipe: header, one packet of data and the
  // 8-byte status, 16400 in all.
  EXPECT_EQ(device.count("scanBytes"), 8u + 16384u + 8u);
}

// The object-store conversation of a Bpd scan job, with two feeder pages.
TEST(SimDevice, BpdScanJobRunsItsConversationAndSendsThePages) {
  Config config;
  config.printer = Generation::Bpd;
  config.scanner = Generation::Bpd;
  SimDevice device(config);
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  device.setBpdJob({{"ADF", Bytes(70000, 1)}, {"ADF", Bytes(10, 2)}}, 32768);
  const std::string path = device.path(InterfaceKind::Scanner);
  // The three pipes differ by path suffix: requests go out on \0, replies and events come back on
  // \1, and page data comes on the path without a suffix.
  Handle control(open(path + "\\0"));
  Handle replies(open(path + "\\1"));
  Handle data(open(path));
  ASSERT_TRUE(control.valid() && replies.valid() && data.valid());

  // Raised by each request, so the ids in later checks follow from the order of the calls: start
  // is the sixth and gets 1005, the unknown call is the eighth and gets 1007. Inserting a request
  // shifts all that follow.
  long requestId = 1000;
  const auto request = [&](const std::string& verb, const std::string& object, const std::string& second,
                           const std::string& third) {
    std::string xml = "<?xml version=\"1.0\"?>\r\n<method name=\"" + verb + "\" requestID=\"" +
                      std::to_string(requestId++) + "\">\r\n  <arg name=\"objName\">" + object + "</arg>\r\n";
    // The verb decides what the last arguments mean: a method call uses second as the method's
    // name and ignores third, while an observer request uses them as event and observer.
    if (verb == "callMethod")
      xml += "  <arg name=\"method\">" + second + "</arg>\r\n  <arg name=\"params\">\r\n  <ListElem>\r\n  </ListElem>\r\n</arg>\r\n";
    else
      xml += "  <arg name=\"event\">" + second + "</arg>\r\n  <arg name=\"observer\">" + third + "</arg>\r\n";
    xml += "</method>\r\n";
    const Bytes packet = objectstore::frame(objectstore::PacketType::Message, bytesOf(xml));
    DWORD written = 0;
    return WriteFile(control, packet.data(), static_cast<DWORD>(packet.size()), &written, nullptr) != FALSE;
  };
  // One framed packet: its 8-byte header, then its payload.
  const auto readPacket = [&](HANDLE pipe, Bytes& payload) {
    // Returns the packet type from byte 0, or 0 when a read fails or ends early, which works
    // because no type used here is 0. The payload length is big-endian in bytes 4 to 7: 32768 is
    // 00 00 80 00. The payload may take several reads, and a read of no bytes counts as failure so
    // that the loop cannot spin.
    Bytes header(8);
    DWORD got = 0;
    if (!ReadFile(pipe, header.data(), 8, &got, nullptr) || got != 8) return std::uint8_t{0};
    const std::size_t length = header[4] << 24 | header[5] << 16 | header[6] << 8 | header[7];
    payload.assign(length, 0);
    for (std::size_t at = 0; at < length; at += got)
      if (!ReadFile(pipe, payload.data() + at, static_cast<DWORD>(length - at), &got, nullptr) || !got) return std::uint8_t{0};
    return header[0];
  };
  const auto message = [&] {
    Bytes payload;
    // EXPECT and not ASSERT, since gtest's ASSERT macros need a function returning void and this
    // lambda returns the text.
    EXPECT_EQ(readPacket(replies, payload), 0xCC);
    return std::string(payload.begin(), payload.end());
  };
  const auto contains = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };

  ASSERT_TRUE(request("addObserver", "system", "systemUpdate", "Observer_System"));
  EXPECT_TRUE(contains(message(), "<response requestID=\"1000\"><IntegerElem>0</IntegerElem>"));
  ASSERT_TRUE(request("callMethod", "system", "enterHostUSBSendMode", ""));
  // Entering the mode brings two messages, first the response and then the event, because an
  // observer was registered just before. Both must be read or the later checks would be one
  // message behind.
  EXPECT_TRUE(contains(message(), "requestID=\"1001\""));
  EXPECT_TRUE(contains(message(), "<StringElem>Enter HostSend OK</StringElem>"));
  ASSERT_TRUE(request("callMethod", "jobFactory", "create", ""));
  const std::string created = message();
  // The name the factory returns is the object that the following requests address.
  EXPECT_TRUE(contains(created, "<StringElem>ScanJob1</StringElem>"));
  ASSERT_TRUE(request("addObserver", "ScanJob1", "stateChanged", "7_Observer"));
  message();
  ASSERT_TRUE(request("addObserver", "ScanJob1", "pageScanned", "7_Observer"));
  message();
  ASSERT_TRUE(request("callMethod", "ScanJob1", "start", ""));
  // Start brings three messages in this order: its response, the change to Warming, and the
  // pageScanned event of the first page. The two events arrive because both observers were
  // registered before the start.
  EXPECT_TRUE(contains(message(), "requestID=\"1005\""));
  const std::string warming = message();
  EXPECT_TRUE(contains(warming, "<arg name=\"event\">stateChanged</arg>"));
  EXPECT_TRUE(contains(warming, "<StringElem>Warming</StringElem>"));
  EXPECT_TRUE(contains(message(), "<StringElem>ADF</StringElem>"));

  // The data pipe: job start, per page start, data, end, then job end.
  std::vector<std::uint8_t> types;
  std::size_t imageBytes = 0;
  // Reads until the job-end packet 0xFF. Two pages of 70000 and 10 bytes should give AA, then BB
  // DD DD DD EE, then BB DD EE, then FF.
  for (;;) {
    Bytes payload;
    const std::uint8_t type = readPacket(data, payload);
    ASSERT_NE(type, 0);
    types.push_back(type);
    if (type == 0xDD) imageBytes += payload.size();
    if (type == 0xFF) break;
  }
  EXPECT_EQ(imageBytes, 70010u);
  EXPECT_EQ(types.front(), 0xAA);
  EXPECT_EQ(std::count(types.begin(), types.end(), 0xBB), 2);
  EXPECT_EQ(std::count(types.begin(), types.end(), 0xEE), 2);
  EXPECT_EQ(std::count(types.begin(), types.end(), 0xDD), 4);  // 32768 + 32768 + 4464, then 10
  EXPECT_TRUE(contains(message(), "<StringElem>ADF</StringElem>"));
  EXPECT_TRUE(contains(message(), "<StringElem>Complete</StringElem>"));

  ASSERT_TRUE(request("callMethod", "system", "exitHostUSBSendMode", ""));
  message();
  EXPECT_TRUE(contains(message(), "HostSend Exited"));
  // A call to an object the device does not know must still be answered, with an exception that
  // carries the request's id, so the host is not left waiting.
  ASSERT_TRUE(request("callMethod", "nothing", "such", ""));
  EXPECT_TRUE(contains(message(), "<exception requestID=\"1007\">"));
  EXPECT_EQ(device.objectStoreRequests().size(), 8u);
}

// The host's side of a Bpd scanner's three pipes.
class BpdScannerPipes {
 public:
  // Wraps the three pipes for the tests below. Requests only report whether they were written;
  // each one's response must be fetched with message(), in the order sent, and events come on that
  // same pipe.
  explicit BpdScannerPipes(const std::string& path)
      : control_(open(path + "\\0")), replies_(open(path + "\\1")), data_(open(path)) {}
  bool valid() const { return control_.valid() && replies_.valid() && data_.valid(); }

  bool call(const std::string& object, const std::string& method) {
    return send("<?xml version=\"1.0\"?>\r\n<method name=\"callMethod\" requestID=\"" + std::to_string(id_++) +
                "\">\r\n  <arg name=\"objName\">" + object + "</arg>\r\n  <arg name=\"method\">" + method +
                "</arg>\r\n  <arg name=\"params\">\r\n  <ListElem>\r\n  </ListElem>\r\n</arg>\r\n</method>\r\n");
  }
  bool observe(const std::string& object, const std::string& event, const std::string& observer) {
    return send("<?xml version=\"1.0\"?>\r\n<method name=\"addObserver\" requestID=\"" + std::to_string(id_++) +
                "\">\r\n  <arg name=\"objName\">" + object + "</arg>\r\n  <arg name=\"event\">" + event +
                "</arg>\r\n  <arg name=\"observer\">" + observer + "</arg>\r\n</method>\r\n");
  }
  // Blocks for the next packet. An empty string stands for a failed read or a packet that is not a
  // message, so a check with has() then fails.
  std::string message() {
    Bytes payload;
    return packet(replies_, payload) == 0xCC ? std::string(payload.begin(), payload.end()) : std::string();
  }
  std::uint8_t dataPacket(Bytes& payload) { return packet(data_, payload); }

 private:
  bool send(const std::string& xml) {
    const Bytes bytes = objectstore::frame(objectstore::PacketType::Message, bytesOf(xml));
    DWORD written = 0;
    return WriteFile(control_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
  }
  // Gives the type byte, or 0 on failure, and replaces payload with the packet's contents. The
  // payload is read in pieces until it has its announced length.
  static std::uint8_t packet(HANDLE pipe, Bytes& payload) {
    Bytes header(8);
    DWORD got = 0;
    if (!ReadFile(pipe, header.data(), 8, &got, nullptr) || got != 8) return 0;
    payload.assign(header[4] << 24 | header[5] << 16 | header[6] << 8 | header[7], 0);
    for (std::size_t at = 0; at < payload.size(); at += got)
      if (!ReadFile(pipe, payload.data() + at, static_cast<DWORD>(payload.size() - at), &got, nullptr) || !got) return 0;
    return header[0];
  }
  Handle control_, replies_, data_;
  // Request ids start at 1 for every new set of pipes, and the tests count on this when they look
  // for an id.
  long id_ = 1;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SimDevice, BpdHostSendModeIsEnteredRefusedOrFailed) {
  Config config;
  config.scanner = Generation::Bpd;
  // Refusal shows in the response itself, as -1, and no event follows. In the failed case the
  // response is still 0 and the event alone carries the bad news.
  struct Case {
    SimDevice::HostMode mode;
    const char* result;
    const char* event;  // nullptr: none
  } cases[] = {
      {SimDevice::HostMode::Enter, "<IntegerElem>0<", "Enter HostSend OK"},
      {SimDevice::HostMode::Refuse, "<IntegerElem>-1<", nullptr},
      {SimDevice::HostMode::Fail, "<IntegerElem>0<", "Enter HostSend Fail"},
  };
  for (const auto& c : cases) {
    SimDevice device(config);
    device.setHostMode(c.mode);
    ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
    BpdScannerPipes pipes(device.path(InterfaceKind::Scanner));
    ASSERT_TRUE(pipes.valid());
    ASSERT_TRUE(pipes.observe("system", "systemUpdate", "Observer_System"));
    pipes.message();
    ASSERT_TRUE(pipes.call("system", "enterHostUSBSendMode"));
    EXPECT_TRUE(has(pipes.message(), c.result)) << c.result;
    // In the refused case there is no event to read, and asking for one would block for good.
    if (c.event) {
      EXPECT_TRUE(has(pipes.message(), c.event)) << c.event;
    }
    device.failMethod("create");
    ASSERT_TRUE(pipes.call("jobFactory", "create"));
    // Registering the observer was request 1 and entering the mode request 2, so this one is 3.
    // The check also shows that no unexpected event came in between, for message() would have
    // returned that first.
    EXPECT_TRUE(has(pipes.message(), "<exception requestID=\"3\">"));
  }
}

TEST(SimDevice, BpdFlatbedPagesWaitForDoneAndACancelEndsTheJob) {
  Config config;
  config.scanner = Generation::Bpd;
  SimDevice device(config);
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  // Three pages are set but just two are sent: after each one the job waits for the host, and the
  // cancel comes before the third.
  device.setBpdJob({{"Flatbed", Bytes(100, 1)}, {"Flatbed", Bytes(100, 2)}, {"Flatbed", Bytes(100, 3)}});
  BpdScannerPipes pipes(device.path(InterfaceKind::Scanner));
  ASSERT_TRUE(pipes.call("jobFactory", "create"));
  EXPECT_TRUE(has(pipes.message(), "ScanJob1"));
  // Only state changes are observed here, so no pageScanned events appear among the messages,
  // unlike in the feeder test.
  ASSERT_TRUE(pipes.observe("ScanJob1", "stateChanged", "9_Observer"));
  pipes.message();
  ASSERT_TRUE(pipes.call("ScanJob1", "start"));
  pipes.message();
  EXPECT_TRUE(has(pipes.message(), "Warming"));
  EXPECT_TRUE(has(pipes.message(), "Wait Next Original"));  // after the first page
  Bytes payload;
  // Job start, page start, data and page end. A page of 100 bytes fits in one data packet, and no
  // 0xFF follows because the job stays open for the next original.
  for (std::uint8_t type : {0xAA, 0xBB, 0xDD, 0xEE}) EXPECT_EQ(pipes.dataPacket(payload), type);
  // The payload is that of the last packet read, the page end, which carries no data.
  EXPECT_EQ(payload.size(), 0u);

  ASSERT_TRUE(pipes.call("ScanJob1.scanJob", "done"));  // the next original is on the glass
  pipes.message();
  EXPECT_TRUE(has(pipes.message(), "Wait Next Original"));
  // The second page belongs to the same job, so it begins with 0xBB and not with another job
  // start.
  for (std::uint8_t type : {0xBB, 0xDD, 0xEE}) EXPECT_EQ(pipes.dataPacket(payload), type);

  // While it waits for an original the job can be ended by a cancel: response, then Complete, then
  // job end on the data pipe, without the third page.
  ASSERT_TRUE(pipes.call("ScanJob1", "cancel"));
  pipes.message();
  EXPECT_TRUE(has(pipes.message(), "Complete"));
  EXPECT_EQ(pipes.dataPacket(payload), 0xFF);
}

TEST(SimDevice, DisconnectsDuringAScanAndComesBack) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  device.setCpdScan(Bytes(200000, 9), 16384, 0);
  // The count includes packet headers: the first packet takes 8 + 16384 = 16392 bytes, so the
  // second is cut after 3608 to make 20000.
  device.disconnectAfterScanBytes(20000, 10ms);
  const std::string path = device.path(InterfaceKind::Scanner);
  Handle in(open(path + "\\0"));
  Handle out(open(path + "\\1"));
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(out, hex("1B 53 47 00 00 00 00 00").data(), 8, &count, nullptr));
  // Reads larger than a packet: the one that reaches the count is cut there.
  Bytes buffer(65536);
  // The loop has no other end than a failing read, which is what the disconnection causes, and the
  // error is checked before another call can change it.
  std::size_t received = 0;
  while (ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr)) received += count;
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  EXPECT_EQ(received, 20000u);
  // The counter includes the plugIn at the start, so 2 means the device has come back once.
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.count("plugIns") == 2; }, 5s));
  Handle again(open(path + "\\0"));  // the same path
  EXPECT_TRUE(again.valid());
}

TEST(SimDevice, PanelReportsAreReadOneAtATime) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  device.queueHidReport(hex("01 02 00 00 00 00 00 00"));
  device.queueHidReport(hex("01 01 00 00 00 00 00 00"));
  // The panel is opened and closed again for each report. The second report must outlive the first
  // handle, and the first read must not use up both.
  for (const char* expected : {"01 02 00 00 00 00 00 00", "01 01 00 00 00 00 00 00"}) {
    Handle panel(open(device.path(InterfaceKind::Hid), FILE_FLAG_OVERLAPPED));
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    Bytes buffer(8);
    ReadFile(panel, buffer.data(), 8, nullptr, &overlapped);
    ASSERT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    DWORD got = 0;
    ASSERT_TRUE(GetOverlappedResult(panel, &overlapped, &got, FALSE));
    EXPECT_EQ(buffer, hex(expected));
    CloseHandle(event);
  }
  EXPECT_EQ(device.count("hidReports"), 2u);
}

// ================================================================== faults

TEST(SimDevice, FaultsRefuseStallShortenAndDelay) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  const std::string path = device.path(InterfaceKind::Printer);

  Fault refuse;
  refuse.refuseOpen = ERROR_BUSY;
  device.setFault(InterfaceKind::Printer, "\\PIPE00", refuse);
  Handle refused(open(path + "\\PIPE00"));
  EXPECT_FALSE(refused.valid());
  EXPECT_EQ(GetLastError(), ERROR_BUSY);

  Fault shortWrites;
  // Setting a fault replaces the one already on that end point: refuseOpen is 0 again in this one,
  // so the open below succeeds.
  shortWrites.writeTakes = 100;
  device.setFault(InterfaceKind::Printer, "\\PIPE00", shortWrites);
  {
    Handle out(open(path + "\\PIPE00"));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(out, Bytes(4096, 1).data(), 4096, &written, nullptr));
    // A short write is a success for WriteFile; the host learns of it only from the count.
    EXPECT_EQ(written, 100u);
  }

  Fault stall;
  stall.stallWrites = true;
  device.setFault(InterfaceKind::Printer, "\\PIPE00", stall);
  {
    // The write has to be overlapped: a blocking one would not return to the line that ends the
    // stall.
    Handle out(open(path + "\\PIPE00", FILE_FLAG_OVERLAPPED));
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    WriteFile(out, "abc", 3, nullptr, &overlapped);
    EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);  // a stalled printer
    // An empty fault lifts the stall, and the write held meanwhile then completes with all its 3
    // bytes. It also leaves this end point normal for the exchange further down.
    device.setFault(InterfaceKind::Printer, "\\PIPE00", {});  // it recovers
    ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    DWORD written = 0;
    ASSERT_TRUE(GetOverlappedResult(out, &overlapped, &written, FALSE));
    EXPECT_EQ(written, 3u);
    CloseHandle(event);
  }

  Fault slow;
  slow.readDelay = 100ms;
  device.setFault(InterfaceKind::Printer, "\\PIPE01", slow);
  PrinterPipes pipes(path);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(pipes.exchange(hex("A5 00 06 50 05 00 00 00 00")).size(), 9u);
  // The delay sits on the read pipe alone, so the request goes out at once and the answer is what
  // comes late, complete with its 9 bytes.
  EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms);
}

// A device that reads slowly takes each write only after its delay (the
// host's write ends then), in the order they came.
TEST(SimDevice, ADelayedWriteEndsAndIsTakenOnlyAfterItsDelay) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  Fault slow;
  slow.writeDelay = 100ms;
  device.setFault(InterfaceKind::Printer, "\\PIPE00", slow);
  Handle out(open(device.path(InterfaceKind::Printer) + "\\PIPE00"));
  // The two blocks differ in size and content, so the recorded data shows their order as well as
  // their completeness.
  for (const Bytes& data : {Bytes(500, 1), Bytes(300, 2)}) {
    const auto before = std::chrono::steady_clock::now();
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(out, data.data(), static_cast<DWORD>(data.size()), &written, nullptr));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms);
    EXPECT_EQ(written, data.size());
  }
  Bytes expected(500, 1);
  expected.insert(expected.end(), 300, 2);
  // No waitUntil is needed: with a write delay, each write ends when the device has taken it, so
  // the data is already recorded.
  EXPECT_EQ(device.printData(), expected);
}

// A printer busy with its page: print data waits, cut to what the device
// takes, while NPA requests are answered; the test lets one write go at a
// time.
TEST(SimDevice, StalledPrintDataIsTakenOneWriteAtATimeWhileRequestsAreAnswered) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  Fault paced;
  paced.stallPrintData = true;
  // The limit applies to the held write too, which ends with 100 of its 4096 bytes. The 9-byte
  // request sent later is below the limit and passes whole.
  paced.writeTakes = 100;
  const std::string path = device.path(InterfaceKind::Printer);
  device.setFault(InterfaceKind::Printer, "\\PIPE00", paced);
  Handle out(open(path + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  WriteFile(out, Bytes(4096, 1).data(), 4096, nullptr, &overlapped);
  // Makes sure the print data is really held before the request is sent; otherwise the exchange
  // would not show that requests get past it.
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.heldWrites() == 1; }, 5000ms));
  // A second connection to the same end point, since the first one still has its write pending.
  PrinterPipes pipes(path);
  EXPECT_EQ(pipes.exchange(hex("A5 00 06 50 05 00 00 00 00")).size(), 9u);
  EXPECT_EQ(device.count("printBytes"), 0u);

  ASSERT_TRUE(device.releaseOldestHeldWrite());
  ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
  DWORD written = 0;
  ASSERT_TRUE(GetOverlappedResult(out, &overlapped, &written, FALSE));
  EXPECT_EQ(written, 100u);
  // The byte count can be checked at once because releasing a write takes its data before the
  // host's write ends.
  EXPECT_EQ(device.count("printBytes"), 100u);
  EXPECT_EQ(device.heldWrites(), 0u);
  EXPECT_FALSE(device.releaseOldestHeldWrite());
  CloseHandle(event);
}

// A connection opened without a write fault has each write reported whole
// as it goes: a fault set afterwards takes no byte of it away.
TEST(SimDevice, AWriteFaultSetAfterTheOpenLeavesThatConnectionsWritesWhole) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  const std::string path = device.path(InterfaceKind::Printer);
  Fault shortWrites;
  shortWrites.writeTakes = 100;
  Fault failing;
  failing.writeError = ERROR_GEN_FAILURE;
  const Bytes data(4096, 0x42);
  // The order inside the loop is the point: faults are cleared, the pipe is opened, and only then
  // is the fault set. Clearing the records matters as well, or the second round's wait would be
  // satisfied by the first round's bytes.
  for (const Fault& fault : {shortWrites, failing}) {
    device.clearFaults();
    device.clearRecords();
    Handle out(open(path + "\\PIPE00"));
    ASSERT_TRUE(out.valid());
    device.setFault(InterfaceKind::Printer, "\\PIPE00", fault);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(out, data.data(), static_cast<DWORD>(data.size()), &written, nullptr));
    EXPECT_EQ(written, data.size());
    EXPECT_TRUE(device.waitUntil([&](const SimDevice& d) { return d.count("printBytes") >= data.size(); }, 5s));
    EXPECT_EQ(device.printData(), data);
  }
}

TEST(SimDevice, AStalledWriteIsTakenWhenTheStallEndsAndNeverWhenCancelled) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  Fault stall;
  stall.stallWrites = true;
  device.setFault(InterfaceKind::Printer, "\\PIPE00", stall);
  Handle out(open(device.path(InterfaceKind::Printer) + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(out.valid());
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  DWORD written = 0;

  // The host gives up on the stalled write: the device has none of it.
  WriteFile(out, "abc", 3, nullptr, &overlapped);
  // CancelIo ends the requests this thread issued on the handle. The result is then fetched with
  // waiting on, so the OVERLAPPED is free before the second write uses it again.
  ASSERT_TRUE(CancelIo(out));
  EXPECT_FALSE(GetOverlappedResult(out, &overlapped, &written, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(device.count("printBytes"), 0u);
  EXPECT_TRUE(device.printData().empty());

  // A write the stall holds is taken whole once it ends.
  WriteFile(out, "def", 3, nullptr, &overlapped);
  // The stall ends while this write is pending, and its bytes are taken now, not when they were
  // sent.
  device.setFault(InterfaceKind::Printer, "\\PIPE00", {});
  ASSERT_TRUE(GetOverlappedResult(out, &overlapped, &written, TRUE));
  EXPECT_EQ(written, 3u);
  // Just the second write's bytes: the cancelled one must have left the held writes and may not be
  // taken along when the stall ends.
  EXPECT_EQ(device.printData(), bytesOf("def"));
  CloseHandle(event);
}

TEST(SimDevice, DisconnectsMidJobAndComesBackUnderANewPath) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  const std::string oldPath = device.path(InterfaceKind::Printer);
  // Two writes of 4096 bytes make 8192, so the limit of 10000 falls within the third. That write
  // still succeeds, because without a write fault a write ends when it is sent.
  device.disconnectAfterPrintBytes(10000, 20ms, true);
  PrinterPipes pipes(oldPath);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pipes.write(Bytes(4096, static_cast<std::uint8_t>(i))));
  // Waits until the device has gone before writing again; a write sent sooner could still be
  // accepted.
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.count("disconnects") == 1; }, 5s));
  EXPECT_FALSE(pipes.write(Bytes(4096, 3)));  // the device went away mid-job
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  ASSERT_TRUE(device.waitUntil([](const SimDevice& d) { return d.count("plugIns") == 2; }, 5s));
  const std::string newPath = device.path(InterfaceKind::Printer);
  EXPECT_NE(newPath, oldPath);
  // Comparing the whole list shows that the old path is no longer present next to the new one.
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_USBPRINT), std::vector<std::string>{newPath});
  PrinterPipes again(newPath);
  ASSERT_TRUE(again.valid());
  EXPECT_EQ(again.exchange(hex("A5 00 06 50 05 00 00 00 00")).size(), 9u);
  // What was received before the disconnection is still there after the return, since records are
  // kept until they are cleared.
  EXPECT_GE(device.printData().size(), 10000u);
}

// Acknowledged, a write that follows the one the device vanished after is
// never taken and fails, however soon it follows (the unplug comes later).
TEST(SimDevice, AnAcknowledgedWriteAfterTheDeviceVanishedFails) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  Fault acknowledged;
  // This setting makes the outcome certain: the first write ends only once taken, so the device
  // has already reached its limit when the second one is sent.
  acknowledged.acknowledgeWrites = true;
  device.setFault(InterfaceKind::Printer, "\\PIPE00", acknowledged);
  // No time to reappear is given, and the default is negative, so the device stays away.
  device.disconnectAfterPrintBytes(4096);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  ASSERT_TRUE(pipes.write(Bytes(4096, 1)));
  EXPECT_FALSE(pipes.write(Bytes(4096, 2)));
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  EXPECT_EQ(device.printData(), Bytes(4096, 1));
}

TEST(SimDevice, UnplugEndsABlockedReadAndReplugServesAgain) {
  SimDevice device;
  ASSERT_EQ(device.plugIn(), ERROR_SUCCESS);
  PrinterPipes pipes(device.path(InterfaceKind::Printer));
  // The read below blocks this thread, so the unplug must come from another one. It waits for both
  // opens first, so that the pipes are connected when the device goes.
  std::thread unplugger([&] {
    device.waitUntil([](const SimDevice& d) { return d.count("opens") >= 2; }, 5s);
    device.unplug();
  });
  EXPECT_TRUE(pipes.read().empty());
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  // Joined before the replug, so that the unplug is complete and the two do not overlap.
  unplugger.join();
  ASSERT_EQ(device.replug(false), ERROR_SUCCESS);
  PrinterPipes again(device.path(InterfaceKind::Printer));
  // The old handles belong to the earlier connection, so the test opens the path anew. This is the
  // first job started on this device, hence id 1.
  EXPECT_EQ(again.exchange(hex("A5 00 06 50 05 00 00 00 00")), hex("A5 00 06 50 05 00 00 00 01"));
}

}  // namespace
}  // namespace sim
