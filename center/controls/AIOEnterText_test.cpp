// The text entry dialog as a person meets it: its caption and text, the
// format bar's buttons and boxes, each of which changes the live preview,
// the size box refusing what is no size, and OK and Cancel of the dialog
// shown modelessly by the center's text page. The dialogs run on a thread
// of their own with a message loop; the test driver clicks and types.
#include "center/controls/AIOEnterText.h"

#include "center/controls/ControlsModule.h"
#include "center/controls/GUITextFrame.h"
#include "platform/commdlg/commdlg.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace enter_text_test {
namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

// The dialog's own caption and text of the resource library.
constexpr char kCaption[] = "Enter Text";
constexpr char kDefaultText[] = "Type your text here";
// The size box's complaints, and the host's caption "格式" (code page 936).
constexpr char kInvalidNumber[] = "Invalid number.";
constexpr char kOutOfRange[] = "The value must lie between 1 and 1638.";
constexpr char kHostCaption[] = "\xB8\xF1\xCA\xBD";

// Dialogs shown modelessly on a thread with a message loop; an anchor
// window keeps the thread reachable when the dialogs are gone.
class DialogThread {
 public:
  // Creates the anchor and `count` modeless dialogs on the new thread. The lambda refers to
  // `count` and the tests use the windows at once, so this depends on the setup being finished
  // when the WindowThread constructor returns.
  explicit DialogThread(int count = 1) {
    thread_ = std::make_unique<WindowThread>([&] {
      anchor_.CreateEx(0, nullptr, "anchor", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
      for (int i = 0; i < count; ++i) {
        // A negative height asks for the character height without internal leading: 12 * 96 / 72 =
        // 16.
        LOGFONT font{};
        font.lfHeight = -16;  // 12 points at 96 dots per inch
        font.lfWeight = FW_NORMAL;
        std::strcpy(font.lfFaceName, "Arial");
        // The texts are numbered, "Abc1" and "Abc2", so that two dialogs can be told apart.
        const std::string text = "Abc" + std::to_string(i + 1);
        dialogs_.push_back(
            std::make_unique<CAIOEnterText>(kCaption, text.c_str(), &font, RGB(0, 0, 0), RGB(255, 255, 255), nullptr));
        shown_.push_back(dialogs_.back()->DisplayDlg(1));
      }
    });
  }
  // Windows can be destroyed only by the thread that created them, so the dialogs are taken down
  // there. The anchor goes last because onThread reaches the thread through it, and the thread
  // ends before the members it used are destroyed.
  ~DialogThread() {
    onThread([&] {
      // A dialog that a test has already closed has no window left.
      for (auto& dialog : dialogs_)
        if (dialog->m_hWnd) dialog->DestroyWindow();
      dialogs_.clear();
      anchor_.DestroyWindow();
    });
    thread_.reset();
  }
  // Not copyable, because the work given to the thread refers to this very object.
  DialogThread(const DialogThread&) = delete;
  DialogThread& operator=(const DialogThread&) = delete;

  // Runs `work` on the dialogs' thread and waits for it, which lets the callers pass lambdas that
  // capture locals by reference. A failed assertion here leaves only this function, so the calling
  // test goes on.
  void onThread(const std::function<void()>& work) const {
    ASSERT_TRUE(platform::user::runOnWindowThread(anchor_.m_hWnd, work, 10000));
  }
  CAIOEnterText& dialog(std::size_t index = 0) { return *dialogs_.at(index); }
  // Null once the dialog is closed, so a test that waits for a window to go must take the handle
  // beforehand.
  HWND window(std::size_t index = 0) const { return dialogs_.at(index)->m_hWnd; }
  BOOL shown(std::size_t index = 0) const { return shown_.at(index); }
  template <typename T>
  T read(const std::function<T()>& what) const {
    // Stays value-initialized when the work could not be run, so the caller then compares a zero
    // or empty value.
    T value{};
    onThread([&] { value = what(); });
    return value;
  }
  // Answers a copy made on the dialog's thread, which the test can compare at leisure on its own.
  LOGFONT previewFont(std::size_t index = 0) const {
    return read<LOGFONT>([&] { return dialogs_.at(index)->preview()->font(); });
  }

 private:
  CWnd anchor_;
  std::vector<std::unique_ptr<CAIOEnterText>> dialogs_;
  std::vector<BOOL> shown_;
  std::unique_ptr<WindowThread> thread_;
};

// Starts each test with the controls module initialized and offers helpers that work the bar as a
// user would. The helpers answer false when a step fails, so that the test can assert at the place
// of the call.
class EnterTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    // The host's caption in kHostCaption is spelled in the bytes of this code page.
    platform::setRootSetting("codepage", "936");
  }
  HWND bar(HWND dialog) const { return ui.child(dialog, AFX_IDW_TOOLBAR); }
  // Toolbar buttons are no windows of their own, so the command id is turned into an index, the
  // index into a rectangle, and the middle of that is clicked. A button from 24 to 47 across is
  // clicked at 35.
  bool clickButton(HWND dialog, UINT id) const {
    const int index = static_cast<int>(SendMessageA(bar(dialog), TB_COMMANDTOINDEX, id, 0));
    RECT place{};
    SendMessageA(bar(dialog), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place));
    return ui.clickAt(bar(dialog), POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
  }
  // Types into a box of the bar and goes on to the text box.
  bool typeInBox(HWND dialog, int box, const std::string& text) const {
    // The typing goes to the edit field inside the combo box, which is found by its class name.
    HWND combo = ui.child(bar(dialog), box);
    HWND field = nullptr;
    for (HWND child : ui.children(combo))
      if (ui.className(child) == "Edit") field = child;
    // What the box shows is selected first, so that the typing replaces it.
    const bool typed = field && ui.focusOn(field) && ui.pressKey(field, VK_END) && ui.pressKey(field, VK_HOME, {VK_SHIFT}) &&
           ui.type(field, text);
    // Leaving the box is part of the entry: the tests expect the bar to have taken or refused the
    // value after this step.
    return typed && ui.focusOn(ui.child(dialog, CAIOEnterText::kTextBox));
  }
  // Chooses `colour` in the colour dialog the button opens.
  bool chooseColour(HWND dialog, UINT button, COLORREF colour) const {
    if (!clickButton(dialog, button)) return false;
    HWND colours = ui.waitFor(Query::ofClass("#32770").withText("Color"));
    if (!colours) return false;
    // RGB(200, 20, 40) is typed as "200", "20" and "40" into the red, green and blue fields.
    const std::string values[] = {std::to_string(GetRValue(colour)), std::to_string(GetGValue(colour)),
                                  std::to_string(GetBValue(colour))};
    const int ids[] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
    for (int i = 0; i < 3; ++i)
      if (!ui.type(ui.child(colours, ids[i]), values[i])) return false;
    // Waiting for the colour dialog to go keeps the next click from arriving while it is still
    // open.
    return ui.click(ui.child(colours, IDOK)) && ui.waitUntilGone(colours);
  }
  UiDriver ui;
};

