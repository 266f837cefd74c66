// A panel request's scan to an application: the clipboard at its index,
// an application of the saved list at the panel's index (the photo editor
// with its switch), nothing beyond the list, text recognition raising the
// resolution to 300, and a panel of short names confirmed against the
// saved list, the later entry of a name winning.
#include "center/tasks/OpPanelScanToAppTask.h"

#include "center/testing/PanelTesting.h"
#include "center/testing/TaskTest.h"
#include "center/util/AIOLocale.h"
#include "platform/registry/registry.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace op_panel_scan_to_app_test {

DEVMON_REQUEST_DATA panelRequest(int appIndex, LONG dpi = 150) {
  DEVMON_REQUEST_DATA request{};
  std::strcpy(request.FriendlyName, "Nuvela K470 USB");
  request.DPI = {dpi, dpi};
  request.Area = {0, 0, 0, 0};
  request.ColorMode = 2;
  request.Content = 2;
  request.AppIndex = appIndex;
  return request;
}

using center::testing::saveApplicationList;
using center::testing::savedApplication;
using Resources = center::testing::CenterResources;

class OpPanelScanToAppTest : public center::testing::TaskTest {};

TEST_F(OpPanelScanToAppTest, ThePanelsIndexChoosesTheClipboardOrAnApplicationOfTheListAndNothingBeyond) {
  Resources resources({{8003, "english"}});
  ASSERT_EQ(CAIOLocale::IsDriverLangMismatch(), 0);
  saveApplicationList({savedApplication("Editor", "C:\\Program Files\\Edit\\nuvelpe.exe", "JPG,BMP")}, 1);
  {
    DEVMON_REQUEST_DATA request = panelRequest(0);
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.Application(), nullptr);
    EXPECT_EQ(task.SendInfo()->GetSendDestination(), DDS_CLIPBOARD);
  }
  {
    // The fifth position: after the four fixed ones, the list's first.
    DEVMON_REQUEST_DATA request = panelRequest(4);
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    ASSERT_TRUE(task.TranslateSettings());
    ASSERT_NE(task.Application(), nullptr);
    EXPECT_STREQ(task.Application()->szShortName, "Editor");
    EXPECT_EQ(task.SendInfo()->GetSendDestination(), DDS_APPLICATION);
    EXPECT_STREQ(task.SendInfo()->GetAppName(), "\"C:\\Program Files\\Edit\\nuvelpe.exe\" -s");
  }
  {
    // The clipboard also when an application was held before.
    DEVMON_REQUEST_DATA request = panelRequest(4);
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    ASSERT_TRUE(task.TranslateSettings());
    ASSERT_NE(task.Application(), nullptr);
    request.AppIndex = 0;
    ASSERT_TRUE(task.TranslateSettings());
    EXPECT_EQ(task.Application(), nullptr);
    EXPECT_EQ(task.SendInfo()->GetSendDestination(), DDS_CLIPBOARD);
  }
  {
    DEVMON_REQUEST_DATA request = panelRequest(5);
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    EXPECT_FALSE(task.TranslateSettings());
    EXPECT_EQ(task.Application(), nullptr);
    CAIOReturn result;
    EXPECT_NE(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_TRUE(scan->sends.empty());
  }
}

TEST_F(OpPanelScanToAppTest, TextRecognitionRaisesTheResolutionTo300) {
  Resources resources({{8003, "english"}});
  saveApplicationList({savedApplication("Words", "C:\\Program Files\\Words\\words.exe", "RTF,TXT")}, 1);
  const struct {
    LONG dpi;
    int expected;
  } cases[] = {{150, 300}, {300, 300}, {301, 301}};
  for (const auto& c : cases) {
    DEVMON_REQUEST_DATA request = panelRequest(4, c.dpi);
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    ASSERT_TRUE(task.TranslateSettings()) << c.dpi;
    int x = 0, y = 0;
    task.ScanInfo()->GetResolution(&x, &y);
    EXPECT_EQ(x, c.expected) << c.dpi;
    EXPECT_EQ(y, c.expected) << c.dpi;
    EXPECT_TRUE(task.SendInfo()->GetDoOCR()) << c.dpi;
  }
  // The clipboard takes the image as the panel asked.
  DEVMON_REQUEST_DATA request = panelRequest(0, 150);
  COpPanelScanToAppTask task;
  task.SetTaskParams(&request);
  ASSERT_TRUE(task.TranslateSettings());
  int x = 0, y = 0;
  task.ScanInfo()->GetResolution(&x, &y);
  EXPECT_EQ(x, 150);
}

TEST_F(OpPanelScanToAppTest, AShortNamePanelTakesTheLastSavedEntryOfTheNameOrFails) {
  // A language other than the installed one: the panel shows short names.
  Resources resources({{8003, "another language"}, {3787, "Editor"}, {3788, "Missing"}});
  ASSERT_EQ(CAIOLocale::IsDriverLangMismatch(), 1);
  saveApplicationList({savedApplication("Editor", "C:\\Apps\\first.exe", "JPG"), savedApplication("Other", "C:\\Apps\\other.exe", "JPG"),
            savedApplication("Editor", "C:\\Apps\\second.exe", "BMP")},
           3);
  {
    DEVMON_REQUEST_DATA request = panelRequest(3);  // the first after the three fixed ones
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    ASSERT_TRUE(task.TranslateSettings());
    ASSERT_NE(task.Application(), nullptr);
    EXPECT_STREQ(task.Application()->szAppPath, "C:\\Apps\\second.exe");
  }
  {
    DEVMON_REQUEST_DATA request = panelRequest(4);
    COpPanelScanToAppTask task;
    task.SetTaskParams(&request);
    EXPECT_FALSE(task.TranslateSettings());
    CAIOReturn result;
    EXPECT_NE(task.DoTask(&result), AIO_TASK_SUCCESS);
    EXPECT_TRUE(scan->sends.empty());
  }
  // A size that claims more entries than there are ends at the first
  // missing one.
  saveApplicationList({savedApplication("Other", "C:\\Apps\\other.exe", "JPG")}, 0x7FFFFFFF);
  DEVMON_REQUEST_DATA request = panelRequest(3);
  COpPanelScanToAppTask task;
  task.SetTaskParams(&request);
  EXPECT_FALSE(task.TranslateSettings());
}

}  // namespace op_panel_scan_to_app_test
