// Dialogs: templates, modal and modeless dialogs, the result of EndDialog,
// the keyboard interface (Enter, Escape, Tab, arrows, mnemonics), control
// helpers, message boxes, and modal loops driven from another thread.
#include "platform/user/user.h"

#include "platform/kernel/kernel.h"
#include "platform/user/testing/DialogItems.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using platform::user::DialogItem;
using platform::user::DialogTemplate;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// These ids keep clear of IDOK (1) and IDCANCEL (2), which the dialog manager sends by itself for
// Enter and Escape, and of the 201 to 204 that the radio button test adds.
constexpr int kEdit = 100;
constexpr int kSecondEdit = 101;
constexpr int kCheck = 102;
constexpr int kApply = 103;
constexpr int kLabel = 104;

// The arguments run class, text, id, style, then x, y, width and height in dialog units.
constexpr auto item = platform::user::testing::dialogItem;

// The order of the items carries meaning: it is the tab order, the label must stand directly
// before the edit for Alt+N to reach it, and tests change items by index (0 the label, 1 the edit,
// 2 the check box, 3 OK). A new control belongs at the end. With defaultOk false no button in the
// form is a default button.
DialogTemplate formTemplate(bool defaultOk = true) {
  DialogTemplate form;
  // WS_VISIBLE is left out, so a modeless dialog made from this form stays hidden until a test
  // adds the bit.
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  form.cx = 200;
  form.cy = 100;
  form.title = "Form";
  form.items = {
      item("Static", "&Name:", kLabel, SS_LEFT, 5, 5, 40, 10),
      item("Edit", "", kEdit, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 5, 100, 12),
      item("Button", "&Remember", kCheck, WS_TABSTOP | BS_AUTOCHECKBOX, 50, 20, 100, 10),
      item("Button", "OK", IDOK, WS_TABSTOP | (defaultOk ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 40, 80, 50, 14),
      item("Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 95, 80, 50, 14),
      item("Button", "&Apply", kApply, WS_TABSTOP | BS_PUSHBUTTON, 150, 80, 45, 14),
  };
  return form;
}

// What the form's procedure saw.
struct Seen {
  // Guards commands. The remaining fields are written by formProc on the thread that made the
  // dialog, which is the test's own, and are read there after the dialog has ended.
  std::mutex mutex;
  // Ids in order of arrival, with Enter and Escape leaving the same entries as a click on the
  // button they stand for.
  std::vector<int> commands;
  std::string name;
  // Stays 0, which equals BST_UNCHECKED, unless the dialog was ended through OK.
  UINT remember = 0;
  LPARAM parameter = 0;
  HWND initialFocus = nullptr;
  // Kept beside the handle because the handle is dead once the dialog is gone, while the id can
  // still be compared.
  int initialFocusId = 0;
  bool ownerDisabled = false;
};
// Global because the dialog's one parameter is itself under test and so can't carry a pointer to
// the record.
Seen seen;

// Records what arrives and ends the dialog with the id of the command, so OK gives the result 1
// and Cancel 2. Apply and the check box are recorded and leave the dialog open, which lets a
// script press them and carry on.
INT_PTR CALLBACK formProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      seen.parameter = lParam;
      seen.initialFocus = reinterpret_cast<HWND>(wParam);
      seen.initialFocusId = GetDlgCtrlID(seen.initialFocus);
      // A dialog without an owner yields null here and the flag stays false. The state is taken
      // this early to show that the owner is disabled before the dialog starts up.
      if (HWND owner = GetWindow(dialog, GW_OWNER)) seen.ownerDisabled = !IsWindowEnabled(owner);
      // TRUE lets the dialog manager put the focus on the control named in wParam; with FALSE it
      // would leave the focus alone and the tests of the first tab stop would fail.
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // BN_CLICKED is 0, which is also the high word of the commands made from Enter and Escape,
      // so those pass too. Notices such as the edit's change messages have other codes and stay
      // out of the list.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      {
        std::lock_guard guard(seen.mutex);
        seen.commands.push_back(id);
      }
      // The controls have to be read now, since a modal dialog and its children no longer exist
      // when the modal call returns.
      if (id == IDOK) {
        // Room for 63 characters and the terminator; longer text would be cut.
        char text[64] = {};
        GetDlgItemTextA(dialog, kEdit, text, sizeof text);
        seen.name = text;
        seen.remember = IsDlgButtonChecked(dialog, kCheck);
      }
      if (id == IDOK || id == IDCANCEL || id == kApply + 1000) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Runs a modal dialog on this thread while `script` drives it from
// another, and answers the dialog's result.
INT_PTR runDriven(const DialogTemplate& form, HWND parent, DLGPROC procedure, LPARAM parameter,
                  const std::function<void(UiDriver&, HWND)>& script) {
  // Must outlive the modal call, which reads the template straight from this buffer.
  const std::vector<BYTE> bytes = platform::user::encodeDialogTemplate(form);
  // Started before the dialog exists, as the modal call below blocks this thread; waitFor bridges
  // the gap. Class and title are both matched because the owner windows in these tests share the
  // class #32770 and differ by title. Capturing by reference works because the thread is joined
  // before this function returns.
  std::thread driver([&] {
    UiDriver ui;
    HWND dialog = ui.waitFor(Query::ofClass("#32770").withText(form.title));
    ASSERT_NE(dialog, nullptr);
    script(ui, dialog);
  });
  // Runs the modal loop here and returns once something calls EndDialog. A script therefore has to
  // end the dialog, usually by OK, Cancel or Escape, or the test never gets past this line.
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), parent,
                                                 procedure, parameter);
  // After the join the script's own checks are done and its references to this frame are no longer
  // used.
  driver.join();
  return result;
}

