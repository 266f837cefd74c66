// Dialogs of the class library driven as a person would: data exchange
// both ways, validation that keeps the dialog open, modeless dialogs made
// again, property sheets and wizards, a dialog with every common control,
// and strings of a resource-only library.
#include "platform/classlib/classlib.h"
#include "platform/classlib/testing/ids.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// Class-library dialogs, sheets and controls are put on screen and checked from both sides: what
// the user sees and what the C++ members hold. Small dialog and page classes keep their results in
// members or a log. For modal cases runModal blocks the test thread in DoModal while a second
// thread finds windows, types and clicks through UiDriver; the members are compared once that
// thread has been joined. Modeless cases create the window on the test thread and call the
// wrappers directly. The last tests cover window order, string resources and drawing into a
// bitmap.
class FormDialog : public CDialog {
 public:
  FormDialog() : CDialog(IDD_FORM) {}
  // These starting values are what the first exchange writes into the controls. They differ from
  // what the driver enters later, so a value that was never read back shows up as a mismatch.
  CString m_name = "Anna";
  int m_copies = 2;
  int m_duplex = 1;
  // Zero-based place in the radio group that starts at IDC_PORTRAIT: 0 is portrait, 1 is
  // landscape.
  int m_orientation = 1;
  // Index into the sizes added in DoDataExchange, so 1 means A4.
  int m_paper = 1;
  int m_level = 30;
  int applied = 0;
  CComboBox m_paperBox;
  CSliderCtrl m_levelSlider;

 protected:
  // Controls subclassed by DDX_Control are filled before the exchange.
  void DoDataExchange(CDataExchange* pDX) override {
    // Both controls are attached before anything else because the filling below and the later
    // index and slider exchanges work on them.
    DDX_Control(pDX, IDC_PAPER, m_paperBox);
    DDX_Control(pDX, IDC_LEVEL, m_levelSlider);
    // The strings go in while loading and while the box is still empty. A second UpdateData(FALSE)
    // therefore adds no duplicates, and a dialog created again gets a fresh, empty box that is
    // filled once more. The strings must precede DDX_CBIndex, which can select index 1 only if
    // that entry exists, and the range must precede the slider's position.
    if (!pDX->m_bSaveAndValidate && m_paperBox.GetCount() == 0) {
      for (const char* size : {"Letter", "A4", "Legal"}) m_paperBox.AddString(size);
      m_levelSlider.SetRange(0, 100);
    }
    DDX_Text(pDX, IDC_NAME, m_name);
    // A DDV call stands directly after the DDX call for the same control: it checks the value just
    // read, and a refusal puts the focus back on that control.
    DDV_MaxChars(pDX, m_name, 10);
    DDX_Text(pDX, IDC_COPIES, m_copies);
    // Both ends are allowed: 1 and 99 pass, 0 is refused with a message naming the range.
    DDV_MinMaxInt(pDX, m_copies, 1, 99);
    DDX_Check(pDX, IDC_DUPLEX, m_duplex);
    // Only the first button of the group is named; the index counts on from it in the group.
    DDX_Radio(pDX, IDC_PORTRAIT, m_orientation);
    DDX_CBIndex(pDX, IDC_PAPER, m_paper);
    DDX_Slider(pDX, IDC_LEVEL, m_level);
  }
  // Reads the controls without closing the dialog. UpdateData returns FALSE when a value is
  // refused, so the counter records good exchanges and not clicks.
  afx_msg void OnApply() {
    if (UpdateData(TRUE)) ++applied;
  }
  DECLARE_MESSAGE_MAP()
};

// Only the Apply button needs an entry; OK and Cancel are handled by CDialog, which this map falls
// back to.
BEGIN_MESSAGE_MAP(FormDialog, CDialog)
  ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

using Form = FormDialog;

// Runs `drive` on another thread while the test thread runs the modal loop.
template <typename Dialog>
INT_PTR runModal(Dialog& dialog, const std::function<void(UiDriver&)>& drive) {
  // UiDriver is built on the thread that uses it. Capturing `drive` by reference is fine because
  // the join below ends the thread before this function returns.
  std::thread driver([&drive] {
    UiDriver ui;
    drive(ui);
  });
  // Blocks until the dialog ends, so a drive has to finish by closing it, with OK, Cancel or
  // Finish.
  const INT_PTR result = dialog.DoModal();
  // After the join, whatever the drive wrote into captured variables or the dialog can be read by
  // the caller without a lock.
  driver.join();
  return result;
}

