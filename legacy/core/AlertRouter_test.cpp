#include "legacy/core/AlertRouter.h"

#include "legacy/core/LegacyCodes.h"
#include "legacy/core/LegacyTrace.h"
#include "legacy/testing/MessageWindow.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>

namespace legacy {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::MessageWindow;
using testing::PostedMessage;

constexpr DWORD kHandle = 0x2003;

LegacyTrace& noTrace() {
  static LegacyTrace trace([] { return std::string(); });
  return trace;
}

TEST(AlertRouterTest, LegacyAlertMasksTranslateBitByBit) {
  struct Case {
    DWORD legacy;
    DWORD qmx;
  };
  const Case cases[] = {
      {0x1, 0x1},           {0x3FF, 0x3FF},      {0x400, 0},            {0x800, 0x400},
      {0x10000, 0x80000},   {0x20000, 0x8000},   {0x100000, 0x40000},   {0x200000, 0},
      {0x800000, 0x200000}, {0x4000000, 0x1000000}, {0x8000000, 0},    {0x400000, 0x100000},
      {0xFFFFFFFF, 0x100000}, {0x400 | 0x1, 0x1},
  };
  for (const Case& c : cases) EXPECT_EQ(toQmxAlertMask(c.legacy), c.qmx) << std::hex << c.legacy;
}

TEST(AlertRouterTest, TheStatusWindowWantsOnlyItsAlertsAndShortPacketsAreNone) {
  struct Case {
    Bytes packet;
    bool wanted;
    unsigned message;
  };
  const Case cases[] = {
      {{0xA5, 0, 7, 0, 0xF0, 0x73, 0, 0, 0, 0, 2, 0}, true, WM_BCE_WARNINGSEX},
      {{0xA5, 0, 7, 0, 0xF0, 0x73, 0, 0, 0, 0, 1}, true, WM_BCE_JOBOIRALERTEX},
      {{0xA5, 0, 7, 0, 0xF0, 0x73, 0, 0, 0, 0, 4, 0}, true, WM_BCE_CONFIGCHANGEEX},
      {{0xA5, 0, 7, 0, 0xF0, 0x73, 0, 0, 0, 0, 3, 0}, false, 0},
      // Too short for byte 10: no kind, nothing wanted.
      {{0xA5, 0, 7, 0, 0xF0, 0x73}, false, 0},
      {{0xA5, 0, 7, 0, 0xF0, 0x73, 0, 0, 0, 0}, false, 0},
      {{0xA5, 0, 7, 0, 0xF0, 0x03, 0x80, 1}, false, 0},
      {{0xA5, 0, 7, 0, 0xF0, 0x03}, false, 0},
      {{0xA5, 0, 7, 0, 0xF0}, false, 0},
      {{0xA5}, false, 0},
      {{}, false, 0},
      {{0x5A, 0, 7, 0, 0xF0, 0x73, 0, 0, 0, 0, 2}, false, 0},
      {{0xA5, 0, 7, 0, 0xF1, 0x73, 0, 0, 0, 0, 2}, false, 0},
  };
  for (const Case& c : cases) {
    unsigned message = 0;
    EXPECT_EQ(statusWindowAlert(c.packet.empty() ? nullptr : c.packet.data(), static_cast<DWORD>(c.packet.size()),
                                &message),
              c.wanted);
    if (c.wanted) {
      EXPECT_EQ(message, c.message);
    }
  }
  Bytes toner(20, 0);
  toner[0] = 0xA5, toner[4] = 0xF0, toner[5] = 0x03, toner[6] = 0x80, toner[7] = 1;
  unsigned message = 0;
  EXPECT_FALSE(statusWindowAlert(toner.data(), 20, &message));
  toner.push_back(0);
  EXPECT_TRUE(statusWindowAlert(toner.data(), 21, &message));
  EXPECT_EQ(message, WM_BCE_TONERPREDICTION);
}

TEST(AlertRouterTest, CpdAlertsAreStoredAndPostedAndResyncAlertsConsumed) {
  MessageWindow client;
  AlertStore store;
  const Bytes por = {0xA5, 0x00, 0x05, 0x00, 0xFF, 0x01, 0x00, 0x00};
  EXPECT_EQ(routeAlert(store, "cpdprinter", 0x50000 | kHandle, por.data(), 8, client.window(), noTrace()), 0u);
  const Bytes resync = {0xA5, 0x00, 0x09, 0x00, 0xF0, 0x73, 0x01, 0x01, 0x08, 0x01, 0x08, 0x00};
  EXPECT_EQ(routeAlert(store, "CpdPrinter", kHandle, resync.data(), 12, client.window(), noTrace()), 0u);
  Bytes status(24, 0);
  const Bytes head = {0xA5, 0x00, 0x15, 0x00, 0xF0, 0x73, 0x01, 0x01, 0x10, 0x01, 0x10, 0x00};
  std::copy(head.begin(), head.end(), status.begin());
  status[23] = 0x99;
  EXPECT_EQ(routeAlert(store, "CpdPrinter", kHandle, status.data(), 24, client.window(), noTrace()), 0u);
  ASSERT_TRUE(client.waitFor([](const auto& all) { return all.size() >= 2; }));
  client.drain();
  const auto messages = client.received();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, WM_BCE_DSA);
  EXPECT_EQ(messages[0].wParam, (0u << 16) | kHandle);
  EXPECT_EQ(messages[1].message, WM_BCE_CPD_STATUSCHANGE);
  EXPECT_EQ(messages[1].wParam, (1u << 16) | kHandle);
  EXPECT_EQ(messages[1].lParam, 0);