TEST_F(EnterTextTest, AnEmptyCaptionAndTextFallBackToTheLibrarysTexts) {
  // No preview item is given, so this also exercises the frame that makePreview builds by itself.
  CAIOEnterText dialog("", "", nullptr, RGB(0, 0, 0), RGB(255, 255, 255), nullptr);
  std::string text;
  RECT textGroup{}, previewGroup{}, preview{};
  // DoModal does not return until the dialog closes, so the second function drives it meanwhile.
  // It takes every text and rectangle before clicking Cancel, as the windows are gone afterwards.
  const INT_PTR result = shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); }, [&](UiDriver& driver) {
    HWND window = driver.waitFor(Query::ofText(kCaption));
    ASSERT_NE(window, nullptr);
    text = driver.text(driver.child(window, CAIOEnterText::kTextBox));
    textGroup = driver.screenRect(driver.child(window, CAIOEnterText::kTextGroup));
    previewGroup = driver.screenRect(driver.child(window, CAIOEnterText::kPreviewGroup));
    // The preview frame is the child with control id 0.
    HWND frame = driver.child(window, 0);
    ASSERT_NE(frame, nullptr);
    preview = driver.screenRect(frame);
    EXPECT_EQ(galleryPicture(window, "controls-text-entry"), std::vector<std::string>{});
    ASSERT_TRUE(driver.click(driver.child(window, IDCANCEL)));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(text, kDefaultText);
  // The preview's group box lies right of the text's and holds the preview.
  EXPECT_GT(previewGroup.left, textGroup.right);
  // layOutPreview gives both group boxes the same top and leaves one gap on either side of the
  // preview.
  EXPECT_EQ(previewGroup.top, textGroup.top);
  EXPECT_GT(preview.left, previewGroup.left);
  EXPECT_LT(preview.right, previewGroup.right);
}

