// The application list sent to the panel: cut to what the panel holds with
// the user told, nothing said when it fits, no list where the panel or the
// locale calls for double-byte names, nothing sent to a panel without a
// list, and the network variant only for the device that asked.
#include "center/tasks/OpPanelDownloadTask.h"

#include "center/tasks/AIOTask.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/TaskTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace op_panel_download_test {

using center::testing::CenterResources;
using center::testing::messageBoxSaid;

// `count` saved applications: with the four fixed entries, count + 4.
void saveApplications(int count) {
  std::vector<tagVIEWAPPINFO> list;
  for (int i = 0; i < count; ++i) {
    const std::string name = "App" + std::to_string(i);
    list.push_back(center::testing::savedApplication(name.c_str(), ("C:\\Apps\\" + name + ".exe").c_str(), "JPG"));
  }
  // The stored count must match the entries built above.
  center::testing::saveApplicationList(list, static_cast<DWORD>(count));
}

class OpPanelDownloadTest : public center::testing::TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    if (HasFatalFailure()) return;
    // The task reports through its logger; routed into message boxes, those lines can be checked
    // with messageBoxSaid.
    center::testing::logRecordsInMessageBoxes();
    // DoTask reaches SendList only with this flag set, so it is the default for these tests.
    scan->capability.lPanelListFlag = 1;
  }
};

TEST_F(OpPanelDownloadTest, AListLongerThanThePanelHoldsIsCutToItAndTheUserIsTold) {
  CenterResources resources;
  // Six saved and four fixed entries make 10, two more than the panel's 8.
  saveApplications(6);
  scan->capability.lMaxPanelApps = 8;
  OpPanelDownloadTask task;
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  const auto shown = dialogs->recorded();
  ASSERT_EQ(dialogs->kinds(), std::vector<unsigned>{AIO_DLG_APP_LIST_LIMIT});
  // The dialog is given the panel's maximum, not the excess.
  EXPECT_EQ(shown[0].argument, 8);
  // The space before the full stop comes from the format, which joins its three parts with spaces.
  EXPECT_TRUE(messageBoxSaid("The number of app to be downloaded exceeded the limit by 2 ."));
  ASSERT_EQ(scan->appListsSent.size(), 1u);
  EXPECT_TRUE(scan->appListsSent[0].list);
  EXPECT_EQ(scan->appListsSent[0].codePage, GetACP());
  EXPECT_EQ(scan->appListsSent[0].names.size(), 8u);
  EXPECT_EQ(result.GetHResult(), 0);
}

TEST_F(OpPanelDownloadTest, AListThatFitsIsSentWithoutAWord) {
  CenterResources resources;
  saveApplications(6);
  // The boundary case: 10 entries for 10 places leave an excess of 0, which still fits.
  scan->capability.lMaxPanelApps = 10;
  OpPanelDownloadTask task;
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_TRUE(dialogs->kinds().empty());
  EXPECT_FALSE(messageBoxSaid("exceeded the limit"));
  ASSERT_EQ(scan->appListsSent.size(), 1u);
  EXPECT_EQ(scan->appListsSent[0].names.size(), 10u);
}

TEST_F(OpPanelDownloadTest, DoubleByteNamesLeaveTheListToTheDevice) {
  // Each row fails a different one of SendList's three tests, in the order in which they are made.
  // "Not Asia" is logged after the first passes, so only the Asian locale lacks it.
  const struct {
    const char* what;
    const char* locale;
    const char* language;
    int dbcsPanel;
    bool notAsia;
  } cases[] = {
      {"an Asian locale", "00000411", "english", 0, false},
      {"another language", "00000409", "another language", 0, true},
      {"a double-byte panel", "00000409", "english", 1, true},
  };
  // Two saved and four fixed entries stay below the maximum of 10, so no limit dialog gets in the
  // way.
  saveApplications(2);
  scan->capability.lMaxPanelApps = 10;
  for (const auto& c : cases) {
    CenterResources resources(center::testing::centerStrings(c.language));
    center::testing::setUserLocale(c.locale);
    scan->reset();
    scan->capability.lPanelListFlag = 1;
    scan->capability.lMaxPanelApps = 10;
    scan->dbcsPanel = c.dbcsPanel;
    // Message boxes pile up over the rows, so the search starts at those added by this one.
    const std::size_t before = center::testing::messageBoxes().size();
    OpPanelDownloadTask task;
    CAIOReturn result;
    EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << c.what;
    // The send still happens, once, with code page 0 and no list.
    ASSERT_EQ(scan->appListsSent.size(), 1u) << c.what;
    EXPECT_EQ(scan->appListsSent[0].codePage, 0u) << c.what;
    EXPECT_FALSE(scan->appListsSent[0].list) << c.what;
    EXPECT_EQ(messageBoxSaid("Not Asia", before), c.notAsia) << c.what;
  }
}

TEST_F(OpPanelDownloadTest, APanelWithoutAListGetsNothingButTheUserIsStillTold) {
  CenterResources resources;
  saveApplications(6);
  // CheckListSize runs before the flag is looked at, so 10 entries against 8 raise the dialog
  // though nothing is sent.
  scan->capability.lPanelListFlag = 0;
  scan->capability.lMaxPanelApps = 8;
  OpPanelDownloadTask task;
  CAIOReturn result;
  EXPECT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS);
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{AIO_DLG_APP_LIST_LIMIT});
  EXPECT_TRUE(scan->appListsSent.empty());
  // A scan core that fails the send: failure, its code kept.
  scan->capability.lPanelListFlag = 1;
  scan->appListCode = -8;
  // A new task and record, so the stored -8 can only come from this run.
  OpPanelDownloadTask failing;
  CAIOReturn failed;
  EXPECT_EQ(failing.DoTask(&failed), AIO_TASK_FAILURE);
  EXPECT_EQ(failed.GetHResult(), -8);
}

TEST_F(OpPanelDownloadTest, TheNetworkVariantSendsOnlyForARequestToItsDevice) {
  CenterResources resources;
  saveApplications(2);
  scan->capability.lMaxPanelApps = 10;
  CAIOTask handle(AIO_TASK_NETWORK_APPLIST_DOWNLOAD);
  ASSERT_NE(handle.operator->(), nullptr);
  CAIOReturn result;
  // With no request set, TranslateSettings returns false and the run ends before anything is sent.
  EXPECT_EQ(handle->DoTask(&result), AIO_TASK_SETTINGS_FAILED);
  EXPECT_TRUE(scan->appListsSent.empty());
  DEVMON_REQUEST_DATA request = center::testing::panelScanRequest();
  request.Request = DEVMON_REQUEST_SEND_APPLIST;
  request.TransportType = SC_TRANSPORT_NETWORK;
  // The same task is used again: a run refused for want of a request does not spoil the next one.
  // The task keeps only the pointer, so the request has to outlive the run.
  handle->SetTaskParams(&request);
  EXPECT_EQ(handle->DoTask(&result), AIO_TASK_SUCCESS);
  ASSERT_EQ(scan->appListsSent.size(), 1u);
  // The scan core gets the scan device that belongs to the printer named in the request.
  EXPECT_STREQ(handle->ScanInfo()->GetDeviceName(), "Nuvela K470 USB");
  // The direct variant has a task number of its own, which must also yield a task.
  CAIOTask direct(AIO_TASK_OPPANEL_DOWNLOAD);
  EXPECT_NE(direct.operator->(), nullptr);
}

}  // namespace op_panel_download_test
