/*
 * The tests play the server by calling the sink methods directly and watch what reaches the
 * callbacks. These are plain C functions, so they find the running test's state through a global
 * pointer that the fixture sets. They run on the handler's delivery thread, so the state has its
 * own lock and condition. Closing the gate holds that thread inside a callback, which lets a test
 * fill the queue from a known start. Each handler is local to its test, so its thread is joined
 * before the state goes away.
 */
#include "client/events/EventHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using client::EventHandler;
using client::EventKind;

const IID kSinkIid = {0x5A1E7C12, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

// What the callbacks saw, and a gate that holds the delivery thread.
struct Seen {
  std::mutex lock;
  std::condition_variable changed;
  // In gatedAlert a call counts only once it has passed the gate, so this tells finished calls
  // from entered ones.
  int calls = 0;
  // Open at first, so that only tests that close it before their first event are held.
  bool open = true;
  bool entered = false;
  std::vector<std::vector<unsigned char>> packets;
  // Set only by tests that register a callback which calls back into the handler.
  EventHandler* handler = nullptr;

  void count() {
    std::lock_guard guard(lock);
    ++calls;
    changed.notify_all();
  }
  // The condition is evaluated with the lock held and must not take it again. The result is false
  // if it still does not hold after 20 seconds, so a hang becomes a failed test.
  template <class Condition>
  bool waitFor(Condition condition) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 20s, condition);
  }
};
Seen* seen = nullptr;

void gatedAlert(DWORD, const unsigned char*, DWORD, DWORD) {
  std::unique_lock guard(seen->lock);
  seen->entered = true;
  seen->changed.notify_all();
  // Waiting releases the lock, which lets the test thread see that the callback was entered and
  // open the gate.
  seen->changed.wait(guard, [] { return seen->open; });
  ++seen->calls;
  seen->changed.notify_all();
}

void reregisteringAlert(DWORD handle, const unsigned char*, DWORD, DWORD clientId) {
  // A registration with the handler that is delivering: it takes the
  // handler's lock.
  seen->handler->registerCallback(static_cast<LONG>(clientId), static_cast<LONG>(handle),
                                  reinterpret_cast<void*>(&reregisteringAlert));
  // Counted after the registration has returned, so a deadlock there shows as a missing call. The
  // handler's lock is never taken with this one held.
  seen->count();
}

void unregisteringAlert(DWORD handle, const unsigned char*, DWORD, DWORD clientId) {
  // The callback's own pair, from its own delivery: nothing to wait for.
  seen->handler->unregisterCallback(static_cast<LONG>(clientId), static_cast<LONG>(handle));
  seen->count();
}

// Holds the delivery thread at its first packet until the gate opens.
LONG gatedScanPacket(DWORD, DWORD, DWORD, DWORD, const unsigned char* data, DWORD length) {
  std::unique_lock guard(seen->lock);
  seen->entered = true;
  seen->changed.notify_all();
  seen->changed.wait(guard, [] { return seen->open; });
  // Copied, because the bytes belong to the event and last only as long as the call.
  seen->packets.emplace_back(data, data + length);
  seen->changed.notify_all();
  return 0;
}

LONG scanPacket(DWORD, DWORD, DWORD, DWORD, const unsigned char* data, DWORD length) {
  std::lock_guard guard(seen->lock);
  seen->packets.emplace_back(data, data + length);
  seen->changed.notify_all();
  return 0;
}

class EventHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { seen = &state; }
  Seen state;
};

TEST_F(EventHandlerTest, AFullQueueDropsTheOldestAndNeverFailsTheServersCall) {
  EventHandler handler(EventKind::Alert, kSinkIid);
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&gatedAlert));
  state.open = false;
  const unsigned char alert[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK);
  // Once the callback is entered, the first event has left the queue and the count below starts
  // from an empty one.
  ASSERT_TRUE(state.waitFor([&] { return state.entered; }));
  // The delivery thread is held in the first callback: the rest queue up.
  constexpr int kMore = 1500;
  for (int i = 0; i < kMore; ++i) ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK) << i;
  // 1500 events meet a limit of 1000, so 500 are dropped. At 8 bytes each they stay far below the
  // byte bound, so the count alone decides.
  EXPECT_EQ(handler.dropped(), static_cast<std::uint64_t>(kMore - EventHandler::kQueueLimit));
  {
    std::lock_guard guard(state.lock);
    state.open = true;
  }
  state.changed.notify_all();
  // The held first event and the 1000 that stayed queued make 1001 calls.
  EXPECT_TRUE(state.waitFor([&] { return state.calls == 1 + static_cast<int>(EventHandler::kQueueLimit); }));
}

