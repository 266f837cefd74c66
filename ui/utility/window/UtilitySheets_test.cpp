// The utility wizard sheets, made on a thread with its own message loop
// over the utility library's resources.
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CUtilityWizardSheet2.h"
#include "ui/utility/window/NeighbourWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

class UtilitySheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    host.onHostThread([this] {
      AfxSetResourceHandle(host.library());
      return 1;
    });
  }
  // The resource library plays the library the host loads.
  HostDouble host{"pnqtxkur.dll", "XKUFilterDllMsg"};
  UiDriver ui;
};

TEST_F(UtilitySheetsTest, TheTwoUtilitySheetsDifferOnlyInTheirTitleAndASheetWithoutPagesIsRefused) {
  EXPECT_EQ(host.onHostThread([] {
    CUtilityWizardSheet empty(nullptr);
    return static_cast<int>(empty.DoModal());
  }),
            -1);
  const struct {
    bool second;
    const char* title;
  } cases[] = {{false, "Ink tank check"}, {true, "Ink tanks"}};
  for (const auto& c : cases) {
    auto page = std::make_shared<CNeighbourPage>(6901);
    std::shared_ptr<CUtilityWizardSheet> sheet;
    ASSERT_EQ(host.onHostThread([&] {
      sheet =
          c.second ? std::make_shared<CUtilityWizardSheet2>(nullptr) : std::make_shared<CUtilityWizardSheet>(nullptr);
      sheet->AddPage(page.get());
      sheet->m_nModal = 0;
      return sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE) ? 1 : 0;
    }),
              1);
    HWND window = ui.waitFor(Query::ofText(c.title));
    EXPECT_NE(window, nullptr) << c.title;
    host.onHostThread([&] {
      sheet.reset();
      page.reset();
      return 1;
    });
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.title;
  }
}

}  // namespace
