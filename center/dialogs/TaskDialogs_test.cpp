// The task dialogs library as its callers meet it: loaded by full path, its
// three exports called as the tasks call them, and each dialog used as a
// person would (the driver clicks, presses keys, ticks boxes); the tests
// assert on the answers, the texts shown and the stored switches.
#include "center/dialogs/TaskDialogs.h"

#include "center/dialogs/NoticeDialogs.h"
#include "center/tasks/TaskDlgHandler.h"
#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDialogsCaller.h"
#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using center::dialogs::CImageSizeRecord;
using center::testing::storedSwitch;
using center::testing::storedText;
using center::testing::storeSwitch;
using center::testing::storeText;
using center::testing::TaskDialogsCaller;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;

// Most of the dialogs share this caption, so a search by it finds whichever of them is up. Types
// 19 and 25 have captions of their own.
constexpr const char* kCaption = "Scanner Tasks";

// What a person does to end a dialog.
// OkCommand: the OK command (1) itself, as another window sends it.
enum class Act { Click, Enter, Escape, CloseBox, OkCommand };

// A step without a button, such as {Act::Escape}, leaves id at 0, and neither perform nor describe
// reads it then.
struct Step {
  Act act;
  int id = 0;  // the button of a click
};

// Clicks and keys go through the driver, while the close box and the OK command are posted, so the
// dialog takes them in its own message loop. It returns void because a failed ASSERT leaves the
// function with a bare return; the test itself goes on.
void perform(UiDriver& ui, HWND dialog, const Step& step) {
  switch (step.act) {
    case Act::Click:
      ASSERT_TRUE(ui.click(ui.child(dialog, step.id))) << step.id;
      break;
    case Act::Enter:
      ASSERT_TRUE(ui.pressKey(dialog, VK_RETURN));
      break;
    case Act::Escape:
      ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE));
      break;
    case Act::CloseBox:
      // What the caption's close box sends.
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Act::OkCommand:
      // The zero lParam names no control, so this command also reaches a dialog that has no button
      // 1. The one-page question is such a case: its buttons are 2011 and 2.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      break;
  }
}

// Names the step in a failure message: {Act::Click, 2011} reads "click 2011". The return after the
// switch serves a value outside the enum.
std::string describe(const Step& step) {
  switch (step.act) {
    case Act::Click:
      return "click " + std::to_string(step.id);
    case Act::Enter:
      return "Enter";
    case Act::Escape:
      return "Esc";
    case Act::CloseBox:
      return "close box";
    case Act::OkCommand:
      return "OK command";
  }
  return "";
}

// Shows `type` and lets `drive` act on the dialog of caption `caption`.
int shown(const TaskDialogsCaller& library, int type, int a, void* b, void* c, const char* caption,
          const std::function<void(UiDriver&, HWND)>& drive) {
  // The result is what the library's call returns once the dialog is over. A modal dialog keeps
  // that call waiting, so drive has to close the dialog or see it end by itself.
  return shownWhileDriven<int>([&] { return library.show(type, a, b, c); },
                               [&](UiDriver& ui) {
                                 HWND dialog = ui.waitFor(Query::ofText(caption));
                                 ASSERT_NE(dialog, nullptr) << "type " << type;
                                 drive(ui, dialog);
                               });
}

// Reads the whole log afresh at each call, so a caller can compare the number of lines before and
// after a click. A log that does not exist yet gives an empty list.
std::vector<std::string> helpShown() {
  std::ifstream log(platform::rootPath() + "/user/help.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// ------------------------------------------------------------ the exports

TEST(TaskDialogsTest, TheLibraryShowsItsThreeEntriesAndNothingElseOfItsOwn) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
}

TEST(TaskDialogsTest, TypesWithoutADialogAnswerAtOnce) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  UiDriver ui(200);
  // -1 and 1000 lie outside the types in use and answer 1 like the types without a dialog. The
  // calls are made without a driver, since nothing should wait for a person.
  for (int type : {0, 6, 16, 26, -1, 1000}) {
    EXPECT_EQ(library.show(type), 1) << type;
  }
  // No record, no list: the answers the tasks read as "nothing to do".
  EXPECT_EQ(library.show(15, 0, nullptr, nullptr), 2);
  // For type 22 a null last argument means hide. With no window there to hide, the answer is still
  // 1.
  EXPECT_EQ(library.show(22, 0, nullptr, nullptr), 1);
  EXPECT_EQ(ui.find(Query::ofText(kCaption)), nullptr);
}

TEST(TaskDialogsTest, WithoutItsResourceLibraryNothingShowsAndEveryEntryFails) {
  // The library is loaded from another folder. It looks for its resources only beside itself, so
  // there it finds none, even though they lie in the caller's folder.
  TaskDialogsCaller library(TaskDialogsCaller::callerFolder() + "..\\center-dialogs-bare\\");
  ASSERT_TRUE(library.loaded());
  for (int type : {1, 2, 5, 12, 18, 21, 24, 25}) EXPECT_EQ(library.show(type, 1), 1) << type;
  for (int percent : {0, 40, 100}) EXPECT_EQ(library.progress(percent), 1) << percent;
  // The two directions fail differently: a show that could not happen answers 0, and a hide that
  // finds no window answers 1.
  EXPECT_EQ(library.threeD(1), 0);
  EXPECT_EQ(library.threeD(0), 1);
  // The callers' records and callback are left alone.
  center::testing::AttachmentRecord record =
      center::testing::saveFileRecord("C:\\Scans\\page.jpg", "C:\\Scans\\Page", 2, 3, false);
  // The copy is compared byte for byte after the call, so a write to any field of the caller's
  // record shows.
  const center::testing::AttachmentRecord before = record;
  EXPECT_EQ(library.show(3, 1, nullptr, &record), 1);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  CStringList devices;
  for (const char* name : {"Scanner A", "Scanner B"}) devices.AddTail(name);
  // Neither the answer for several devices nor a reordering may come from a call that showed
  // nothing, so the head is checked as well as the result.
  EXPECT_EQ(library.show(17, 0, nullptr, &devices), 1);
  EXPECT_EQ(std::string(devices.GetHead()), "Scanner A");
  // The counter is set back first, so the 0 below means that this very call never asked the
  // callback.
  center::testing::resetTwainLampQuestions();
  EXPECT_EQ(library.show(2, 0, reinterpret_cast<void*>(&center::testing::twainLampCallback)), 1);
  EXPECT_EQ(center::testing::twainLampQuestions(), 0);
}

// ------------------------------------------------ notices and questions

struct Closing {
  // The first two members are the arguments of show, and the last is the answer the call has to
  // return after the step. The two pointer arguments are null for all rows.
  int type;
  int a;
  const char* caption;
  Step step;
  int result;
};