// Follows each value through a full round: member to control at creation, changed by the user,
// control back to member on OK.
TEST(ClassDialogsTest, DataExchangeFillsTheControlsAndReadsThemBackOnOk) {
  Form form;
  const INT_PTR result = runModal(form, [](UiDriver& ui) {
    // The driver can start before DoModal has made the window, so it waits for the caption instead
    // of looking once.
    HWND dialog = ui.waitFor(Query::ofText("Form"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_NAME)), "Anna");
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_COPIES)), "2");
    EXPECT_EQ(ui.checkState(ui.child(dialog, IDC_DUPLEX)), static_cast<UINT>(BST_CHECKED));
    // m_orientation starts as 1, which is the second button of the group.
    EXPECT_EQ(ui.checkState(ui.child(dialog, IDC_LANDSCAPE)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ui.selection(ui.child(dialog, IDC_PAPER)), 1);
    EXPECT_EQ(SendMessageA(ui.child(dialog, IDC_LEVEL), TBM_GETPOS, 0, 0), 30);
    HWND name = ui.child(dialog, IDC_NAME);
    ui.focusOn(name);
    // Selecting the whole text makes the typing replace it; otherwise "Bert" would be inserted
    // into "Anna".
    SendMessageA(name, EM_SETSEL, 0, -1);
    ui.type(name, "Bert");
    ui.click(ui.child(dialog, IDC_DUPLEX));
    // Checking portrait clears landscape, so the group's index goes from 1 to 0.
    ui.click(ui.child(dialog, IDC_PORTRAIT));
    ui.select(ui.child(dialog, IDC_PAPER), 2);
    ui.focusOn(ui.child(dialog, IDC_LEVEL));
    // End sends the slider to the top of its range, which is how 30 becomes 100 below.
    ui.pressKey(ui.child(dialog, IDC_LEVEL), VK_END);
    // OK reads the controls into the members before the window goes away, so the checks after the
    // join need no window.
    ui.click(ui.child(dialog, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(form.m_name, "Bert");
  EXPECT_EQ(form.m_duplex, 0);
  EXPECT_EQ(form.m_orientation, 0);
  EXPECT_EQ(form.m_paper, 2);
  EXPECT_EQ(form.m_level, 100);
  EXPECT_EQ(form.m_paperBox.m_hWnd, nullptr);  // detached with the dialog
}

// Two bad entries are refused one after the other, then a good one is taken by Apply. Cancel
// closes the dialog without another exchange and without undoing the earlier one, so m_copies ends
// as 5 even though the result is IDCANCEL.
TEST(ClassDialogsTest, AFailedValidationTellsTheUserAndKeepsTheDialogOpen) {
  Form form;
  const INT_PTR result = runModal(form, [](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Form"));
    ASSERT_NE(dialog, nullptr);
    HWND copies = ui.child(dialog, IDC_COPIES);
    // The two entries fail at different steps: "0" is a number but falls below the range in
    // DDV_MinMaxInt, while "x" already fails to convert in DDX_Text.
    const struct {
      const char* typed;
      const char* told;
    } cases[] = {{"0", "Please enter a value between 1 and 99."}, {"x", "Please enter an integer."}};
    for (const auto& each : cases) {
      ui.focusOn(copies);
      SendMessageA(copies, EM_SETSEL, 0, -1);
      ui.type(copies, each.typed);
      ui.click(ui.child(dialog, IDOK));
      // The message comes from the validation that the click on OK started; until it is answered,
      // that click has not finished.
      HWND box = ui.waitForMessageBox();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(ui.messageBoxText(box), each.told);
      ui.answerMessageBox(box, IDOK);
      EXPECT_TRUE(ui.waitUntilGone(box));
      EXPECT_TRUE(IsWindow(dialog));
      // The click had moved to OK, so finding the focus on the field shows that the refusal put it
      // back there.
      EXPECT_EQ(ui.focus(dialog), copies);
    }
    // Apply validates too, and counts only a good exchange.
    SendMessageA(copies, EM_SETSEL, 0, -1);
    ui.type(copies, "5");
    ui.click(ui.child(dialog, IDC_APPLY));
    ui.click(ui.child(dialog, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(form.m_copies, 5);
  // OK was refused twice without touching this counter; the single count is the Apply with "5".
  EXPECT_EQ(form.applied, 1);
}

// A modal dialog's windows see its loop's messages in PreTranslateMessage
// (tool tips relay mouse moves there; a key can be eaten).
class FilteringForm : public FormDialog {
 public:
  // Filled before the decision to swallow a key, so an eaten Escape is recorded as well.
  std::vector<UINT> keys;
  // TRUE means the message is dealt with and goes no further. Passing the rest to the base class
  // keeps the dialog's own keys working, such as Enter for the default button.
  BOOL PreTranslateMessage(MSG* message) override {
    if (message->message == WM_KEYDOWN) {
      keys.push_back(static_cast<UINT>(message->wParam));
      if (message->wParam == VK_ESCAPE) return TRUE;  // Escape does not cancel here
    }
    return FormDialog::PreTranslateMessage(message);
  }
};

// Had Escape reached the dialog it would have ended with IDCANCEL. The result IDOK together with
// both recorded keys shows that Escape was seen, stopped, and followed by a working Enter.
TEST(ClassDialogsTest, TheModalLoopPassesMessagesThroughPreTranslateMessage) {
  FilteringForm form;
  const INT_PTR result = runModal(form, [](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Form"));
    ASSERT_NE(dialog, nullptr);
    HWND name = ui.child(dialog, IDC_NAME);
    ui.focusOn(name);
    ui.pressKey(name, VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(dialog));
    ui.pressKey(name, VK_RETURN);  // the default button: OK
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(form.keys, (std::vector<UINT>{VK_ESCAPE, VK_RETURN}));
}

// The thread's application object sees each message of a modal loop first
// (an application drops keys of its main window's buttons): what it drops
// never reaches the dialog, the rest goes on to PreTranslateMessage.
class KeyDroppingApp : public CWinApp {
 public:
  // One code for each key press the filter sees; the code tells which kind of modal loop asked.
  std::vector<int> codes;
  // Messages other than key presses go straight to the base class and leave no trace in `codes`,
  // so the list is not filled with mouse and paint traffic.
  BOOL ProcessMessageFilter(int code, MSG* message) override {
    if (message->message != WM_KEYDOWN) return CWinApp::ProcessMessageFilter(code, message);
    codes.push_back(code);
    if (message->wParam == VK_RETURN) return TRUE;
    return CWinApp::ProcessMessageFilter(code, message);
  }
};

TEST(ClassDialogsTest, TheApplicationFiltersTheMessagesOfAModalLoopBeforeTheDialog) {
  // Constructing the object makes it the application object of this thread, as the next check
  // confirms. It has to exist before the modal loop starts and outlive it.
  KeyDroppingApp app;
  ASSERT_EQ(AfxGetThread(), &app);
  FilteringForm form;
  const INT_PTR result = runModal(form, [](UiDriver& ui) {
    HWND dialog = ui.waitFor(Query::ofText("Form"));
    ASSERT_NE(dialog, nullptr);
    HWND name = ui.child(dialog, IDC_NAME);
    ui.focusOn(name);
    ui.pressKey(name, VK_RETURN);  // dropped: the default button does not run
    EXPECT_TRUE(IsWindowVisible(dialog));
    ui.click(ui.child(dialog, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  // One key was pressed, and it came with the code of a dialog's loop.
  EXPECT_EQ(app.codes, (std::vector<int>{MSGF_DIALOGBOX}));
  // FilteringForm records each key press that reaches it, so an empty list proves the
  // application's filter runs earlier and that a dropped message stops there.
  EXPECT_TRUE(form.keys.empty());
}

// A modeless dialog that deletes nothing; made, ended, destroyed and made
// again on the same object.
TEST(ClassDialogsTest, AModelessDialogIsMadeAgainOnTheSameObject) {
  Form form;
  // The second round shows that the object holds nothing over from the first: the box is attached
  // anew and the handle is a new one.
  for (int round = 0; round < 2; ++round) {
    // Creation runs the first exchange before it returns, so the members are attached at once and
    // no message loop is needed.
    ASSERT_TRUE(form.Create(IDD_FORM));
    ASSERT_NE(form.m_hWnd, nullptr);
    // The permanent map must lead from the handle to this very object, not to a temporary wrapper
    // around the same window.
    EXPECT_EQ(CWnd::FromHandlePermanent(form.m_hWnd), &form);
    EXPECT_NE(form.m_paperBox.m_hWnd, nullptr);  // subclassed by the exchange
    form.SendMessage(WM_COMMAND, IDCANCEL);  // OnCancel: EndDialog hides a modeless dialog
    EXPECT_FALSE(form.IsWindowVisible());
    // Ending a modeless dialog leaves its window alive but hidden, so it has to be destroyed
    // explicitly before Create can be used again on this object.
    form.DestroyWindow();
    EXPECT_EQ(form.m_hWnd, nullptr);
  }
  // No template has this number. A dialog that cannot be made returns -1 at once, which is neither
  // IDOK nor IDCANCEL, and no driver thread is needed.
  CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1);
}

// ------------------------------------------------------- property sheets

class NamePage : public CPropertyPage {
 public:
  NamePage() : CPropertyPage(IDD_PAGE_ONE) {}
  CString m_name = "first";
  // Shared by the pages of a sheet so that the order of calls across pages can be compared. It
  // must be set before the page is activated, since the handlers use it without a check.
  std::vector<std::string>* log = nullptr;
  // Runs each time the page comes to the front. On a return visit the base call writes the members
  // into the controls again.
  BOOL OnSetActive() override {
    log->push_back("one active");
    return CPropertyPage::OnSetActive();
  }
  // The base call reads the controls into the members and returns FALSE if a value is refused,
  // which keeps the page in front.
  BOOL OnKillActive() override {
    log->push_back("one leaves");
    return CPropertyPage::OnKillActive();
  }
  // Runs when the sheet is applied. The member already holds the typed text by then, because
  // leaving the page read it.
  void OnOK() override { log->push_back("one applies " + m_name.str()); }
  // 0 lets the wizard move on to the following page; -1 would keep it where it is.
  LRESULT OnWizardNext() override {
    log->push_back("one next");
    return 0;
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_name); }
};

// Second page of the sheets and wizards. It adds what NamePage lacks: a range check that can
// refuse, and buttons that depend on whether its sheet is a wizard.
class CopiesPage : public CPropertyPage {
 public:
  CopiesPage() : CPropertyPage(IDD_PAGE_TWO) {}
  int m_copies = 1;
  int m_duplex = 0;
  std::vector<std::string>* log = nullptr;
  BOOL OnSetActive() override {
    log->push_back("two active");
    // The buttons belong to the sheet, not the page, so the last page has to swap Next for Finish
    // each time it is shown. An ordinary sheet has no such buttons and is left alone.
    if (GetSheet()->m_psh.dwFlags & PSH_WIZARD) GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
  }
  void OnOK() override { log->push_back("two applies " + std::to_string(m_copies)); }
  // The exchange decides whether the wizard may close. With 12 it returns FALSE and the wizard
  // stays open; with 4 it returns TRUE and the wizard ends. The log entry is made first, so
  // refused attempts count too.
  BOOL OnWizardFinish() override {
    log->push_back("two finish");
    return UpdateData(TRUE);
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_COPIES, m_copies);
    // Narrower than the form's range: 9 is the highest value accepted, so 12 is refused here.
    DDV_MinMaxInt(pDX, m_copies, 1, 9);
    DDX_Check(pDX, IDC_DUPLEX, m_duplex);
  }
};

// OK applies both pages, including the first, which is no longer in front. Its text was read when
// the second tab was chosen.
TEST(ClassPropertySheetTest, TwoPagesExchangeTheirDataAndApplyOnOk) {
  std::vector<std::string> log;
  NamePage one;
  CopiesPage two;
  one.log = two.log = &log;
  // The caption is the string with this id, "Printer settings", and the driver finds the window by
  // that text.
  CPropertySheet sheet(IDS_TITLE);
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  const INT_PTR result = runModal(sheet, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Printer settings"));
    ASSERT_NE(window, nullptr);
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(window));
    ASSERT_NE(tabs, nullptr);
    // The tab titles are not set in this code; they come with the pages' templates.
    EXPECT_EQ(ui.items(tabs), (std::vector<std::string>{"General", "Quality"}));
    // The edit belongs to the page and not directly to the sheet, so it is looked up by class and
    // id anywhere below the sheet's window.
    HWND name = ui.find(Query::ofClass("Edit").in(window).withId(IDC_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(ui.text(name), "first");
    ui.focusOn(name);
    SendMessageA(name, EM_SETSEL, 0, -1);
    ui.type(name, "second");
    // Choosing the second tab first leaves page one, which reads "second" into its member, and
    // then brings up page two.
    ui.select(tabs, 1);
    // Page two gets its window when it is first shown, hence the wait.
    HWND copies = ui.waitFor(Query::ofClass("Edit").in(window).withId(IDC_COPIES));
    ASSERT_NE(copies, nullptr);
    ui.focusOn(copies);
    SendMessageA(copies, EM_SETSEL, 0, -1);
    ui.type(copies, "3");
    ui.click(ui.child(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_STREQ(one.m_name, "second");
  EXPECT_EQ(two.m_copies, 3);
  // Page one is left before page two becomes active, and the applies come last, in page order.
  // CopiesPage logs nothing when it is left, so no such entry appears.
  EXPECT_EQ(log, (std::vector<std::string>{"one active", "one leaves", "two active", "one applies second",
                                           "two applies 3"}));
  EXPECT_EQ(one.m_hWnd, nullptr);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST(ClassPropertySheetTest, AWizardGoesNextAndFinishesWhenThePageAgrees) {
  std::vector<std::string> log;
  NamePage one;
  CopiesPage two;
  one.log = two.log = &log;
  CPropertySheet sheet("Wizard");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  // Has to come before DoModal, because CopiesPage looks at the sheet's wizard flag when it
  // becomes active.
  sheet.SetWizardMode();
  const INT_PTR result = runModal(sheet, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Wizard"));
    ASSERT_NE(window, nullptr);
    // Next asks the page through OnWizardNext, then leaves it through OnKillActive, then activates
    // page two; the log below shows this order.
    ui.click(ui.child(window, ID_WIZNEXT));
    HWND copies = ui.waitFor(Query::ofClass("Edit").in(window).withId(IDC_COPIES));
    ASSERT_NE(copies, nullptr);
    ui.focusOn(copies);
    SendMessageA(copies, EM_SETSEL, 0, -1);
    ui.type(copies, "12");  // out of range: Finish is refused
    ui.click(ui.child(window, ID_WIZFINISH));
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    ui.answerMessageBox(box, IDOK);
    // The sheet cannot take input while the box is up, so the correction is typed once the box is
    // gone.
    ui.waitUntilGone(box);
    SendMessageA(copies, EM_SETSEL, 0, -1);
    ui.type(copies, "4");
    ui.click(ui.child(window, ID_WIZFINISH));
  });
  // A finished wizard returns the id of its Finish button, not IDOK.
  EXPECT_EQ(result, ID_WIZFINISH);
  EXPECT_EQ(two.m_copies, 4);
  // Two Finish entries stand for the refused 12 and the accepted 4. There is no "applies" entry:
  // finishing a wizard does not go through the pages' OnOK.
  EXPECT_EQ(log, (std::vector<std::string>{"one active", "one next", "one leaves", "two active", "two finish",
                                           "two finish"}));
}

// A page that tidies its member when it is left: coming back shows the
// member, not what was typed.
class TidyNamePage : public NamePage {
 public:
  // The base call must come first: it copies the edit into m_name, and would overwrite the
  // capitals if it ran afterwards. If it refuses, the member is left alone. The edit itself still
  // holds the typed text until the page is shown again.
  BOOL OnKillActive() override {
    if (!NamePage::OnKillActive()) return FALSE;
    m_name.MakeUpper();
    return TRUE;
  }
};

// The edit is left with "second" while the member becomes "SECOND". Reading capitals after Back
// shows that the page was filled from its member on the return visit.
TEST(ClassPropertySheetTest, AWizardPageRevisitedWithBackShowsItsMembers) {
  std::vector<std::string> log;
  TidyNamePage one;
  CopiesPage two;
  one.log = two.log = &log;
  CPropertySheet sheet("Wizard");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  sheet.SetWizardMode();
  std::string shownAgain;
  runModal(sheet, [&](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Wizard"));
    ASSERT_NE(window, nullptr);
    HWND name = ui.waitFor(Query::ofClass("Edit").in(window).withId(IDC_NAME));
    ASSERT_NE(name, nullptr);
    ui.focusOn(name);
    SendMessageA(name, EM_SETSEL, 0, -1);
    ui.type(name, "second");
    ui.click(ui.child(window, ID_WIZNEXT));
    // Waiting for page two's edit makes sure that the move forward is complete before Back is
    // clicked.
    ASSERT_NE(ui.waitFor(Query::ofClass("Edit").in(window).withId(IDC_COPIES)), nullptr);
    ui.click(ui.child(window, ID_WIZBACK));
    // The edit is looked up again so that the text is read once page one is showing.
    name = ui.waitFor(Query::ofClass("Edit").in(window).withId(IDC_NAME));
    ASSERT_NE(name, nullptr);
    shownAgain = ui.text(name);
    ui.click(ui.child(window, IDCANCEL));
  });
  EXPECT_EQ(shownAgain, "SECOND");
}

// A page that keeps its sheet's pages from the keyboard, as pages whose
// tabs are hidden do: Ctrl with Tab, Page Up or Page Down is swallowed.
class KeepsPagesPage : public NamePage {
 public:
  BOOL PreTranslateMessage(MSG* message) override {
    const WPARAM key = message->wParam;
    // A negative key state means that the key is held down. TRUE is returned before the base class
    // sees the key, since that is where the sheet would get the chance to turn the page.
    if (message->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
        (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT))
      return TRUE;
    return NamePage::PreTranslateMessage(message);
  }
};

// With two pages, Ctrl+Tab goes from 0 to 1 and Ctrl+Page Down wraps from 1 back to 0, giving {1,
// 0}. When the page swallows both keys the index stays at 0 each time.
TEST(ClassPropertySheetTest, CtrlTabTurnsThePagesUnlessThePageSwallowsIt) {
  for (const bool keeps : {false, true}) {
    SCOPED_TRACE(keeps ? "the page swallows the keys" : "the sheet takes the keys");
    std::vector<std::string> log;
    NamePage plain;
    KeepsPagesPage keeping;
    CopiesPage two;
    // Binds a reference to the chosen page itself, so the sheet gets the address of the real
    // object and its overrides stay in effect.
    CPropertyPage& one = keeps ? static_cast<CPropertyPage&>(keeping) : plain;
    // All three pages get the log, though one of the first two is never added in a given round.
    plain.log = keeping.log = two.log = &log;
    CPropertySheet sheet(IDS_TITLE);
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    std::vector<int> pages;
    runModal(sheet, [&](UiDriver& ui) {
      HWND window = ui.waitFor(Query::ofText("Printer settings"));
      ASSERT_NE(window, nullptr);
      HWND name = ui.waitFor(Query::ofClass("Edit").in(window).withId(IDC_NAME));
      ASSERT_NE(name, nullptr);
      ui.focusOn(name);
      ui.pressKey(name, VK_TAB, {VK_CONTROL});
      pages.push_back(sheet.GetActiveIndex());
      ui.pressKey(window, VK_NEXT, {VK_CONTROL});
      pages.push_back(sheet.GetActiveIndex());
      ui.click(ui.child(window, IDCANCEL));
    });
    EXPECT_EQ(pages, keeps ? (std::vector<int>{0, 0}) : (std::vector<int>{1, 0}));
  }
}

// A page that holds a sheet of its own, made modeless as its child, as the
// utility window's pages do; the inner sheet may be clipped to a region.
class HostPage : public CPropertyPage {
 public:
  // The inner pages are held by pointer and not owned, so the caller must keep them alive for as
  // long as this page is in use.
  HostPage(std::vector<CPropertyPage*> inner, bool clipped, bool tabsHidden = false)
      : CPropertyPage(IDD_PAGE_ONE), inner_(std::move(inner)), clipped_(clipped), tabsHidden_(tabsHidden) {}
  // Public so that a test can read the inner sheet's window and active page.
  CPropertySheet m_inner;

 protected:
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    for (CPropertyPage* page : inner_) m_inner.AddPage(page);
    // The pages have to be in place before the sheet is created. WS_EX_CONTROLPARENT is what lets
    // Tab walk from this page's controls into the inner sheet; without it the sheet would count as
    // one closed control. If creation fails, the page is shown without an inner sheet.
    if (!m_inner.Create(this, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT)) return TRUE;
    // Moves the sheet 40 pixels down inside the page. The zero width and height are ignored
    // because of SWP_NOSIZE.
    m_inner.SetWindowPos(nullptr, 0, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The page's own choices pick the inner page: no tab row.
    if (tabsHidden_) m_inner.GetTabControl()->ShowWindow(SW_HIDE);
    if (clipped_) {
      // Only the left 60 pixels of the inner sheet show.
      CRect frame;
      m_inner.GetWindowRect(&frame);
      // The region uses the window's own coordinates, so it starts at 0, 0 and takes the full
      // height. Once set, it belongs to the system and must not be deleted here.
      m_inner.SetWindowRgn(::CreateRectRgn(0, 0, 60, frame.Height()), TRUE);
    }
    return TRUE;
  }

 private:
  std::vector<CPropertyPage*> inner_;
  bool clipped_;
  bool tabsHidden_;
};

TEST(ClassPropertySheetTest, SheetsNestedThreeDeepInPagesAreWalkedWithTabAndTheirOwnCtrlTab) {
  std::vector<std::string> log;
  // The innermost pages are declared first and the sheet last. Locals are destroyed in reverse, so
  // each sheet goes before the pages it points to.
  CopiesPage deepest;
  NamePage deepestOther;
  deepest.log = deepestOther.log = &log;
  // The nesting is sheet, outerPage, its inner sheet, middle, its inner sheet, and then the two
  // deepest pages. Only the sheet inside outerPage is clipped.
  HostPage middle({&deepest, &deepestOther}, false);
  HostPage outerPage({&middle}, true);
  CPropertySheet sheet(IDS_TITLE);
  sheet.AddPage(&outerPage);
  std::vector<HWND> visited;
  HWND levelOne = nullptr;
  HWND levelTwo = nullptr;
  HWND levelThree = nullptr;
  // The results start with values that fail the checks below, so a drive that stops early cannot
  // pass.
  bool clippedAway = false;
  int deepestPageAfterCtrlTab = -1;
  int outerPageAfterCtrlTab = -1;
  runModal(sheet, [&](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Printer settings"));
    ASSERT_NE(window, nullptr);
    // The outer caption does not tell whether the inner levels are ready, so the innermost page's
    // window is waited for as well.
    ASSERT_TRUE(ui.waitUntil([&] { return middle.m_inner.m_hWnd != nullptr && deepest.m_hWnd != nullptr; }));
    // Each control is asked for from its own page, because outerPage and middle use the same
    // template and so share the id IDC_NAME.
    levelOne = ::GetDlgItem(outerPage.m_hWnd, IDC_NAME);
    levelTwo = ::GetDlgItem(middle.m_hWnd, IDC_NAME);
    levelThree = ::GetDlgItem(deepest.m_hWnd, IDC_COPIES);
    ui.focusOn(levelOne);
    // The focus is noted before each Tab, so the first entry is the starting control. Forty steps
    // are enough to come round the whole circle more than once.
    for (int i = 0; i < 40; ++i) {
      visited.push_back(ui.focus(window));
      ui.pressKey(window, VK_TAB);
    }
    // Ctrl+Tab from the deepest page turns the deepest sheet only.
    ui.focusOn(levelThree);
    ui.pressKey(levelThree, VK_TAB, {VK_CONTROL});
    // The deepest sheet has turned from page 0 to page 1, while the outer one is still at 0.
    deepestPageAfterCtrlTab = middle.m_inner.GetActiveIndex();
    outerPageAfterCtrlTab = sheet.GetActiveIndex();
    // The clipped part of the middle sheet is not there: what lies below is hit.
    const RECT inner = ui.screenRect(outerPage.m_inner.m_hWnd);
    // 100 pixels from the left lies beyond the 60 that the region shows. Hit testing skips what is
    // outside a window's region, so neither the inner sheet nor one of its children may be found
    // there.
    HWND below = ::WindowFromPoint(POINT{inner.left + 100, inner.top + 10});
    clippedAway = below != outerPage.m_inner.m_hWnd && !::IsChild(outerPage.m_inner.m_hWnd, below);
    ui.click(ui.child(window, IDCANCEL));
  });
  // Each level's control is visited, and Tab comes round to each again.
  ASSERT_NE(levelThree, nullptr);
  for (HWND control : {levelOne, levelTwo, levelThree})
    EXPECT_GT(std::count(visited.begin(), visited.end(), control), 1) << control;
  EXPECT_EQ(deepestPageAfterCtrlTab, 1);
  EXPECT_EQ(outerPageAfterCtrlTab, 0);
  EXPECT_TRUE(clippedAway);
}

// Sheets without tab rows nested three deep: Tab and Shift+Tab walk from
// the outer page into the inner pages and out again, the same stops in
// the opposite order; a mnemonic of the deepest page is reached from the
// outer one; a page not yet made is made when it is chosen.
TEST(ClassPropertySheetTest, TabShiftTabAndMnemonicsCrossSheetsNestedWithoutTabRows) {
  std::vector<std::string> log;
  CopiesPage deepest;
  NamePage deepestOther;
  deepest.log = deepestOther.log = &log;
  // Both inner sheets hide their tab rows, which removes them from the Tab order.
  HostPage middle({&deepest, &deepestOther}, false, true);
  HostPage outerPage({&middle}, false, true);
  CPropertySheet sheet(IDS_TITLE);
  sheet.AddPage(&outerPage);
  std::vector<HWND> forward;
  std::vector<HWND> backward;
  std::vector<HWND> expected;
  HWND afterMnemonic = nullptr;
  UINT duplexAfterMnemonic = BST_UNCHECKED;
  // Starts as true so that the later EXPECT_FALSE depends on a real observation.
  bool madeBeforeChosen = true;
  HWND otherName = nullptr;
  std::vector<HWND> afterChoosing;
  int activeAfterChoosing = -1;
  runModal(sheet, [&](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Printer settings"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return middle.m_inner.m_hWnd != nullptr && deepest.m_hWnd != nullptr; }));
    HWND outerName = ::GetDlgItem(outerPage.m_hWnd, IDC_NAME);
    HWND middleName = ::GetDlgItem(middle.m_hWnd, IDC_NAME);
    HWND copies = ::GetDlgItem(deepest.m_hWnd, IDC_COPIES);
    HWND duplex = ::GetDlgItem(deepest.m_hWnd, IDC_DUPLEX);
    HWND ok = ui.child(window, IDOK);
    HWND cancel = ui.child(window, IDCANCEL);
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(window));
    // The outer sheet's tab row comes first (it is the only one shown).
    expected = {outerName, middleName, copies, duplex, ok, cancel, tabs, outerName};
    ui.focusOn(outerName);
    // Eight steps visit seven different controls and end on the first again, which shows that the
    // circle closes.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      forward.push_back(ui.focus(window));
      ui.pressKey(window, VK_TAB);
    }
    ui.focusOn(outerName);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      backward.push_back(ui.focus(window));
      ui.pressKey(window, VK_TAB, {VK_SHIFT});
    }
    // Alt+D, typed on the outer page, ticks the deepest page's box.
    ui.focusOn(outerName);
    // VK_MENU is the Alt key. The mnemonic has to be found two sheets further in, and it moves the
    // focus as well as ticking the box.
    ui.pressKey(outerName, 'D', {VK_MENU});
    afterMnemonic = ui.focus(window);
    duplexAfterMnemonic = ui.checkState(duplex);
    // The deepest sheet's other page is made when it is chosen.
    madeBeforeChosen = deepestOther.m_hWnd != nullptr;
    middle.m_inner.SetActivePage(&deepestOther);
    // The page's window exists as soon as SetActivePage returns, so its edit can be asked for
    // without waiting.
    otherName = ::GetDlgItem(deepestOther.m_hWnd, IDC_NAME);
    activeAfterChoosing = middle.m_inner.GetActiveIndex();
    ui.focusOn(outerName);
    // Three stops are enough: the outer edit, the middle edit, and then the new page's edit in the
    // place where the copies field used to be.
    for (int i = 0; i < 3; ++i) {
      afterChoosing.push_back(ui.focus(window));
      ui.pressKey(window, VK_TAB);
    }
    ui.click(cancel);
  });
  // The checks below index into this list, which would be empty if the drive had stopped before
  // filling it.
  ASSERT_EQ(expected.size(), 8u);
  EXPECT_EQ(forward, expected);
  // The list begins and ends with the same control, so read backwards it is the path of Shift+Tab
  // from the same start: outer edit, tab row, Cancel, OK, and so on inwards.
  std::vector<HWND> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(backward, reversed);
  EXPECT_EQ(afterMnemonic, expected[3]);
  EXPECT_EQ(duplexAfterMnemonic, static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(madeBeforeChosen);
  ASSERT_NE(otherName, nullptr);
  EXPECT_EQ(afterChoosing, (std::vector<HWND>{expected[0], expected[1], otherName}));
  EXPECT_EQ(activeAfterChoosing, 1);
}

// One page is added before the sheet exists and one while it is showing. The sheet lives on the
// test thread, so its calls take effect before they return and no second thread is needed.
TEST(ClassPropertySheetTest, AModelessChildSheetTakesPagesAddedAndRemovedWhileShown) {
  std::vector<std::string> log;
  NamePage one;
  CopiesPage two;
  one.log = two.log = &log;
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
  CPropertySheet sheet("Inner");
  sheet.AddPage(&one);
  ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(CWnd::FromHandlePermanent(sheet.m_hWnd), &sheet);
  EXPECT_EQ(::GetParent(sheet.m_hWnd), host.m_hWnd);
  EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
  UiDriver ui;
  HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet.m_hWnd));
  ASSERT_NE(tabs, nullptr);
  // Adding to a live sheet must also insert the tab, not just extend the page list.
  sheet.AddPage(&two);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(ui.items(tabs), (std::vector<std::string>{"General", "Quality"}));
  EXPECT_TRUE(sheet.SetActivePage(&two));
  EXPECT_EQ(sheet.GetActivePage(), &two);
  // Page two is in front when page one goes, so the removal must leave the active page intact
  // while its index drops from 1 to 0.
  sheet.RemovePage(&one);
  EXPECT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(ui.items(tabs), (std::vector<std::string>{"Quality"}));
  // A removed page must forget its sheet, because the sheet is destroyed while the page object
  // lives on.
  EXPECT_EQ(one.GetSheet(), nullptr);
  sheet.DestroyWindow();
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  host.DestroyWindow();
}

// A modeless sheet of its own keeps the caption and close box it was
// created with.
TEST(ClassPropertySheetTest, AModelessTopLevelSheetKeepsItsCaptionAndCloseBox) {
  NamePage one;
  std::vector<std::string> log;
  one.log = &log;
  CPropertySheet sheet("Outer");
  sheet.AddPage(&one);
  // With no parent and WS_POPUP the sheet stands on its own, and the styles passed here are the
  // ones expected back below.
  ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE));
  // WS_CAPTION is made of two bits, so it is compared as a whole; a plain truth test would also
  // pass for a window that merely has a border.
  EXPECT_EQ(sheet.GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_TRUE(sheet.GetStyle() & WS_SYSMENU);
  EXPECT_FALSE(sheet.GetStyle() & WS_CHILD);
  CString caption;
  sheet.GetWindowText(caption);
  EXPECT_STREQ(caption, "Outer");
  sheet.DestroyWindow();
}

// A modal sheet or wizard is a popup with its caption and close box, and
// its client area holds its whole button row.
TEST(ClassPropertySheetTest, AModalSheetHoldsItsWholeButtonRow) {
  // An ordinary sheet and a wizard have different rows, so each case names the ids to measure. The
  // wizard is on its first page, where Next is expected and Finish is not.
  const struct {
    bool wizard;
    std::vector<int> buttons;
  } cases[] = {{false, {IDOK, IDCANCEL, ID_APPLY_NOW}}, {true, {ID_WIZBACK, ID_WIZNEXT, IDCANCEL}}};
  for (const auto& c : cases) {
    std::vector<std::string> log;
    NamePage one;
    CopiesPage two;
    one.log = two.log = &log;
    CPropertySheet sheet("Sized");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    if (c.wizard) sheet.SetWizardMode();
    runModal(sheet, [&c](UiDriver& ui) {
      HWND window = ui.waitFor(Query::ofText("Sized"));
      ASSERT_NE(window, nullptr);
      const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
      EXPECT_TRUE(style & WS_POPUP) << c.wizard;
      EXPECT_TRUE(style & WS_SYSMENU) << c.wizard;
      RECT client{};
      ASSERT_TRUE(GetClientRect(window, &client));
      for (const int id : c.buttons) {
        RECT button{};
        ASSERT_TRUE(GetWindowRect(GetDlgItem(window, id), &button));
        // The button's rectangle is in screen coordinates. Mapping its two corners into the sheet
        // makes it comparable with the client rectangle, which starts at 0, 0.
        MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&button), 2);
        EXPECT_TRUE(button.left >= 0 && button.top >= 0 && button.right <= client.right && button.bottom <= client.bottom)
            << "wizard " << c.wizard << ", button " << id;
      }
      ui.click(ui.child(window, IDCANCEL));
    });
  }
}

// -1 comes back without a window being shown, so DoModal can be called directly without a driver.
TEST(ClassPropertySheetTest, ASheetWithoutPagesIsRefused) {
  CPropertySheet sheet("Empty");
  EXPECT_EQ(sheet.DoModal(), -1);
}

// ------------------------------------------------- every common control

class ControlsDialog : public CDialog {
 public:
  ControlsDialog() : CDialog(IDD_CONTROLS) {}
  CEdit m_name;
  CButton m_duplex;
  CComboBox m_paper;
  CListBox m_list;
  CSliderCtrl m_level;
  CProgressCtrl m_progress;
  CSpinButtonCtrl m_spin;
  CTabCtrl m_tabs;
  CListCtrl m_view;
  CTreeCtrl m_tree;
  CStatic m_picture;
  CImageList m_images;
  // User actions in the order in which the handlers receive them.
  std::vector<std::string> seen;

 protected:
  // Attaches the members and exchanges no values, so OK reads nothing back from these controls.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_NAME, m_name);
    DDX_Control(pDX, IDC_DUPLEX, m_duplex);
    DDX_Control(pDX, IDC_PAPER, m_paper);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_LEVEL, m_level);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_SPIN, m_spin);
    DDX_Control(pDX, IDC_TABS, m_tabs);
    DDX_Control(pDX, IDC_VIEW, m_view);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Control(pDX, IDC_PICTURE, m_picture);
  }
  BOOL OnInitDialog() override {
    // Must run first: it performs the exchange that attaches the members. Before it, the calls
    // below would have no windows to act on.
    CDialog::OnInitDialog();
    m_name.SetWindowText("name");
    m_name.LimitText(8);
    m_paper.AddString("Letter");
    m_paper.AddString("A4");
    // Index 1 is "A4", the second string added.
    m_paper.SetItemData(1, 44);
    m_list.AddString("one");
    m_list.AddString("two");
    m_level.SetRange(0, 10);
    m_level.SetPos(4);
    m_progress.SetRange(0, 100);
    m_progress.SetStep(25);
    // One step of 25 from the start of the range puts the bar at 25.
    m_progress.StepIt();
    m_spin.SetRange(1, 9);
    // Setting the position also writes 3 into the edit paired with the spin button.
    m_spin.SetPos(3);
    m_tabs.InsertItem(0, "First");
    m_tabs.InsertItem(1, "Second");
    m_view.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    m_view.InsertColumn(1, "Size", LVCFMT_LEFT, 60);
    m_view.InsertItem(0, "file.txt");
    // InsertItem sets the text of column 0; the other columns of a row are filled separately by
    // row and column.
    m_view.SetItemText(0, 1, "12 KB");
    HTREEITEM root = m_tree.InsertItem("Root");
    m_tree.InsertItem("Leaf", root);
    // Expanded after the leaf is added, since an item without children has nothing to expand.
    m_tree.Expand(root, TVE_EXPAND);
    // The bitmap is cut into pictures 2 pixels wide, with magenta as the transparent colour.
    // WrappersReadWhatTheyWrote expects two pictures from it.
    m_images.Create(IDB_DOT, 2, 1, RGB(255, 0, 255));
    return TRUE;
  }
  // Reports choices made by the user; selecting an entry from code does not send this
  // notification.
  afx_msg void OnPaperChanged() { seen.push_back("paper " + std::to_string(m_paper.GetCurSel())); }
  afx_msg void OnTabChanged(NMHDR*, LRESULT*) { seen.push_back("tab " + std::to_string(m_tabs.GetCurSel())); }
  // Horizontal scroll messages of all the dialog's controls arrive here, so the sender is compared
  // by handle. Waiting for TB_ENDTRACK gives one entry when a movement ends instead of one for
  // each step on the way; `bar` is null when the message comes from no control.
  afx_msg void OnHScroll(UINT code, UINT, CScrollBar* bar) {
    if (bar && bar->m_hWnd == m_level.m_hWnd && code == TB_ENDTRACK) seen.push_back("level " + std::to_string(m_level.GetPos()));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_PAPER, OnPaperChanged)
  ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnTabChanged)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

TEST(ClassControlsTest, ADialogWithEveryCommonControlIsFilledReadAndDriven) {
  ControlsDialog dialog;
  const INT_PTR result = runModal(dialog, [&dialog](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Controls"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui.items(dialog.m_paper.m_hWnd), (std::vector<std::string>{"Letter", "A4"}));
    EXPECT_EQ(ui.items(dialog.m_list.m_hWnd), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ui.items(dialog.m_tabs.m_hWnd), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(ui.text(ui.child(window, IDC_COPIES)), "3");  // the spin's buddy
    ui.select(dialog.m_paper.m_hWnd, 1);
    ui.select(dialog.m_tabs.m_hWnd, 1);
    ui.focusOn(dialog.m_level.m_hWnd);
    // One step to the right takes the slider from 4 to 5.
    ui.pressKey(dialog.m_level.m_hWnd, VK_RIGHT);
    ui.click(ui.child(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  // The positions set in OnInitDialog left no entries; the three lines come from the driver's
  // actions alone.
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"paper 1", "tab 1", "level 5"}));
}

TEST(ClassControlsTest, WrappersReadWhatTheyWrote) {
  ControlsDialog dialog;
  // Creation has already run OnInitDialog when it returns, so the values read below are the ones
  // written there.
  ASSERT_TRUE(dialog.Create(IDD_CONTROLS));
  CString text;
  dialog.m_name.GetWindowText(text);
  EXPECT_STREQ(text, "name");
  EXPECT_EQ(dialog.m_name.GetLimitText(), 8u);
  EXPECT_EQ(dialog.m_paper.GetItemData(1), 44u);
  dialog.m_paper.GetLBText(1, text);
  EXPECT_STREQ(text, "A4");
  // -1 starts the search at the first entry.
  EXPECT_EQ(dialog.m_paper.FindStringExact(-1, "Letter"), 0);
  dialog.m_list.GetText(1, text);
  EXPECT_STREQ(text, "two");
  EXPECT_EQ(dialog.m_level.GetPos(), 4);
  EXPECT_EQ(dialog.m_level.GetRangeMax(), 10);
  EXPECT_EQ(dialog.m_progress.GetPos(), 25);
  EXPECT_EQ(dialog.m_spin.GetPos(), 3);
  // Handles are compared and not object pointers, because two wrappers may stand for the same
  // window.
  EXPECT_EQ(dialog.m_spin.GetBuddy()->m_hWnd, dialog.GetDlgItem(IDC_COPIES)->m_hWnd);
  EXPECT_EQ(dialog.m_tabs.GetItemCount(), 2);
  EXPECT_EQ(dialog.m_view.GetItemCount(), 1);
  EXPECT_STREQ(dialog.m_view.GetItemText(0, 1), "12 KB");
  HTREEITEM root = dialog.m_tree.GetRootItem();
  EXPECT_STREQ(dialog.m_tree.GetItemText(root), "Root");
  EXPECT_STREQ(dialog.m_tree.GetItemText(dialog.m_tree.GetChildItem(root)), "Leaf");
  EXPECT_EQ(dialog.m_images.GetImageCount(), 2);
  EXPECT_NE(dialog.m_picture.GetBitmap(), nullptr);  // the template named the bitmap
  dialog.m_duplex.SetCheck(BST_CHECKED);
  EXPECT_EQ(dialog.m_duplex.GetCheck(), BST_CHECKED);
  dialog.DestroyWindow();
}

TEST(ClassControlsTest, ListAndSliderWrappersSortHitTestIterateAndMeasure) {
  ControlsDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_CONTROLS));
  CListCtrl& view = dialog.m_view;
  view.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  const char* names[] = {"b.txt", "c.txt", "a.txt"};
  for (int i = 0; i < 3; ++i) {
    // "file.txt" from OnInitDialog stays at row 0, and the new rows go in at 1, 2 and 3 with the
    // data 10, 11 and 12.
    const int item = view.InsertItem(i + 1, names[i]);
    view.SetItemData(item, static_cast<DWORD_PTR>(i + 10));
  }
  EXPECT_EQ(view.GetItemCount(), 4);
  // Sorted by their data, highest first.
  static auto byData = [](LPARAM a, LPARAM b, LPARAM descending) -> int {
    // A positive result puts `a` after `b`. In descending order the data 10 and 12 give 12 - 10 =
    // 2, so 12 comes first. The values here are small enough for the difference to fit an int.
    return static_cast<int>(descending ? b - a : a - b);
  };
  // The plus sign turns the lambda, which captures nothing, into the plain function pointer that
  // the control calls. The order becomes 12, 11, 10 and then "file.txt", whose data was never set.
  ASSERT_TRUE(view.SortItems(+byData, TRUE));
  EXPECT_STREQ(view.GetItemText(0, 0), "a.txt");
  EXPECT_STREQ(view.GetItemText(3, 0), "file.txt");

  // Selected items in order, and check boxes.
  view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  view.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  // Each call returns the item at the position and moves the position on; it becomes null after
  // the last one, which ends the loop.
  for (POSITION at = view.GetFirstSelectedItemPosition(); at;) selected.push_back(view.GetNextSelectedItem(at));
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));
  EXPECT_FALSE(view.GetCheck(2));
  EXPECT_TRUE(view.SetCheck(2));
  EXPECT_TRUE(view.GetCheck(2));

  // Rectangles, hit tests, columns and colours.
  CRect row;
  ASSERT_TRUE(view.GetItemRect(2, &row, LVIR_BOUNDS));
  CRect label;
  ASSERT_TRUE(view.GetItemRect(2, &label, LVIR_LABEL));
  // The check box stands in front of the label, so the label begins further right than the row.
  EXPECT_GT(label.left, row.left);
  LVHITTESTINFO hit{};
  // Column 0 is 80 pixels wide and column 1 is 60, so x = 100 falls between 80 and 140, which is
  // column 1.
  hit.pt = CPoint(100, row.CenterPoint().y);
  EXPECT_EQ(view.SubItemHitTest(&hit), 2);
  EXPECT_EQ(hit.iSubItem, 1);
  // x = 5 is at the far left of the row, before the label, and still counts as a hit on the item.
  EXPECT_EQ(view.HitTest(CPoint(5, row.CenterPoint().y)), 2);
  ASSERT_TRUE(view.SetColumnWidth(1, 90));
  EXPECT_EQ(view.GetColumnWidth(1), 90);
  ASSERT_TRUE(view.SetColumnWidth(0, LVSCW_AUTOSIZE));
  EXPECT_GT(view.GetColumnWidth(0), 0);
  view.SetBkColor(RGB(1, 2, 3));
  view.SetTextColor(RGB(4, 5, 6));
  view.SetTextBkColor(RGB(7, 8, 9));
  EXPECT_EQ(view.GetBkColor(), RGB(1, 2, 3));
  EXPECT_EQ(view.GetTextColor(), RGB(4, 5, 6));
  EXPECT_EQ(view.GetTextBkColor(), RGB(7, 8, 9));
  // The header holds the columns, at their widths.
  CHeaderCtrl* header = view.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  // Asking twice must give the same object, so the wrapper is kept and not made anew.
  EXPECT_EQ(header, view.GetHeaderCtrl());
  EXPECT_EQ(header->GetItemCount(), 2);
  CRect title;
  ASSERT_TRUE(header->GetItemRect(1, &title));
  // Column 1 begins exactly where column 0 ends, whatever width the automatic sizing chose.
  EXPECT_EQ(title.left, view.GetColumnWidth(0));
  EXPECT_EQ(title.Width(), 90);
  char text[16] = {};
  HDITEMA item{};
  item.mask = HDI_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(header->GetItem(1, &item));
  EXPECT_STREQ(text, "Size");
  // A title changed in the header is the list's column too.
  item.mask = HDI_WIDTH;
  // The mask now names the width alone, so the text pointer left in the structure is ignored. The
  // list must report 70 afterwards, since it shares its columns with the header.
  item.cxy = 70;
  ASSERT_TRUE(header->SetItem(1, &item));
  EXPECT_EQ(view.GetColumnWidth(1), 70);

  CSliderCtrl& level = dialog.m_level;
  int low = -1;
  int high = -1;
  level.GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 10);
  level.SetSelection(2, 6);
  level.GetSelection(low, high);
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 6);
  level.ClearSel(TRUE);
  level.GetSelection(low, high);
  EXPECT_EQ(high, 0);
  EXPECT_TRUE(level.SetTic(7));
  EXPECT_TRUE(level.SetTic(3));
  // The ticks were set as 7 and then 3 but are read back in order of position. An index past the
  // last one gives -1.
  EXPECT_EQ(level.GetTic(0), 3);
  EXPECT_EQ(level.GetTic(1), 7);
  EXPECT_EQ(level.GetTic(2), -1);
  // The setter returns the previous size, which was 1.
  EXPECT_EQ(level.SetLineSize(2), 1);
  EXPECT_EQ(level.GetLineSize(), 2);
  level.SetPageSize(5);
  EXPECT_EQ(level.GetPageSize(), 5);
  CRect thumb;
  CRect channel;
  level.GetThumbRect(&thumb);
  level.GetChannelRect(&channel);
  EXPECT_FALSE(thumb.IsRectEmpty());
  EXPECT_GT(channel.Width(), channel.Height());
  level.SetPos(10);
  CRect end;
  level.GetThumbRect(&end);
  // The first rectangle was taken at position 4 and this one at 10, so the thumb must have moved
  // right.
  EXPECT_GT(end.left, thumb.left);
  // A buddy at each end.
  CWnd* name = dialog.GetDlgItem(IDC_NAME);
  // The return value is the buddy replaced at that end, and there was none. TRUE means the left
  // end; the right one stays free, as checked below.
  EXPECT_EQ(level.SetBuddy(name, TRUE), nullptr);
  EXPECT_EQ(level.GetBuddy(TRUE)->m_hWnd, name->m_hWnd);
  EXPECT_EQ(level.GetBuddy(FALSE), nullptr);
  dialog.DestroyWindow();
}

