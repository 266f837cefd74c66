// The screen tester's task dialog screens beside the real task dialogs
// library, as the center lies beside it: each screen shows its dialog to
// the person, who closes it.
#include "center/app/shell/ScreenTester.h"

#include "platform/modules/modules.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace screen_tester_task_dialogs_test {
namespace {

using platform::user::testing::UiDriver;

TEST(ScreenTesterTaskDialogs, EachTaskDialogScreenShowsTheLibrarysDialog) {
  // The center's resource library lies in the test's own folder here.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string file(path);
  file = file.substr(0, file.rfind('\\') + 1) + "pnqtaior.dll";
  HMODULE resources = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(resources, nullptr);
  AfxSetResourceHandle(resources);
  CWinApp app;
  for (int screen : {201, 204, 205, 206, 239, 257, 258, 259, 260, 358, 359, 364, 411, 413, 414, 419, 421}) {
    SCOPED_TRACE(screen);
    CScreenTester tester;
    platform::user::testing::shownWhileDriven<int>(
        [&] {
          tester.ShowScreen(screen, 0);
          return 0;
        },
        [&](UiDriver& ui) {
          HWND dialog = nullptr;
          ASSERT_TRUE(ui.waitUntil([&] {
            for (HWND window : ui.topLevelWindows()) {
              DWORD process = 0;
              GetWindowThreadProcessId(window, &process);
              if (process == GetCurrentProcessId() && IsWindowVisible(window)) {
                dialog = window;
                return true;
              }
            }
            return false;
          }));
          platform::user::testing::galleryPicture(dialog, "center-screen-" + std::to_string(screen));
        });
  }
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(resources);
}

}  // namespace
}  // namespace screen_tester_task_dialogs_test
