/*
 * Runs the device layer end to end: a test publishes a DeviceInterfaceRecord through a DeviceNode
 * with a peer handler, then uses the Win32-style setup, file, control and HID calls as a client
 * would and compares their results with what the peer saw. TestPeer is scripted by the test,
 * EchoPeer answers by itself, and RawPeer speaks frames on a bare socket so that it can break the
 * protocol. Peer callbacks run beside the test's own thread, so the peers guard their state with a
 * mutex and TestPeer signals a condition variable the tests wait on. Publishing comes before
 * opening, and what a peer decides at open must be set before that.
 */
#include "platform/devices/devices.h"

#include "platform/devices/store.h"
#include "platform/devices/wire.h"
#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;
using platform::DeviceInterfaceRecord;
using platform::DeviceNode;
using platform::DeviceParameter;
using platform::DevicePeerConnection;
using platform::DevicePeerHandler;
using Bytes = std::vector<BYTE>;

// Limit for the waits of TestPeer. A callback that does not come then shows up as an empty result
// or false, which the test can assert on, and not as a test that hangs.
constexpr auto kWait = 5s;

// No terminating zero is added: "ABC" gives three bytes, which the byte counts in the tests rely
// on.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A device whose every answer the test gives by hand; it records what it is
// asked and lets the test wait for it.
class TestPeer : public DevicePeerHandler {
 public:
  struct Request {
    // Not owned. onClose drops the queued requests of a closing connection, but a request already
    // handed out by takeRead or takeHeldWrite is out of its reach, so the test must use that one
    // while the handle is open.
    DevicePeerConnection* connection;
    std::uint32_t id;
    DWORD size;
  };

  // Result of onOpen, read anew at each open. With another value than ERROR_SUCCESS the client's
  // CreateFileA fails with that same error, so a test can let the first opens through and refuse a
  // later one.
  DWORD refuseWith = ERROR_SUCCESS;
  // Read twice: onOpen passes it on for the connection, and onWrite looks at it to decide whether
  // an answer is due. Set it before the handle is opened, so that both agree. When false, writes
  // are streamed and end without a word from the device.
  bool acknowledge = false;
  // Answer for writes when acknowledged: bytes taken (-1: all), or hold them.
  int writeTake = -1;
  // Has an effect only together with acknowledge. The bytes still count as received; just the
  // answer is kept back until the test takes the request with takeHeldWrite and completes it.
  bool holdWrites = false;
  // Answer a cancelled read with these bytes instead of letting it end.
  std::optional<Bytes> answerCancelledReadWith;

  // The end point is noted before the verdict is returned, so opens() also lists the attempts that
  // refuseWith turns down.
  DWORD onOpen(DevicePeerConnection& connection, bool& acknowledgeWrites) override {
    std::lock_guard lock(mutex_);
    acknowledgeWrites = acknowledge;
    opens_.push_back(connection.endPoint());
    changed_.notify_all();
    return refuseWith;
  }

  // Serves a queued answer at once or parks the request. As queueRead does the reverse under the
  // same mutex, reads_ and queued_ are not both filled at any time, and answers go out in the
  // order they were queued.
  void onRead(DevicePeerConnection& connection, std::uint32_t id, DWORD size) override {
    std::lock_guard lock(mutex_);
    if (!queued_.empty()) {
      Bytes answer = std::move(queued_.front());
      queued_.pop_front();
      // The requested size is ignored on purpose: a 100-byte answer to a 10-byte read is passed on
      // whole, and the layer has to cut it. The call is made with mutex_ held, so it must not lead
      // back into this handler on the same thread.
      connection.completeRead(id, ERROR_SUCCESS, answer.data(), answer.size());
      return;
    }
    reads_.push_back({&connection, id, size});
    changed_.notify_all();
  }

  void onWrite(DevicePeerConnection& connection, std::uint32_t id, Bytes bytes) override {
    {
      // The gate has its own mutex, released before mutex_ is taken. A stalled write thus blocks
      // the callback here while the test can still call received(), opens() and the others.
      std::unique_lock gate(gateMutex_);
      gateChanged_.wait(gate, [&] { return !writesStalled_; });
    }
    std::lock_guard lock(mutex_);
    // The bytes are added whole whatever count is reported below. A test can therefore tell what
    // reached the device from what the device claimed to have taken.
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    ++writes_;
    if (acknowledge && !holdWrites) {
      // With writeTake at 3, a write of 10 bytes is answered with 3, while -1 answers with 10.
      // Zero is a real answer of no bytes taken, which is why the default is negative.
      const DWORD taken = writeTake < 0 ? static_cast<DWORD>(bytes.size()) : static_cast<DWORD>(writeTake);
      connection.completeWrite(id, ERROR_SUCCESS, taken);
    } else if (acknowledge) {
      heldWrites_.push_back({&connection, id, static_cast<DWORD>(bytes.size())});
    }
    changed_.notify_all();
  }

  // Answers at once with the prepared bytes and error. outputSize is just recorded and not
  // applied, so that cutting the answer to the caller's room is left to the layer under test.
  void onIoControl(DevicePeerConnection& connection, std::uint32_t id, DWORD code, Bytes input,
                   DWORD outputSize) override {
    std::lock_guard lock(mutex_);
    lastCode_ = code;
    lastInput_ = input;
    lastOutputSize_ = outputSize;
    connection.completeIoControl(id, ioControlError, ioControlAnswer.data(), ioControlAnswer.size());
  }

  // Counts each cancel, then looks for the parked read by id and connection together, so that
  // equal ids on two handles could not be mixed up. A read the test has already taken is not
  // found: the cancel is counted and nothing is answered.
  void onCancel(DevicePeerConnection& connection, std::uint32_t id) override {
    std::lock_guard lock(mutex_);
    ++cancels_;
    for (auto it = reads_.begin(); it != reads_.end(); ++it) {
      if (it->id != id || it->connection != &connection) continue;
      if (answerCancelledReadWith)
        connection.completeRead(id, ERROR_SUCCESS, answerCancelledReadWith->data(), answerCancelledReadWith->size());
      // Erasing invalidates the iterator, so the loop has to be left right after it.
      reads_.erase(it);
      break;
    }
    changed_.notify_all();
  }

  // Removes the parked requests of this connection. Without that, a later queueRead would pick a
  // request whose handle is closed and lose its bytes there, instead of keeping them for the next
  // reader.
  void onClose(DevicePeerConnection& connection) override {
    std::lock_guard lock(mutex_);
    ++closes_;
    std::erase_if(reads_, [&](const Request& r) { return r.connection == &connection; });
    std::erase_if(heldWrites_, [&](const Request& r) { return r.connection == &connection; });
    changed_.notify_all();
  }

  // From now on the device stops at the next write it gets and reads
  // nothing more until releaseWrites().
  void stallWrites() {
    // The flag changes under the gate's mutex because the wait in onWrite tests it there. A write
    // that has already passed the gate is not held up.
    std::lock_guard gate(gateMutex_);
    writesStalled_ = true;
  }
  // May be called more than once. Tests use that: they release at the right moment, and a guard
  // object releases again at the end of its scope.
  void releaseWrites() {
    std::lock_guard gate(gateMutex_);
    writesStalled_ = false;
    gateChanged_.notify_all();
  }

  // Bytes for the next read (answered at once when a read waits).
  void queueRead(const Bytes& answer) {
    // Looks for a waiting read and stores the answer in one locked step, so a read arriving at the
    // same moment either finds the answer queued or is found waiting.
    std::lock_guard lock(mutex_);
    if (!reads_.empty()) {
      const Request r = reads_.front();
      reads_.pop_front();
      r.connection->completeRead(r.id, ERROR_SUCCESS, answer.data(), answer.size());
      return;
    }
    queued_.push_back(answer);
  }