// A list sorted by the column whose title the user clicks.
class SortingDialog : public ControlsDialog {
 public:
  // Name and size of each row; an item's data is its row.
  const std::vector<std::vector<std::string>> rows{{"b.txt", "3"}, {"c.txt", "1"}, {"a.txt", "2"}};
  // The clicked columns in order, to show that each click arrived once.
  std::vector<int> sortedBy;

 protected:
  BOOL OnInitDialog() override {
    ControlsDialog::OnInitDialog();
    // The base class has put in a row of its own. It has no entry in `rows`, so it must go before
    // the comparison runs.
    m_view.DeleteAllItems();
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const int item = m_view.InsertItem(static_cast<int>(row), rows[row][0].c_str());
      m_view.SetItemText(item, 1, rows[row][1].c_str());
      // Sorting changes an item's index but not its data, so the data is what leads back to the
      // right entry of `rows`.
      m_view.SetItemData(item, row);
    }
    return TRUE;
  }
  afx_msg void OnColumnClick(NMHDR* header, LRESULT*) {
    // The list sends a larger structure that begins with the NMHDR, so the pointer can be cast
    // back to reach the column number.
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    sortedBy.push_back(column);
    // Set before sorting, because `compare` reads it through the dialog pointer while SortItems is
    // running.
    sortColumn = column;
    m_view.SortItems(&SortingDialog::compare, reinterpret_cast<DWORD_PTR>(this));
  }
  DECLARE_MESSAGE_MAP()

 private:
  int sortColumn = 0;
  // `a` and `b` are the items' data, that is, indexes into `rows`, and not their places in the
  // list. The function is static because the control calls it as a plain function; `self` brings
  // the dialog back.
  static int CALLBACK compare(LPARAM a, LPARAM b, LPARAM self) {
    const auto* dialog = reinterpret_cast<const SortingDialog*>(self);
    const auto column = static_cast<std::size_t>(dialog->sortColumn);
    // Compares as text, which gives the right order for the one-digit sizes used here.
    return dialog->rows[static_cast<std::size_t>(a)][column].compare(dialog->rows[static_cast<std::size_t>(b)][column]);
  }
};

