// The line under the scan preview on a host page: the selection's size in
// the user's units (the root's user locale) and the image file's size,
// with the units of the controls' resource library.
#include "center/controls/PreviewDetailsStatic.h"

#include "center/controls/ControlsModule.h"
#include "center/testing/ControlsHost.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace preview_details_static_test {

namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using center::testing::kPreviewDetails;
using center::testing::kPreviewPage;

// The resource library's units.
const std::string kCentimetres = "cm";
const std::string kInches = "in";

// The user's locale as Windows keeps it.
void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

class PreviewDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
    setUserLocale("00000804");  // Chinese, PRC
    page = std::make_unique<HostedPage>(kPreviewPage,
                                        [&](ControlsHost& host) { details.SubclassDlgItem(kPreviewDetails, &host); });
  }
  void TearDown() override { page.reset(); }
  std::string shown() {
    std::string text;
    page->onPage([&] { text = details.GetPreviewDetailsString().str(); });
    return text;
  }

  CPreviewDetailsStatic details;
  std::unique_ptr<HostedPage> page;
};

TEST_F(PreviewDetailsTest, TheSizeReadsInTheUsersUnits) {
  struct Case {
    const char* locale;
    float width, height;
    int swap;
    std::string text;
  } cases[] = {
      {"00000804", 8.5f, 11.0f, 0, "21.6 x 27.9 " + kCentimetres},
      {"00000804", 8.5f, 11.0f, 1, "27.9 x 21.6 " + kCentimetres},
      {"00000409", 8.5f, 11.0f, 0, "8.5 x 11.0 " + kInches},
      {"00000409", -1.0f, 11.0f, 0, ""},
      {"00000804", 8.5f, -0.1f, 0, ""},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.locale) + " " + std::to_string(each.width));
    setUserLocale(each.locale);
    page->onPage([&] {
      details.SetDetailsString(each.width, each.height, 0, each.swap);
      EXPECT_EQ(details.GetDimensionsString().str(), each.text);
    });
    EXPECT_EQ(shown(), each.text);
  }
}

// Letter at 300 dpi in colour is 25,245,000 bytes; a grey inch at 75 dpi
// 5,625.
TEST_F(PreviewDetailsTest, TheFileSizeFollowsTheSizeWhenAskedForAndStaysWhenHidden) {
  const std::string letter = "21.6 x 27.9 " + kCentimetres;
  page->onPage([&] {
    details.SetDetailsString(8.5f, 11.0f, AIO_COLOR_COLOR, 300, 1, 0);
    EXPECT_EQ(details.GetFileSizeInBytes(), 25245000);
    EXPECT_EQ(details.GetFileSizeString().str(), "24.1 MB");
  });
  EXPECT_EQ(shown(), letter + " 24.1 MB");

  page->onPage([&] { details.SetDetailsString(1.0f, 1.0f, AIO_COLOR_GRAYSCALE, 75, 0, 0); });
  EXPECT_EQ(shown(), "2.5 x 2.5 " + kCentimetres);  // the old size kept, not shown
  page->onPage([&] { details.SetScanPreview(1, 1); });
  EXPECT_EQ(shown(), "2.5 x 2.5 " + kCentimetres + " 24.1 MB");

  page->onPage([&] {
    details.SetDetailsString(1.0f, 1.0f, AIO_COLOR_GRAYSCALE, 75, 1, 0);
    EXPECT_EQ(details.GetFileSizeString().str(), "5.5 KB");
    EXPECT_EQ(details.GetFileSizeInBytes(), 5625);
    // No intent: no size, the byte count kept.
    details.SetDetailsString(1.0f, 1.0f, AIO_COLOR_NONE, 75, 1, 0);
    EXPECT_EQ(details.GetFileSizeString().str(), "");
    EXPECT_EQ(details.GetFileSizeInBytes(), 5625);
    details.SetDetailsString(8.5f, 11.0f, AIO_COLOR_COLOR, 300, 1, 0);
    details.Invalidate();
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-preview-details"),
            std::vector<std::string>{});
}

}  // namespace

}  // namespace preview_details_static_test