class DialogsTest : public ::testing::Test {
 protected:
  // The record is shared by the tests of the process, so whatever an earlier dialog left is wiped
  // before each one.
  void SetUp() override {
    std::lock_guard guard(seen.mutex);
    seen.commands.clear();
    seen.name.clear();
    seen.remember = 0;
    seen.parameter = 0;
    seen.initialFocus = nullptr;
    seen.initialFocusId = 0;
    seen.ownerDisabled = false;
  }
};

// Works on bytes alone and makes no window, so it needs no fixture.
TEST(DialogTemplateTest, TheExtendedFormRoundTripsAndThePlainFormIsRead) {
  DialogTemplate form = formTemplate();
  form.items[0].text = "#12";  // a picture by number
  // Three bytes is an odd length on purpose: items start on a four-byte boundary, so the reader
  // has to skip padding before the next one.
  form.items[1].creationData = {1, 2, 3};
  const auto bytes = platform::user::encodeDialogTemplate(form);
  DialogTemplate back;
  ASSERT_TRUE(platform::user::decodeDialogTemplate(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.style, form.style);
  EXPECT_EQ(back.title, "Form");
  // The form sets no face name, so this is the default of DialogTemplate carried through the
  // bytes.
  EXPECT_EQ(back.faceName, "MS Shell Dlg");
  ASSERT_EQ(back.items.size(), form.items.size());
  EXPECT_EQ(back.items[0].text, "#12");
  EXPECT_EQ(back.items[1].className, "Edit");
  EXPECT_EQ(back.items[1].creationData, (std::vector<BYTE>{1, 2, 3}));
  // This item lies behind the one with creation data, so a correct id shows that the reader found
  // its place again after the padding.
  EXPECT_EQ(back.items[3].id, static_cast<DWORD>(IDOK));
  // Cut short anywhere, it is refused.
  for (std::size_t size = 0; size < bytes.size() - 4; size += 7)
    EXPECT_FALSE(platform::user::decodeDialogTemplate(bytes.data(), size, back)) << size;

  // The plain form: header, no menu, no class, title "T", one button.
  std::vector<BYTE> plain;
  // Appends the low byte first, as templates are little-endian: 0x0080 becomes 80 00.
  auto word = [&](WORD value) {
    plain.push_back(static_cast<BYTE>(value & 0xFF));
    plain.push_back(static_cast<BYTE>(value >> 8));
  };
  // The low word goes first, which keeps the whole value little-endian.
  auto dword = [&](DWORD value) {
    word(static_cast<WORD>(value & 0xFFFF));
    word(static_cast<WORD>(value >> 16));
  };
  // DS_SETFONT is not among the bits, so no point size or face name may follow the title.
  dword(WS_POPUP | WS_CAPTION);
  dword(0);
  word(1);
  // Position and size: x, y, width, height.
  word(10), word(20), word(100), word(50);
  // An empty menu, an empty class, then the title and its terminator. The header is 26 bytes long
  // at this point, so the padding loop adds two and the item starts at offset 28.
  word(0), word(0), word('T'), word(0);
  while (plain.size() % 4) plain.push_back(0);
  dword(WS_CHILD | BS_PUSHBUTTON);
  dword(0);
  word(5), word(5), word(40), word(14);
  // The id takes 16 bits in the plain form.
  word(IDOK);
  // 0xFFFF announces a number in place of a class name, and 0x0080 is the number of the predefined
  // Button class.
  word(0xFFFF), word(0x0080);
  word('O'), word('K'), word(0);
  // The length of the creation data; zero means that none follows.
  word(0);
  ASSERT_TRUE(platform::user::decodeDialogTemplate(plain.data(), plain.size(), back));
  EXPECT_EQ(back.title, "T");
  // The same object received the six-item form before, so a count of one also shows that decoding
  // replaces old items and does not add to them.
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].className, "Button");
  EXPECT_EQ(back.items[0].text, "OK");
  EXPECT_EQ(back.items[0].id, static_cast<DWORD>(IDOK));
}

