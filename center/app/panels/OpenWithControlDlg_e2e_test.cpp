// End to end: a photo chosen in the file view opened with an image
// application of the center's list: the panel's launch-application task
// through the task framework, the real scan core and the data director
// starts the application (the director's double) on a file that holds the
// photo.
#include "center/app/panels/OpenWithControlDlg.h"

#include "center/app/panels/testing/OpenWithPanelWindow.h"
#include "center/app/testing/RoadDoubles.h"
#include "center/testing/AppListTesting.h"
#include "center/testing/CenterResources.h"
#include "center/testing/FilePictures.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskFiles.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using center::panels::testing::OpenWithPanelWindow;
using platform::user::testing::UiDriver;

constexpr char kPhoto[] = "C:\\Photos\\garden.jpg";
constexpr char kViewer[] = "C:\\Apps\\viewer.exe";

// Follows one file from the panel's list to the started program, then compares the picture that
// program received with the one on disk.
TEST(OpenWithPanelRoadTest, AChosenPhotoIsHandedWholeToTheImageApplicationOfTheList) {
  platform::setRootSetting("codepage", "936");
  platform::setRootSetting("messagebox", "ok");
  center::testing::CenterResources resources;
  ASSERT_NE(resources.module(), nullptr);
  ASSERT_TRUE(platform::registerProgram("viewer.exe", platform::programFolder() + "/scan_director_application_double"));
  // Stored before the window is created, because the panel fills its list from it while
  // initialising.
  center::testing::storeAppList({center::testing::appRecord("Photo Viewer", "Viewer", kViewer, "JPG,BMP")}, 0);
  ASSERT_TRUE(center::testing::writePicture(kPhoto, 600, 400, 150, platform::ImageFormat::Jpeg));
  scan::testing::Picture original;
  // The reference is read back from the JPEG, so the loss from that first compression does not
  // count as a difference.
  ASSERT_EQ(center::testing::readPicture(kPhoto, original), "");

  OpenWithPanelWindow window;
  window.onPanel([&] {
    window.panel().realTasks = true;
    // The main window's answer when the panel asks for the chosen file.
    window.main().chosenFile = kPhoto;
    window.panel().EnableOpen(1);
  });
  UiDriver ui;
  ASSERT_TRUE(ui.selectText(window.control(OpenWithControlDlg::kApplicationList), "Photo Viewer"));
  // Created with count 0 before the click, so a run that signals early is still counted and the
  // later wait finds it.
  HANDLE runs = CreateSemaphoreA(nullptr, 0, 100, "ScanApplicationRuns");
  ASSERT_NE(runs, nullptr);
  ASSERT_TRUE(ui.click(window.control(OpenWithControlDlg::kOpenButton)));
  // The task's result and the program's run are separate events, so each has its own wait: up to
  // 60 seconds here and 20 below.
  ASSERT_EQ(WaitForSingleObject(window.main().resultCame, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(window.read<std::vector<WPARAM>>([&] { return window.main().results; }), std::vector<WPARAM>{1});
  ASSERT_EQ(WaitForSingleObject(runs, 20000), WAIT_OBJECT_0);
  CloseHandle(runs);

  center::app::testing::ApplicationRun run;
  // A fatal failure inside the helper would only leave the helper; this wrapper ends the test too.
  ASSERT_NO_FATAL_FAILURE(center::app::testing::expectOneApplicationRun(kViewer, run));
  scan::testing::Picture handed;
  ASSERT_EQ(center::testing::pictureOfBytes(run.bytes, handed), "");
  const scan::testing::Difference difference = scan::testing::compare(handed, original);
  // The limits leave room for small differences, as from another lossy compression, where an exact
  // comparison would fail.
  EXPECT_LT(difference.mean, 6.0);
  EXPECT_LT(difference.farShare, 0.03);
}

}  // namespace
