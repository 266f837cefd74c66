// The destination combo of a scan page over the center's real list (the
// center key, written by the list manager): the entries that are no
// application, the applications a kind lets in, the default chosen, and a
// person's choice read back.
#include "center/controls/AppComboBox.h"

#include "center/testing/AppListTesting.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace app_combo_box_test {

namespace {

using center::testing::appRecord;
using center::testing::kAppCombo;
using center::testing::setDefaultMailProgram;
using center::testing::storeAppList;
using Strings = std::vector<std::string>;

// The host program's texts, in code page 936.
const std::string kSaveToFile = "\xB1\xA3\xB4\xE6\xB5\xBD\xCE\xC4\xBC\xFE";
const std::string kMail = "\xB5\xE7\xD7\xD3\xD3\xCA\xBC\xFE";
const std::string kPrinter = "\xB4\xF2\xD3\xA1\xBB\xFA";
const std::string kFax = "\xB4\xAB\xD5\xE6";
const std::string kOther = "\xC6\xE4\xCB\xFB\xB3\xCC\xD0\xF2...";

// The four records differ in their type lists: this one and Image Tool name picture types only,
// WordPad and Notepad text types only. The tests of the kinds rest on that split.
const tagVIEWAPPINFO kPhotoEditor =
    appRecord("Photo Editor", "Photo", "C:\\Program Files\\PNQT\\nuvelpe.exe", "JPG,BMP,TIF,PNG");
const tagVIEWAPPINFO kWordPad = appRecord("WordPad", "WordPad", "C:\\WINDOWS\\wordpad.exe", "RTF,TXT");
const tagVIEWAPPINFO kNotepad = appRecord("Notepad", "Notepad", "C:\\WINDOWS\\notepad.exe", "TXT");
const tagVIEWAPPINFO kImageTool = appRecord("Image Tool", "Images", "C:\\Apps\\imgtool.exe", "BMP,TIF");

// Runs the combo inside a page of the test host. Calls that touch the control go through the page,
// and their results are carried back to the test body for checking.
class AppComboTest : public center::testing::AppControlTest<CAppComboBox> {
 protected:
  void open() { AppControlTest::open(kAppCombo); }
  template <class Result>
  Result onPage(const std::function<Result()>& work) {
    // The result is captured by reference and filled while the page runs the work, so Result needs
    // a default value and the call has to finish before the return.
    Result result{};
    page->onPage([&] { result = work(); });
    return result;
  }
  int showAppNames(int kind) {
    return act([&] { return combo.ShowAppNames(kind); });
  }

  CAppComboBox& combo = control;
};

// Runs all flag combinations on one combo, so it also shows that SetNonAppItems starts its counts
// afresh: the 0x100 case must not keep the mail entry of the case before it. 0x10F is all five
// flags together. The expected types 1, 4, 2, 3, 5 show that the mail entry stands second although
// its type is 4.
TEST_F(AppComboTest, TheEntriesThatAreNoApplicationStandBeforeAndAfterTheApplications) {
  storeAppList({kPhotoEditor}, 0);
  open();
  struct Case {
    DWORD flags;
    bool mailProgram;
    Strings front;
    Strings back;
    std::vector<int> types;
  } cases[] = {
      {0, true, {}, {}, {}},
      {0x1, false, {kSaveToFile}, {}, {1}},
      {0x8, false, {}, {}, {}},  // no mail program to name
      {0x8, true, {kMail + " (Mail Program)"}, {}, {4}},
      {0x100, false, {}, {kOther}, {5}},
      {0x10F, true, {kSaveToFile, kMail + " (Mail Program)", kPrinter, kFax}, {kOther}, {1, 4, 2, 3, 5}},
      {0x10F, false, {kSaveToFile, kPrinter, kFax}, {kOther}, {1, 2, 3, 5}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::to_string(each.flags) + (each.mailProgram ? " with mail" : " without mail"));
    // An empty name stands for a computer without a default mail program, where the mail flag
    // yields no entry.
    setDefaultMailProgram(each.mailProgram ? "Mail Program" : "");
    const int made = onPage<int>([&] { return combo.SetNonAppItems(each.flags); });
    EXPECT_EQ(made, static_cast<int>(each.front.size() + each.back.size()));
    // One application is stored, hence one item more than the entries made.
    EXPECT_EQ(showAppNames(CAppComboBox::kAllApps), made + 1);
    Strings expected = each.front;
    expected.push_back("Photo Editor");
    expected.insert(expected.end(), each.back.begin(), each.back.end());
    EXPECT_EQ(ui.items(window), expected);
    // The types are read through the items' data, which checks that each item leads to its own
    // record and not just to the right text.
    page->onPage([&] {
      EXPECT_EQ(combo.GetNumNonAppItems(), made);
      std::vector<int> types;
      for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetAppInfo(i)->nIndex != 0) types.push_back(combo.GetAppInfo(i)->nIndex);
      EXPECT_EQ(types, each.types);
    });
  }
}