// Integer division drops a half pixel for odd sums, which is why the placement checks allow a
// difference of one.
POINT centreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Where a top-level dialog comes up: a template that leaves the place to
// the system is centred on its visible owner, else on the work area;
// DS_CENTER centres on the work area; a place of the template's own stays
// its own.
TEST_F(DialogsTest, ATopLevelDialogIsCentredUnlessItsTemplatePlacesIt) {
  // The predefined dialog class saves registering one. The window's centre is at (190, 130), well
  // off the middle of an ordinary work area, so the two kinds of centring can be told apart.
  HWND owner = CreateWindowExA(0, "#32770", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  RECT area{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  // The client area's corner on the screen, from which the coordinates in an owned dialog's
  // template are measured.
  POINT ownerClient{0, 0};
  ClientToScreen(owner, &ownerClient);
  enum Expected { kOnOwner, kOnWorkArea, kAtTheTemplatesPlace, kAtTheWorkAreasCorner };
  const struct {
    const char* what;
    DWORD style;
    // Templates hold coordinates in 16 bits. There the default place is 0x8000, which is -32768 as
    // a short, and x alone carries it.
    short x, y;
    bool owned;
    Expected expected;
  } cases[] = {
      {"0,0 with an owner", 0, 0, 0, true, kOnOwner},
      {"0,0 without one", 0, 0, 0, false, kOnWorkArea},
      {"the default place", 0, static_cast<short>(0x8000), 0, true, kOnOwner},
      {"DS_CENTER", DS_CENTER, 30, 40, true, kOnWorkArea},
      {"a place of its own", 0, 10, 6, true, kAtTheTemplatesPlace},
      {"0,0 with DS_ABSALIGN", DS_ABSALIGN, 0, 0, true, kAtTheWorkAreasCorner},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DialogTemplate form = formTemplate();
    form.style |= c.style;
    form.x = c.x;
    form.y = c.y;
    const std::vector<BYTE> bytes = platform::user::encodeDialogTemplate(form);
    // A modeless dialog can be measured without running a message loop, and its rectangle is valid
    // although it is never shown.
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                             c.owned ? owner : nullptr, formProc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT placed{};
    GetWindowRect(dialog, &placed);
    const POINT centre = centreOf(placed);
    switch (c.expected) {
      case kOnOwner:
      case kOnWorkArea: {
        const POINT expected = centreOf(c.expected == kOnOwner ? ownerRect : area);
        EXPECT_LE(std::abs(centre.x - expected.x), 1);
        EXPECT_LE(std::abs(centre.y - expected.y), 1);
        break;
      }
      case kAtTheTemplatesPlace:
        // Below and right of the owner's client origin, by the template's
        // dialog units (and the frame): not centred.
        EXPECT_GT(placed.left, ownerClient.x - 10);
        // With base units of 6 by 13, the template's 10 and 6 units come to 15 and about 10 pixels
        // from the client origin, inside these bounds.
        EXPECT_GT(placed.top, ownerClient.y - 40);
        EXPECT_LT(placed.left, ownerClient.x + 40);
        EXPECT_LT(placed.top, ownerClient.y + 40);
        break;
      case kAtTheWorkAreasCorner:
        // DS_ABSALIGN makes 0,0 a real position in place of a request for centring. No rounding is
        // involved, so the match is exact.
        EXPECT_EQ(placed.left, area.left);
        EXPECT_EQ(placed.top, area.top);
        break;
    }
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}

TEST_F(DialogsTest, AModalDialogDrivenFromAnotherThreadAnswersWhatEndDialogGave) {
  HWND owner = CreateWindowExA(0, "#32770", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // 77 is the parameter that must come back as the lParam of WM_INITDIALOG.
  const INT_PTR result = runDriven(formTemplate(), owner, formProc, 77, [&](UiDriver& ui, HWND dialog) {
    HWND edit = ui.child(dialog, kEdit);
    EXPECT_EQ(ui.focus(dialog), edit);  // the first tab stop
    // The modal call disables its owner for as long as the dialog is up; the checks after the call
    // show that this is undone.
    EXPECT_FALSE(ui.isEnabled(owner));
    EXPECT_TRUE(ui.type(edit, "Ada Lovelace"));
    EXPECT_EQ(ui.text(edit), "Ada Lovelace");
    // The automatic check box changes its own state on a click; formProc merely records the
    // command.
    EXPECT_TRUE(ui.click(ui.child(dialog, kCheck)));
    EXPECT_EQ(ui.checkState(ui.child(dialog, kCheck)), BST_CHECKED);
    EXPECT_TRUE(ui.click(ui.child(dialog, IDOK)));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen.parameter, 77);
  // The dialog is not shown yet when it starts: the first tab stop all the same.
  EXPECT_EQ(seen.initialFocusId, kEdit);
  EXPECT_TRUE(seen.ownerDisabled);
  EXPECT_EQ(seen.name, "Ada Lovelace");
  EXPECT_EQ(seen.remember, BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The active window is a per-thread notion, so this has to be asked on the test's thread, which
  // made the owner.
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(FindWindowA("#32770", "Form"), nullptr);
  DestroyWindow(owner);
}

// Enter becomes the default button's command, or IDOK where there is none. Alt+F4 and SC_CLOSE
// both lead to WM_CLOSE, which a dialog turns into IDCANCEL. The expected values are thus the ids
// that formProc passes to EndDialog.
TEST_F(DialogsTest, EnterEscapeAndTheCloseBoxAnswerTheDefaultButtonOkAndCancel) {
  struct Case {
    const char* what;
    bool defaultOk;
    // Called on the driver thread, and it must end the dialog.
    std::function<void(UiDriver&, HWND)> act;
    INT_PTR expected;
  };
  const Case cases[] = {
      {"Enter in the edit takes the default button", true,
       [](UiDriver& ui, HWND dialog) { ui.pressKey(ui.child(dialog, kEdit), VK_RETURN); }, IDOK},
      {"Enter without a default button sends IDOK", false,
       [](UiDriver& ui, HWND dialog) { ui.pressKey(ui.child(dialog, kEdit), VK_RETURN); }, IDOK},
      {"Enter on a focused push button clicks it", true,
       [](UiDriver& ui, HWND dialog) {
         // With the focus on Cancel, Enter must pick that button over the default OK; the
         // differing ids show which one was taken.
         ui.focusOn(ui.child(dialog, IDCANCEL));
         ui.pressKey(dialog, VK_RETURN);
       },
       IDCANCEL},
      {"Escape sends IDCANCEL", true, [](UiDriver& ui, HWND dialog) { ui.pressKey(dialog, VK_ESCAPE); }, IDCANCEL},
      {"Alt+F4 closes as Cancel", true, [](UiDriver& ui, HWND dialog) { ui.pressKey(dialog, VK_F4, {VK_MENU}); },
       IDCANCEL},
      {"the close message acts as Cancel", true,
       [](UiDriver&, HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
  };
  for (const auto& each : cases) {
    // The record is not cleared between the rows, so the result alone is compared.
    EXPECT_EQ(runDriven(formTemplate(each.defaultOk), nullptr, formProc, 0, each.act), each.expected) << each.what;
  }
}

TEST_F(DialogsTest, ACancelButtonThatIsDisabledKeepsTheCloseBoxFromClosing) {
  const INT_PTR result = runDriven(formTemplate(), nullptr, formProc, 0, [](UiDriver& ui, HWND dialog) {
    EnableWindow(ui.child(dialog, IDCANCEL), FALSE);
    // Sent, not posted, so the close has been dealt with before Escape is pressed.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    ui.pressKey(dialog, VK_ESCAPE);  // Escape still sends IDCANCEL itself
  });
  EXPECT_EQ(result, IDCANCEL);
  std::lock_guard guard(seen.mutex);
  EXPECT_EQ(seen.commands, (std::vector<int>{IDCANCEL}));
}

TEST_F(DialogsTest, TabVisitsTabStopsInOrderSkippingDisabledAndEntersControlParents) {
  DialogTemplate form = formTemplate();
  form.items[2].style &= ~WS_TABSTOP;                    // the check box is no stop
  // Added last, it follows Apply in the tab order, and being disabled it has to be passed over in
  // both directions.
  form.items.push_back(item("Edit", "", kSecondEdit, WS_TABSTOP | WS_DISABLED, 50, 35, 100, 12));
  runDriven(form, nullptr, formProc, 0, [](UiDriver& ui, HWND dialog) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
      // The focus is read before Tab is pressed, so the first entry is the initial focus. The
      // fifth is the edit again after wrapping, and the fifth Tab then leaves the focus on OK.
      order.push_back(GetDlgCtrlID(ui.focus(dialog)));
      ui.pressKey(dialog, VK_TAB);
    }
    EXPECT_EQ(order, (std::vector<int>{kEdit, IDOK, IDCANCEL, kApply, kEdit}));
    // Back from OK to the edit; the next Shift+Tab wraps to the end and lands on Apply, past the
    // disabled edit.
    ui.pressKey(dialog, VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetDlgCtrlID(ui.focus(dialog)), kEdit);
    ui.pressKey(dialog, VK_TAB, {VK_SHIFT});
    EXPECT_EQ(GetDlgCtrlID(ui.focus(dialog)), kApply);
    ui.pressKey(dialog, VK_ESCAPE);
  });
}

TEST_F(DialogsTest, ArrowsMoveWithinARadioGroupAndCheckAutomaticButtons) {
  DialogTemplate form = formTemplate();
  // WS_GROUP opens the group here; the two buttons after it belong to it because they lack the
  // bit.
  form.items.push_back(item("Button", "One", 201, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 40, 40, 10));
  form.items.push_back(item("Button", "Two", 202, BS_AUTORADIOBUTTON, 5, 50, 40, 10));
  form.items.push_back(item("Button", "Three", 203, BS_AUTORADIOBUTTON, 5, 60, 40, 10));
  // The next WS_GROUP closes the group, so that Down on 203 goes back to 201 and not on to this
  // label.
  form.items.push_back(item("Static", "after", 204, WS_GROUP, 5, 70, 40, 10));
  runDriven(form, nullptr, formProc, 0, [](UiDriver& ui, HWND dialog) {
    // Checks 201 and clears the rest of the range, giving the arrows a known start.
    CheckRadioButton(dialog, 201, 203, 201);
    ui.focusOn(ui.child(dialog, 201));
    ui.pressKey(dialog, VK_DOWN);
    EXPECT_EQ(GetDlgCtrlID(ui.focus(dialog)), 202);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 201), BST_UNCHECKED);
    // From 202 to 203.
    ui.pressKey(dialog, VK_DOWN);
    ui.pressKey(dialog, VK_DOWN);  // wraps within the group
    EXPECT_EQ(GetDlgCtrlID(ui.focus(dialog)), 201);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 201), BST_CHECKED);
    // Only the checked radio button stays a tab stop.
    EXPECT_TRUE(GetWindowLongA(ui.child(dialog, 201), GWL_STYLE) & WS_TABSTOP);
    // 203 was checked in passing, so a missing bit here shows that the tab stop moved on with the
    // check mark.
    EXPECT_FALSE(GetWindowLongA(ui.child(dialog, 203), GWL_STYLE) & WS_TABSTOP);
    ui.pressKey(dialog, VK_ESCAPE);
  });
  std::lock_guard guard(seen.mutex);
  // Moving onto an automatic radio button with an arrow clicks it, so 202 is reported, and just
  // once. The count looks at that one id and leaves the commands of its neighbours out of account.
  EXPECT_EQ(std::count(seen.commands.begin(), seen.commands.end(), 202), 1);
}

TEST_F(DialogsTest, MnemonicsFocusTheLabelledControlOrClickTheButton) {
  runDriven(formTemplate(), nullptr, formProc, 0, [](UiDriver& ui, HWND dialog) {
    // Starts away from the edit so that the next mnemonic has to move the focus.
    ui.focusOn(ui.child(dialog, IDOK));
    // A label can't take the focus, so its mnemonic passes to the next control, the edit. This
    // adds nothing to the recorded commands.
    ui.pressKey(dialog, 'N', {VK_MENU});
    EXPECT_EQ(GetDlgCtrlID(ui.focus(dialog)), kEdit);
    // Apply leaves the dialog open, so the following mnemonic still finds it.
    ui.pressKey(dialog, 'A', {VK_MENU});
    ui.pressKey(dialog, 'R', {VK_MENU});
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);
    ui.pressKey(dialog, VK_ESCAPE);
  });
  std::lock_guard guard(seen.mutex);
  // The order shows that A and R each clicked once, followed by the Cancel from Escape.
  EXPECT_EQ(seen.commands, (std::vector<int>{kApply, kCheck, IDCANCEL}));
}

TEST_F(DialogsTest, DefaultIdCanBeReadAndMoved) {
  runDriven(formTemplate(), nullptr, formProc, 0, [](UiDriver& ui, HWND dialog) {
    // The answer packs the id in the low word and the DC_HASDEFID mark in the high word.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessageA(dialog, DM_SETDEFID, kApply, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(kApply, DC_HASDEFID));
    // Moving the default also swaps the button styles: the new one gets the default look and the
    // old one becomes a plain push button.
    EXPECT_EQ(GetWindowLongA(ui.child(dialog, kApply), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(GetWindowLongA(ui.child(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_PUSHBUTTON));
    // Enter now means Apply, which does not end the dialog, hence the Escape after it.
    ui.pressKey(ui.child(dialog, kEdit), VK_RETURN);
    ui.pressKey(dialog, VK_ESCAPE);
  });
  std::lock_guard guard(seen.mutex);
  EXPECT_EQ(seen.commands, (std::vector<int>{kApply, IDCANCEL}));
}

TEST_F(DialogsTest, ControlHelpersReadNumbersAndChecks) {
  const auto bytes = platform::user::encodeDialogTemplate(formTemplate());
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, formProc, 0);
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* text;
    BOOL isSigned;
    // Whether the reading is to be reported as a success.
    BOOL translated;
    UINT value;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit, so
  // "12abc" gives 12. A minus sign fails when unsigned is asked for. 4294967295 is the largest
  // unsigned value and the next number fails; 2147483648 is one more than a signed int can hold.
  // Failures give the value 0.
  const Case cases[] = {{"42", FALSE, TRUE, 42},          {"  -17", TRUE, TRUE, static_cast<UINT>(-17)},
                        {"-17", FALSE, FALSE, 0},         {"12abc", FALSE, TRUE, 12},
                        {"abc", FALSE, FALSE, 0},         {"", TRUE, FALSE, 0},
                        {"4294967295", FALSE, TRUE, 4294967295u}, {"4294967296", FALSE, FALSE, 0},
                        {"2147483648", TRUE, FALSE, 0}};
  for (const auto& each : cases) {
    SetDlgItemTextA(dialog, kEdit, each.text);
    // Neither TRUE nor FALSE, so a call that fails to write the flag is noticed.
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &translated, each.isSigned), each.value) << each.text;
    EXPECT_EQ(translated, each.translated) << each.text;
  }
  // As a UINT this is 4294967291; the signed flag makes it appear as "-5".
  SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-5), TRUE);
  char text[16];
  GetDlgItemTextA(dialog, kEdit, text, sizeof text);
  EXPECT_STREQ(text, "-5");
  EXPECT_TRUE(CheckDlgButton(dialog, kCheck, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(dialog, kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  // No control has the id 999. The zero alone could also mean unchecked, so the last error on the
  // next line tells the two apart.
  EXPECT_EQ(SendDlgItemMessageA(dialog, 999, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  DestroyWindow(dialog);
}

TEST_F(DialogsTest, DialogUnitsFollowTheDialogsFont) {
  // These units belong to the system font and do not depend on a dialog's own font.
  EXPECT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELONG(8, 16)));
  const auto bytes = platform::user::encodeDialogTemplate(formTemplate());
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, formProc, 0);
  // Four horizontal and eight vertical dialog units make up one base unit each, so after mapping,
  // right and bottom are the dialog's base units themselves.
  RECT rect{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &rect));
  // An 8-point face: a few pixels wide, a line high, as the system's 6 x 13.
  EXPECT_GE(rect.right, 5);
  EXPECT_LE(rect.right, 7);
  EXPECT_GE(rect.bottom, 12);
  EXPECT_LE(rect.bottom, 15);
  RECT client{};
  GetClientRect(dialog, &client);
  // The template's size is that of the client area, without frame or caption: at 6 pixels per base
  // unit, 200 units give 200 * 6 / 4 = 300.
  EXPECT_EQ(client.right, 200 * rect.right / 4);
  RECT edit{};
  GetWindowRect(GetDlgItem(dialog, kEdit), &edit);
  // A control's size covers its border, so the window rectangle is compared: 100 units give 150
  // pixels at a base unit of 6.
  EXPECT_EQ(edit.right - edit.left, 100 * rect.right / 4);
  DestroyWindow(dialog);
}

