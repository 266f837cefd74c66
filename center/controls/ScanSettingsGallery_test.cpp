// The scan settings controls together on a page as the center's scan page
// holds them, for the gallery: the page, and each list dropped over it.
#include "center/controls/BrightnessSlider.h"
#include "center/controls/ControlsModule.h"
#include "center/controls/OriginalSizeComboBox.h"
#include "center/controls/ScanIntentComboBox.h"
#include "center/controls/ScanQualityCombo.h"
#include "center/testing/ControlsHost.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/testing/UserLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace scan_settings_gallery_test {
namespace {

using center::testing::ControlsHost;
using center::testing::HostedPage;
using namespace center::testing;

TEST(ScanSettingsGalleryTest, ThePageAndEachDroppedListShowTheirTextsInTheCentersPage) {
  ASSERT_NE(InitControlsDLL(), 0);
  platform::setRootSetting("codepage", "936");
  prefs::testing::SetUserLocale("00000804");  // Chinese, PRC
  COriginalSizeComboBox size;
  CScanQualityCombo quality;
  CScanIntentComboBox intent;
  CBrightnessSlider brightness;
  HostedPage page(kSettingsPage, [&](ControlsHost& host) {
    size.SubclassDlgItem(kSizeCombo, &host);
    size.SetShowAutoCrop(1);
    size.SetScanSizes();
    quality.SubclassDlgItem(kQualityCombo, &host);
    quality.SetCurSelection(static_cast<AIO_SCAN_USE>(1));
    quality.AddAdvancedScan();
    intent.SubclassDlgItem(kIntentCombo, &host);
    brightness.SubclassDlgItem(kBrightnessSlider, &host);
    brightness.Init(3);
  });
  page.onPage([&] {
    // The rows the copy controls fill stay empty here.
    for (int id : {kPaperCombo, kFitCombo, kSpareCombo}) ::EnableWindow(page.control(id), FALSE);
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page.window(), "controls-scan-settings"),
            std::vector<std::string>{});
  EXPECT_TRUE(page.keepWithDroppedList(kSizeCombo, "controls-scan-size-dropped"));
  EXPECT_TRUE(page.keepWithDroppedList(kQualityCombo, "controls-scan-quality-dropped"));
  EXPECT_TRUE(page.keepWithDroppedList(kIntentCombo, "controls-scan-intent-dropped"));
}

}  // namespace
}  // namespace scan_settings_gallery_test