// Builds on the base dialog's map, so its handlers keep working in this dialog.
BEGIN_MESSAGE_MAP(SortingDialog, ControlsDialog)
  ON_NOTIFY(LVN_COLUMNCLICK, IDC_VIEW, OnColumnClick)
END_MESSAGE_MAP()

TEST(ClassControlsTest, AClickOnAColumnTitleSortsTheListByThatColumn) {
  SortingDialog dialog;
  const INT_PTR result = runModal(dialog, [&dialog](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Controls"));
    ASSERT_NE(window, nullptr);
    HWND view = dialog.m_view.m_hWnd;
    auto header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(ui.className(header), "SysHeader32");
    EXPECT_TRUE(ui.isVisible(header));
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    auto clickTitle = [&](int column) {
      RECT title{};
      // The rectangle is in the header's own coordinates, the same ones clickAt is given, so its
      // centre can be used directly even after columns move or change width.
      ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&title)));
      ui.clickAt(header, POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2});
    };
    EXPECT_EQ(ui.items(view), (std::vector<std::string>{"b.txt", "c.txt", "a.txt"}));
    // The sizes 1, 2 and 3 belong to c, a and b.
    clickTitle(1);
    EXPECT_EQ(ui.items(view), (std::vector<std::string>{"c.txt", "a.txt", "b.txt"}));
    clickTitle(0);
    EXPECT_EQ(ui.items(view), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    ui.click(ui.child(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.sortedBy, (std::vector<int>{1, 0}));
}

// An application list as the center fills it: icons, a text-only entry
// indented without a picture, each item's record as its data.
class AppsDialog : public CDialog {
 public:
  AppsDialog() : CDialog(IDD_APPS) {}
  CComboBoxEx m_apps;
  CImageList m_icons;
  std::vector<std::string> seen;
  // The items store the addresses of these numbers, so the array has to live as long as the list
  // does.
  int records[3] = {10, 20, 30};

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_APPS, m_apps); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_icons.Create(16, 16, ILC_COLOR32, 1, 1);
    m_apps.SetImageList(&m_icons);
    const char* names[] = {"Text only", "Editor", "Mail"};
    for (int i = 0; i < 3; ++i) {
      COMBOBOXEXITEMA item{};
      // The mask says which fields count. The first entry uses the indent and no picture; the
      // other two use the picture fields, so the -2 set below for all three has no effect on them.
      item.mask = CBEIF_TEXT | CBEIF_LPARAM | (i ? CBEIF_IMAGE | CBEIF_SELECTEDIMAGE : CBEIF_INDENT);
      item.iItem = i;
      item.pszText = const_cast<LPSTR>(names[i]);
      item.iImage = item.iSelectedImage = 0;
      item.iIndent = -2;
      item.lParam = reinterpret_cast<LPARAM>(&records[i]);
      m_apps.InsertItem(&item);
    }
    // Selecting from code sends no notification, so `seen` is still empty when the user makes the
    // first choice.
    m_apps.SetCurSel(0);
    return TRUE;
  }
  // The item's data is the address of its record: choosing index 2 leads to records[2], which is
  // 30.
  afx_msg void OnAppChanged() {
    const int chosen = m_apps.GetCurSel();
    seen.push_back("app " + std::to_string(chosen) + " record " +
                   std::to_string(*reinterpret_cast<int*>(m_apps.GetItemData(chosen))));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AppsDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_APPS, OnAppChanged)