// The same act means different things by type, so the answers cannot be taken from one dialog to
// another: Esc gives 1 for type 1, 2 for type 10, 3 for type 12. Within type 19 the close box
// gives 6 but Esc gives 2.
TEST(TaskDialogsTest, EveryWayOfClosingANoticeGivesTheAnswerItsCallerReads) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  const Closing cases[] = {
      // The busy notice: 1 however it ends.
      {1, 0, kCaption, {Act::Click, 2}, 1},
      {1, 0, kCaption, {Act::Enter}, 1},
      {1, 0, kCaption, {Act::Escape}, 1},
      {1, 0, kCaption, {Act::CloseBox}, 1},
      // The device's notice.
      {10, 0, kCaption, {Act::Click, 16064}, 3},
      {10, 0, kCaption, {Act::Click, 1}, 1},
      {10, 0, kCaption, {Act::Enter}, 1},
      {10, 0, kCaption, {Act::Escape}, 2},
      {10, 0, kCaption, {Act::OkCommand}, 1},
      // The device needs attention: 2 tries again.
      {12, 0, kCaption, {Act::Click, 1}, 2},
      {12, 0, kCaption, {Act::Enter}, 2},
      {12, 1, kCaption, {Act::Click, 2}, 3},
      {12, 1, kCaption, {Act::Escape}, 3},
      {12, 1, kCaption, {Act::CloseBox}, 3},
      // The memory message.
      {14, 6, kCaption, {Act::Click, 1}, 1},
      {14, 7, kCaption, {Act::Escape}, 2},
      // One page only.
      {18, 0, kCaption, {Act::Click, 2011}, 2},
      {18, 0, kCaption, {Act::Enter}, 2},
      {18, 0, kCaption, {Act::Click, 2}, 3},
      {18, 0, kCaption, {Act::Escape}, 3},
      {18, 0, kCaption, {Act::CloseBox}, 3},
      // Its OK command is neither of its buttons.
      {18, 0, kCaption, {Act::OkCommand}, 1},
      // The device cannot e-mail.
      {19, 1, "E-mail not available", {Act::Click, 2014}, 5},
      {19, 1, "E-mail not available", {Act::Click, 19107}, 6},
      {19, 0, "E-mail not available", {Act::Click, 19107}, 6},
      {19, 1, "E-mail not available", {Act::CloseBox}, 6},
      {19, 1, "E-mail not available", {Act::Escape}, 2},
      {19, 1, "E-mail not available", {Act::OkCommand}, 1},
      // Below the bed: 1 however it ends.
      {23, 1, kCaption, {Act::Click, 2}, 1},
      {23, 1, kCaption, {Act::Escape}, 1},
      {23, 1, kCaption, {Act::CloseBox}, 1},
      // The progress window shown modally: 2 however it ends.
      {25, 0, "Scanning", {Act::Click, 1010}, 2},
      {25, 0, "Scanning", {Act::Escape}, 2},
      {25, 0, "Scanning", {Act::CloseBox}, 2},
      {25, 0, "Scanning", {Act::Enter}, 2},
  };
  // Each row opens its dialog anew, so no row depends on how the one before it ended. The failure
  // text carries type, argument and step, since many rows differ in the step alone.
  for (const Closing& c : cases) {
    const int result = shown(library, c.type, c.a, nullptr, nullptr, c.caption,
                             [&](UiDriver& ui, HWND dialog) { perform(ui, dialog, c.step); });
    EXPECT_EQ(result, c.result) << "type " << c.type << " a " << c.a << ", " << describe(c.step);
  }
}

TEST(TaskDialogsTest, TheNoticesShowTheirTextsAndOnlyTheChoicesTheyOffer) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The retry dialog's stop button says what the caller's text set means.
  for (int set : {0, 1}) {
    // The second argument picks the text set: 0 labels button 2 "Stop", 1 labels it "Cancel scan".
    // The heading is the same in both.
    shown(library, 12, set, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
      EXPECT_EQ(ui.text(ui.child(dialog, 2)), set ? "Cancel scan" : "Stop");
      EXPECT_EQ(ui.text(ui.child(dialog, 16072)), "The scanner needs attention");
      // The picture check returns a list of strings, and an empty one is a pass. Comparing it with
      // an empty vector prints whatever it reports when the test fails.
      EXPECT_EQ(galleryPicture(dialog, set ? "task-dialogs-retry-scanning" : "task-dialogs-retry"),
                std::vector<std::string>{});
      ui.click(ui.child(dialog, 2));
    });
  }
  // Code 6 has four more lines; any other code hides the last two and
  // keeps the template's heading.
  shown(library, 14, 6, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.text(ui.child(dialog, 17001)), "There is not enough memory for this scan.");
    EXPECT_TRUE(ui.isVisible(ui.child(dialog, 17013)));
    EXPECT_EQ(ui.text(ui.child(dialog, 17014)), "- or make the scan area smaller.");
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-memory"), std::vector<std::string>{});
    ui.pressKey(dialog, VK_ESCAPE);
  });
  shown(library, 14, 7, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.text(ui.child(dialog, 17001)), "The scan could not be finished.");
    EXPECT_FALSE(ui.isVisible(ui.child(dialog, 17013)));
    EXPECT_FALSE(ui.isVisible(ui.child(dialog, 17014)));
    ui.pressKey(dialog, VK_ESCAPE);
  });
  // Without the offer the choice is hidden, and a click that still comes
  // does nothing.
  const int declined = shown(library, 19, 0, nullptr, nullptr, "E-mail not available", [&](UiDriver& ui, HWND dialog) {
    HWND choice = ui.child(dialog, 2014);
    EXPECT_FALSE(ui.isVisible(choice));
    EXPECT_EQ(ui.text(ui.child(dialog, 19102)), "The files could not be handed to the mail program.");
    // Sent and not posted, so the dialog has handled the command by the time the next line looks
    // whether it is still visible.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(2014, BN_CLICKED), reinterpret_cast<LPARAM>(choice));
    EXPECT_TRUE(IsWindowVisible(dialog));
    ui.click(ui.child(dialog, 19107));
  });
  EXPECT_EQ(declined, 6);
  shown(library, 19, 1, nullptr, nullptr, "E-mail not available", [&](UiDriver& ui, HWND dialog) {
    EXPECT_TRUE(ui.isVisible(ui.child(dialog, 2014)));
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-email-unavailable"), std::vector<std::string>{});
    ui.click(ui.child(dialog, 19107));
  });
  // The pictures of the rest.
  const struct {
    int type;
    const char* name;
  } pictures[] = {{1, "task-dialogs-busy"},
                  {10, "task-dialogs-notice"},
                  {18, "task-dialogs-one-page"},
                  {23, "task-dialogs-area-limit"}};
  // All four share the caption and end on Esc. Their answers are left out here, since the table of
  // closings checks them.
  for (const auto& picture : pictures) {
    shown(library, picture.type, 1, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
      EXPECT_EQ(galleryPicture(dialog, picture.name), std::vector<std::string>{});
      ui.pressKey(dialog, VK_ESCAPE);
    });
  }
}