  // Waits for a read request and takes it.
  std::optional<Request> takeRead() {
    // Also serves as a meeting point: once it returns a request, the read is known to have reached
    // the device. Taking it hides it from queueRead and onCancel, so from then on the test itself
    // must complete it. Requests come out in order of arrival across all handles.
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kWait, [&] { return !reads_.empty(); })) return std::nullopt;
    const Request r = reads_.front();
    reads_.pop_front();
    return r;
  }

  std::optional<Request> takeHeldWrite() {
    // Works as takeRead does, for writes parked by onWrite. Unless both acknowledge and holdWrites
    // are set nothing is parked, and the call gives up after kWait.
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kWait, [&] { return !heldWrites_.empty(); })) return std::nullopt;
    const Request r = heldWrites_.front();
    heldWrites_.pop_front();
    return r;
  }

  // The count runs from the creation of the peer and over all its connections. After a 16-byte
  // write and one of 8 MiB, a test has to wait for 16 + 8388608 bytes, not for the second size
  // alone.
  bool waitForReceived(std::size_t bytes) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kWait, [&] { return received_.size() >= bytes; });
  }

  // Counts closes since the peer was created. The wait is needed because a test cannot assume that
  // the device has heard of a close when CloseHandle returns.
  bool waitForCloses(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kWait, [&] { return closes_ >= count; });
  }

  // Returns a copy made under the lock, since a callback may append to the buffer while the test
  // examines it.
  Bytes received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int cancels() {
    std::lock_guard lock(mutex_);
    return cancels_;
  }
  std::vector<std::string> opens() {
    std::lock_guard lock(mutex_);
    return opens_;
  }
  DWORD lastCode() {
    std::lock_guard lock(mutex_);
    return lastCode_;
  }
  Bytes lastInput() {
    std::lock_guard lock(mutex_);
    return lastInput_;
  }
  DWORD lastOutputSize() {
    std::lock_guard lock(mutex_);
    return lastOutputSize_;
  }

  // Read by onIoControl at the time of the request. Set it and ioControlError between requests,
  // not during one, as the test writes them without the lock.
  Bytes ioControlAnswer;
  DWORD ioControlError = ERROR_SUCCESS;

 private:
  std::mutex mutex_;
  // One condition variable serves waits for reads, held writes, bytes and closes. Notifications
  // therefore go to all waiters, and each one checks its own condition again.
  std::condition_variable changed_;
  std::deque<Request> reads_;
  std::deque<Request> heldWrites_;
  std::deque<Bytes> queued_;
  Bytes received_;
  int writes_ = 0;
  int cancels_ = 0;
  int closes_ = 0;
  std::vector<std::string> opens_;
  DWORD lastCode_ = 0;
  Bytes lastInput_;
  DWORD lastOutputSize_ = 0;
  std::mutex gateMutex_;
  std::condition_variable gateChanged_;
  bool writesStalled_ = false;
};

// A valid record that tests bend to their needs. Two nodes published at the same time need
// different serials, because the serial is part of the instance id and a second node with the same
// id is refused with ERROR_ALREADY_EXISTS.
DeviceInterfaceRecord printerRecord(const std::string& serial = "SN0001", DWORD port = 3) {
  DeviceInterfaceRecord record;
  record.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
  record.instanceId = "USB\\VID_1A2B&PID_3C4D\\" + serial;
  // The empty name is the interface path itself, opened without a suffix. The tests write to
  // PIPE00 and read from PIPE01, but that is their own habit: the peer treats the end points
  // alike.
  record.endPoints = {"", "\\PIPE00", "\\PIPE01"};
  record.parameters = {DeviceParameter::dword("Port Number", port)};
  return record;
}

DeviceInterfaceRecord hidRecord() {
  DeviceInterfaceRecord record;
  record.interfaceClass = GUID_DEVINTERFACE_HID;
  record.instanceId = "HID\\VID_1A2B&PID_3C4D&MI_02\\7&1a2b&0&0000";
  record.endPoints = {""};
  platform::HidIdentity hid;
  hid.vendorId = 0x1A2B;
  hid.productId = 0x3C4D;
  hid.versionNumber = 0x0100;
  // Written in UTF-8, where the last letter takes two bytes, eight in all. The HID call returns
  // UTF-16, where it is one unit, so the same text is seven units there.
  hid.serialNumber = "SN0001\xC3\xA9";  // "SN0001" and an accented e
  hid.inputReportByteLength = 8;
  hid.usagePage = 0xFF00;
  hid.usage = 1;
  record.hid = hid;
  return record;
}

// A handle closed at the end of the scope.
struct Handle {
  HANDLE value = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE h) : value(h) {}
  ~Handle() {
    // CreateFileA reports failure with INVALID_HANDLE_VALUE and other calls use null, so neither
    // is closed. Handles are declared after the DeviceNode they use, which closes them before the
    // node is destroyed.
    if (value != INVALID_HANDLE_VALUE && value) CloseHandle(value);
  }
  // A copy would close the same handle a second time at the end of its scope.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  operator HANDLE() const { return value; }
  bool valid() const { return value != INVALID_HANDLE_VALUE && value != nullptr; }
};

// Sharing is granted for reading and writing so that several handles can be open on one end point.
// With flags at 0 the transfers block; pass FILE_FLAG_OVERLAPPED to get them pending.
HANDLE openDevice(const std::string& path, DWORD flags = 0) {
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, flags, nullptr);
}

struct Event {
  // Auto-reset and not signalled at first. A successful wait clears the event again, so one Event
  // can serve transfers in turn, but a second wait for the same completion would time out.
  HANDLE value = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ~Event() { CloseHandle(value); }
  operator HANDLE() const { return value; }
};

// The paths of the present interfaces of a class, through the setup library.
std::vector<std::string> presentPaths(const GUID& interfaceClass, DWORD flags = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE) {
  std::vector<std::string> paths;
  // A set that matches nothing is still a valid handle. The invalid value means that the call
  // failed, and the result is then an empty list too.
  HDEVINFO set = SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr, flags);
  if (set == INVALID_HANDLE_VALUE) return paths;
  for (DWORD index = 0;; ++index) {
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    if (!SetupDiEnumDeviceInfo(set, index, &info)) break;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    // A device of the set without an active entry for this class is passed over, while the end of
    // the devices above leaves the loop. Index 0 is enough because a published record makes one
    // interface.
    if (!SetupDiEnumDeviceInterfaces(set, &info, &interfaceClass, 0, &data)) continue;
    DWORD required = 0;
    // The first call is meant to fail: it is made without a buffer to learn the size, and the
    // second one fills a buffer of that size.
    SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &required, nullptr);
    std::vector<char> buffer(required);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    // This is the size of the fixed structure, by which the call recognises its layout, not the
    // size of the buffer, which goes in as an argument.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr)) paths.push_back(detail->DevicePath);
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

// ============================================================ enumeration

TEST(DeviceEnumeration, FindsPresentInterfacesWithTheirIdsPathsAndPortNumbers) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer, other, hid;
  ASSERT_EQ(printer.publish(printerRecord("SN0001", 3), peer), ERROR_SUCCESS);
  ASSERT_EQ(other.publish(printerRecord("SN0002", 4), peer), ERROR_SUCCESS);
  ASSERT_EQ(hid.publish(hidRecord(), peer), ERROR_SUCCESS);
  // Withdrawing ends the presence but keeps the record. The set opened next holds one printer,
  // while the listing without DIGCF_PRESENT at the end of the test still counts two.
  other.withdraw();

  HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVINFO_DATA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &info));

  char instanceId[512];
  DWORD required = 0;
  ASSERT_TRUE(SetupDiGetDeviceInstanceIdA(set, &info, instanceId, sizeof instanceId, &required));
  EXPECT_STREQ(instanceId, "USB\\VID_1A2B&PID_3C4D\\SN0001");
  // The required size includes the terminating zero: the id has 28 characters, so 29 is reported.
  EXPECT_EQ(required, std::strlen(instanceId) + 1);

  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof data;
  ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, &info, &GUID_DEVINTERFACE_USBPRINT, 0, &data));
  EXPECT_EQ(data.Flags, SPINT_ACTIVE);
  // There is one interface per device, so index 1 is already past the end. The error tells that
  // apart from a real failure.
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, &info, &GUID_DEVINTERFACE_USBPRINT, 1, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);

  // The size query fails with 122 and gives the record's size.
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &required, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  const std::string path = printer.path();
  EXPECT_EQ(path, "\\\\?\\usb#vid_1a2b&pid_3c4d#sn0001#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}");
  // Four bytes of cbSize stand before the text and one zero ends it. The path here has 71
  // characters, which gives 76.
  EXPECT_EQ(required, 4 + path.size() + 1);
  std::vector<char> buffer(required);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
  detail->cbSize = 5;  // the 32-bit system's size is not this build's
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  // The optional last argument returns the device that owns the interface. Equal DevInst values
  // show that going from device to interface and back ends at the same device.
  SP_DEVINFO_DATA owner{};
  owner.cbSize = sizeof owner;
  ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, &owner));
  EXPECT_EQ(detail->DevicePath, path);
  EXPECT_EQ(owner.DevInst, info.DevInst);

  HKEY key = SetupDiOpenDeviceInterfaceRegKey(set, &data, 0, KEY_QUERY_VALUE);
  // This call reports failure with INVALID_HANDLE_VALUE and not with null, so a null check would
  // miss it.
  ASSERT_NE(key, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
  DWORD type = 0, port = 0, size = sizeof port;
  // The parameters of the published record are read back as registry values under their own names.
  // The size goes in as the room available, four bytes here.
  EXPECT_EQ(RegQueryValueExA(key, "Port Number", nullptr, &type, reinterpret_cast<BYTE*>(&port), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(port, 3u);
  RegCloseKey(key);

  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 1, &info));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));

  // Without DIGCF_PRESENT the withdrawn printer is listed too; other classes never.
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_USBPRINT, DIGCF_DEVICEINTERFACE).size(), 2u);
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_HID), std::vector<std::string>{hid.path()});
  EXPECT_TRUE(presentPaths(GUID_DEVINTERFACE_IMAGE).empty());
}