TEST_F(DialogsTest, DialogsInTheSystemsDialogFacesHaveTheSystemsBaseUnits) {
  struct Case {
    const char* face;
    DWORD style;
    SIZE units;
  };
  const Case cases[] = {
      {"MS Sans Serif", DS_SETFONT, {6, 13}},  {"MS Shell Dlg", DS_SETFONT, {6, 13}},
      {"MS Shell Dlg", DS_SHELLFONT, {6, 13}}, {"Tahoma", DS_SETFONT, {6, 13}},
      {"Verdana", DS_SETFONT, {7, 13}},
  };
  for (const Case& each : cases) {
    DialogTemplate form = formTemplate();
    // DS_SHELLFONT includes the DS_SETFONT bit, so clearing it removes both and the row alone
    // decides what is set.
    form.style = (form.style & ~DS_SHELLFONT) | each.style;
    form.faceName = each.face;
    const auto bytes = platform::user::encodeDialogTemplate(form);
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, formProc, 0);
    ASSERT_NE(dialog, nullptr) << each.face;
    RECT rect{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dialog, &rect));
    EXPECT_EQ(rect.right, each.units.cx) << each.face;
    EXPECT_EQ(rect.bottom, each.units.cy) << each.face;
    DestroyWindow(dialog);
  }
}