END_MESSAGE_MAP()

TEST(ClassControlsTest, AnExtendedComboBoxTellsTheDialogOfTheChoiceAndLendsItsInnerBox) {
  AppsDialog dialog;
  HWND inner = nullptr;
  const INT_PTR result = runModal(dialog, [&](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Applications"));
    ASSERT_NE(window, nullptr);
    HWND apps = ui.child(window, IDC_APPS);
    EXPECT_EQ(ui.items(apps), (std::vector<std::string>{"Text only", "Editor", "Mail"}));
    inner = reinterpret_cast<HWND>(SendMessageA(apps, CBEM_GETCOMBOCONTROL, 0, 0));
    // The choice is made in the inner box, yet the dialog hears of it under IDC_APPS, because the
    // outer control passes the notification on. The second choice goes through the outer control.
    ui.select(inner, 2);
    ui.select(apps, 1);
    ui.click(ui.child(window, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"app 2 record 30", "app 1 record 20"}));
}

TEST(ClassControlsTest, AnExtendedComboBoxsWrappersReadWhatTheyWrote) {
  AppsDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_APPS));
  CComboBoxEx& apps = dialog.m_apps;
  EXPECT_EQ(apps.GetImageList(), &dialog.m_icons);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(apps.SendMessage(CBEM_GETIMAGELIST)), dialog.m_icons.GetSafeHandle());
  CComboBox* inner = apps.GetComboBoxCtrl();
  ASSERT_NE(inner, nullptr);
  // The wrapper of the inner box is kept, so repeated calls give the same object.
  EXPECT_EQ(inner, apps.GetComboBoxCtrl());
  EXPECT_EQ(inner->GetParent(), &apps);
  EXPECT_EQ(inner->GetCount(), 3);
  EXPECT_EQ(apps.GetEditCtrl(), nullptr);  // a drop-down list has no edit field
  char text[16] = {};
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_LPARAM;
  item.iItem = 0;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(apps.GetItem(&item));
  EXPECT_STREQ(text, "Text only");
  EXPECT_EQ(item.iIndent, -2);
  EXPECT_EQ(item.lParam, reinterpret_cast<LPARAM>(&dialog.records[0]));
  // With the mask cut down to the text, SetItem leaves the entry's indent and data as they were.
  item.mask = CBEIF_TEXT;
  item.pszText = const_cast<LPSTR>("Plain text");
  ASSERT_TRUE(apps.SetItem(&item));
  CString shown;
  apps.GetLBText(0, shown);
  EXPECT_STREQ(shown, "Plain text");
  // The return value is the number of entries left: 3 - 1 = 2.
  EXPECT_EQ(apps.DeleteItem(1), 2);
  // With "Editor" gone, "Mail" moves up to index 1 and brings its own record along.
  EXPECT_EQ(apps.GetItemData(1), reinterpret_cast<DWORD_PTR>(&dialog.records[2]));
  // A mask of 0 means that all bits of the second argument apply.
  apps.SetExtendedStyle(0, 0x4);
  EXPECT_EQ(apps.GetExtendedStyle(), 0x4u);
  dialog.DestroyWindow();
}