TEST(DeviceEnumeration, RefusesBadArguments) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVINFO_DATA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &info));
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof data;
  // With no device given, the index runs over the interfaces of the whole set.
  ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, 0, &data));

  SP_DEVINFO_DATA badInfo = info;
  badInfo.cbSize = 28;  // the 32-bit size
  SP_DEVICE_INTERFACE_DATA badData = data;
  badData.cbSize = 28;
  SP_DEVINFO_DATA strangerInfo = info;
  // Reserved ties an element to the set it came from. With a changed value the element counts as
  // foreign and is refused, though its other fields are still those of a real one.
  strangerInfo.Reserved = 99;
  char small[4];
  // Shared by two of the cases. The instance id case sets it to 29; the later detail case passes
  // it too but is refused, and the check after the loop shows that the value was left alone. A new
  // case that writes to it would upset that check.
  DWORD required = 0;

  struct Case {
    const char* name;
    std::function<BOOL()> call;
    DWORD error;
  } cases[] = {
      {"enum with a short size field", [&] { return SetupDiEnumDeviceInfo(set, 0, &badInfo); }, ERROR_INVALID_USER_BUFFER},
      {"interfaces with a short size field",
       [&] { return SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, 0, &badData); },
       ERROR_INVALID_USER_BUFFER},
      {"element of another set",
       [&] { return SetupDiEnumDeviceInterfaces(set, &strangerInfo, &GUID_DEVINTERFACE_USBPRINT, 0, &data); },
       ERROR_INVALID_PARAMETER},
      {"instance id too long for the buffer",
       [&] { return SetupDiGetDeviceInstanceIdA(set, &info, small, sizeof small, &required); },
       ERROR_INSUFFICIENT_BUFFER},
      {"detail with a buffer size but no buffer",
       [&] { return SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 100, &required, nullptr); },
       ERROR_INVALID_USER_BUFFER},
      {"a made-up set", [&] { return SetupDiEnumDeviceInfo(reinterpret_cast<HDEVINFO>(0x1234), 0, &info); },
       ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    // Clears the error so that one left by the case before cannot pass for the result of this one.
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_EQ(required, std::strlen("USB\\VID_1A2B&PID_3C4D\\SN0001") + 1);

  // Without DIGCF_DEVICEINTERFACE the GUID is a class of device nodes: none is recorded.
  HDEVINFO nodes = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_PRESENT);
  ASSERT_NE(nodes, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SetupDiEnumDeviceInfo(nodes, 0, &info));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  ASSERT_TRUE(SetupDiDestroyDeviceInfoList(nodes));

  ASSERT_TRUE(SetupDiDestroyDeviceInfoList(set));
  // The value of the set is used again on purpose: after its destruction it must be recognised as
  // invalid, both here and by a second destroy.
  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &info));  // destroyed
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
}

// Each case spoils one thing in a record that is otherwise valid, so the refusal can be put down
// to that change. End points are compared without regard to case, which makes "\\PIPE00" and
// "\\pipe00" a duplicate.
TEST(DeviceNode, RefusesRecordsThatBreakTheRules) {
  auto peer = std::make_shared<TestPeer>();
  struct Case {
    const char* name;
    std::function<void(DeviceInterfaceRecord&)> change;
  } cases[] = {
      {"no class", [](DeviceInterfaceRecord& r) { r.interfaceClass = GUID{}; }},
      {"no instance id", [](DeviceInterfaceRecord& r) { r.instanceId.clear(); }},
      {"blank in the instance id", [](DeviceInterfaceRecord& r) { r.instanceId = "USB\\VID_1 2"; }},
      {"hash in the instance id", [](DeviceInterfaceRecord& r) { r.instanceId = "USB\\A#B"; }},
      {"newline in the instance id", [](DeviceInterfaceRecord& r) { r.instanceId = "USB\\A\nclass=x"; }},
      {"path of another class",
       [](DeviceInterfaceRecord& r) { r.path = platform::deviceInterfacePath(GUID_DEVINTERFACE_HID, r.instanceId); }},
      {"path with a folder", [](DeviceInterfaceRecord& r) { r.path = "\\\\?\\usb#a\\..#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"; }},
      {"path that leaves the root", [](DeviceInterfaceRecord& r) { r.path = "/etc/passwd"; }},
      {"no end point", [](DeviceInterfaceRecord& r) { r.endPoints.clear(); }},
      {"end point with a slash", [](DeviceInterfaceRecord& r) { r.endPoints = {"\\../x"}; }},
      {"the same end point twice", [](DeviceInterfaceRecord& r) { r.endPoints = {"\\PIPE00", "\\pipe00"}; }},
  };
  for (const auto& c : cases) {
    DeviceInterfaceRecord record = printerRecord();
    c.change(record);
    DeviceNode node;
    EXPECT_EQ(node.publish(record, peer), ERROR_INVALID_PARAMETER) << c.name;
  }
  // A refused record must leave nothing behind, so the listing is taken without DIGCF_PRESENT,
  // where even an absent interface would show.
  EXPECT_TRUE(presentPaths(GUID_DEVINTERFACE_USBPRINT, DIGCF_DEVICEINTERFACE).empty());

  DeviceNode first, second;
  ASSERT_EQ(first.publish(printerRecord(), peer), ERROR_SUCCESS);
  // The two errors answer different questions: ERROR_BUSY means that this node object already has
  // something published, ERROR_ALREADY_EXISTS that another node holds the same interface.
  EXPECT_EQ(first.publish(printerRecord(), peer), ERROR_BUSY);
  EXPECT_EQ(second.publish(printerRecord(), peer), ERROR_ALREADY_EXISTS);
}

// =========================================================== device paths

TEST(DevicePaths, OpenOnlyTheEndPointsThatArePublished) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  const std::string path = printer.path();
  std::string dotted = path;
  // Turns the prefix "\\\\?\\" into "\\\\.\\": index 2 is the question mark. Both forms must lead
  // to the same device.
  dotted[2] = '.';

  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {path, ERROR_SUCCESS},
      {path + "\\PIPE00", ERROR_SUCCESS},
      {path + "\\pipe01", ERROR_SUCCESS},
      {dotted + "\\PIPE00", ERROR_SUCCESS},
      {platform::toUpperAscii(path), ERROR_SUCCESS},
      {path + "\\PIPE09", ERROR_FILE_NOT_FOUND},
      {path + "\\..\\PIPE00", ERROR_FILE_NOT_FOUND},
      {path + "\\0", ERROR_FILE_NOT_FOUND},
      {platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, "USB\\VID_0000&PID_0000\\NONE"), ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // An open that succeeds is expected to set the last error to ERROR_SUCCESS. The odd starting
    // value makes sure that this really happens and is not just left over.
    SetLastError(12345);
    Handle handle(openDevice(c.path));
    EXPECT_EQ(handle.valid(), c.error == ERROR_SUCCESS) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  const auto opens = peer->opens();
  // Five of the nine paths succeed. The four that are not found fail before the device hears of
  // them, so its list of opens has no trace of them.
  ASSERT_EQ(opens.size(), 5u);
  EXPECT_EQ(opens[1], "\\PIPE00");
  // The client asked for "\\pipe01", but the device is told the name as it was published.
  EXPECT_EQ(opens[2], "\\PIPE01");

  peer->refuseWith = ERROR_BUSY;
  Handle refused(openDevice(path + "\\PIPE00"));
  EXPECT_FALSE(refused.valid());
  EXPECT_EQ(GetLastError(), ERROR_BUSY);
}