TEST_F(EnterTextTest, EachButtonAndBoxOfTheBarChangesThePreview) {
  DialogThread thread;
  HWND dialog = thread.window();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(bar(dialog), nullptr);
  // Polls, because a click only reaches the preview after the dialog's thread has handled the
  // bar's notification and the posted refresh.
  auto waitForFont = [&](const std::function<bool(const LOGFONT&)>& wanted) {
    return ui.waitUntil([&] { return wanted(thread.previewFont()); });
  };
  EXPECT_EQ(thread.previewFont().lfWeight, FW_NORMAL);
  ASSERT_TRUE(clickButton(dialog, CFormatBar::kBold));
  EXPECT_TRUE(waitForFont([](const LOGFONT& f) { return f.lfWeight == FW_BOLD; }));
  ASSERT_TRUE(clickButton(dialog, CFormatBar::kItalic));
  EXPECT_TRUE(waitForFont([](const LOGFONT& f) { return f.lfItalic == 1; }));
  ASSERT_TRUE(clickButton(dialog, CFormatBar::kUnderline));
  EXPECT_TRUE(waitForFont([](const LOGFONT& f) { return f.lfUnderline == 1; }));
  // The second click on Bold takes the weight back to normal.
  ASSERT_TRUE(clickButton(dialog, CFormatBar::kBold));
  EXPECT_TRUE(waitForFont([](const LOGFONT& f) { return f.lfWeight == FW_NORMAL; }));

  // The colours take another way than the font: OnSetCharFormat stores them in the edit box, from
  // which the refresh reads them.
  ASSERT_TRUE(chooseColour(dialog, CFormatBar::kTextColour, RGB(200, 20, 40)));
  EXPECT_TRUE(ui.waitUntil(
      [&] { return thread.read<COLORREF>([&] { return thread.dialog().preview()->textColour(); }) == RGB(200, 20, 40); }));
  ASSERT_TRUE(chooseColour(dialog, CFormatBar::kBackgroundColour, RGB(250, 240, 100)));
  EXPECT_TRUE(ui.waitUntil([&] {
    return thread.read<COLORREF>([&] { return thread.dialog().preview()->textBackground(); }) == RGB(250, 240, 100);
  }));

  HWND names = ui.child(bar(dialog), CFormatBar::kFontNameBox);
  ASSERT_TRUE(ui.selectText(names, "Times New Roman"));
  ASSERT_TRUE(ui.click(ui.child(dialog, CAIOEnterText::kTextBox)));
  EXPECT_TRUE(waitForFont([](const LOGFONT& f) { return std::string(f.lfFaceName) == "Times New Roman"; }));
  // The expected height is 20 * 96 / 72 = 26.67, rounded to 27 and negative for a character
  // height.
  ASSERT_TRUE(typeInBox(dialog, CFormatBar::kFontSizeBox, "20"));
  // 20 points at 96 dots per inch.
  EXPECT_TRUE(waitForFont([](const LOGFONT& f) { return f.lfHeight == -27; }));
  // Typing reaches the preview through OnChangeText, without a data exchange.
  ASSERT_TRUE(ui.type(ui.child(dialog, CAIOEnterText::kTextBox), "Sunny day"));
  EXPECT_TRUE(ui.waitUntil(
      [&] { return thread.read<std::string>([&] { return std::string(thread.dialog().preview()->text()); }) == "Sunny day"; }));
  EXPECT_EQ(galleryPicture(dialog, "controls-text-entry-formatted"), std::vector<std::string>{});
}