TEST(TaskDialogsTest, HelpButtonsOpenTheirTopicAndTheDialogStays) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  const struct {
    int type;
    int button;
    const char* topic;
    int result;
  } cases[] = {
      {1, 16005, "pnqtxku.hlp\t1\t80", 1}, {10, 16065, "pnqtxku.hlp\t1\t68", 2}, {18, 2016, "pnqtsccp.hlp\t1\t501", 3}};
  for (const auto& c : cases) {
    // The log grows over the rows, so only a count taken before the click tells this row's line
    // from the earlier ones.
    const std::size_t before = helpShown().size();
    const int result = shown(library, c.type, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
      ASSERT_TRUE(ui.click(ui.child(dialog, c.button)));
      ASSERT_TRUE(ui.waitUntil([&] { return helpShown().size() > before; }));
      EXPECT_TRUE(IsWindowVisible(dialog));
      // Help does not end the dialog, so the answer is that of the Esc pressed here: 1, 2 and 3
      // for the three types.
      ui.pressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(result, c.result) << c.type;
    const std::vector<std::string> lines = helpShown();
    ASSERT_GT(lines.size(), before);
    const std::string& line = lines.back();
    // Only the end of the line is compared, so whatever stands before the help file's name does
    // not matter.
    EXPECT_EQ(line.substr(line.size() - std::string(c.topic).size()), c.topic) << line;
  }
}

// Sets the user's locale as the registry holds it, a string of hexadecimal digits. It stays set
// after the call, so a test that depends on the locale has to write its own first.
void setUserLocale(const char* locale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // A REG_SZ value is stored with its terminating zero, hence the length plus one.
  RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                 static_cast<DWORD>(std::strlen(locale) + 1));
  RegCloseKey(key);
}

TEST(TaskDialogsTest, TheMessageBoxTypesAskAndAnswerAsTheTasksRead) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  const struct {
    int type;
    int answer;
    const char* text;
    int result;
  } cases[] = {
      {5, IDYES, "Do you want to scan another page?", 5},
      {5, IDNO, "Do you want to scan another page?", 6},
      {21, IDOK, "The fax set-up is being started. Follow its steps, then send the fax again.", 2},
      {24, IDOK, "The scanned pages could not be sent. Check the connection to the mail server and try again.", 2},
  };
  for (const auto& c : cases) {
    // 00000409 is US English. Type 24 chooses its text by this value, so it is fixed before every
    // row and not left to what an earlier test wrote.
    setUserLocale("00000409");
    // The box's own numbers are not passed on: IDYES is 6 but type 5 answers 5 for it, and IDNO is
    // 7 but becomes 6. For types 21 and 24 OK becomes 2.
    const int result = shownWhileDriven<int>([&] { return library.show(c.type); },
                                             [&](UiDriver& ui) {
                                               HWND box = ui.waitForMessageBox();
                                               ASSERT_NE(box, nullptr) << c.type;
                                               EXPECT_EQ(ui.messageBoxText(box), c.text);
                                               EXPECT_EQ(ui.text(box), kCaption);
                                               ui.answerMessageBox(box, c.answer);
                                             });
    EXPECT_EQ(result, c.result) << c.type;
  }
  // The send failure's text for an Asian user locale.
  setUserLocale("00000411");
  // 00000411 is Japanese. The locale changes the text only, and the answer stays 2.
  const int result = shownWhileDriven<int>([&] { return library.show(24); },
                                           [&](UiDriver& ui) {
                                             HWND box = ui.waitForMessageBox();
                                             ASSERT_NE(box, nullptr);
                                             EXPECT_EQ(ui.messageBoxText(box),
                                                       "The scanned pages could not be sent. Check the mail "
                                                       "program's settings and try again.");
                                             ui.answerMessageBox(box, IDOK);
                                           });
  EXPECT_EQ(result, 2);
}

// ------------------------------------------------------ the lamp warm-up

TEST(TaskDialogsTest, TheLampDialogGoesOnWhenTheLampIsWarmAndWaitsForCancelWhileItIsNot) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The callback travels as an untyped pointer in the third argument of show, and the dialog calls
  // it to ask about the lamp.
  void* callback = reinterpret_cast<void*>(&center::testing::twainLampCallback);
  // Warm at the first question: the dialog ends by itself with 2.
  center::testing::setTwainDeviceAnswer(0);
  center::testing::resetTwainLampQuestions();
  // The driver only watches: if the dialog did not end by itself, the wait would fail. The single
  // question counted below shows that it stopped asking once the lamp was warm.
  const int warm = shown(library, 2, 0, callback, nullptr, kCaption,
                         [&](UiDriver& ui, HWND dialog) { EXPECT_TRUE(ui.waitUntilGone(dialog, true)); });
  EXPECT_EQ(warm, 2);
  EXPECT_EQ(center::testing::twainLampQuestions(), 1);
  // Still warming: the dialog keeps asking until the user cancels.
  center::testing::setTwainDeviceAnswer(3);
  // Reset again, because the warm run above has already counted one question and the wait for two
  // would otherwise be met too early.
  center::testing::resetTwainLampQuestions();
  const int cancelled = shown(library, 2, 0, callback, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    platform::user::AnimationRecord animation;
    ASSERT_TRUE(platform::user::animationOf(ui.child(dialog, 16011), animation));
    EXPECT_EQ(animation.clip, "#16012");
    EXPECT_TRUE(animation.playing);
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-lamp"), std::vector<std::string>{});
    // The second question comes a second after the first.
    ASSERT_TRUE(center::testing::waitForTwainLampQuestions(2));
    // Two questions have been answered with "not warm" by now, and the dialog must have survived
    // both. Only then does the click give the answer 3 its meaning as a cancel.
    EXPECT_TRUE(IsWindowVisible(dialog));
    ui.click(ui.child(dialog, 2));
  });
  EXPECT_EQ(cancelled, 3);
}

// ------------------------------------------------------ the size warning

TEST(TaskDialogsTest, TheSizeWarningShowsTheSizeInItsUnitOrKeepsTheTemplate) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  const struct {
    CImageSizeRecord record;
    const char* title;
    const char* body;
  } cases[] = {
      {{1, 0, 12.34, 2, 0},
       "Large attachment",
       "The scanned image will be about 12.3 MB large. Large files are slow to send by e-mail."},
      {{0, 0, 640.0, 1, 0}, "Large file", "The file will be about 640.0 KB large. Saving it may take a while."},
      // No size, or a unit the library does not know: the template's texts.
      {{0, 0, -1.0, 2, 0}, "Large file", "The file will be large."},
      {{1, 0, 3.0, 7, 0}, "Large file", "The file will be large."},
  };
  for (const auto& c : cases) {
    // The table is const and show takes a plain pointer, so each call gets a copy of its own.
    CImageSizeRecord record = c.record;
    const int result = shown(library, 15, 0, nullptr, &record, kCaption, [&](UiDriver& ui, HWND dialog) {
      EXPECT_EQ(ui.text(ui.child(dialog, 18017)), c.title);
      EXPECT_EQ(ui.text(ui.child(dialog, 18018)), c.body);
      ui.pressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(result, 1) << c.body;
  }
  CImageSizeRecord record{1, 0, 12.34, 2, 0};
  const int smaller = shown(library, 15, 0, nullptr, &record, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-size-warning"), std::vector<std::string>{});
    // This button has an answer of its own, 30, while Esc in the rows above gives 1.
    ui.click(ui.child(dialog, 17015));
  });
  EXPECT_EQ(smaller, 30);
}