TEST(DevicePaths, SocketsArePrivateToTheUser) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  // A node has a folder of its own named after its path, and an end point is a socket in it, named
  // without the leading backslash.
  const std::string folder = platform::devices::nodeFolder(platform::devices::nodeName(printer.path()));
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask leaves the permission bits and drops the file type. Folders give access to the owner
  // alone with 0700, sockets with 0600.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((folder + "/PIPE00").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(platform::devices::devicesFolder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// ============================================================== transfers

TEST(DeviceTransfers, BlockingReadsAndShortAcknowledgedWrites) {
  auto peer = std::make_shared<TestPeer>();
  peer->acknowledge = true;
  peer->writeTake = 3;
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle out(openDevice(printer.path() + "\\PIPE00"));
  Handle in(openDevice(printer.path() + "\\PIPE01"));
  ASSERT_TRUE(out.valid() && in.valid());

  DWORD written = 0;
  ASSERT_TRUE(WriteFile(out, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 3u);  // the device took only part of it
  EXPECT_EQ(peer->received(), bytesOf("0123456789"));

  // The answer is queued before the blocking read starts, so the read finds it ready and no second
  // thread is needed to serve it.
  peer->queueRead(bytesOf("ABC"));
  BYTE buffer[64] = {};
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(in, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::memcmp(buffer, "ABC", 3), 0);

  // A device may answer a read with nothing.
  peer->queueRead({});
  ASSERT_TRUE(ReadFile(in, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(got, 0u);

  // An answer longer than the read asked for is cut to its size.
  peer->queueRead(Bytes(100, 0x55));
  ASSERT_TRUE(ReadFile(in, buffer, 10, &got, nullptr));
  EXPECT_EQ(got, 10u);
}

// Follows one overlapped read from pending through a timeout to its cancel, then uses the same
// record and event for a second read that succeeds, to show that nothing of the cancelled one
// remains.
TEST(DeviceTransfers, OverlappedReadWaitsTimesOutAndIsCancelled) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle in(openDevice(printer.path() + "\\PIPE01", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(in.valid());
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  BYTE buffer[16] = {};
  DWORD got = 0;

  EXPECT_FALSE(ReadFile(in, buffer, sizeof buffer, nullptr, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  // Waiting here makes sure that the request is with the device before it is cancelled. It also
  // takes the read out of the peer's list, so the cancel gets no answer and the read ends as
  // aborted.
  ASSERT_TRUE(peer->takeRead());
  EXPECT_EQ(WaitForSingleObject(event, 20), WAIT_TIMEOUT);
  EXPECT_FALSE(GetOverlappedResult(in, &overlapped, &got, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);

  ASSERT_TRUE(CancelIo(in));
  // Checked without a wait: when CancelIo returns, the device has already been told.
  EXPECT_EQ(peer->cancels(), 1);
  // This wait also resets the event. If it were left set, the wait for the second read below would
  // return before any data had come.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // a cancelled transfer completes
  EXPECT_FALSE(GetOverlappedResult(in, &overlapped, &got, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  EXPECT_EQ(got, 0u);

  // The next read gets what the device sends next.
  EXPECT_FALSE(ReadFile(in, buffer, sizeof buffer, nullptr, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  auto request = peer->takeRead();
  ASSERT_TRUE(request);
  request->connection->completeRead(request->id, ERROR_SUCCESS, "hello", 5);
  ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetOverlappedResult(in, &overlapped, &got, FALSE));
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
  EXPECT_EQ(overlapped.InternalHigh, 5u);
}

TEST(DeviceTransfers, AnOverlappedRecordUsedAgainAnswersForItsNewTransfer) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle in(openDevice(printer.path() + "\\PIPE01", FILE_FLAG_OVERLAPPED));
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  BYTE first[8], second[8];
  peer->queueRead(bytesOf("one"));
  ReadFile(in, first, sizeof first, nullptr, &overlapped);
  ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);  // its result is never asked for
  peer->queueRead(bytesOf("second"));
  // Clearing the record also clears hEvent, so the event must be set again before the next
  // transfer.
  overlapped = {};
  overlapped.hEvent = event;
  ReadFile(in, second, sizeof second, nullptr, &overlapped);
  DWORD got = 0;
  ASSERT_TRUE(GetOverlappedResult(in, &overlapped, &got, TRUE));
  // The count tells the transfers apart: six bytes belong to "second", while a result left over
  // from the first would give three.
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::memcmp(second, "second", 6), 0);
}

TEST(DeviceTransfers, CancelThatMeetsAnAnswerKeepsTheBytes) {
  auto peer = std::make_shared<TestPeer>();
  // The read is not taken from the peer in this test, so onCancel still finds it and answers it
  // with these four bytes. The transfer then counts as done, not as aborted.
  peer->answerCancelledReadWith = bytesOf("late");
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle in(openDevice(printer.path() + "\\PIPE01", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(in.valid());
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  BYTE buffer[16] = {};
  EXPECT_FALSE(ReadFile(in, buffer, sizeof buffer, nullptr, &overlapped));
  ASSERT_TRUE(CancelIo(in));
  DWORD got = 0;
  ASSERT_TRUE(GetOverlappedResult(in, &overlapped, &got, FALSE));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::memcmp(buffer, "late", 4), 0);
}

TEST(DeviceTransfers, CancelEndsOnlyTheCallingThreadsTransfers) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle in(openDevice(printer.path() + "\\PIPE01", FILE_FLAG_OVERLAPPED));
  Event mineEvent, theirsEvent;
  OVERLAPPED mine{}, theirs{};
  mine.hEvent = mineEvent;
  theirs.hEvent = theirsEvent;
  BYTE a[4], b[4];
  // The thread has ended before the test goes on, which fixes the order of the two requests. It
  // also shows that a pending read outlives the thread that issued it.
  std::thread([&] { EXPECT_FALSE(ReadFile(in, b, sizeof b, nullptr, &theirs)); }).join();
  EXPECT_FALSE(ReadFile(in, a, sizeof a, nullptr, &mine));
  auto theirsRequest = peer->takeRead();  // issued first
  auto mineRequest = peer->takeRead();
  ASSERT_TRUE(theirsRequest && mineRequest);
  ASSERT_TRUE(CancelIo(in));
  DWORD got;
  EXPECT_FALSE(GetOverlappedResult(in, &mine, &got, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  EXPECT_FALSE(GetOverlappedResult(in, &theirs, &got, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
  mineRequest->connection->completeRead(mineRequest->id, ERROR_SUCCESS, "x", 1);  // cancelled: dropped
  theirsRequest->connection->completeRead(theirsRequest->id, ERROR_SUCCESS, "yz", 2);
  ASSERT_TRUE(GetOverlappedResult(in, &theirs, &got, TRUE));
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::memcmp(b, "yz", 2), 0);
}

// The acknowledged write stays pending because the peer keeps its answer back. The device has the
// four bytes by then, yet the cancelled write reports 0, since no answer said how many were taken.
TEST(DeviceTransfers, HeldWriteTimesOutAndIsCancelled) {
  auto peer = std::make_shared<TestPeer>();
  peer->acknowledge = true;
  peer->holdWrites = true;  // a stalled printer
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle out(openDevice(printer.path() + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  EXPECT_FALSE(WriteFile(out, "data", 4, nullptr, &overlapped));
  EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  ASSERT_TRUE(peer->takeHeldWrite());
  EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
  ASSERT_TRUE(CancelIo(out));
  // Starts at 1 so that the zero expected below must have been stored by the call.
  DWORD written = 1;
  EXPECT_FALSE(GetOverlappedResult(out, &overlapped, &written, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  EXPECT_EQ(written, 0u);
}

TEST(DeviceTransfers, StreamedWritesArriveWholeAndInOrder) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle out(openDevice(printer.path() + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  Event event;
  Bytes expected;
  // Small writes, then one far larger than the socket holds (it waits in
  // the send queue while the device reads).
  for (int i = 0; i < 64; ++i) {
    Bytes piece(4096, static_cast<BYTE>(i));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    // A streamed write is answered as pending even when it is already over, so the test expects
    // FALSE with ERROR_IO_PENDING and gets the count from GetOverlappedResult.
    EXPECT_FALSE(WriteFile(out, piece.data(), 4096, nullptr, &overlapped));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    DWORD written = 0;
    ASSERT_TRUE(GetOverlappedResult(out, &overlapped, &written, TRUE));
    EXPECT_EQ(written, 4096u);
    expected.insert(expected.end(), piece.begin(), piece.end());
  }
  Bytes big(8 << 20);
  // The pattern repeats after 256 bytes, so a lost or doubled piece shifts it unless its length is
  // a multiple of 256; the check of the total size covers those.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7);
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  EXPECT_FALSE(WriteFile(out, big.data(), static_cast<DWORD>(big.size()), nullptr, &overlapped));
  big.assign(big.size(), 0);  // the layer holds its own copy
  DWORD written = 0;
  ASSERT_TRUE(GetOverlappedResult(out, &overlapped, &written, TRUE));
  EXPECT_EQ(written, 8u << 20);
  ASSERT_TRUE(peer->waitForReceived(expected.size() + (8 << 20)));
  const Bytes received = peer->received();
  ASSERT_EQ(received.size(), expected.size() + (8 << 20));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), received.begin()));
  // Samples the data, as checking each of 8 MiB would be slow. A step of 4099 is 16 * 256 + 3, so
  // successive samples fall on different places of the pattern: index 4099 holds 28693 modulo 256,
  // which is 21.
  for (std::size_t i = 0; i < (8u << 20); i += 4099)
    ASSERT_EQ(received[expected.size() + i], static_cast<BYTE>(i * 7)) << i;
}

// A streamed write that left whole within WriteFile is still answered as
// pending, with its result already in the OVERLAPPED (the caller may see it
// over without asking the handle); one that waits in the send queue and an
// acknowledged one are over only once the bytes left or the device answered.
TEST(DeviceTransfers, AWriteThatLeftAtOnceIsOverInItsRecordAndTheOthersWhenTheyEnd) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle out(openDevice(printer.path() + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(out.valid());
  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  EXPECT_FALSE(WriteFile(out, "0123456789ABCDEF", 16, nullptr, &overlapped));
  ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
  EXPECT_TRUE(HasOverlappedIoCompleted(&overlapped));
  EXPECT_EQ(overlapped.Internal, 0u);
  EXPECT_EQ(overlapped.InternalHigh, 16u);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  DWORD written = 0;
  ASSERT_TRUE(GetOverlappedResult(out, &overlapped, &written, FALSE));
  EXPECT_EQ(written, 16u);

  {
    // A failed ASSERT leaves the test function at once. The destructor still opens the gate then,
    // so the peer's callback is not left waiting while the node is taken down.
    struct Release {
      TestPeer& peer;
      ~Release() { peer.releaseWrites(); }
    } release{*peer};
    peer->stallWrites();
    Bytes big(8 << 20, 0x5A);
    OVERLAPPED queued{};
    queued.hEvent = event;
    EXPECT_FALSE(WriteFile(out, big.data(), static_cast<DWORD>(big.size()), nullptr, &queued));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_FALSE(HasOverlappedIoCompleted(&queued));
    // Starts at 1 to show that asking for an unfinished transfer stores a count of 0.
    written = 1;
    EXPECT_FALSE(GetOverlappedResult(out, &queued, &written, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    EXPECT_EQ(written, 0u);
    peer->releaseWrites();
    ASSERT_TRUE(GetOverlappedResult(out, &queued, &written, TRUE));
    EXPECT_EQ(written, 8u << 20);
  }
  // The peer has counted the first 16 bytes as well, so they are part of the total.
  ASSERT_TRUE(peer->waitForReceived(16 + (8 << 20)));

  auto acknowledging = std::make_shared<TestPeer>();
  acknowledging->acknowledge = true;
  acknowledging->holdWrites = true;
  DeviceNode second;
  ASSERT_EQ(second.publish(printerRecord("SN0002", 4), acknowledging), ERROR_SUCCESS);
  Handle held(openDevice(second.path() + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(held.valid());
  OVERLAPPED answered{};
  answered.hEvent = event;
  EXPECT_FALSE(WriteFile(held, "data", 4, nullptr, &answered));
  ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
  const auto request = acknowledging->takeHeldWrite();
  ASSERT_TRUE(request);
  EXPECT_FALSE(HasOverlappedIoCompleted(&answered));
  // The device takes three of the four bytes, and this count, not the size of the write, becomes
  // the result.
  request->connection->completeWrite(request->id, ERROR_SUCCESS, 3);
  ASSERT_TRUE(GetOverlappedResult(held, &answered, &written, TRUE));
  EXPECT_EQ(written, 3u);
  EXPECT_TRUE(HasOverlappedIoCompleted(&answered));
}

TEST(DeviceTransfers, ACancelledWriteThatStartedCountsEveryByteTheDeviceGets) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle out(openDevice(printer.path() + "\\PIPE00", FILE_FLAG_OVERLAPPED));
  ASSERT_TRUE(out.valid());
  // Lets the device go on before the node is withdrawn, whatever fails.
  struct Release {
    TestPeer& peer;
    ~Release() { peer.releaseWrites(); }
  } release{*peer};
  peer->stallWrites();  // a printer that stops taking data
  Event event;
  OVERLAPPED first{};
  first.hEvent = event;
  // This small write occupies the device: its onWrite stops at the gate, nothing more is read from
  // the socket, and the large write that follows is bound to get stuck part of the way.
  EXPECT_FALSE(WriteFile(out, "0123456789ABCDEF", 16, nullptr, &first));
  DWORD written = 0;
  ASSERT_TRUE(GetOverlappedResult(out, &first, &written, TRUE));
  // Far more than the socket holds: part of it leaves, the rest waits.
  Bytes big(8 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7);
  OVERLAPPED second{};
  second.hEvent = event;
  EXPECT_FALSE(WriteFile(out, big.data(), static_cast<DWORD>(big.size()), nullptr, &second));
  ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
  ASSERT_TRUE(CancelIo(out));  // a write that timed out
  written = 0;
  EXPECT_FALSE(GetOverlappedResult(out, &second, &written, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  // The frame had started, so it goes whole: a smaller count would have the
  // caller send its rest a second time.
  EXPECT_EQ(written, 8u << 20);
  peer->releaseWrites();
  ASSERT_TRUE(peer->waitForReceived(16 + (8 << 20)));
  const Bytes received = peer->received();
  ASSERT_EQ(received.size(), 16u + (8 << 20));
  // The large write starts after the first 16 bytes, hence the offset. Finding the pattern up to
  // the end shows that the cancel neither cut the frame nor mixed anything into it.
  for (std::size_t i = 0; i < (8u << 20); i += 4099) ASSERT_EQ(received[16 + i], static_cast<BYTE>(i * 7)) << i;
}

TEST(DeviceTransfers, ClosingTheHandleEndsABlockedRead) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  // A plain HANDLE, because the test closes it itself while another thread is still reading from
  // it.
  HANDLE in = openDevice(printer.path() + "\\PIPE01");
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  std::atomic<DWORD> error{0};
  std::thread reader([&] {
    BYTE buffer[8];
    DWORD got;
    if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) error = GetLastError();
  });
  // Without this wait the handle might be closed before the read begins, and the read would then
  // meet a closed handle instead of being ended by the close.
  ASSERT_TRUE(peer->takeRead());
  CloseHandle(in);
  reader.join();
  // Closing one's own handle aborts the read. A device that goes away gives ERROR_GEN_FAILURE
  // instead, as the tests of the peers show.
  EXPECT_EQ(error.load(), ERROR_OPERATION_ABORTED);
  EXPECT_TRUE(peer->waitForCloses(1));
}

TEST(DeviceTransfers, ControlRequestsCarryTheirCodeInputAndOutput) {
  auto peer = std::make_shared<TestPeer>();
  peer->ioControlAnswer = bytesOf("MFG:Test;CMD:CPDNPA00;");
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  // Opened for writing alone, which is enough for a control request that returns data.
  Handle device(CreateFileA(printer.path().c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr));
  ASSERT_TRUE(device.valid());
  BYTE input[16] = {};
  char output[1024] = {};
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(device, IOCTL_USBPRINT_GET_1284_ID, input, sizeof input, output, sizeof output,
                              &returned, nullptr));
  // The answer has no terminating zero, so the string is built from the returned count, 22 here.
  EXPECT_EQ(std::string(output, returned), "MFG:Test;CMD:CPDNPA00;");
  EXPECT_EQ(peer->lastCode(), IOCTL_USBPRINT_GET_1284_ID);
  EXPECT_EQ(peer->lastInput(), Bytes(16, 0));
  EXPECT_EQ(peer->lastOutputSize(), 1024u);

  // More than the caller has room for is cut; the peer's error is the call's.
  ASSERT_TRUE(DeviceIoControl(device, IOCTL_USBPRINT_GET_1284_ID, input, sizeof input, output, 4, &returned, nullptr));
  // A cut answer still counts as success: of the 22 bytes the caller gets four and is told four.
  EXPECT_EQ(returned, 4u);
  peer->ioControlError = ERROR_INVALID_FUNCTION;
  EXPECT_FALSE(DeviceIoControl(device, 0x1234, nullptr, 0, output, sizeof output, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
}

// ===================================================== peer goes and comes

TEST(DevicePeers, AVanishedPeerFailsTransfersAndLeavesTheEnumeration) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  const std::string oldPath = printer.path();
  Handle overlappedIn(openDevice(oldPath + "\\PIPE01", FILE_FLAG_OVERLAPPED));
  Handle blockingIn(openDevice(oldPath + "\\PIPE01"));
  Handle out(openDevice(oldPath + "\\PIPE00"));
  ASSERT_TRUE(overlappedIn.valid() && blockingIn.valid() && out.valid());

  Event event;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  BYTE buffer[8];
  EXPECT_FALSE(ReadFile(overlappedIn, buffer, sizeof buffer, nullptr, &overlapped));
  std::atomic<DWORD> blockingError{0};
  std::thread reader([&] {
    DWORD got;
    if (!ReadFile(blockingIn, buffer, sizeof buffer, &got, nullptr)) blockingError = GetLastError();
  });
  // Two requests are taken, one per reading handle. After that both reads are known to be waiting
  // at the device, and the withdrawal hits them under way.
  ASSERT_TRUE(peer->takeRead());
  ASSERT_TRUE(peer->takeRead());

  printer.withdraw();  // unplugged
  reader.join();
  EXPECT_EQ(blockingError.load(), ERROR_GEN_FAILURE);
  ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
  DWORD got;
  EXPECT_FALSE(GetOverlappedResult(overlappedIn, &overlapped, &got, FALSE));
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  DWORD written;
  // The handles outlive the device. A transfer started after the loss fails with the same error as
  // those it interrupted, whereas a new open says that the path is not found.
  EXPECT_FALSE(WriteFile(out, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
  EXPECT_TRUE(presentPaths(GUID_DEVINTERFACE_USBPRINT).empty());
  Handle again(openDevice(oldPath + "\\PIPE01"));
  EXPECT_FALSE(again.valid());
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // Back under a new path; the old one stays gone.
  DeviceInterfaceRecord record = printerRecord();
  // The instance id stays the same and just the path differs, as for one device that comes back in
  // another place. Both paths are recorded from here on.
  record.path = platform::deviceInterfacePath(GUID_DEVINTERFACE_USBPRINT, record.instanceId + "&1");
  ASSERT_EQ(printer.publish(record, peer), ERROR_SUCCESS);
  EXPECT_EQ(presentPaths(GUID_DEVINTERFACE_USBPRINT), std::vector<std::string>{printer.path()});
  EXPECT_NE(printer.path(), oldPath);
  Handle reopened(openDevice(printer.path() + "\\PIPE01"));
  ASSERT_TRUE(reopened.valid());
  peer->queueRead(bytesOf("back"));
  ASSERT_TRUE(ReadFile(reopened, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(got, 4u);

  // Forgotten: gone from every listing.
  printer.withdraw(true);
  // Withdrawing with true forgets the interface under its current path. The earlier path was
  // withdrawn without that and stays recorded until it is forgotten by name.
  EXPECT_TRUE(presentPaths(GUID_DEVINTERFACE_USBPRINT, DIGCF_DEVICEINTERFACE).size() == 1);  // the old path
  EXPECT_EQ(platform::forgetDeviceInterface(oldPath), ERROR_SUCCESS);
  EXPECT_TRUE(presentPaths(GUID_DEVINTERFACE_USBPRINT, DIGCF_DEVICEINTERFACE).empty());
}

TEST(DevicePeers, APeerThatDisconnectsOneHandleLeavesTheOthers) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode printer;
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  Handle first(openDevice(printer.path() + "\\PIPE01"));
  Handle second(openDevice(printer.path() + "\\PIPE01"));
  std::atomic<DWORD> error{0};
  std::thread reader([&] {
    BYTE buffer[8];
    DWORD got;
    if (!ReadFile(first, buffer, sizeof buffer, &got, nullptr)) error = GetLastError();
  });
  // The second handle has no read out yet, so this request must be that of the first one.
  auto request = peer->takeRead();
  ASSERT_TRUE(request);
  request->connection->disconnect();
  reader.join();
  EXPECT_EQ(error.load(), ERROR_GEN_FAILURE);
  // The failed read has left nothing at the peer, so this answer is queued and goes to the read on
  // the second handle.
  peer->queueRead(bytesOf("ok"));
  BYTE buffer[8];
  DWORD got;
  ASSERT_TRUE(ReadFile(second, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(got, 2u);
}

// A peer that breaks the rules: it serves one end point by hand and answers
// the first request with the bytes the test gives.
class RawPeer {
 public:
  explicit RawPeer(const DeviceInterfaceRecord& given) {
    DeviceInterfaceRecord record = given;
    // Fills in what the given record leaves open, above all the path, from which the node name and
    // the folder are derived below.
    EXPECT_TRUE(platform::devices::normaliseRecord(record));
    stored_.interfaceClass = record.interfaceClass;
    stored_.instanceId = record.instanceId;
    stored_.path = record.path;
    stored_.node = platform::devices::nodeName(record.path);
    stored_.endPoints = record.endPoints;
    platform::devices::makeDevicesFolder();
    lock_ = platform::devices::takePresenceLock(stored_.node);
    listener_ = platform::devices::listenAt(platform::devices::nodeFolder(stored_.node), "PIPE01");
    // The record is written last, when the lock is held and the socket is listening, so that
    // whoever finds the interface in the store can also connect to it.
    EXPECT_EQ(platform::devices::writeRecord(stored_), ERROR_SUCCESS);
  }
  ~RawPeer() {
    if (connection_ >= 0) ::close(connection_);
    ::close(listener_);
    ::close(lock_);
  }
  const std::string& path() const { return stored_.path; }

  // Accepts the host, answers its hello, reads its first request.
  bool acceptAndReadRequest(platform::devices::FrameHeader& request) {
    // Waits without a limit for a client, so this belongs on a thread of its own and needs an open
    // to follow. The receives and sends after it give up after five seconds.
    connection_ = ::accept(listener_, nullptr, nullptr);
    BYTE header[platform::devices::kHeaderSize];
    platform::devices::FrameHeader hello;
    if (!platform::devices::receiveAll(connection_, header, sizeof header, 5000) ||
        !platform::devices::decodeHeader(header, hello))
      return false;
    // The hello's payload is of no interest but has to be read, because the next header starts
    // right behind it.
    std::vector<BYTE> payload(hello.length);
    if (!platform::devices::receiveAll(connection_, payload.data(), payload.size(), 5000)) return false;
    BYTE opened[8] = {};
    const auto frame = platform::devices::makeFrame(platform::devices::FrameType::Opened, 0, opened, 8);
    if (!platform::devices::sendAll(connection_, frame.data(), frame.size(), 5000)) return false;
    if (!platform::devices::receiveAll(connection_, header, sizeof header, 5000)) return false;
    if (!platform::devices::decodeHeader(header, request)) return false;
    payload.resize(request.length);
    return platform::devices::receiveAll(connection_, payload.data(), payload.size(), 5000);
  }

  // Ends the stream in both directions but keeps the descriptor, which the destructor closes
  // later.
  void hangUp() { ::shutdown(connection_, SHUT_RDWR); }

  void send(const std::vector<BYTE>& bytes) {
    platform::devices::sendAll(connection_, bytes.data(), bytes.size(), 5000);
  }

 private:
  platform::devices::StoredInterface stored_;
  int lock_ = -1;
  int listener_ = -1;
  int connection_ = -1;
};

// Builds a frame by hand: the type in byte 0, the reserved byte in 1, the id in 4 to 7, the length
// in 8 to 11, then the payload. The length is a separate argument and is not compared with the
// payload, so a frame can announce more than it carries.
std::vector<BYTE> frameBytes(BYTE type, std::uint32_t id, std::uint32_t length, const std::vector<BYTE>& payload,
                             BYTE reserved = 0) {
  std::vector<BYTE> bytes(platform::devices::kHeaderSize + payload.size());
  bytes[0] = type;
  bytes[1] = reserved;
  std::memcpy(bytes.data() + 4, &id, 4);
  std::memcpy(bytes.data() + 8, &length, 4);
  if (!payload.empty()) std::memcpy(bytes.data() + platform::devices::kHeaderSize, payload.data(), payload.size());
  return bytes;
}

TEST(DevicePeers, GarbageFromAPeerFailsTheTransferAndNothingElse) {
  const std::vector<BYTE> ok = {0, 0, 0, 0};
  struct Case {
    const char* name;
    std::function<std::vector<BYTE>(std::uint32_t id)> answer;
  } cases[] = {
      {"more bytes than asked", [&](std::uint32_t id) { return frameBytes(102, id, 4 + 10, Bytes(14, 0)); }},
      {"an unknown frame", [&](std::uint32_t id) { return frameBytes(77, id, 4, ok); }},
      {"a request frame", [&](std::uint32_t id) { return frameBytes(2, id, 4, ok); }},
      {"reserved bytes set", [&](std::uint32_t id) { return frameBytes(102, id, 4, ok, 1); }},
      {"a length past every limit", [&](std::uint32_t id) { return frameBytes(102, id, 0xFFFFFFF0u, {}); }},
      {"a data frame without its error", [&](std::uint32_t id) { return frameBytes(102, id, 2, {0, 0}); }},
      {"a write count for a read", [&](std::uint32_t id) { return frameBytes(103, id, 8, Bytes(8, 0)); }},
      {"the end of the stream", [&](std::uint32_t) { return Bytes{}; }},
  };
  for (const auto& c : cases) {
    // A new peer for each case, as a broken connection is of no further use. Its destructor closes
    // the lock and the socket at the end of the round, and the next one takes the same path.
    RawPeer peer(printerRecord());
    // The device needs its own thread because both the open and the read of the client wait for
    // its answers.
    std::thread device([&] {
      platform::devices::FrameHeader request{};
      ASSERT_TRUE(peer.acceptAndReadRequest(request)) << c.name;
      const auto answer = c.answer(request.id);
      // An empty answer stands for the end of the stream and makes the peer hang up instead of
      // sending nothing.
      if (answer.empty())
        peer.hangUp();
      else
        peer.send(answer);
    });
    Handle in(openDevice(peer.path() + "\\PIPE01"));
    ASSERT_TRUE(in.valid()) << c.name;
    // Nine bytes are one fewer than the ten that the first case sends after its four error bytes,
    // so that answer goes beyond what was asked.
    BYTE buffer[9];
    DWORD got = 0;
    EXPECT_FALSE(ReadFile(in, buffer, sizeof buffer, &got, nullptr)) << c.name;
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE) << c.name;
    EXPECT_EQ(got, 0u) << c.name;
    device.join();
    // Broken for good, and it says so at once.
    EXPECT_FALSE(WriteFile(in, "x", 1, &got, nullptr)) << c.name;
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE) << c.name;
  }
}

// A device that sends back on each connection what that connection wrote.
class EchoPeer : public DevicePeerHandler {
 public:
  DWORD onOpen(DevicePeerConnection&, bool& acknowledgeWrites) override {
    acknowledgeWrites = true;
    return ERROR_SUCCESS;
  }
  void onRead(DevicePeerConnection& connection, std::uint32_t id, DWORD size) override {
    std::lock_guard lock(mutex_);
    // The entry is created at the first read or write of a connection, so onOpen has nothing to
    // prepare.
    auto& state = states_[&connection];
    state.reads.push_back({id, size});
    serve(connection, state);
  }
  void onWrite(DevicePeerConnection& connection, std::uint32_t id, Bytes bytes) override {
    std::lock_guard lock(mutex_);
    auto& state = states_[&connection];
    state.data.insert(state.data.end(), bytes.begin(), bytes.end());
    // The write is completed before waiting reads are served, so its answer goes out ahead of the
    // bytes that come back because of it.
    connection.completeWrite(id, ERROR_SUCCESS, static_cast<DWORD>(bytes.size()));
    serve(connection, state);
  }
  void onCancel(DevicePeerConnection& connection, std::uint32_t id) override {
    std::lock_guard lock(mutex_);
    // Without this the cancelled read would stay in front and swallow bytes meant for the next
    // one. No completion is sent for it.
    std::erase_if(states_[&connection].reads, [&](const auto& r) { return r.first == id; });
  }
  void onClose(DevicePeerConnection& connection) override {
    std::lock_guard lock(mutex_);
    // Bytes not yet read go with the connection. The map is keyed by address, so a stale entry
    // could otherwise be taken for the state of a new connection.
    states_.erase(&connection);
  }

 private:
  struct State {
    std::deque<BYTE> data;
    std::deque<std::pair<std::uint32_t, DWORD>> reads;
  };
  // The caller must hold mutex_. Pairs waiting reads with stored bytes until one of them runs out.
  // With 10 bytes stored, reads of 4 and 8 get 4 and 6: a read is answered with what is there and
  // does not wait to be filled.
  void serve(DevicePeerConnection& connection, State& state) {
    while (!state.reads.empty() && !state.data.empty()) {
      // Copied, not bound by reference, since the entry is removed in the next step.
      const auto [id, size] = state.reads.front();
      state.reads.pop_front();
      const std::size_t n = std::min<std::size_t>(size, state.data.size());
      Bytes answer(state.data.begin(), state.data.begin() + static_cast<std::ptrdiff_t>(n));
      state.data.erase(state.data.begin(), state.data.begin() + static_cast<std::ptrdiff_t>(n));
      connection.completeRead(id, ERROR_SUCCESS, answer.data(), answer.size());
    }
  }
  std::mutex mutex_;
  std::map<DevicePeerConnection*, State> states_;
};

// Many handles on many threads, reads that wait in vain and are cancelled,
// and the device going away and coming back in the middle of it all: every
// transfer ends (with its bytes, 995 or 31), nothing hangs and nothing
// breaks.
TEST(DevicePeers, ManyThreadsSurviveCancelsAndAVanishingDevice) {
  auto peer = std::make_shared<EchoPeer>();
  DeviceInterfaceRecord record = printerRecord();
  record.endPoints = {""};
  DeviceNode node;
  ASSERT_EQ(node.publish(record, peer), ERROR_SUCCESS);
  const std::string path = node.path();
  std::atomic<int> failures{0}, cancels{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable progressed;
  int echoes = 0;
  // Manual-reset and set at first, unlike Event: when the device returns, one SetEvent lets all
  // waiting threads go on.
  HANDLE present = CreateEventA(nullptr, TRUE, TRUE, nullptr);

  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      // Fixed seeds, one per thread, give each thread the same sequence of sizes on every run. The
      // overflow in the step below is well defined for unsigned numbers.
      unsigned seed = 12345u + static_cast<unsigned>(t);
      Event event;
      while (!stop.load()) {
        Handle device(openDevice(path, FILE_FLAG_OVERLAPPED));
        if (!device.valid()) {
          WaitForSingleObject(present, 5000);  // until the device is back
          continue;
        }
        for (int i = 0; i < 50 && !stop.load(); ++i) {
          seed = seed * 1103515245u + 12345u;
          // Gives 1 to 6000 bytes, so a transfer is not empty.
          const DWORD size = 1 + (seed >> 8) % 6000;
          Bytes sent(size, static_cast<BYTE>(seed >> 16));
          OVERLAPPED overlapped{};
          overlapped.hEvent = event;
          DWORD count = 0;
          // The direct result is not looked at, here and for the reads: whether the transfer is
          // pending, done or failed, GetOverlappedResult tells in one place.
          WriteFile(device, sent.data(), size, nullptr, &overlapped);
          if (!GetOverlappedResult(device, &overlapped, &count, TRUE)) {
            ++failures;
            // Leaves the inner loop, which closes the handle. The outer loop then opens a new one,
            // or waits if the device is away.
            break;
          }
          Bytes got(size);
          overlapped = {};
          overlapped.hEvent = event;
          ReadFile(device, got.data(), size, nullptr, &overlapped);
          if (!GetOverlappedResult(device, &overlapped, &count, TRUE)) {
            ++failures;
            break;
          }
          // The write was acknowledged before the read was issued, so the device already holds all
          // the bytes and the read gets its full size at once.
          EXPECT_EQ(count, size);
          EXPECT_EQ(got, sent);
          // A read the device has nothing for: it waits in vain and is cancelled.
          if (i % 10 == 0) {
            ResetEvent(event);  // the transfers above left it set
            overlapped = {};
            overlapped.hEvent = event;
            ReadFile(device, got.data(), size, nullptr, &overlapped);
            // It ends only by the cancel, or by the device going away.
            const bool ended = WaitForSingleObject(event, 5) == WAIT_OBJECT_0;
            if (!ended) CancelIo(device);
            EXPECT_FALSE(GetOverlappedResult(device, &overlapped, &count, TRUE));
            const DWORD error = GetLastError();
            // The device may go away before the cancel reaches it.
            EXPECT_TRUE(error == ERROR_GEN_FAILURE || (!ended && error == ERROR_OPERATION_ABORTED)) << error;
            // Not counted as a cancel, since the device was lost. The handle is of no more use and
            // is opened anew.
            if (error == ERROR_GEN_FAILURE) break;
            ++cancels;
          }
          std::lock_guard lock(mutex);
          ++echoes;
          progressed.notify_all();
        }
      }
    });
  }
  const auto waitForEchoes = [&](int count) {
    std::unique_lock lock(mutex);
    return progressed.wait_for(lock, 20s, [&] { return echoes >= count; });
  };
  EXPECT_TRUE(waitForEchoes(150));
  // Reset before the withdrawal, so that threads failing to open the path wait. In the other order
  // they would find the event set and spin.
  ResetEvent(present);
  node.withdraw();
  int before;
  {
    std::lock_guard lock(mutex);
    // Taken while the device is away, so the 150 rounds waited for next depend on the device that
    // was published again and not on earlier work.
    before = echoes;
  }
  ASSERT_EQ(node.publish(record, peer), ERROR_SUCCESS);
  SetEvent(present);
  EXPECT_TRUE(waitForEchoes(before + 150));
  stop = true;
  for (auto& thread : threads) thread.join();
  // Closed after the joins, because a thread may still be waiting on it until then.
  CloseHandle(present);
  EXPECT_GT(failures.load(), 0);  // the vanishing was seen
  EXPECT_GT(cancels.load(), 0);
}

// ==================================================================== HID

TEST(HidLibrary, AnswersTheIdentityThePeerPublished) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode hid, printer;
  ASSERT_EQ(hid.publish(hidRecord(), peer), ERROR_SUCCESS);
  ASSERT_EQ(printer.publish(printerRecord(), peer), ERROR_SUCCESS);
  GUID guid{};
  HidD_GetHidGuid(&guid);
  EXPECT_TRUE(guid == GUID_DEVINTERFACE_HID);
  ASSERT_EQ(presentPaths(guid), std::vector<std::string>{hid.path()});

  Handle device(openDevice(hid.path()));
  ASSERT_TRUE(device.valid());
  HIDD_ATTRIBUTES attributes{};
  ASSERT_TRUE(HidD_GetAttributes(device, &attributes));
  EXPECT_EQ(attributes.Size, sizeof attributes);
  EXPECT_EQ(attributes.VendorID, 0x1A2B);
  EXPECT_EQ(attributes.ProductID, 0x3C4D);
  EXPECT_EQ(attributes.VersionNumber, 0x0100);

  char16_t serial[64] = {};
  ASSERT_TRUE(HidD_GetSerialNumberString(device, serial, sizeof serial));
  EXPECT_EQ(std::u16string(serial), u"SN0001\u00E9");
  // Eight bytes hold four UTF-16 units, while the text needs seven and a terminating zero, 16
  // bytes. The size is counted in bytes, and a buffer too small is refused, not filled in part.
  EXPECT_FALSE(HidD_GetSerialNumberString(device, serial, 8));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);

  PHIDP_PREPARSED_DATA preparsed = nullptr;
  ASSERT_TRUE(HidD_GetPreparsedData(device, &preparsed));
  HIDP_CAPS caps{};
  EXPECT_EQ(HidP_GetCaps(preparsed, &caps), HIDP_STATUS_SUCCESS);
  EXPECT_EQ(caps.InputReportByteLength, 8);
  EXPECT_EQ(caps.UsagePage, 0xFF00);
  EXPECT_EQ(caps.Usage, 1);
  EXPECT_TRUE(HidD_FreePreparsedData(preparsed));
  EXPECT_EQ(HidP_GetCaps(preparsed, &caps), HIDP_STATUS_INVALID_PREPARSED_DATA);  // freed
  EXPECT_FALSE(HidD_FreePreparsedData(preparsed));
  // Points at memory that exists but was not handed out by the library, so the call must recognise
  // its own pointers and cannot go by whether the address can be read.
  HidPreparsedData* madeUp = reinterpret_cast<HidPreparsedData*>(&caps);
  EXPECT_EQ(HidP_GetCaps(madeUp, &caps), HIDP_STATUS_INVALID_PREPARSED_DATA);

  // A printer interface is no HID interface; a closed handle is none at all.
  Handle notHid(openDevice(printer.path()));
  EXPECT_FALSE(HidD_GetAttributes(notHid, &attributes));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(HidD_GetAttributes(reinterpret_cast<HANDLE>(0x7FF0), &attributes));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Reads of one report: overlapped with a one-second wait, as a panel is read.
TEST(HidLibrary, ReportsAreReadOneAtATimeOnFreshHandles) {
  auto peer = std::make_shared<TestPeer>();
  DeviceNode hid;
  ASSERT_EQ(hid.publish(hidRecord(), peer), ERROR_SUCCESS);
  // The queue belongs to the peer and not to a handle, so the second report waits for the second
  // handle although the first is closed by then.
  peer->queueRead(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  peer->queueRead(Bytes{9, 9, 9, 9, 9, 9, 9, 9});
  for (int report = 0; report < 2; ++report) {
    Handle device(openDevice(hid.path(), FILE_FLAG_OVERLAPPED));
    ASSERT_TRUE(device.valid());
    Event event;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    BYTE buffer[8] = {};
    ReadFile(device, buffer, sizeof buffer, nullptr, &overlapped);
    ASSERT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    DWORD got = 0;
    ASSERT_TRUE(GetOverlappedResult(device, &overlapped, &got, FALSE));
    EXPECT_EQ(got, 8u);
    EXPECT_EQ(buffer[0], report == 0 ? 1 : 9);
  }
}

// The module whose code the device handles' thread runs is never unloaded:
// its dynamic section asks the loader to keep it (DF_1_NODELETE).
TEST(DeviceModule, StaysLoadedOnceLoaded) {
  struct Found {
    bool module = false;
    bool kept = false;
  } found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* found = static_cast<Found*>(data);
        // Returning 0 lets the walk over the loaded modules go on, and returning 1 further down
        // ends it at the match.
        if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libplatform_devices.so")) return 0;
        found->module = true;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
          // The header gives an address relative to where the module was loaded, so the load
          // address is added. The entries form an array ended by DT_NULL.
          const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
          for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_FLAGS_1 && (entry->d_un.d_val & DF_1_NODELETE) != 0) found->kept = true;
        }
        return 1;
      },
      &found);
  // Asserted first: without the module in the process, a missing flag would say nothing.
  ASSERT_TRUE(found.module);
  EXPECT_TRUE(found.kept);
}

}  // namespace