TEST_F(EventHandlerTest, ACallbackMayRegisterWithItsOwnHandler) {
  EventHandler handler(EventKind::Alert, kSinkIid);
  state.handler = &handler;
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&reregisteringAlert));
  const unsigned char alert[8] = {};
  // Each event after the first is delivered through the entry that the call before it wrote.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK);
  EXPECT_TRUE(state.waitFor([&] { return state.calls == 3; }));
}

// A client that unregisters may free what its callback uses at once: the
// unregistration returns only after a callback of the pair that is running.
TEST_F(EventHandlerTest, AnUnregistrationReturnsOnlyAfterItsRunningCallback) {
  EventHandler handler(EventKind::Alert, kSinkIid);
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&gatedAlert));
  state.open = false;
  const unsigned char alert[8] = {};
  ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK);
  ASSERT_TRUE(state.waitFor([&] { return state.entered; }));
  // A thread of its own is needed: the call has to block while the test goes on to open the gate.
  auto unregistering = std::async(std::launch::async, [&] {
    handler.unregisterCallback(1, 7);
    std::lock_guard guard(state.lock);
    return state.calls;  // the callbacks that had returned by then
  });
  // Expected, not asserted: leaving the test here with the gate closed would block in the future's
  // destructor.
  EXPECT_EQ(unregistering.wait_for(200ms), std::future_status::timeout) << "not held by the running callback";
  {
    std::lock_guard guard(state.lock);
    state.open = true;
  }
  state.changed.notify_all();
  // A count of 1 means the callback had finished when the unregistration returned; 0 would mean it
  // came back early.
  EXPECT_EQ(unregistering.get(), 1);
}

TEST_F(EventHandlerTest, ACallbackMayUnregisterItself) {
  EventHandler handler(EventKind::Alert, kSinkIid);
  state.handler = &handler;
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&unregisteringAlert));
  // A second handle serves as the marker: events are delivered in order, so its call shows that
  // both events for handle 7 have been dealt with.
  handler.registerCallback(1, 8, reinterpret_cast<void*>(&reregisteringAlert));
  const unsigned char alert[8] = {};
  ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK);
  ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK);  // finds no callback any more
  ASSERT_EQ(handler.onAlert(8, alert, 8, 1), S_OK);  // delivered after both
  // One call from each callback; the second event for handle 7 adds none.
  ASSERT_TRUE(state.waitFor([&] { return state.calls == 2; }));
}

TEST_F(EventHandlerTest, EventsReachOnlyTheCallbackOfTheirClientAndHandle) {
  EventHandler handler(EventKind::Alert, kSinkIid);
  state.handler = &handler;
  handler.registerCallback(2, 7, reinterpret_cast<void*>(&reregisteringAlert));
  const unsigned char alert[8] = {};
  ASSERT_EQ(handler.onAlert(7, alert, 8, 1), S_OK);  // another client's
  ASSERT_EQ(handler.onAlert(8, alert, 8, 2), S_OK);  // another handle
  ASSERT_EQ(handler.onAlert(7, alert, 8, 2), S_OK);
  // The two events that match no callback were queued first, so they have been passed over by the
  // time this call arrives.
  EXPECT_TRUE(state.waitFor([&] { return state.calls == 1; }));
  // Events of another kind are not this handler's.
  ASSERT_EQ(handler.onReport(2, 7, alert, 8), S_OK);
  ASSERT_EQ(handler.onAlert(7, alert, 8, 2), S_OK);
  EXPECT_TRUE(state.waitFor([&] { return state.calls == 2; }));
}

// A scan data packet: 1B 73 64, the payload length (16-bit little-endian),
// three more header bytes.
std::vector<unsigned char> scanData(std::size_t length, unsigned char fill) {
  // A length of 500 is stored as F4 01, since 500 = 1 * 256 + 244. The field holds at most 65535.
  std::vector<unsigned char> packet = {0x1B, 0x73, 0x64, static_cast<unsigned char>(length & 0xFF),
                                       static_cast<unsigned char>(length >> 8), 0, 0, 0};
  packet.insert(packet.end(), length, fill);
  return packet;
}