// This test calls the helper itself and needs no dialog. In the last row the hit is at 6, so "%d
// %n " is kept and the value "%s%n" follows it as plain text. The rows with two placeholders or
// none must come back unchanged.
TEST(TaskDialogsTest, APlaceholderIsReplacedOnceAndNeverReadAsAFormat) {
  struct Case {
    const char* text;
    const char* value;
    bool replaced;
    const char* result;
  };
  const Case cases[] = {
      {"about %s large", "12.3 MB", true, "about 12.3 MB large"},
      {"%s and %s", "x", false, "%s and %s"},
      {"no placeholder", "x", false, "no placeholder"},
      {"%d %n %s", "%s%n", true, "%d %n %s%n"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    EXPECT_EQ(center::dialogs::ReplaceOnePlaceholder(text, CString(c.value)), c.replaced) << c.text;
    EXPECT_EQ(std::string(text), c.result);
  }
}

// --------------------------------------------------------- the reminders

TEST(TaskDialogsTest, TheFeederReminderIsSkippedWhenSwitchedOffAndCancelStoresTheBox) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // A stored 0 answers 2 at once, so the call needs no driver.
  storeSwitch("ADFRemind", 0);
  EXPECT_EQ(library.show(11), 2);
  // 5 turns the reminder on like any value but 0 would be expected to by its reader, and it is a
  // value the box would not store. Finding 5 again after OK thus shows that OK wrote nothing.
  storeSwitch("ADFRemind", 5);
  const int ok = shown(library, 11, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-feeder-reminder"), std::vector<std::string>{});
    ui.click(ui.child(dialog, 1));
  });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(storedSwitch("ADFRemind"), 5u);
  const int cancelled = shown(library, 11, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    // The box is clicked before Esc, and here it is the cancel that stores it: the switch becomes
    // 0, and the next call is skipped with 2.
    ui.click(ui.child(dialog, 16069));
    ui.pressKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(cancelled, 2);
  EXPECT_EQ(storedSwitch("ADFRemind"), 0u);
  EXPECT_EQ(library.show(11), 2);
}

TEST(TaskDialogsTest, TheDisplayWarningShowsWhenForcedAndOkStoresTheBox) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The second argument 1 forces the warning, whatever the screen and the switch say. Esc answers
  // 3 and must leave the switch unwritten, so it is checked for being absent and not for a value.
  const int cancelled = shown(library, 13, 1, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-display-warning"), std::vector<std::string>{});
    ui.pressKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(cancelled, 3);
  EXPECT_FALSE(storedSwitch("ShowDisplayWarning").has_value());
  // 2 keeps an unforced warning away, as the screen table of the next test shows, so the dialog
  // that opens now opens because it is forced.
  storeSwitch("ShowDisplayWarning", 2);
  const int ok = shown(library, 13, 1, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    // Here it is OK that stores the box, the other way round from the feeder reminder: the click
    // on the box and then OK turn the 2 into 0.
    ui.click(ui.child(dialog, 16091));
    ui.click(ui.child(dialog, 1));
  });
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(storedSwitch("ShowDisplayWarning"), 0u);
}

TEST(TaskDialogsTest, TheDisplayWarningShowsOnSmallOrPaletteScreensWhileItsSwitchIsOne) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The warning needs a screen small in both directions or one of 8 bits, and a switch that is 1
  // or absent. 640x480 shows it, while 1024x480 and 640x768 do not. With the switch at 2 or 0 even
  // 640x480 stays silent.
  const struct {
    const char* width;
    const char* height;
    const char* bits;
    std::optional<DWORD> stored;
    bool shows;
  } cases[] = {
      {"640", "480", "32", std::nullopt, true},
      {"1024", "480", "32", std::nullopt, false},
      {"640", "768", "32", std::nullopt, false},
      {"1024", "768", "8", 1u, true},
      {"1024", "768", "32", 1u, false},
      {"640", "480", "32", 2u, false},
      {"640", "480", "8", 0u, false},
  };
  for (const auto& c : cases) {
    platform::setRootSetting("screenwidth", c.width);
    platform::setRootSetting("screenheight", c.height);
    platform::setRootSetting("displaybits", c.bits);
    // A row without a stored value does not clear the switch, so such rows have to stand before
    // those that write it.
    if (c.stored) storeSwitch("ShowDisplayWarning", *c.stored);
    bool shows = false;
    const int result = shownWhileDriven<int>([&] { return library.show(13, 0); },
                                             [&](UiDriver& ui) {
                                               // The wait is long where the dialog is due and short
                                               // where it is not, so the silent rows do not cost
                                               // the full time. An unexpected dialog is still
                                               // closed by the Esc below.
                                               UiDriver quick(c.shows ? 10000 : 300);
                                               HWND dialog = quick.waitFor(Query::ofText(kCaption));
                                               shows = dialog != nullptr;
                                               if (dialog) ui.pressKey(dialog, VK_ESCAPE);
                                             });
    EXPECT_EQ(shows, c.shows) << c.width << "x" << c.height << "x" << c.bits;
    // 3 is the answer of Esc and 2 that of a warning that was not shown.
    EXPECT_EQ(result, c.shows ? 3 : 2) << c.width << "x" << c.height << "x" << c.bits;
  }
}

TEST(TaskDialogsTest, ThePanelLimitNoticeTellsTheLimitAndAnswersOneUntilItsSwitchExists) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The 8 is the number that appears in the text. With no switch stored yet, OK answers 1 and
  // writes the switch as 1.
  const int first = shown(library, 20, 8, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(ui.text(ui.child(dialog, 19201)),
              "The device's panel can show at most 8 applications. The first ones of the list are shown.");
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-panel-limit"), std::vector<std::string>{});
    ui.click(ui.child(dialog, 1));
  });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(storedSwitch("OpPanelMaxAppErrRemind"), 1u);
  // The switch exists now, and closing the dialog answers 2. The box was clicked first and the
  // close box stores it, so the switch becomes 0 and the last call answers 2 without a dialog.
  const int again = shown(library, 20, 8, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    ui.click(ui.child(dialog, 19202));
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(again, 2);
  EXPECT_EQ(storedSwitch("OpPanelMaxAppErrRemind"), 0u);
  EXPECT_EQ(library.show(20, 8), 2);
}

TEST(TaskDialogsTest, TheEmailOrFaxQuestionStoresItsBoxForEveryChoiceButEscape) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The first member sets the box's starting tick, and the stored value is the tick at the end.
  // Row two starts ticked and is unticked, so 0 is stored. Row three starts unticked, and even the
  // close box stores that 0. Only Esc stores nothing.
  const struct {
    int a;
    bool untick;
    Step step;
    int result;
    std::optional<DWORD> stored;
  } cases[] = {
      {1, false, {Act::Click, 16035}, 5, 1u},
      {1, true, {Act::Click, 16036}, 6, 0u},
      {0, false, {Act::CloseBox}, 6, 0u},
      {1, false, {Act::Escape}, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    // The value an earlier row stored is removed, so that finding none after Esc means that Esc
    // did not write one.
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    if (registry.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS)) {
      try {
        registry.DeleteValue("AlwaysAskEmailFax");
      } catch (CRegistryException* error) {
        // Deleting a value that is not there may throw, and that is no failure here. The exception
        // arrives as a pointer and is released through its own Delete.
        error->Delete();
      }
    }
    const int result = shown(library, 4, c.a, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
      EXPECT_EQ(ui.checkState(ui.child(dialog, 16034)), c.a ? BST_CHECKED : BST_UNCHECKED);
      if (c.untick) ui.click(ui.child(dialog, 16034));
      // This holds for the first row alone, so the picture is taken once, with the box ticked and
      // untouched.
      if (c.a && !c.untick && c.step.act == Act::Click) {
        EXPECT_EQ(galleryPicture(dialog, "task-dialogs-email-or-fax"), std::vector<std::string>{});
      }
      perform(ui, dialog, c.step);
    });
    EXPECT_EQ(result, c.result) << describe(c.step);
    EXPECT_EQ(storedSwitch("AlwaysAskEmailFax"), c.stored) << describe(c.step);
  }
}