TEST_F(DialogsTest, AModelessDialogHidesAtEndDialogAndCanBeMadeAgain) {
  const auto bytes = platform::user::encodeDialogTemplate(formTemplate());
  DialogTemplate visible = formTemplate();
  visible.style |= WS_VISIBLE;
  const auto visibleBytes = platform::user::encodeDialogTemplate(visible);
  // The second round shows that an ended and destroyed dialog leaves nothing behind that stops the
  // next one.
  for (int round = 0; round < 2; ++round) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(visibleBytes.data()),
                                             nullptr, formProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The caller's loop hands keys to IsDialogMessageA.
    platform::user::postInputMessage(GetDlgItem(dialog, kEdit), WM_KEYDOWN, VK_ESCAPE, 1, POINT{});
    MSG message{};
    // Ends when the queue is empty, so it can't block. IsDialogMessageA turns Escape into
    // IDCANCEL, on which formProc calls EndDialog; a message it has handled must not be dispatched
    // a second time.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessageA(dialog, &message)) DispatchMessageA(&message);
    EXPECT_FALSE(IsWindowVisible(dialog));
    // For a modeless dialog EndDialog hides the window and no more; destroying it is up to the
    // caller.
    EXPECT_TRUE(IsWindow(dialog));
    DestroyWindow(dialog);
  }
  HWND hidden = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, formProc, 0);
  EXPECT_FALSE(IsWindowVisible(hidden));
  DestroyWindow(hidden);
}