TEST_F(EnterTextTest, TheSizeBoxRefusesWhatIsNoSizeOrOutsideOneTo1638PointsAndTakesHalfPoints) {
  // 0 and 1639 lie just outside the range; "12x" shows that a number followed by other characters
  // is refused as a whole.
  const struct {
    const char* typed;
    const char* message;
  } refused[] = {{"0", kOutOfRange}, {"1639", kOutOfRange}, {"abc", kInvalidNumber}, {"12x", kInvalidNumber}};
  DialogThread thread;
  HWND dialog = thread.window();
  ASSERT_NE(bar(dialog), nullptr);
  HWND sizes = ui.child(bar(dialog), CFormatBar::kFontSizeBox);
  for (const auto& row : refused) {
    SCOPED_TRACE(row.typed);
    ASSERT_TRUE(typeInBox(dialog, CFormatBar::kFontSizeBox, row.typed));
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.text(box), kHostCaption);
    EXPECT_EQ(ui.messageBoxText(box), row.message);
    ASSERT_TRUE(ui.answerMessageBox(box, IDOK));
    // Only after the message box has gone are the font and the size box read. Since a refusal
    // restores 12 points, each row starts from the same state.
    ASSERT_TRUE(ui.waitUntilGone(box));
    // The font stays, and the box shows the size it had.
    EXPECT_EQ(thread.previewFont().lfHeight, -16);
    EXPECT_EQ(ui.text(sizes), "12");
  }
  // Half points survive the conversion exactly: 10.5 * 96 / 72 = 14.
  ASSERT_TRUE(typeInBox(dialog, CFormatBar::kFontSizeBox, "10.5"));
  EXPECT_TRUE(ui.waitUntil([&] { return thread.previewFont().lfHeight == -14; }));
  EXPECT_EQ(ui.text(sizes), "10.5");
  // A point is 20 twips, so 10.5 points are 210.
  EXPECT_EQ(thread.read<int>([&] { return thread.dialog().formatBar().fontSizeBox().GetTwipSize(); }), 210);
}

TEST_F(EnterTextTest, SizesInTwipsAreShownAsWholeOrHalfPoints) {
  // The value is divided by 20 and shown to the nearest half point: 210 gives 10.5, while 195 is
  // 9.75, midway between 9.5 and 10, and goes up to 10. A size of -1 gives an empty text.
  const struct {
    int twips;
    const char* shown;
  } rows[] = {{210, "10.5"}, {200, "10"}, {195, "10"}, {1440, "72"}, {0, "0"}, {-1, ""}};
  for (const auto& row : rows) {
    // The buffer starts with other text, so the empty result for -1 proves that it was written.
    char text[16] = "unchanged";
    CSizeComboBox::TwipsToPointString(text, row.twips);
    EXPECT_STREQ(text, row.shown) << row.twips;
  }
}

TEST_F(EnterTextTest, AFaceTheListDoesNotHoldIsTakenWithAnyCharacterSet) {
  DialogThread thread;
  HWND dialog = thread.window();
  ASSERT_NE(bar(dialog), nullptr);
  ASSERT_TRUE(typeInBox(dialog, CFormatBar::kFontNameBox, "Nowhere Sans"));
  // The name is awaited first, so that the character set read next belongs to the new font.
  ASSERT_TRUE(ui.waitUntil([&] { return std::string(thread.previewFont().lfFaceName) == "Nowhere Sans"; }));
  EXPECT_EQ(thread.previewFont().lfCharSet, DEFAULT_CHARSET);
  // Going on to a listed face shows that the default character set of the unlisted one does not
  // stick.
  ASSERT_TRUE(typeInBox(dialog, CFormatBar::kFontNameBox, "Verdana"));
  ASSERT_TRUE(ui.waitUntil([&] { return std::string(thread.previewFont().lfFaceName) == "Verdana"; }));
  EXPECT_EQ(thread.previewFont().lfCharSet, ANSI_CHARSET);
}

TEST_F(EnterTextTest, TheNameListLeavesRasterFacesOutAndTheSizeListOffersARasterFacesOwnSizes) {
  DialogThread thread;
  HWND dialog = thread.window();
  ASSERT_NE(bar(dialog), nullptr);
  const std::vector<std::string> names = ui.items(ui.child(bar(dialog), CFormatBar::kFontNameBox));
  EXPECT_NE(std::find(names.begin(), names.end(), "Arial"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "MS Sans Serif"), names.end());
  // A scalable face: the fixed list from 8 to 72 points.
  HWND sizes = ui.child(bar(dialog), CFormatBar::kFontSizeBox);
  // The list is opened before its items are read, so that they are the sizes offered for the face
  // chosen at that moment.
  thread.onThread([&] { SendMessageA(sizes, CB_SHOWDROPDOWN, TRUE, 0); });
  std::vector<std::string> offered = ui.items(sizes);
  ASSERT_EQ(offered.size(), 16u);
  EXPECT_EQ(offered.front(), "8");
  EXPECT_EQ(offered.back(), "72");
  thread.onThread([&] { SendMessageA(sizes, CB_SHOWDROPDOWN, FALSE, 0); });
  // The raster face typed in: the six sizes it has, smallest first.
  ASSERT_TRUE(typeInBox(dialog, CFormatBar::kFontNameBox, "MS Sans Serif"));
  // The new face must have been taken before the list is opened again, or the sizes could still be
  // those of the scalable face.
  ASSERT_TRUE(ui.waitUntil([&] { return std::string(thread.previewFont().lfFaceName) == "MS Sans Serif"; }));
  thread.onThread([&] { SendMessageA(sizes, CB_SHOWDROPDOWN, TRUE, 0); });
  offered = ui.items(sizes);
  EXPECT_EQ(offered.size(), 6u);
  thread.onThread([&] { SendMessageA(sizes, CB_SHOWDROPDOWN, FALSE, 0); });
}