// ------------------------------------------------------ the fax printer

TEST(TaskDialogsTest, OneFaxPrinterIsTakenUnaskedAndStoredByItsDriverName) {
  ASSERT_TRUE(center::testing::addPrinter("Office Laser", "Laser Class Driver"));
  // The odd capitals show that "fax" is found whatever its case. A fax printer's driver name is
  // stored in capitals, so "Qzv fAx Driver" becomes "QZV FAX DRIVER".
  ASSERT_TRUE(center::testing::addPrinter("Desk Fax", "Qzv fAx Driver"));
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  EXPECT_EQ(library.show(7), 1);
  EXPECT_EQ(storedText("FaxDriver"), "QZV FAX DRIVER");
  EXPECT_EQ(UiDriver(200).find(Query::ofText(kCaption)), nullptr);
}

TEST(TaskDialogsTest, WithSeveralFaxPrintersNothingIsStoredUntilTheUserChooses) {
  ASSERT_TRUE(center::testing::addPrinter("First Fax", "Fax Driver A"));
  ASSERT_TRUE(center::testing::addPrinter("Office Laser", "Laser Class Driver"));
  ASSERT_TRUE(center::testing::addPrinter("Second Fax", "Fax Driver B"));
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  storeText("FaxDriver", "Earlier Choice");
  // Cancel leaves the earlier choice: the next fax is not sent to a
  // printer nobody chose. A stored name that matches no printer
  // preselects the first entry.
  const int cancelled = shown(library, 7, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    HWND list = ui.child(dialog, 16049);
    // The fax printers come in reverse order of name, and the laser printer is left out. The entry
    // numbers used below depend on this: 0 is Second Fax and 1 is First Fax.
    EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Second Fax", "First Fax"}));
    EXPECT_EQ(ui.selection(list), 0);
    EXPECT_EQ(ui.text(ui.child(dialog, 16046)), "Choose the fax printer to send with:");
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-fax-printer"), std::vector<std::string>{});
    ui.pressKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(cancelled, 2);
  EXPECT_EQ(storedText("FaxDriver"), "Earlier Choice");
  // The stored parts choose the preselected entry; OK stores the choice.
  storeText("FaxDriver", "FAX;DRIVER A");
  // The stored text is taken apart at the semicolon. "FAX" fits both drivers, and only "DRIVER A"
  // tells them apart, so First Fax, entry 1, is preselected.
  const int chosen = shown(library, 7, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    HWND list = ui.child(dialog, 16049);
    EXPECT_EQ(ui.selection(list), 1);
    // Entry 0 is Second Fax with the driver "Fax Driver B". Its name reaches the store in
    // capitals.
    ui.select(list, 0);
    ui.click(ui.child(dialog, 1));
  });
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(storedText("FaxDriver"), "FAX DRIVER B");
}

TEST(TaskDialogsTest, WithoutAFaxPrinterTheNoticeOffersEveryPrinter) {
  ASSERT_TRUE(center::testing::addPrinter("Office Laser", "Laser Class Driver"));
  ASSERT_TRUE(center::testing::addPrinter("Photo Printer", "Photo Class Driver"));
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // No printer here has "fax" in its name or driver, so type 7 opens the notice before any list.
  // Declining it answers 2, and the store stays empty.
  const int declined = shown(library, 7, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    ASSERT_NE(ui.child(dialog, 16054), nullptr);
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-no-fax-printer"), std::vector<std::string>{});
    ui.click(ui.child(dialog, 2));
  });
  EXPECT_EQ(declined, 2);
  EXPECT_EQ(storedText("FaxDriver"), "");
  // Accepted: every printer is listed, driver names as they are.
  const int chosen = shownWhileDriven<int>(
      [&] { return library.show(7); },
      [&](UiDriver& ui) {
        HWND notice = ui.waitFor(Query::ofText(kCaption));
        ASSERT_NE(notice, nullptr);
        ui.click(ui.child(notice, 16054));
        // The notice and the list share one caption. Without waiting for the first to go, the next
        // search could find the notice again.
        ASSERT_TRUE(ui.waitUntilGone(notice));
        HWND dialog = ui.waitFor(Query::ofText(kCaption));
        ASSERT_NE(dialog, nullptr);
        HWND list = ui.child(dialog, 16049);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ui.text(ui.child(dialog, 16046)), "No fax printer was found. Choose the printer to send with:");
        EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Photo Printer", "Office Laser"}));
        // Entry 1 is Office Laser. Chosen from the list of every printer, its driver name is
        // stored with its capitals as they are, unlike a fax driver's.
        ui.select(list, 1);
        ui.click(ui.child(dialog, 1));
      });
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(storedText("FaxDriver"), "Laser Class Driver");
  // The notice alone.
  EXPECT_EQ(shown(library, 9, 0, nullptr, nullptr, kCaption,
                  [&](UiDriver& ui, HWND dialog) { ui.click(ui.child(dialog, 16054)); }),
            1);
  // Type 9 shows the notice and no list after it, and declining answers 0 here where type 7 gives
  // 2.
  EXPECT_EQ(shown(library, 9, 0, nullptr, nullptr, kCaption,
                  [&](UiDriver& ui, HWND dialog) { ui.pressKey(dialog, VK_ESCAPE); }),
            0);
}