bool lookupTemplate(HINSTANCE, LPCSTR name, std::vector<BYTE>& bytes) {
  // The name may be a number dressed as a pointer, so it is compared by value and never read as
  // text. Returning false makes the dialog call fail with -1.
  if (!IS_INTRESOURCE(name) || reinterpret_cast<ULONG_PTR>(name) != 5001) return false;
  bytes = platform::user::encodeDialogTemplate(formTemplate());
  return true;
}

TEST_F(DialogsTest, DialogBoxParamFindsTemplatesThroughTheLookup) {
  // With no lookup set, the number can't be resolved.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(5001), nullptr, formProc, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  platform::user::setDialogTemplateLookup(lookupTemplate);
  std::thread driver([] {
    UiDriver ui;
    HWND dialog = ui.waitFor(Query::ofText("Form"));
    ASSERT_NE(dialog, nullptr);
    ui.click(ui.child(dialog, IDOK));
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(5001), nullptr, formProc, 0), IDOK);
  driver.join();
  // The lookup is asked and declines this number.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(5002), nullptr, formProc, 0), -1);
  // The template is found but the parent is no window, which gives 0 and not the -1 of a missing
  // template.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(5001), reinterpret_cast<HWND>(0x5555), formProc, 0), 0);
  // Taken back so that later tests do not find templates through it.
  platform::user::setDialogTemplateLookup(nullptr);
}

