// The task dialogs library's loads of its resource library: every call of
// DisplayTaskDlg loads it for itself and frees it, whatever the type and
// however the dialog ends. A program of its own: the 3D window's load,
// which the other tests make, lasts as long as its process.
#include "center/dialogs/NoticeDialogs.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDialogsCaller.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using center::dialogs::CImageSizeRecord;
using center::testing::TaskDialogsCaller;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

constexpr const char* kCaption = "Scanner Tasks";

// No user of the resource library is left: a load of ours is its only one
// (a second free finds nothing).
void expectResourcesFree(const std::string& why) {
  const std::string path = TaskDialogsCaller::callerFolder() + "pnqtatgr.dll";
  HMODULE ours = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(ours, nullptr) << why;
  EXPECT_TRUE(FreeLibrary(ours)) << why;
  EXPECT_FALSE(FreeLibrary(ours)) << why << ": the resource library is still held";
}

TEST(TaskDialogsLoadsTest, EveryCallLoadsTheResourceLibraryForItselfAndFreesIt) {
  ASSERT_TRUE(center::testing::addPrinter("Desk Fax", "Qzv Fax Driver"));
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  center::testing::setTwainDeviceAnswer(0);
  CImageSizeRecord size{0, 0, 2.0, 1, 0};
  CStringList devices;
  for (const char* name : {"Scanner A", "Scanner B"}) devices.AddTail(name);
  const struct {
    int type;
    void* b;
    void* c;
    const char* caption;  // null: nothing to answer
    bool messageBox;
  } calls[] = {
      {0, nullptr, nullptr, nullptr, false},
      {1, nullptr, nullptr, kCaption, false},
      {2, reinterpret_cast<void*>(&center::testing::twainLampCallback), nullptr, nullptr, false},
      {3, nullptr, nullptr, nullptr, false},
      {4, nullptr, nullptr, kCaption, false},
      {5, nullptr, nullptr, nullptr, true},
      {6, nullptr, nullptr, nullptr, false},
      {7, nullptr, nullptr, nullptr, false},  // the one fax printer, taken unasked
      {8, nullptr, nullptr, kCaption, false},
      {9, nullptr, nullptr, kCaption, false},
      {10, nullptr, nullptr, kCaption, false},
      {11, nullptr, nullptr, kCaption, false},
      {12, nullptr, nullptr, kCaption, false},
      {13, nullptr, nullptr, nullptr, false},
      {14, nullptr, nullptr, kCaption, false},
      {15, nullptr, &size, kCaption, false},
      {15, nullptr, nullptr, nullptr, false},
      {16, nullptr, nullptr, nullptr, false},
      {17, nullptr, &devices, kCaption, false},
      {17, nullptr, nullptr, nullptr, false},
      {18, nullptr, nullptr, kCaption, false},
      {19, nullptr, nullptr, "E-mail not available", false},
      {20, nullptr, nullptr, kCaption, false},
      {21, nullptr, nullptr, nullptr, true},
      {22, nullptr, nullptr, nullptr, false},
      {23, nullptr, nullptr, kCaption, false},
      {24, nullptr, nullptr, nullptr, true},
      {25, nullptr, nullptr, "Scanning", false},
      {26, nullptr, nullptr, nullptr, false},
  };
  for (const auto& call : calls) {
    const std::string why = "type " + std::to_string(call.type);
    shownWhileDriven<int>([&] { return library.show(call.type, 0, call.b, call.c); },
                          [&](UiDriver& ui) {
                            if (call.messageBox) {
                              HWND box = ui.waitForMessageBox();
                              ASSERT_NE(box, nullptr) << why;
                              ui.answerMessageBox(box, call.type == 5 ? IDNO : IDOK);
                            } else if (call.caption) {
                              HWND dialog = ui.waitFor(Query::ofText(call.caption));
                              ASSERT_NE(dialog, nullptr) << why;
                              ui.pressKey(dialog, VK_ESCAPE);
                            }
                          });
    expectResourcesFree(why);
  }
}

}  // namespace