TEST(TaskDialogsTest, TypeEightListsEveryPrinterAndStoresTheChosenDriver) {
  ASSERT_TRUE(center::testing::addPrinter("Office Laser", "Laser Class Driver"));
  ASSERT_TRUE(center::testing::addPrinter("Desk Fax", "Qzv Fax Driver"));
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // A stored driver longer than a driver name can be is not read.
  storeText("FaxDriver", std::string(300, 'L'));
  // The overlong name is not used, so the first entry is preselected as if nothing were stored.
  EXPECT_EQ(shown(library, 8, 0, nullptr, nullptr, kCaption,
                  [&](UiDriver& ui, HWND dialog) {
                    EXPECT_EQ(ui.selection(ui.child(dialog, 16049)), 0);
                    ui.pressKey(dialog, VK_ESCAPE);
                  }),
            2);
  // Part of a driver's name is enough: "Laser" occurs in "Laser Class Driver", which belongs to
  // entry 0. Enter below then takes the preselected entry, and the full driver name replaces the
  // part.
  storeText("FaxDriver", "Laser");
  const int chosen = shown(library, 8, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
    HWND list = ui.child(dialog, 16049);
    // The spooler's order (by name) reversed.
    EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Office Laser", "Desk Fax"}));
    EXPECT_EQ(ui.selection(list), 0);
    // An extended combo box, whose inner box the person uses.
    char kind[32] = {};
    GetClassNameA(list, kind, sizeof kind);
    EXPECT_STREQ(kind, "ComboBoxEx32");
    // The extended box wraps an ordinary combo box, and this message hands out that inner window.
    // Both have to list the same entries.
    HWND inner = reinterpret_cast<HWND>(SendMessageA(list, CBEM_GETCOMBOCONTROL, 0, 0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(ui.items(inner), (std::vector<std::string>{"Office Laser", "Desk Fax"}));
    // Every printer, under the heading of the choice among all.
    EXPECT_EQ(ui.text(ui.child(dialog, 16046)), "No fax printer was found. Choose the printer to send with:");
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-all-printers"), std::vector<std::string>{});
    ui.pressKey(dialog, VK_RETURN);
  });
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(storedText("FaxDriver"), "Laser Class Driver");
}

// ------------------------------------------------------- the scan device

std::vector<std::string> namesOf(CStringList& list) {
  // GetNext returns the entry at the position and moves the position on; it becomes null after the
  // last entry, which ends the loop. An empty list starts with null and gives no names. The names
  // are copies, so later changes to the list do not touch them.
  std::vector<std::string> names;
  for (POSITION at = list.GetHeadPosition(); at;) names.push_back(std::string(list.GetNext(at)));
  return names;
}

TEST(TaskDialogsTest, TheDeviceChoiceTakesTheOnlyDeviceAndPutsTheLastChoiceFirst) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  CStringList none;
  // An empty list answers 1 and stores nothing, while a missing list, below, answers 6 like a
  // refusal. A single device is taken without a dialog, stored, and answered with 5.
  EXPECT_EQ(library.show(17, 0, nullptr, &none), 1);
  EXPECT_EQ(storedText("SelectedDevice"), "");
  EXPECT_EQ(library.show(17, 0, nullptr, nullptr), 6);
  CStringList one;
  one.AddTail("Scanner on USB");
  EXPECT_EQ(library.show(17, 0, nullptr, &one), 5);
  EXPECT_EQ(storedText("SelectedDevice"), "Scanner on USB");

  // A stored name longer than a name can be is not read: the caller's
  // order stays.
  storeText("SelectedDevice", std::string(400, 'S'));
  CStringList two;
  for (const char* name : {"Scanner A", "Scanner B"}) two.AddTail(name);
  EXPECT_EQ(shown(library, 17, 0, nullptr, &two, kCaption,
                  [&](UiDriver& ui, HWND dialog) {
                    EXPECT_EQ(ui.items(ui.child(dialog, 18101)), (std::vector<std::string>{"Scanner A", "Scanner B"}));
                    ui.click(ui.child(dialog, 18105));
                  }),
            6);

  // The last device of the caller's list is the stored one, so moving it to the front is visible:
  // A, B, C becomes C, A, B.
  storeText("SelectedDevice", "Scanner C");
  CStringList three;
  for (const char* name : {"Scanner A", "Scanner B", "Scanner C"}) three.AddTail(name);
  // Do not choose: the last choice stays first, nothing is stored.
  const int declined = shown(library, 17, 0, nullptr, &three, kCaption, [&](UiDriver& ui, HWND dialog) {
    HWND list = ui.child(dialog, 18101);
    EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Scanner C", "Scanner A", "Scanner B"}));
    EXPECT_EQ(ui.selection(list), 0);
    EXPECT_EQ(ui.text(ui.child(dialog, 18102)), "Several scanners are installed");
    EXPECT_EQ(galleryPicture(dialog, "task-dialogs-scan-device"), std::vector<std::string>{});
    ui.click(ui.child(dialog, 18105));
  });
  EXPECT_EQ(declined, 6);
  // The caller's own list has been reordered, not just the entries on the screen, and it stays so
  // although the user declined.
  EXPECT_EQ(namesOf(three), (std::vector<std::string>{"Scanner C", "Scanner A", "Scanner B"}));
  EXPECT_EQ(storedText("SelectedDevice"), "Scanner C");
  // Choosing the third entry makes it the head and the stored choice.
  const int chosen = shown(library, 17, 0, nullptr, &three, kCaption, [&](UiDriver& ui, HWND dialog) {
    // The list now runs C, A, B, so entry 2 is Scanner B. It moves to the head and the others keep
    // their order: B, C, A.
    ui.select(ui.child(dialog, 18101), 2);
    ui.click(ui.child(dialog, 18104));
  });
  EXPECT_EQ(chosen, 5);
  EXPECT_EQ(namesOf(three), (std::vector<std::string>{"Scanner B", "Scanner C", "Scanner A"}));
  EXPECT_EQ(storedText("SelectedDevice"), "Scanner B");
  // Enter, Esc and the close box.
  EXPECT_EQ(shown(library, 17, 0, nullptr, &three, kCaption,
                  [&](UiDriver& ui, HWND dialog) {
                    // Enter answers 1 and not the 5 of button 18104. The selection made here is
                    // not taken over, and the list stays B, C, A.
                    ui.select(ui.child(dialog, 18101), 1);
                    ui.pressKey(dialog, VK_RETURN);
                  }),
            1);
  EXPECT_EQ(namesOf(three), (std::vector<std::string>{"Scanner B", "Scanner C", "Scanner A"}));
  EXPECT_EQ(shown(library, 17, 0, nullptr, &three, kCaption,
                  [&](UiDriver& ui, HWND dialog) { ui.pressKey(dialog, VK_ESCAPE); }),
            2);
  // The close box counts as the refusal 6, the same as button 18105, while Esc has its own answer
  // 2.
  EXPECT_EQ(shown(library, 17, 0, nullptr, &three, kCaption,
                  [&](UiDriver&, HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }),
            6);
}

// The colour the window's client area shows at `point`, as it paints itself.
COLORREF colourAt(HWND window, POINT point) {
  // The window paints itself into a bitmap in memory, so the result does not depend on what covers
  // it on the screen.
  RECT client{};
  GetClientRect(window, &client);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // The bitmap is made to match the screen, because a new memory context is monochrome and would
  // lose the colours. At least 1 by 1 is asked for, so an empty client area does not request a
  // bitmap of no size.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
  HGDIOBJ previous = SelectObject(memory, bitmap);
  const COLORREF colour = PrintWindow(window, memory, PW_CLIENTONLY) ? GetPixel(memory, point.x, point.y) : CLR_INVALID;
  // The bitmap has to be out of the context before it is deleted, so the previous object goes back
  // in first. The screen context was borrowed with GetDC and is released, not deleted.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return colour;
}

// A point of a control, in its dialog's client coordinates.
POINT inControl(HWND dialog, HWND control, int x, int y) {
  // The control's corner comes in screen coordinates. The offset is added there, and the sum is
  // then turned into the dialog's client coordinates, which colourAt expects.
  RECT place{};
  GetWindowRect(control, &place);
  POINT point{place.left + x, place.top + y};
  ScreenToClient(dialog, &point);
  return point;
}