// A format bar over a dialog: a font box over a wide separator, bold and
// italic check buttons whose clicks reach the dialog as commands.
class FormatDialog : public CDialog {
 public:
  FormatDialog() : CDialog(IDD_FORMAT) {}
  CToolBar m_bar;
  CComboBox m_fonts;
  std::vector<std::string> seen;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Without a tool bar there is nothing to set up, so the dialog opens bare; the drive below
    // checks for that case.
    if (!m_bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY)) return TRUE;
    // Four places: index 0 will hold the font box, 1 is a gap, and 2 and 3 are the buttons. The
    // index-based calls below depend on this order.
    static const UINT layout[] = {ID_SEPARATOR, ID_SEPARATOR, ID_BOLD, ID_ITALIC};
    m_bar.LoadBitmap(IDB_DOT);
    m_bar.SetButtons(layout, 4);
    m_bar.SetSizes(CSize(23, 22), CSize(16, 16));
    // For a separator the last argument is a width in pixels, not a picture. This makes room for
    // the font box and gives that place its id.
    m_bar.SetButtonInfo(0, IDC_FONT_NAME, TBBS_SEPARATOR, 100);
    m_bar.SetButtonStyle(2, TBBS_CHECKBOX);
    m_bar.SetButtonStyle(3, TBBS_CHECKBOX);
    CRect room;
    m_bar.GetItemRect(0, &room);
    // The rectangle is read after the width was set. A drop-down box's height includes its opened
    // list, so the bottom is moved to 120 pixels below the top.
    room.bottom = room.top + 120;
    // The box is a child of the bar and not of the dialog, so its id has to be looked up in the
    // bar.
    m_fonts.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, room, &m_bar, IDC_FONT_NAME);
    m_fonts.AddString("Sans");
    m_fonts.AddString("Serif");
    return TRUE;
  }
  // The button has already changed state when its command arrives, so the first click reports
  // "on".
  afx_msg void OnBold() {
    seen.push_back(std::string("bold ") + (m_bar.GetToolBarCtrl().IsButtonChecked(ID_BOLD) ? "on" : "off"));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FormatDialog, CDialog)
  ON_COMMAND(ID_BOLD, OnBold)