TEST_F(EnterTextTest, FacesListedFromAPrinterAreMarkedAsPrinterFontsAndTrueTypeOnesAsBoth) {
  DialogThread thread;
  ASSERT_NE(bar(thread.window()), nullptr);
  // The defaults make the test fail if Arial is never found, since its flags would stay 0.
  struct Kind {
    DWORD arial = 0;
    bool raster = false;
  };
  // The whole enumeration runs on the dialog's thread, which owns the combo box, and only the
  // plain findings come back.
  const Kind kind = thread.read<Kind>([&] {
    Kind seen;
    CFontComboBox& names = thread.dialog().formatBar().fontNameBox();
    CDC printer;
    // The CDC takes over the handle and deletes the device context at the end of the lambda.
    printer.Attach(CreateDCA("WINSPOOL", "Office Printer", nullptr, nullptr));
    names.EnumFontFamiliesExA(printer, 1, DEFAULT_CHARSET);
    for (int i = 0; i < names.GetCount(); ++i) {
      const CFontDesc* desc = names.description(i);
      if (desc && desc->m_strName == "Arial") seen.arial = desc->m_dwFlags;
      if (desc && desc->m_strName == "MS Sans Serif") seen.raster = true;
    }
    return seen;
  });
  // Both flags must be set and no others, as the comparison is for equality.
  EXPECT_EQ(kind.arial, CFontDesc::kPrinterFont | CFontDesc::kTrueTypeFont);
  EXPECT_FALSE(kind.raster);
}

TEST_F(EnterTextTest, OkAndCancelOfTheModelessDialogDestroyItsWindowAndTheObjectKeepsTheText) {
  DialogThread thread;
  ASSERT_EQ(thread.shown(), TRUE);
  HWND dialog = thread.window();
  ASSERT_TRUE(ui.type(ui.child(dialog, CAIOEnterText::kTextBox), "Kept"));
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  // The window is gone, so this text can only come from the object, where OnOK stored it before
  // destroying the window.
  EXPECT_EQ(thread.read<std::string>([&] {
    CString text;
    thread.dialog().GetText(text);
    return std::string(text);
  }),
            "Kept");
  // Shown again, then cancelled.
  EXPECT_EQ(thread.read<BOOL>([&] { return thread.dialog().DisplayDlg(1); }), TRUE);
  // Showing the dialog again creates a new window, so the old handle is of no use.
  dialog = thread.window();
  ASSERT_NE(dialog, nullptr);
  // A call while the dialog is open answers TRUE and creates nothing.
  EXPECT_EQ(thread.read<BOOL>([&] { return thread.dialog().DisplayDlg(1); }), TRUE);
  ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(dialog));
  // The object must have let go of the handle, as DisplayDlg takes a handle that is not null for
  // an open dialog.
  EXPECT_EQ(thread.read<HWND>([&] { return thread.dialog().m_hWnd; }), nullptr);
}

TEST_F(EnterTextTest, TwoDialogsOpenAtOnceEachKeepTheirOwnPreview) {
  DialogThread thread(2);
  HWND first = thread.window(0), second = thread.window(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The second shows beside the first, as a person would drag it.
  thread.onThread([&] {
    RECT place{};
    GetWindowRect(first, &place);
    SetWindowPos(second, nullptr, place.right + 10, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  });
  // Closing the first dialog takes its preview's window along; the second must still follow the
  // typing with its own.
  ASSERT_TRUE(ui.click(ui.child(first, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(first));
  ASSERT_TRUE(ui.type(ui.child(second, CAIOEnterText::kTextBox), "Still here"));
  EXPECT_TRUE(ui.waitUntil([&] {
    return thread.read<std::string>([&] { return std::string(thread.dialog(1).preview()->text()); }) == "Still here";
  }));
  // Checks the window itself too, since the preview object could hold the right text without one.
  EXPECT_TRUE(IsWindow(thread.read<HWND>([&] { return thread.dialog(1).preview()->m_hWnd; })));
}

}  // namespace
}  // namespace enter_text_test