  // The bodies stay fetchable: the short alert's three bytes, the other's 19.
  unsigned char body[64] = {};
  WORD size = sizeof body;
  EXPECT_EQ(store.query(0, body, &size), BCE_OKAY);
  EXPECT_EQ(size, 3);
  size = 4;
  EXPECT_EQ(store.query(0x10001, body, &size), 19);
  EXPECT_EQ(size, 19);
  EXPECT_EQ(store.query(1, body, &size), BCE_OKAY);
  EXPECT_EQ(body[18], 0x99);
  EXPECT_EQ(store.query(1, body, &size), BCE_OKAY);
  EXPECT_EQ(store.query(2, body, &size), BCE_FAIL);
}

TEST(AlertRouterTest, HostilePacketsAreRejectedWithoutReadingPastThem) {
  MessageWindow client;
  AlertStore store;
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    // Exactly sized heap buffers: the address sanitizer sees any read past.
    const std::size_t length = random() % 26;
    std::unique_ptr<unsigned char[]> packet(length ? new unsigned char[length] : nullptr);
    for (std::size_t i = 0; i < length; ++i) packet[i] = static_cast<unsigned char>(random());
    if (length > 0 && round % 2) packet[0] = 0xA5;
    if (length > 4 && round % 3) packet[4] = 0xF0;
    if (length > 5 && round % 4 == 0) packet[5] = 0x73;
    const DWORD l = static_cast<DWORD>(length);
    const DWORD cpd = routeAlert(store, "CpdPrinter", kHandle, packet.get(), l, client.window(), noTrace());
    EXPECT_TRUE(cpd == 0 || cpd == ERROR_INVALID_PARAMETER);
    if (length < 8) {
      EXPECT_EQ(cpd, ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(routeAlert(store, "BpdPrinter", kHandle, packet.get(), l, client.window(), noTrace()), 0u);
  }
  EXPECT_EQ(routeAlert(store, "Scanner", kHandle, nullptr, 0, client.window(), noTrace()), ERROR_INVALID_FUNCTION);
}

TEST(AlertRouterTest, ADestroyedWindowIsNeverPostedTo) {
  auto client = std::make_unique<MessageWindow>();
  const HWND window = client->window();
  EXPECT_TRUE(postToLiveWindow(window, WM_BCE_DSA, 1, 0));
  client->destroy();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(postToLiveWindow(window, WM_BCE_DSA, 2, 0));
  EXPECT_FALSE(postToLiveWindow(nullptr, WM_BCE_DSA, 3, 0));
  AlertStore store;
  const Bytes por = {0xA5, 0x00, 0x05, 0x00, 0xFF, 0x01, 0x00, 0x00};
  // The alert is still handled (and stored) for a client that went away.
  EXPECT_EQ(routeAlert(store, "CpdPrinter", kHandle, por.data(), 8, window, noTrace()), 0u);
  EXPECT_EQ(store.nextAlertId(), 1);
}

TEST(AlertRouterTest, AlertsStoredFromManyThreadsGetDistinctIdsThatWrapAt65536) {
  AlertStore store;
  const Bytes alert = {0xA5, 0x00, 0x05, 0x00, 0xFF, 0x01, 0x00, 0x00};
  std::vector<std::thread> threads;
  std::vector<std::vector<WORD>> ids(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) ids[t].push_back(store.store(alert.data(), 8));
      store.setWindow(static_cast<DWORD>(t), nullptr);
    });
  for (auto& thread : threads) thread.join();
  std::set<WORD> all;
  for (const auto& list : ids) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), 8000u);
  EXPECT_EQ(store.nextAlertId(), 8000);

  for (int i = 8000; i < 65536; ++i) store.store(alert.data(), 8);
  EXPECT_EQ(store.nextAlertId(), 0);
  const Bytes newer = {0xA5, 0x00, 0x06, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x42};
  EXPECT_EQ(store.store(newer.data(), 9), 0);
  unsigned char body[8] = {};
  WORD size = sizeof body;
  EXPECT_EQ(store.query(0, body, &size), BCE_OKAY);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(body[3], 0x42);
  store.restart();
  EXPECT_EQ(store.nextAlertId(), 0);
}

}  // namespace
}  // namespace legacy