TEST(TaskDialogsTest, TheDeviceChoiceShowsItsScannersAndSkinnedButtonsOnWhite) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  CStringList two;
  for (const char* name : {"Scanner A", "Scanner B"}) two.AddTail(name);
  const COLORREF white = RGB(255, 255, 255);
  const int result = shown(library, 17, 0, nullptr, &two, kCaption, [&](UiDriver& ui, HWND dialog) {
    EXPECT_EQ(colourAt(dialog, POINT{2, 2}), white);
    // The scanners' picture, its see-through corner showing the white.
    HWND picture = ui.child(dialog, 19004);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(colourAt(dialog, inControl(dialog, picture, 1, 1)), white);
    EXPECT_EQ(colourAt(dialog, inControl(dialog, picture, 25, 38)), RGB(196, 200, 210));  // the front one's body
    // Each button wears its face, rounded into the white.
    for (int id : {18104, 18105, 19006}) {
      SCOPED_TRACE(id);
      HWND button = ui.child(dialog, id);
      ASSERT_NE(button, nullptr);
      RECT size{};
      GetClientRect(button, &size);
      EXPECT_EQ(colourAt(dialog, inControl(dialog, button, 0, 0)), white);
      // Taken at the middle of the top edge, two pixels down, away from the rounded corners. The
      // corner pixel checked before it has to be white, and this one must not be.
      const COLORREF face = colourAt(dialog, inControl(dialog, button, size.right / 2, 2));
      EXPECT_NE(face, white);
      EXPECT_NE(face, RGB(0, 255, 0));
    }
    EXPECT_EQ(platform::user::testing::unpaintedAreas(dialog), std::vector<std::string>{});
    ui.click(ui.child(dialog, 18105));
  });
  EXPECT_EQ(result, 6);
}

// -------------------------------------------------------- the progress bar

HWND progressWindow() {
  // Returns null when no progress window is up, which the tests use to check that it has closed.
  UiDriver ui(2000);
  return ui.find(Query::ofText("Scanning"));
}

// Asks the bar control itself where it stands, so the tests see what the user would see and not
// the number passed in.
int barPosition(HWND window) { return static_cast<int>(SendMessageA(GetDlgItem(window, 2085), PBM_GETPOS, 0, 0)); }

TEST(TaskDialogsTest, TheProgressBarShowsFromTheSecondCallAndClosesAtOneHundred) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The first call only opens the window, and its 40 does not reach the bar, which stands at 0.
  // The second call with the same 40 moves it. Both answer 2.
  EXPECT_EQ(library.progress(40), 2);
  HWND window = progressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(barPosition(window), 0);
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(library.progress(40), 2);
  EXPECT_EQ(barPosition(window), 40);
  EXPECT_EQ(UiDriver().text(GetDlgItem(window, 2086)), "Scanning. Please wait...");
  EXPECT_EQ(galleryPicture(window, "task-dialogs-progress"), std::vector<std::string>{});
  EXPECT_EQ(library.progress(100), 2);
  // The window is destroyed within the call that passes 100, so its handle is no longer valid
  // right after it.
  EXPECT_FALSE(IsWindow(window));
  // A first call with 100 opens and closes at once.
  EXPECT_EQ(library.progress(100), 2);
  EXPECT_EQ(progressWindow(), nullptr);
}

TEST(TaskDialogsTest, AfterCancelTheNextCallAnswersThreeAndTheOneAfterOpensANewWindow) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  EXPECT_EQ(library.progress(0), 2);
  HWND window = progressWindow();
  ASSERT_NE(window, nullptr);
  // The user's click waits in the queue until the next call pumps it.
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, 1010)));
  // The call handles the waiting click, answers 3 instead of 2 and takes the window down. The 20
  // does not matter any more.
  EXPECT_EQ(library.progress(20), 3);
  EXPECT_FALSE(IsWindow(window));
  // With the old window gone this counts as a first call again, so a new window opens and its bar
  // starts at 0, not 30.
  EXPECT_EQ(library.progress(30), 2);
  HWND again = progressWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(barPosition(again), 0);
  // Closes the new window, so that none is left over for the tests that follow.
  EXPECT_EQ(library.progress(100), 2);
}

// ------------------------------------------------------------- the 3D window

TEST(TaskDialogsTest, TheThreeDWindowLivesOnTheWorkerThreadThatShowsIt) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The worker fills these, and the test's thread reads them only after the join, so they need no
  // lock.
  std::vector<int> answers;
  bool topmost = false;
  std::string clip;
  std::thread worker([&] {
    // Showing, looking and hiding all happen on this one thread, because a window belongs to the
    // thread that creates it.
    answers.push_back(library.threeD(1));
    HWND window = UiDriver(2000).find(Query::ofText(kCaption));
    if (window) {
      topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      platform::user::AnimationRecord animation;
      if (platform::user::animationOf(GetDlgItem(window, 19115), animation)) clip = animation.clip;
      EXPECT_EQ(galleryPicture(window, "task-dialogs-3d-progress"), std::vector<std::string>{});
    }
    // The window is up already, so this show answers 0. The first hide then answers 2, and the
    // second, finding no window, answers 1. Together with the first show that makes 2, 0, 2, 1.
    answers.push_back(library.threeD(1));
    answers.push_back(library.threeD(0));
    answers.push_back(library.threeD(0));
  });
  worker.join();
  EXPECT_EQ(answers, (std::vector<int>{2, 0, 2, 1}));
  // Each hide tells the debugger.
  std::ifstream log(platform::rootPath() + "/debug-output.log");
  // The log is read as one text. The message stands there twice without a break between, so the
  // hide that found no window wrote it as well.
  const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(said, "DisplayThreeDProgress To HideDisplayThreeDProgress To Hide");
  EXPECT_TRUE(topmost);
  EXPECT_EQ(clip, "#19117");
  EXPECT_EQ(UiDriver(200).find(Query::ofText(kCaption)), nullptr);
}

// ----------------------------------------------------------- the pump

// What the probe windows were sent, by window.
std::vector<UINT> g_mainSeen;
std::vector<UINT> g_taskSeen;
// Tells the two probe windows apart in the shared window procedure. Until it is set, messages of
// both windows count as the task window's, which is why both lists are cleared after the windows
// are made.
HWND g_probeMain = nullptr;

// Notes only the kinds of message the test asks about, so that activation, sizing and the like do
// not disturb the exact lists it compares.
LRESULT CALLBACK probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT || message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
      message >= WM_USER)
    (window == g_probeMain ? g_mainSeen : g_taskSeen).push_back(message);
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    // This pair marks the window as painted. Without it Windows would keep producing WM_PAINT, and
    // the pump would find one at every step.
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Looks without removing, so asking does not change what the next pump step finds.
bool pendingFor(HWND window) {
  MSG message{};
  return PeekMessageA(&message, window, 0, 0, PM_NOREMOVE) != FALSE;
}

