// The center's save dialog as a person answers it while a task runs: what
// it offered (its file types, its extension's name), then a name typed and
// Enter pressed, or Cancel; the question whether to replace a file that is
// there answered Yes or No (after No the dialog is cancelled). Header only: the tests that drive dialogs link
// the layer's driver.
#pragma once

#include "platform/commdlg/commdlg.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace center::testing {

struct SaveDialogSeen {
  bool shown = false;
  std::vector<std::string> types;  // the file type list, in order
  std::vector<std::string> gallery;  // what the gallery picture reported
  // The replace question, when it was asked, and whether the dialog was
  // still there after No.
  std::string question;
  bool stayedAfterNo = false;
};

// Runs `task` (the test's thread) while the save dialog is answered with
// `name` (empty: Cancel). `picture`, when given, is the gallery name.
// `replace` (IDYES, IDNO) answers the question whether to replace the file
// named; 0: none is expected.
inline int runAnsweringSaveDialog(const std::function<int()>& task, const std::string& name, SaveDialogSeen& seen,
                                  const char* picture = nullptr, int replace = 0) {
  using platform::user::testing::Query;
  using platform::user::testing::UiDriver;
  return platform::user::testing::shownWhileDriven<int>(task, [&](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Save As"));
    if (!window) return;
    seen.shown = true;
    seen.types = ui.items(ui.child(window, cmb1));
    if (picture) seen.gallery = platform::user::testing::galleryPicture(window, picture);
    if (name.empty()) {
      ui.click(ui.child(window, IDCANCEL));
      ui.waitUntilGone(window);
      return;
    }
    HWND box = ui.child(window, edt1);
    ui.focusOn(box);
    SendMessageA(box, EM_SETSEL, 0, -1);
    ui.type(box, name);
    ui.pressKey(box, VK_RETURN);
    if (replace) {
      HWND question = ui.waitForMessageBox();
      if (!question) return;
      seen.question = ui.messageBoxText(question);
      ui.answerMessageBox(question, replace);
      if (replace != IDYES) {
        seen.stayedAfterNo = ui.isVisible(window);
        ui.click(ui.child(window, IDCANCEL));
      }
    }
    ui.waitUntilGone(window);
  });
}

}  // namespace center::testing