// A dialog that opens a nested modal dialog from its timer; the inner one
// ends itself from its own timer.
INT_PTR CALLBACK innerProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 2, 10, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    // Stopped first so that the timer can't fire again while the dialog is ending.
    KillTimer(dialog, 2);
    EndDialog(dialog, 222);
    return TRUE;
  }
  return FALSE;
}

// Starts at 0, so the 222 can only come from the inner dialog's result.
std::atomic<INT_PTR> innerResult{0};

INT_PTR CALLBACK outerProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 1, 10, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    // Must come before the nested dialog opens: the inner modal loop also dispatches this window's
    // messages, and a timer still running would open one inner dialog after another.
    KillTimer(dialog, 1);
    DialogTemplate inner = formTemplate();
    inner.title = "Inner";
    const auto bytes = platform::user::encodeDialogTemplate(inner);
    // Blocks inside the timer handler until the inner dialog ends, so its 222 is stored before the
    // outer dialog is ended with 111.
    innerResult = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), dialog,
                                          innerProc, 0);
    EndDialog(dialog, 111);
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogsTest, NestedModalLoopsWithTimersEndInOrder) {
  const auto bytes = platform::user::encodeDialogTemplate(formTemplate());
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, outerProc, 0),
            111);
  EXPECT_EQ(innerResult.load(), 222);
}

TEST_F(DialogsTest, AQuitMessageEndsTheModalLoopAndIsPostedAgain) {
  static INT_PTR (*quitter)(HWND, UINT, WPARAM, LPARAM) = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
    // Puts the thread into the quit state while the dialog is still being set up, so its modal
    // loop meets WM_QUIT and gives up with 0, without any EndDialog.
    if (message == WM_INITDIALOG) PostQuitMessage(9);
    return message == WM_INITDIALOG;
  };
  const auto bytes = platform::user::encodeDialogTemplate(formTemplate());
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, quitter, 0), 0);
  MSG message{};
  // GetMessageA answers 0 for WM_QUIT, so the dialog's loop has passed the message on with its
  // exit code 9. Taking it out here also keeps it from ending the loops of later tests.
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.wParam, 9u);
  EXPECT_EQ(FindWindowA("#32770", "Form"), nullptr);
}

// A pixel of a window as it shows, in its window coordinates.
COLORREF shownPixel(HWND window, int x, int y) {
  RECT frame{};
  GetWindowRect(window, &frame);
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, with row 0 at the top of the window.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), frame.right - frame.left, -(frame.bottom - frame.top),
                                    1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  // With flags 0 the whole window is drawn, frame and caption included, so x and y count from the
  // window's corner and not from its client area.
  PrintWindow(window, dc, 0);
  const COLORREF pixel = GetPixel(dc, x, y);
  // A bitmap can't be deleted while it is selected into a device context, so the old one goes back
  // first.
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixel;
}

