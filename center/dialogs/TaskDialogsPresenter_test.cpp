// A task dialog on a real (virtual) display: the one-page question shows
// through the presenter with its text on the screen, and a click at the X
// server on its go-on button ends it with the answer the task reads. Its
// own program, since the presenter looks at DISPLAY once per process.
#include "platform/modules/modules.h"
#include "platform/user/presenter/Presenter.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/TextsOnScreen.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/VirtualScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using platform::user::testing::VirtualScreen;
using platform::user::testing::waitForTextsOnScreen;

using TaskDlgFunction = int (*)(int type, int a, void* b, void* c);

TEST(TaskDialogsPresenterTest, TheOnePageQuestionShowsOnTheDisplayAndGoesOnWithARealClick) {
  VirtualScreen screen;
  ASSERT_EQ(screen.failure(), "");
  auto& display = screen.display();

  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  folder = folder.substr(0, folder.rfind('\\') + 1);
  HMODULE library = LoadLibraryA((folder + "PNQTatg.dll").c_str());
  ASSERT_NE(library, nullptr);
  auto show =
      reinterpret_cast<TaskDlgFunction>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DisplayTaskDlg")));
  ASSERT_NE(show, nullptr);

  const int result = shownWhileDriven<int>([&] { return show(18, 0, nullptr, nullptr); },
                                           [&](UiDriver& ui) {
                                             HWND dialog = ui.waitFor(Query::ofText("Scanner Tasks"));
                                             ASSERT_NE(dialog, nullptr);
                                             ASSERT_TRUE(platform::user::presenter::running());
                                             ASSERT_TRUE(platform::user::presenter::waitUntilShown(dialog, 10000));
                                             EXPECT_TRUE(waitForTextsOnScreen(screen, dialog, {ui.child(dialog, 2012)},
                                                                              "task-dialogs-one-page-screen.png"));
                                             RECT goOn{};
                                             GetWindowRect(ui.child(dialog, 2011), &goOn);
                                             display.clickAt(POINT{(goOn.left + goOn.right) / 2,
                                                                   (goOn.top + goOn.bottom) / 2});
                                             EXPECT_TRUE(ui.waitUntilGone(dialog));
                                           });
  EXPECT_EQ(result, 2);
  FreeLibrary(library);
}

}  // namespace