// A modeless task window pumps one message at a time: its own first, then
// one of the caller's main window, whose clicks are dropped.
TEST(TaskDialogsTest, ThePumpDropsAClickOnTheMainWindowButPassesPaintAndKeys) {
  WNDCLASSA probe{};
  probe.lpfnWndProc = probeProcedure;
  probe.lpszClassName = "TaskDialogsPumpProbe";
  ASSERT_NE(RegisterClassA(&probe), 0);
  HWND mainWindow = CreateWindowExA(0, probe.lpszClassName, "Center", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr);
  HWND taskWindow = CreateWindowExA(0, probe.lpszClassName, "Task", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(mainWindow, nullptr);
  ASSERT_NE(taskWindow, nullptr);
  g_probeMain = mainWindow;
  // Whatever creating them queued is handled first.
  for (MSG message{}; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
  // Creating and showing the windows may already have noted messages, and the lists below are
  // compared whole.
  g_mainSeen.clear();
  g_taskSeen.clear();
  CWnd main;
  CWnd task;
  ASSERT_TRUE(main.Attach(mainWindow));
  ASSERT_TRUE(task.Attach(taskWindow));
  {
    // AfxGetMainWnd finds the main window through this object. The block ends its life before the
    // last part of the test, which needs a thread without a main window.
    CWinThread thread;  // the thread's object, with a main window as a center's
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
    thread.m_pMainWnd = &main;
    ASSERT_EQ(AfxGetMainWnd(), &main);
    // The task window's own message goes first; the click waits.
    PostMessageA(mainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // Posted after the click but handled before it, since the pump asks for the task window's
    // messages first and stops after one.
    PostMessageA(taskWindow, WM_USER + 1, 0, 0);
    center::dialogs::PumpOneMessage(&task);
    EXPECT_EQ(g_taskSeen, std::vector<UINT>{WM_USER + 1});
    EXPECT_TRUE(g_mainSeen.empty());
    // Then the clicks are taken from the queue and dropped.
    center::dialogs::PumpOneMessage(&task);
    PostMessageA(mainWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    center::dialogs::PumpOneMessage(&task);
    EXPECT_TRUE(g_mainSeen.empty());
    // An empty list alone could mean that the click still waits. That nothing is pending shows it
    // was taken out of the queue.
    EXPECT_FALSE(pendingFor(mainWindow));
    // Paint and keys reach the main window.
    InvalidateRect(mainWindow, nullptr, TRUE);
    center::dialogs::PumpOneMessage(&task);
    // Posted only after the paint was pumped: WM_PAINT is handed out when nothing else waits, so a
    // key posted earlier would have come first and turned the order round.
    PostMessageA(mainWindow, WM_KEYDOWN, 'A', 0);
    center::dialogs::PumpOneMessage(&task);
    EXPECT_EQ(g_mainSeen, (std::vector<UINT>{WM_PAINT, WM_KEYDOWN}));
  }
  // Clears the queue, so that the message posted next is the only one the last check can find.
  for (MSG message{}; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
  // Without a main window nothing of another window is taken.
  PostMessageA(mainWindow, WM_USER + 3, 0, 0);
  center::dialogs::PumpOneMessage(&task);
  EXPECT_TRUE(pendingFor(mainWindow));
  // The CWnd objects let go of the windows before these are destroyed, so neither object is left
  // holding a dead handle when it goes out of scope.
  task.Detach();
  main.Detach();
  DestroyWindow(taskWindow);
  DestroyWindow(mainWindow);
}

// -------------------------------------------------------- the 3D window by type

TEST(TaskDialogsTest, TypeTwentyTwoShowsAndHidesTheThreeDWindowByItsFlagAndAnswersOne) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  // The flag is a number dressed as a pointer: 1 shows and null hides. The call returns with the
  // window still up, so it is looked up afterwards without a driver.
  EXPECT_EQ(library.show(22, 0, nullptr, reinterpret_cast<void*>(std::intptr_t{1})), 1);
  HWND window = UiDriver(2000).find(Query::ofText(kCaption));
  ASSERT_NE(window, nullptr);
  platform::user::AnimationRecord animation;
  ASSERT_TRUE(platform::user::animationOf(GetDlgItem(window, 19115), animation));
  EXPECT_EQ(animation.clip, "#19117");
  // Shown already: kept, and the answer stays 1.
  EXPECT_EQ(library.show(22, 0, nullptr, reinterpret_cast<void*>(std::intptr_t{1})), 1);
  // The same handle is still valid, so the second show kept the window and did not replace it.
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(library.show(22, 0, nullptr, nullptr), 1);
  EXPECT_FALSE(IsWindow(window));
  // The window was there: the hide answers 1 now that it is gone.
  EXPECT_EQ(library.threeD(0), 1);
}

// -------------------------------------------------------- the edition's options

TEST(TaskDialogsTest, TheEditionsOptionsHideTheBatchLineAndChooseTheNoFaxText) {
  TaskDialogsCaller library;
  ASSERT_TRUE(library.loaded());
  for (DWORD smb : {0u, 1u}) {
    SCOPED_TRACE(smb);
    // Provides the edition's options for this one turn of the loop. It has to be there before the
    // dialog opens and goes at the end of the turn, so the next value starts afresh.
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", smb)});
    shown(library, 4, 1, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
      // The line is visible with the option at 0 and hidden with it at 1.
      EXPECT_EQ(IsWindowVisible(ui.child(dialog, 16033)) != FALSE, smb == 0);
      ui.pressKey(dialog, VK_ESCAPE);
    });
  }
  const struct {
    DWORD printToFax;
    const char* text;
  } notices[] = {
      {1, "No fax printer is installed. The page can be printed to a printer instead."},
      {0, "No fax printer is installed. Choose any printer to go on, or cancel."},
  };
  for (const auto& notice : notices) {
    SCOPED_TRACE(notice.printToFax);
    // With 1 the notice speaks of printing to a printer instead, and with 0 it offers any printer
    // or a cancel. The button and its answer 1 are the same in both.
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_PRINTTOFAX", notice.printToFax)});
    const int result = shown(library, 9, 0, nullptr, nullptr, kCaption, [&](UiDriver& ui, HWND dialog) {
      EXPECT_EQ(ui.text(ui.child(dialog, 16055)), notice.text);
      ui.click(ui.child(dialog, 16054));
    });
    EXPECT_EQ(result, 1);
  }
}

// ------------------------------------------- through the task framework

TEST(TaskDialogsTest, TheFrameworksDialogHandlerReachesTheRealLibrary) {
  // The tests above call the library's exports themselves, while this one goes through the handler
  // the tasks use. The expected answers are the same.
  CTaskDlgHandler handler;
  const int busy = shownWhileDriven<int>([&] { return handler.DisplayTaskDlg(1, 0); },
                                         [](UiDriver& ui) {
                                           HWND dialog = ui.waitFor(Query::ofText(kCaption));
                                           ASSERT_NE(dialog, nullptr);
                                           ui.click(ui.child(dialog, 2));
                                         });
  EXPECT_EQ(busy, 1);
  // As a first call this only opens the window. The call with 100 has to follow, so that the
  // window is closed before the test ends.
  EXPECT_EQ(handler.UpdateProgress(10), 2);
  EXPECT_NE(progressWindow(), nullptr);
  EXPECT_EQ(handler.UpdateProgress(100), 2);
  EXPECT_EQ(progressWindow(), nullptr);
}

}  // namespace