// The box shows the sign its type asks for left of its text (a point of
// the sign's ground: the red or blue disc, the yellow triangle), none
// without an icon type, and a text too long for one line is wrapped onto
// lines within the screen.
TEST_F(DialogsTest, AMessageBoxShowsTheSignItsTypeAsksForAndWrapsALongText) {
  std::string longText;
  // The sentence has 51 characters, so the text grows to 2040.
  for (int i = 0; i < 40; ++i) longText += "The printer could not be reached over the network. ";
  struct Case {
    const char* name;
    UINT type;
    std::optional<COLORREF> ground;  // none: no sign at all
    std::string text;
  };
  const Case cases[] = {
      {"messagebox-error", MB_OK | MB_ICONHAND, RGB(0xD8, 0x3A, 0x2E), "The file could not be written."},
      {"messagebox-question", MB_YESNO | MB_ICONQUESTION, RGB(0x2F, 0x6F, 0xD0), "Replace the file?"},
      {"messagebox-warning", MB_OK | MB_ICONEXCLAMATION, RGB(0xF7, 0xC8, 0x2B), "The paper is running out."},
      {"messagebox-information", MB_OK | MB_ICONASTERISK, RGB(0x2F, 0x6F, 0xD0), "The job is done."},
      {"messagebox-long", MB_OK | MB_ICONHAND, RGB(0xD8, 0x3A, 0x2E), longText},
      {"messagebox-plain", MB_OK, std::nullopt, "Nothing to say."},
  };
  for (const Case& c : cases) {
    // Has to be running before MessageBoxA blocks this thread. It refers to the current row, so it
    // is joined before the loop moves on.
    std::thread driver([&] {
      UiDriver ui;
      HWND box = ui.waitForMessageBox();
      ASSERT_NE(box, nullptr) << c.name;
      // The icon control is found by its id, 20; a box without an icon has no such child and gives
      // null.
      HWND sign = GetDlgItem(box, 20);
      if (c.ground) {
        ASSERT_NE(sign, nullptr) << c.name;
        const RECT place = ui.screenRect(sign);
        const RECT frame = ui.screenRect(box);
        // Left of the sign's middle (the triangle's lower part), clear of
        // the mark drawn over the ground.
        const int below = (c.type & MB_ICONMASK) == MB_ICONEXCLAMATION ? 26 : 16;
        // Subtracting the frame's corner turns screen coordinates into the window coordinates that
        // shownPixel takes.
        EXPECT_EQ(shownPixel(box, place.left - frame.left + 9, place.top - frame.top + below), *c.ground) << c.name;
      } else {
        EXPECT_EQ(sign, nullptr) << c.name;
      }
      // The box's text control has the id 0xFFFF.
      HWND text = GetDlgItem(box, 0xFFFF);
      ASSERT_NE(text, nullptr) << c.name;
      const RECT label = ui.screenRect(text);
      const RECT frame = ui.screenRect(box);
      // Every line within the screen, the long text on many of them.
      EXPECT_LE(frame.right - frame.left, GetSystemMetrics(SM_CXSCREEN)) << c.name;
      EXPECT_GE(frame.left, 0) << c.name;
      // Separates the 2040-character text from the short ones; it must be taller than 128 pixels,
      // eight lines of 16.
      if (c.text.size() > 100) {
        EXPECT_GT(label.bottom - label.top, 8 * 16) << c.name;
      }
      // An empty list is the passing answer. The picture has to be taken before the next line
      // closes the box.
      EXPECT_EQ(platform::user::testing::galleryPicture(box, c.name), std::vector<std::string>{}) << c.name;
      // A Yes/No box has no OK button, so it is answered with Yes. Without an answer MessageBoxA
      // would not return and the join would never be reached.
      EXPECT_TRUE(ui.answerMessageBox(box, (c.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK)) << c.name;
    });
    MessageBoxA(nullptr, c.text.c_str(), "Printer", c.type);
    driver.join();
  }
}

TEST_F(DialogsTest, MessageBoxesAreAnsweredByThePersonOrByTheRootSetting) {
  // Answered through the driver.
  std::thread driver([] {
    UiDriver ui;
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), "Replace the file?");
    EXPECT_EQ(ui.text(box), "Copy");
    ui.pressKey(box, VK_ESCAPE);  // a question must be answered: Escape does nothing
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_TRUE(ui.answerMessageBox(box, IDNO));
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Replace the file?", "Copy", MB_YESNO | MB_ICONQUESTION), IDNO);
  driver.join();

  // A box with OK alone does react to Escape, and reports IDOK, as the following check shows.
  std::thread escaper([] {
    UiDriver ui;
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    ui.pressKey(box, VK_ESCAPE);
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Done.", "Copy", MB_OK), IDOK);
  escaper.join();

  struct Case {
    const char* setting;
    UINT type;
    int expected;
  };
  const Case cases[] = {{"yes", MB_YESNO, IDYES},
                        {"default", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                        {"default", MB_OKCANCEL, IDOK},
                        {"retry", MB_RETRYCANCEL, IDRETRY}};
  for (const auto& each : cases) {
    // The setting answers the box, so no driver thread is needed here. "default" picks the default
    // button: the third of Yes, No and Cancel with MB_DEFBUTTON3, otherwise the first.
    platform::setRootSetting("messagebox", each.setting);
    EXPECT_EQ(MessageBoxA(nullptr, "unattended", "Setup", each.type), each.expected) << each.setting;
  }
  platform::setRootSetting("messagebox", "");
  // Every box is recorded.
  FILE* log = std::fopen((platform::rootPath() + "/user/messageboxes.log").c_str(), "r");
  ASSERT_NE(log, nullptr);
  int lines = 0;
  char line[512];
  while (std::fgets(line, sizeof line, log)) ++lines;
  std::fclose(log);
  // Two boxes answered by threads and four by the setting. The whole file is counted, so a box
  // added to this test changes the number.
  EXPECT_EQ(lines, 6);
}

}  // namespace