// The default is Notepad, which accepts text but no image.
TEST_F(AppComboTest, EachKindListsItsApplicationsAndSelectsTheDefaultsOwnItemElseTheFirstApplication) {
  storeAppList({kPhotoEditor, kWordPad, kNotepad, kImageTool}, 2);
  open();
  // 0x101 asks for the first and the last entry, so the applications start at position 1 in each
  // case below.
  page->onPage([&] { combo.SetNonAppItems(0x101); });
  struct Case {
    int kind;
    Strings items;
    int selected;
  } cases[] = {
      {CAppComboBox::kAllApps, {kSaveToFile, "Photo Editor", "WordPad", "Notepad", "Image Tool", kOther}, 3},
      {CAppComboBox::kTextApps, {kSaveToFile, "WordPad", "Notepad", kOther}, 2},
      {CAppComboBox::kImageApps, {kSaveToFile, "Photo Editor", "Image Tool", kOther}, 1},
      {0, {kSaveToFile, kOther}, 0},
  };
  // Notepad is record 2 of the list but item 3 among all applications and item 2 among those for
  // text. The image kind leaves it out, so Photo Editor at 1 is selected. Kind 0 lets no
  // application in, and the selection falls to the entry at 0.
  for (const Case& each : cases) {
    SCOPED_TRACE(each.kind);
    EXPECT_EQ(showAppNames(each.kind), static_cast<int>(each.items.size()));
    EXPECT_EQ(ui.items(window), each.items);
    EXPECT_EQ(ui.selection(window), each.selected);
  }

  // A person picks WordPad, then the entry at the end.
  showAppNames(CAppComboBox::kAllApps);
  // Position 2 is WordPad: the file entry is at 0 and Photo Editor at 1.
  ASSERT_TRUE(ui.select(window, 2));
  page->onPage([&] {
    ASSERT_NE(combo.GetSelAppInfo(), nullptr);
    EXPECT_STREQ(combo.GetSelAppInfo()->szAppPath, "C:\\WINDOWS\\wordpad.exe");
    EXPECT_EQ(combo.GetSelAppType(), 0);
    // The six items have positions 0 to 5, so -1 and 6 are the nearest positions outside.
    EXPECT_EQ(combo.GetAppInfo(-1), nullptr);
    EXPECT_EQ(combo.GetAppInfo(6), nullptr);
  });
  // The last entry stands at position 5 and its type is also 5; the check below is on the type.
  ASSERT_TRUE(ui.select(window, 5));
  EXPECT_EQ(onPage<int>([&] { return combo.GetSelAppType(); }), 5);
}

// The first two cases hold the same two word processors in opposite order, and the later item wins
// each time, so neither file name outranks the other. The mixed-case file names show that case is
// ignored. In the third case Notepad wins although WordPad stands first, because the order of
// names decides between rows.
TEST_F(AppComboTest, TheTextOnlyDefaultIsTheLastWordProcessorElseNotepadElseWordPad) {
  const tagVIEWAPPINFO word = appRecord("Word", "Word", "C:\\Office\\WINWORD.EXE", "DOC,RTF,TXT");
  const tagVIEWAPPINFO oldWord = appRecord("Old Word", "Old Word", "C:\\Old\\MsWord.exe", "DOC,TXT");
  struct Case {
    std::vector<tagVIEWAPPINFO> list;
    int result;
    std::string selected;
  } cases[] = {
      {{kNotepad, word, oldWord, kWordPad}, 1, "Old Word"}, {{oldWord, word, kNotepad}, 1, "Word"},
      {{kWordPad, kNotepad, kPhotoEditor}, 1, "Notepad"},   {{kPhotoEditor, kWordPad}, 1, "WordPad"},
      {{kImageTool, kPhotoEditor}, 0, "Image Tool"},
  };
  // No entries are asked for in this test, so the applications begin at position 0.
  open();
  for (const Case& each : cases) {
    SCOPED_TRACE(each.selected);
    storeAppList(each.list, 0);
    // The stored list is read again on each call, so one combo can serve all the cases.
    showAppNames(CAppComboBox::kAllApps);
    EXPECT_EQ(onPage<int>([&] { return combo.SetTextOnlyDefault(); }), each.result);
    EXPECT_EQ(onPage<std::string>([&] { return std::string(combo.GetSelAppInfo()->szDisplayName); }), each.selected);
  }

  // By name: the first item of that name, else the first item.
  storeAppList({kPhotoEditor, kWordPad, kNotepad}, 0);
  showAppNames(CAppComboBox::kAllApps);
  EXPECT_EQ(onPage<int>([&] { return combo.SetDefault("Notepad"); }), 2);
  EXPECT_EQ(ui.selection(window), 2);
  // The comparison by name heeds case, unlike the one by program file: "notepad" finds nothing,
  // answers -1 and moves the selection from 2 to 0.
  EXPECT_EQ(onPage<int>([&] { return combo.SetDefault("notepad"); }), -1);
  EXPECT_EQ(ui.selection(window), 0);
}

TEST_F(AppComboTest, AnEmptyListLeavesOnlyTheOtherEntries) {
  storeAppList({}, -1);
  open();
  // The file entry alone keeps the combo from being empty.
  page->onPage([&] { combo.SetNonAppItems(0x1); });
  EXPECT_EQ(showAppNames(CAppComboBox::kAllApps), 1);
  EXPECT_EQ(ui.items(window), Strings{kSaveToFile});
  // The remaining entry has no program path, so no preferred name matches and the answer is 0.
  EXPECT_EQ(onPage<int>([&] { return combo.SetTextOnlyDefault(); }), 0);
}

TEST_F(AppComboTest, TheDroppedComboIsInTheGallery) {
  storeAppList({kPhotoEditor, kWordPad, kNotepad, kImageTool}, 0);
  setDefaultMailProgram("Mail Program");
  open();
  page->onPage([&] {
    // All five entries and four applications give nine items, a full list for the pictures.
    combo.SetNonAppItems(0x10F);
    combo.ShowAppNames(CAppComboBox::kAllApps);
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(page->window(), "controls-app-combo"), Strings{});
  EXPECT_TRUE(page->keepWithDroppedList(kAppCombo, "controls-app-combo-dropped"));
}

}  // namespace

}  // namespace app_combo_box_test