TEST_F(EventHandlerTest, ScanDataAreDeliveredOnePacketPerCallAndAPartialPacketIsDropped) {
  EventHandler handler(EventKind::AsyncData, kSinkIid);
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&scanPacket));
  std::vector<unsigned char> record;
  // The payloads are 117, 134 and 151 bytes long, so a packet split at the wrong place could not
  // match its expected copy.
  for (unsigned char fill : {0x11, 0x22, 0x33}) {
    const auto packet = scanData(100 + fill, fill);
    record.insert(record.end(), packet.begin(), packet.end());
  }
  const auto partial = scanData(500, 0x44);
  // The header announces 500 bytes but only 92 follow it, so the length check ends the record
  // here.
  record.insert(record.end(), partial.begin(), partial.begin() + 100);
  ASSERT_EQ(handler.onAsyncData(7, 1, record.data(), static_cast<LONG>(record.size()), 1, 9), S_OK);
  // A following record shows that the partial packet was not carried over.
  const auto last = scanData(10, 0x55);
  ASSERT_EQ(handler.onAsyncData(7, 1, last.data(), static_cast<LONG>(last.size()), 1, 9), S_OK);
  ASSERT_TRUE(state.waitFor([&] { return state.packets.size() == 4; }));
  std::lock_guard guard(state.lock);
  EXPECT_EQ(state.packets[0], scanData(100 + 0x11, 0x11));
  EXPECT_EQ(state.packets[1], scanData(100 + 0x22, 0x22));
  EXPECT_EQ(state.packets[2], scanData(100 + 0x33, 0x33));
  EXPECT_EQ(state.packets[3], last);
}

TEST_F(EventHandlerTest, ScanDataWaitForRoomInsteadOfBeingDropped) {
  EventHandler handler(EventKind::AsyncData, kSinkIid);
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&gatedScanPacket));
  state.open = false;
  const auto first = scanData(100, 0);
  ASSERT_EQ(handler.onAsyncData(7, 0, first.data(), static_cast<LONG>(first.size()), 1, 0), S_OK);
  ASSERT_TRUE(state.waitFor([&] { return state.entered; }));
  // More than the queue's bound in bytes: the server's calls wait.
  constexpr int kPackets = 100;
  auto feeder = std::async(std::launch::async, [&] {
    for (int i = 0; i < kPackets; ++i) {
      // A packet is 60008 bytes long. 69 of them (4140552 bytes) fit within the 4194304 the queue
      // holds; the 70th would make 4200560, so its call waits. The fill numbers the packets from 1
      // to 100.
      const auto packet = scanData(60000, static_cast<unsigned char>(i + 1));
      handler.onAsyncData(7, 0, packet.data(), static_cast<LONG>(packet.size()), 1, 0);
    }
  });
  // Not an assertion, so that the gate is opened even on failure; otherwise the future's
  // destructor would wait for a feeder that stays held.
  EXPECT_EQ(feeder.wait_for(500ms), std::future_status::timeout) << "the feeder was not held";
  {
    std::lock_guard guard(state.lock);
    state.open = true;
  }
  state.changed.notify_all();
  feeder.get();
  ASSERT_TRUE(state.waitFor([&] { return state.packets.size() == 1 + kPackets; }));
  EXPECT_EQ(handler.dropped(), 0u);
  // Byte 8 is the first of the payload and holds the packet's number, which proves the order as
  // well as the count. No lock is needed: the feeder is done and all 101 packets have arrived.
  for (int i = 0; i < kPackets; ++i) EXPECT_EQ(state.packets[static_cast<std::size_t>(i) + 1][8], i + 1) << i;
}

TEST_F(EventHandlerTest, ALostConnectionIsToldToTheScanCallbacksOfItsClientIds) {
  EventHandler handler(EventKind::AsyncData, kSinkIid);
  handler.registerCallback(1, 7, reinterpret_cast<void*>(&scanPacket));
  handler.registerCallback(2, 8, reinterpret_cast<void*>(&scanPacket));
  handler.connectionLost({1});
  // A packet queued after the news comes after it: all the news is in then.
  const auto marker = scanData(5, 0x77);
  ASSERT_EQ(handler.onAsyncData(7, 0, marker.data(), static_cast<LONG>(marker.size()), 1, 0), S_OK);
  ASSERT_TRUE(state.waitFor([&] { return !state.packets.empty() && state.packets.back() == marker; }));
  std::lock_guard guard(state.lock);
  // The status and the marker. News for client 2 would have been queued ahead of the marker and
  // made it three.
  ASSERT_EQ(state.packets.size(), 2u) << "only client 1's callback hears it";
  const auto& status = state.packets.front();
  ASSERT_GE(status.size(), 8u);
  EXPECT_EQ(status[0], 0x1B);
  EXPECT_EQ(status[1], 0x53);
  EXPECT_EQ(status[2], 0x53);
  EXPECT_EQ(status[3], 0x0B);  // the connection was lost
}

}  // namespace