END_MESSAGE_MAP()

TEST(ClassControlsTest, AToolBarsCheckButtonsCommandTheDialogAndItsTipsAreTheCommandsStrings) {
  FormatDialog dialog;
  std::string tip;
  const INT_PTR result = runModal(dialog, [&](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Format"));
    ASSERT_NE(window, nullptr);
    HWND bar = ui.child(window, AFX_IDW_TOOLBAR);
    // Closes the dialog before leaving, because runModal waits for DoModal to return.
    if (!bar) {
      ADD_FAILURE() << "no tool bar";
      ui.click(ui.child(window, IDOK));
      return;
    }
    RECT bold{};
    // Index 2 is the bold button, after the two separators. The rectangle is in the bar's
    // coordinates, as clickAt and hover need it.
    SendMessageA(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&bold));
    const POINT middle{(bold.left + bold.right) / 2, (bold.top + bold.bottom) / 2};
    fprintf(stderr, "DBG bar %p\n", (void*)bar);
    ui.clickAt(bar, middle);
    ui.clickAt(bar, middle);
    ui.clickAt(bar, middle);
    fprintf(stderr, "DBG clicked\n");
    HWND tips = reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0));
    ui.hover(bar, middle);
    // If the tip never shows, `tip` stays empty and the comparison at the end fails.
    if (ui.waitUntil([&] { return IsWindowVisible(tips) != FALSE; })) tip = ui.text(tips);
    fprintf(stderr, "DBG tip %s\n", tip.c_str());
    EXPECT_EQ(ui.items(ui.child(bar, IDC_FONT_NAME)), (std::vector<std::string>{"Sans", "Serif"}));
    fprintf(stderr, "DBG ok %d\n", (int)ui.click(ui.child(window, IDOK)));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"bold on", "bold off", "bold on"}));
  EXPECT_EQ(tip, "Bold");
}

