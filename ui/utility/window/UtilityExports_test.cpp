// The utility library's exports called in random orders, seeded, by a host
// that may call again while a modal window of the library runs, with each
// new window given Escape: never a crash, and every call returns once its
// windows are closed. And the re-entries that such orders found, one by
// one.
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/utility/window/testing/ExportsDriver.h"
#include "ui/utility/window/testing/UtilityHostRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;
using utility_testing::ExportsDriver;
using utility_testing::UtilityHostRecords;
using Action = ExportsDriver::Action;
using Step = ExportsDriver::Step;

constexpr const char* kSessionPrinter = "Office Printer";

// The value that picks `topic` (or a printer state) from its table.
template <std::size_t N>
std::int32_t pick(const std::int32_t (&table)[N], std::int32_t wanted) {
  for (std::size_t i = 0; i < N; ++i)
    if (table[i] == wanted) return static_cast<std::int32_t>(i);
  ADD_FAILURE() << wanted << " is in no table";
  return 0;
}

class UtilityExportsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.loaded()); }
  int terminate() {
    return host.onHostThread([&] { return host.entry<INT (*)()>("XKUTerminateNow")(); });
  }
  int choosePrinter(const char* list) {
    return host.onHostThread([&] { return host.entry<INT (*)(LPCSTR)>("XKUChoosePrinter")(list); });
  }

  HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  UiDriver ui;
  ExportsDriver driver{host, ui};
  UtilityHostRecords records{48, 80};
};

TEST_F(UtilityExportsTest, RandomOrdersOfTheExportsEndWithEveryCallReturned) {
  // Six runs: some ten seconds, a minute on a loaded machine.
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const auto steps = ExportsDriver::random(seed, 16);
    EXPECT_TRUE(driver.run(steps)) << "seed " << seed << ": " << driver.failure() << "\n"
                                   << ExportsDriver::describe(steps);
    EXPECT_EQ(driver.returned(), driver.calls()) << "seed " << seed;
  }
}

// Orders of the reminder's topic, the cartridge sheets, the privacy page and
// an unknown printer state, with Escape given to the reminder again while
// its choice is open (the second step: the choice is in front of it).
TEST_F(UtilityExportsTest, OrdersThatEndedTheReminderUnderItsChoiceEndWithEveryCallReturned) {
  const std::int32_t reminder = pick(ExportsDriver::kTopics, 600);
  const std::int32_t unknown = pick(ExportsDriver::kStates, 0x7fffffff);
  const std::vector<std::vector<Step>> orders = {
      {{Action::Init, reminder}, {Action::Escape, 1}},
      {{Action::Init, reminder},
       {Action::Escape, 1},
       {Action::Init, pick(ExportsDriver::kTopics, 315)},
       {Action::Init, reminder},
       {Action::UpdateStatus, unknown},
       {Action::Escape, 1},
       {Action::Init, pick(ExportsDriver::kTopics, 800)},
       {Action::Init, pick(ExportsDriver::kTopics, 316)},
       {Action::Init, reminder},
       {Action::Escape, 1},
       {Action::Escape, 0}},
  };
  for (const auto& steps : orders) {
    EXPECT_TRUE(driver.run(steps)) << driver.failure() << "\n" << ExportsDriver::describe(steps);
    EXPECT_EQ(driver.returned(), driver.calls()) << ExportsDriver::describe(steps);
  }
}

// The host ends the session and runs the printer chooser while the
// reminder's choice is open: the ended session, whose reminder waits in its
// choice's loop, is deleted only after that loop has returned.
TEST_F(UtilityExportsTest, AChooserInsideTheReminderChoiceOfAnEndedSessionLeavesTheReminderToItsLoop) {
  ASSERT_EQ(records.open(host, kSessionPrinter, 600), 1);
  HWND reminder = ui.waitFor(Query::ofText("Registration"));
  ASSERT_NE(reminder, nullptr);
  ASSERT_TRUE(ui.pressKey(reminder, VK_ESCAPE));
  HWND choice = ui.waitFor(Query::ofText("Reminder"));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(terminate(), 1);
  int chosen = 0;
  std::thread chooser([&] { chosen = choosePrinter("Office Printer\0Photo Printer\0"); });
  HWND list = ui.waitFor(Query::ofText("Printer Utility"));
  EXPECT_NE(list, nullptr);
  if (list) {
    EXPECT_TRUE(ui.pressKey(list, VK_ESCAPE));
  }
  chooser.join();
  EXPECT_EQ(chosen, -1);
  EXPECT_TRUE(ui.isVisible(reminder));
  ASSERT_TRUE(ui.isVisible(choice));
  ASSERT_TRUE(ui.click(GetDlgItem(choice, 7075)));
  EXPECT_TRUE(ui.waitUntilGone(choice));
  EXPECT_TRUE(ui.waitUntilGone(reminder));
  // The library is whole: the next session opens its reminder.
  ASSERT_EQ(records.open(host, kSessionPrinter, 600), 1);
  HWND next = ui.waitFor(Query::ofText("Registration"));
  EXPECT_NE(next, nullptr);
  EXPECT_EQ(terminate(), 1);
  EXPECT_TRUE(ui.waitUntilGone(next));
}

}  // namespace
