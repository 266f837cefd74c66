// The test page on a printer that cannot print it, and the printer's sound
// switch.
#include "ui/utility/window/TestPage.h"

#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "ui/testing/PrinterDouble.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kTestPagePrinter = "Test Page Printer";

class TestPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(resources, nullptr);
    AfxSetResourceHandle(resources);
  }
  void TearDown() override {
    AfxSetResourceHandle(AfxGetInstanceHandle());
    platform::spooler::stopSpooler(10000);
  }
  // The documents the printer's queue holds or held.
  std::vector<std::string> documents() {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(kTestPagePrinter), &printer, nullptr)) return {};
    DWORD needed = 0;
    DWORD count = 0;
    EnumJobsA(printer, 0, 16, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<std::string> names;
    if (needed && EnumJobsA(printer, 0, 16, 1, buffer.data(), needed, &needed, &count)) {
      const auto* jobs = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
      for (DWORD i = 0; i < count; ++i) names.emplace_back(jobs[i].pDocument ? jobs[i].pDocument : "");
    }
    ClosePrinter(printer);
    return names;
  }
  HMODULE resources = LoadLibraryA("pnqtxkur.dll");
};

// A printer that gives no printing context (here the double's interface
// gives no settings, which its driver then refuses) gets no document and
// no half-open job.
TEST_F(TestPageTest, APrinterWithoutAContextGetsNoDocument) {
  ASSERT_TRUE(ui::testing::InstallDoublePrinter(kTestPagePrinter, {{1, 0, 2550, 3300, 75, 75, 2400, 3150}}, 300, 300));
  ASSERT_TRUE(ui::testing::SetPrinterNumber(kTestPagePrinter, ui::testing::kDoubleRefuseSettings, 1));
  ASSERT_EQ(CreateDCA(nullptr, kTestPagePrinter, nullptr, nullptr), nullptr);
  PrintTestPage(kTestPagePrinter);
  EXPECT_EQ(documents(), std::vector<std::string>{});
}

TEST(SoundSettingTest, TheSoundSwitchReadsAsStoredAndOnWhenMissing) {
  EXPECT_EQ(GetSoundSetting("Quiet Printer"), 1u);
  CRegistry registry;
  registry.SetFriendlyName("Quiet Printer");
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "XKU", 0, KEY_ALL_ACCESS, nullptr);
  const DWORD off = 0;
  registry.Write("Sound", reinterpret_cast<const BYTE*>(&off), sizeof off, REG_DWORD);
  registry.Close();
  EXPECT_EQ(GetSoundSetting("Quiet Printer"), 0u);
}

}  // namespace
