// The conflict question as a person answers it: the manager's own question
// box on the resource library's template, its texts, the preselected first
// choice, and what each way of closing it answers.
#include "ui/prefs/core/PPConflictDlg.h"

#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

constexpr const char* kTitle = "Settings Conflict";

// Runs the manager's check on a thread of its own, as the preferences'
// window thread, with the resource library as its resources and the
// companions loaded as the library's start loads them.
class ConflictQuestionTest : public ::testing::Test {
 protected:
  // The handle loaded here is what the worker threads set as their resource handle. Init comes
  // before the dialogs, which ask PrefsLibrary for the bitmap library.
  void SetUp() override {
    resources = LoadLibraryA("pnqtprpr.dll");
    ASSERT_NE(resources, nullptr);
    PrefsLibrary::Instance().Init();
  }
  // The worker is joined first, since a dialog still running on it would use the library freed
  // below, and destroying a joinable std::thread ends the program.
  void TearDown() override {
    if (worker.joinable()) worker.join();
    PrefsLibrary::Instance().Terminate();
    if (resources) FreeLibrary(resources);
  }
  // The question is modal and holds up CheckConflicts until it is answered, so it runs on the
  // worker while the test's thread drives the window. The manager is captured by reference and
  // must outlive the join.
  void check(PPDevModeManager& manager) {
    worker = std::thread([this, &manager] {
      AfxSetResourceHandle(resources);
      manager.CheckConflicts();
    });
  }
  HMODULE resources = nullptr;
  std::thread worker;
  UiDriver ui;
};

TEST_F(ConflictQuestionTest, TheQuestionNamesBothSettingsStartsOnTheFirstChoiceAndAnswersTheChosenOne) {
  struct Case {
    const char* name;
    int click;      // the radio clicked before closing, 0 for none
    UINT close;     // IDOK, IDCANCEL or WM_CLOSE
    LONG jfOption;  // the layout afterwards
    LONG media;     // the media afterwards
    bool answered;  // rule 1 silenced for the run
  };
  // Media 2 and layout 4 conflict. The first choice keeps media 2 and sets the layout to 0; the
  // second keeps layout 4 and sets the media to 1. Keeping both or closing the box leaves 4 and 2
  // and marks the rule as answered.
  const Case cases[] = {
      {"first choice", 0, IDOK, 0, 2, false},
      {"second choice", IDC_CONFLICT_SECOND, IDOK, 4, 1, false},
      {"keep both", IDC_CONFLICT_BOTH, IDOK, 4, 2, true},
      // Put away, the question changes nothing and is not put again.
      {"escape", IDC_CONFLICT_SECOND, IDCANCEL, 4, 2, true},
      {"close box", 0, WM_CLOSE, 4, 2, true},
  };
  for (const Case& c : cases) {
    // A new manager for each row, since an answer remembered from one row would silence the rule
    // in the next.
    PPDevModeManager manager;
    manager.EnableChecks(true);
    manager.Paper().SetMediaType(2);
    manager.Layout().SetJFOption(4);
    check(manager);
    HWND dialog = ui.waitFor(Query::ofText(kTitle));
    ASSERT_NE(dialog, nullptr) << c.name;
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_NAME1)), "Print on the transparency") << c.name;
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_NAME2)), "Print as a poster") << c.name;
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_FIRST)), "Print on the &transparency") << c.name;
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_SECOND)), "Print as a &poster") << c.name;
    EXPECT_EQ(ui.checkState(ui.child(dialog, IDC_CONFLICT_FIRST)), static_cast<UINT>(BST_CHECKED)) << c.name;
    EXPECT_NE(ui.text(ui.child(dialog, IDC_CONFLICT_TEXT1)), "") << c.name;
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_INTRO)), "Two of the settings you chose do not work together.");
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_HEADING1)), "These settings cannot be printed together:");
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_BOTH)), "&Keep both settings as they are");
    // True for the second-choice row and the Escape row. The check stands before the click, so the
    // picture is compared with the first choice still selected.
    if (c.click == IDC_CONFLICT_SECOND) {
      EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "prefs-conflict"), std::vector<std::string>{});
      // The question's picture shows beside it.
      for (const std::string& defect : platform::user::testing::unpaintedAreas(dialog))
        EXPECT_EQ(defect.find("Static 5249"), std::string::npos) << defect;
    }
    // The Escape row also clicks the second choice, which shows that dismissing the box discards a
    // button already chosen.
    if (c.click) {
      ASSERT_TRUE(ui.click(ui.child(dialog, c.click))) << c.name;
    }
    if (c.close == IDCANCEL) {
      ASSERT_TRUE(ui.pressKey(dialog, VK_ESCAPE)) << c.name;
    } else if (c.close == WM_CLOSE) {
      // SC_CLOSE is the system command a window's close box sends, so this takes the same path as
      // a click on it.
      ASSERT_TRUE(PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0)) << c.name;
    } else {
      ASSERT_TRUE(ui.click(ui.child(dialog, IDOK))) << c.name;
    }
    EXPECT_TRUE(ui.waitUntilGone(dialog)) << c.name;
    // Waits until CheckConflicts has finished with the manager before it is read below. It also
    // frees the member for the next row, as assigning to a joinable std::thread ends the program.
    worker.join();
    EXPECT_EQ(manager.Layout().GetJFOption(), c.jfOption) << c.name;
    EXPECT_EQ(manager.Paper().GetMediaType(), c.media) << c.name;
    EXPECT_EQ(manager.ConflictAnswered(1), c.answered) << c.name;
  }
}

// Asks the question directly, without a rule. The flag selects the second arrangement, so strings
// 219 and 220 label the choices and 215 and 210 become the explanations.
TEST_F(ConflictQuestionTest, TheSecondArrangementPutsTheExplanationsOnTheChoices) {
  PPDevModeManager manager;
  PPConflictQuestion question{{215, 210, 219, 220}, true};
  int answer = 0;
  worker = std::thread([&] {
    AfxSetResourceHandle(resources);
    answer = manager.Ask(question);
  });
  HWND dialog = ui.waitFor(Query::ofText(kTitle));
  ASSERT_NE(dialog, nullptr);
  CString third;
  third.LoadString(resources, 219);
  CString first;
  first.LoadString(resources, 215);
  EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_FIRST)), std::string(third));
  EXPECT_EQ(ui.text(ui.child(dialog, IDC_CONFLICT_TEXT1)), std::string(first));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDC_CONFLICT_BOTH)));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  // The worker writes the local variable, so it may be read only after the join.
  worker.join();
  EXPECT_EQ(answer, 3);
}

// Languages 12, 13, 14 and 19 lose the last four characters, but only if the text has an "&":
// "Poster" in 13 comes back whole, and "&P" in 14 becomes empty. Elsewhere just the "&" goes, so
// "A && B" keeps two spaces and "Poster(&P)" in 0 keeps its brackets.
TEST(PPConflictDlgTest, ASettingsNameLosesItsMnemonicAsItsLanguageWritesIt) {
  struct Case {
    const char* text;
    int language;
    const char* label;
  };
  const Case cases[] = {{"Print &mirrored", 0, "Print mirrored"},
                        {"A && B", 2, "A  B"},
                        {"Poster(&P)", 12, "Poster"},
                        {"Poster(&P)", 19, "Poster"},
                        {"Poster", 13, "Poster"},
                        {"&P", 14, ""},
                        {"Poster(&P)", 0, "Poster(P)"}};
  for (const Case& c : cases)
    EXPECT_EQ(std::string(PPConflictDlg::ChoiceLabel(CString(c.text), c.language)), c.label) << c.text << c.language;
}

}  // namespace