TEST(ClassControlsTest, AToolBarsWrappersReadWhatTheyWrote) {
  FormatDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_FORMAT));
  CToolBar& bar = dialog.m_bar;
  ASSERT_NE(bar.m_hWnd, nullptr);
  EXPECT_EQ(bar.GetToolBarCtrl().GetButtonCount(), 4);
  EXPECT_EQ(bar.GetItemID(0), static_cast<UINT>(IDC_FONT_NAME));
  EXPECT_EQ(bar.CommandToIndex(ID_ITALIC), 3);
  UINT id = 0;
  UINT style = 0;
  int image = -1;
  bar.GetButtonInfo(3, id, style, image);
  EXPECT_EQ(id, static_cast<UINT>(ID_ITALIC));
  EXPECT_EQ(style, TBBS_CHECKBOX);
  // Separators use no picture, so bold takes picture 0 and italic picture 1, although italic is at
  // index 3.
  EXPECT_EQ(image, 1);
  CRect box;
  bar.GetItemRect(0, &box);
  EXPECT_EQ(box.Width(), 100);
  CRect fonts;
  dialog.m_fonts.GetWindowRect(&fonts);
  // The box's rectangle is in screen coordinates and has to be brought into the bar's before the
  // two can be compared.
  bar.ScreenToClient(&fonts);
  EXPECT_EQ(fonts.left, box.left);
  EXPECT_EQ(fonts.Width(), box.Width());
  bar.SetButtonStyle(3, TBBS_CHECKBOX | TBBS_CHECKED);
  EXPECT_TRUE(bar.GetToolBarCtrl().IsButtonChecked(ID_ITALIC));
  // The new style replaces the old one as a whole, so the check set above is gone as well.
  bar.SetButtonStyle(3, TBBS_CHECKBOX | TBBS_DISABLED);
  EXPECT_FALSE(bar.GetToolBarCtrl().IsButtonEnabled(ID_ITALIC));
  EXPECT_EQ(bar.GetButtonStyle(3), TBBS_CHECKBOX | TBBS_DISABLED);
  const CSize room = bar.CalcFixedLayout(FALSE, TRUE);
  CRect last;
  bar.GetItemRect(3, &last);
  // Without stretching, the bar is just wide enough to end at its last button. Its height is the
  // button's 22 plus 4.
  EXPECT_EQ(room.cx, last.right);
  EXPECT_EQ(room.cy, 22 + 4);
  dialog.DestroyWindow();
}

TEST(ClassWindowsTest, TheTopMostPlaceIsAnObjectThatSetWindowPosTakes) {
  CWnd front;
  CWnd back;
  ASSERT_TRUE(back.CreateEx(0, nullptr, "Back", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  // Made after "Back", so it starts out in front of it.
  ASSERT_TRUE(front.CreateEx(0, nullptr, "Front", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  // The place is given as a CWnd object because this overload takes a window object, not a handle.
  // The flags make the four zeros meaningless, so only the order changes.
  ASSERT_TRUE(back.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_TRUE(back.GetExStyle() & WS_EX_TOPMOST);
  EXPECT_EQ(::GetTopWindow(nullptr), back.m_hWnd);
  // Leaves the topmost group, so the style bit must be cleared again.
  ASSERT_TRUE(back.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_FALSE(back.GetExStyle() & WS_EX_TOPMOST);
  ASSERT_TRUE(back.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(::GetTopWindow(nullptr), front.m_hWnd);
  ASSERT_TRUE(back.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(::GetTopWindow(nullptr), back.m_hWnd);
  EXPECT_EQ(CWnd::wndTopMost.m_hWnd, HWND_TOPMOST);
  front.DestroyWindow();
  back.DestroyWindow();
}

// ------------------------------------------------- resources and drawing

TEST(ClassResourcesTest, StringsComeFromTheResourceHandleWhichALibraryCanSwitch) {
  // The argument is a number dressed as a pointer; the constructor recognises this and loads the
  // string with that id.
  EXPECT_STREQ(CString(MAKEINTRESOURCEA(IDS_TITLE)), "Printer settings");
  HMODULE language = LoadLibraryA("PNQTlang.dll");
  ASSERT_NE(language, nullptr);
  {
    // Declared before AFX_MANAGE_STATE so that it outlives the switch, which lasts to the end of
    // this block.
    AFX_MODULE_STATE state;
    state.m_hCurrentInstanceHandle = language;
    state.m_hCurrentResourceHandle = language;
    AFX_MANAGE_STATE(&state);
    EXPECT_EQ(AfxGetResourceHandle(), language);
    EXPECT_STREQ(CString(MAKEINTRESOURCEA(1)), "Print");
    // Changes the resource handle within the borrowed state. The same id 1 now gives the program's
    // text instead of the library's.
    AfxSetResourceHandle(GetModuleHandleA(nullptr));
    EXPECT_STREQ(CString(MAKEINTRESOURCEA(1)), "Printer settings");
  }
  // Leaving the block has brought the earlier state back, including its resource handle.
  EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
  // The state of this program's own code is its own module.
  EXPECT_EQ(AfxGetStaticModuleState()->m_hCurrentResourceHandle, GetModuleHandleA(nullptr));
  // Released once no state refers to it any longer.
  FreeLibrary(language);
}

TEST(ClassDrawingTest, DeviceContextsAndObjectsDrawIntoABitmap) {
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  // A memory context's compatible bitmap would be monochrome.
  ASSERT_TRUE(bitmap.CreateBitmap(20, 10, 1, 32, nullptr));
  // The earlier bitmap is kept so that it can be put back: a bitmap cannot be deleted while it is
  // selected into a device context.
  CBitmap* previous = memory.SelectObject(&bitmap);
  ASSERT_NE(previous, nullptr);
  memory.FillSolidRect(CRect(0, 0, 20, 10), RGB(255, 255, 255));
  CBrush red(RGB(255, 0, 0));
  memory.FillRect(CRect(5, 2, 10, 8), &red);
  // The first colour draws the left and top edges, the second the right and bottom ones. The right
  // side of the rectangle is not part of it, so its last column is x = 19, not 20.
  memory.Draw3dRect(CRect(12, 0, 20, 10), RGB(0, 0, 255), RGB(0, 255, 0));
  EXPECT_EQ(memory.GetPixel(6, 3), RGB(255, 0, 0));
  EXPECT_EQ(memory.GetPixel(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(memory.GetPixel(12, 5), RGB(0, 0, 255));
  EXPECT_EQ(memory.GetPixel(19, 5), RGB(0, 255, 0));
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "MS Shell Dlg"));
  memory.SelectObject(&font);
  EXPECT_GT(memory.GetTextExtent("Wide text").cx, memory.GetTextExtent("W").cx);
  // Takes the bitmap out of the context, so both can be destroyed at the end in either order.
  memory.SelectObject(previous);
  BITMAP size{};
  bitmap.GetBitmap(&size);
  EXPECT_EQ(size.bmWidth, 20);
  CRect rect(10, 10, 30, 40);
  rect.OffsetRect(5, -5);
  EXPECT_EQ(rect, CRect(15, 5, 35, 35));
  EXPECT_EQ(rect.Size(), CSize(20, 30));
  EXPECT_TRUE(rect.PtInRect(CPoint(15, 5)));
  // The left and top edges belong to a rectangle, the right and bottom ones do not: 15 is inside,
  // 35 is outside.
  EXPECT_FALSE(rect.PtInRect(CPoint(35, 5)));
}

}  // namespace
