// pnqtins loaded by name as the install program loads it: each numbered
// dialog shown with its texts and picture from the companions, answered as
// a person answers it, and pictured for the gallery.
#include "hostdialogs/ins/InstallDialogsInterface.h"
#include "hostdialogs/ins/resource.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// What the install program's callback was asked, and its answers.
std::vector<std::int32_t> asked;

// Stands in for the install program: notes each message and fills the record when asked. The data
// is a pointer to a pointer, hence the double dereference.
std::int32_t callback(std::int32_t message, void* data, std::int32_t) {
  asked.push_back(message);
  if (message == INS_FILL_PC_NAME) {
    auto* record = *static_cast<PCNAMERECORD**>(data);
    std::strcpy(record->PcName, "OFFICE-PC");
    std::strcpy(record->Pin, "1234");
    record->CodePage = 1252;
  }
  // One answer serves all messages: 1 means a filled record, INS_PRINTER_ACCEPTED and
  // INS_NAME_APPLIED alike.
  return 1;
}

class InstallDialogsLibraryTest : public ::testing::Test {
 protected:
  // Each test starts with a freshly initialised library and an empty list; the list is global, so
  // messages of an earlier test would otherwise remain in it.
  void SetUp() override {
    library = LoadLibraryA("pnqtins.dll");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(entry<InitializeFunction>("Initialize")());
    asked.clear();
  }
  // Also runs when SetUp failed, so the library may be null. Terminate comes first, because its
  // code is gone once the library is freed.
  void TearDown() override {
    if (!library) return;
    entry<TerminateFunction>("Terminate")();
    FreeLibrary(library);
  }
  // GetProcAddress knows no types, so Function must be the signature the interface header gives
  // for that export.
  template <class Function>
  Function entry(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }
  // Shows the dialog while `drive` answers it.
  int display(int dialog, const std::function<void(UiDriver&)>& drive) {
    const auto show = entry<DisplayDialogFunction>("DisplayDialog");
    return platform::user::testing::shownWhileDriven<int>([&] { return show(dialog, &callback); }, drive);
  }

  HMODULE library = nullptr;
};

// Goes through the three dialogs in turn: the connection is answered with the peer button and OK,
// which must give 8, and the other two are cancelled, which must give 2.
TEST_F(InstallDialogsLibraryTest, EachDialogShowsItsTextsWholeAndAnswersAsThePersonChose) {
  const struct {
    int dialog;
    const char* title;
    const char* picture;
    int result;
  } cases[] = {
      {INS_DIALOG_CONNECTION, "Printer Installation", "pnqtins-connection", INS_PEER_TO_PEER},
      {INS_DIALOG_SHARED_PRINTER, "Printer Installation", "pnqtins-shared-printer", IDCANCEL},
      {INS_DIALOG_PC_NAME, "Computer Name", "pnqtins-pc-name", IDCANCEL},
  };
  for (const auto& each : cases) {
    const int result = display(each.dialog, [&each](UiDriver& ui) {
      HWND window = ui.waitFor(Query::ofText(each.title));
      ASSERT_NE(window, nullptr) << each.picture;
      EXPECT_EQ(galleryPicture(window, each.picture), std::vector<std::string>{});
      if (each.dialog == INS_DIALOG_CONNECTION) {
        ui.click(ui.child(window, IDC_PEER));
        ui.click(ui.child(window, IDOK));
      } else {
        if (each.dialog == INS_DIALOG_PC_NAME) {
          // Shows that the name written by the callback travelled through the record into the edit
          // control.
          EXPECT_EQ(ui.text(ui.child(window, IDC_PC_NAME)), "OFFICE-PC");
        }
        ui.click(ui.child(window, IDCANCEL));
      }
      // The first two dialogs share a title, so the next search by title needs this window gone.
      EXPECT_TRUE(ui.waitUntilGone(window));
    });
    EXPECT_EQ(result, each.result) << each.picture;
  }
  // Over all three dialogs only the opening of the PC name dialog calls the callback; cancelling
  // neither checks a share nor applies a name.
  EXPECT_EQ(asked, std::vector<std::int32_t>{INS_FILL_PC_NAME});
}

}  // namespace
