// The colour dialog driven as a person would: clicking basic and custom
// colours, opening the full form and typing values, adding custom colours,
// OK, Cancel and Escape, the hook's say and the record's faults.
#include "platform/commdlg/commdlg.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// Both grids are eight cells wide, so a cell number splits into a row and a column by dividing by
// this: cell 8 starts the second row and cell 47 ends the sixth.
constexpr int kColumns = 8;

// ChooseColorA returns only when its dialog has closed, so the steps that work the dialog are
// handed over together with the call instead of following it.
BOOL showWhile(const std::function<BOOL()>& show, const std::function<void(UiDriver&)>& drive) {
  return platform::user::testing::shownWhileDriven(show, drive);
}

// Clicks a grid's cell, as a person does, at its centre: the grid divides
// its client area into rows of eight equal cells.
void clickCell(UiDriver& ui, HWND grid, int rows, int cell) {
  // The cell size uses the same whole-number division as ColourGrid::cellRect, so the point lands
  // in the cell meant as long as rows matches the grid's own count. In a client area of 160 by 120
  // with 6 rows, cell 47 is column 7 of row 5 and each cell is 20 by 20, which gives the point
  // (150, 110).
  RECT client{};
  GetClientRect(grid, &client);
  const int width = client.right / kColumns;
  const int height = client.bottom / rows;
  ui.clickAt(grid, POINT{(cell % kColumns) * width + width / 2, (cell / kColumns) * height + height / 2});
}
void clickBasic(UiDriver& ui, HWND dialog, int cell) { clickCell(ui, ui.child(dialog, COLOR_BOX1), 6, cell); }
// Two rows of eight match the sixteen entries of the caller's array, so a cell number here is also
// an index into custom.
void clickCustom(UiDriver& ui, HWND dialog, int cell) { clickCell(ui, ui.child(dialog, COLOR_CUSTOM1), 2, cell); }

// Replaces a value's text by typing, as a person does.
void typeValue(UiDriver& ui, HWND dialog, int id, const std::string& value) {
  HWND box = ui.child(dialog, id);
  ui.focusOn(box);
  // Selecting the whole text first makes the first typed character replace it; otherwise the new
  // digits would be mixed with the old ones.
  SendMessageA(box, EM_SETSEL, 0, -1);
  ui.type(box, value);
}

std::array<std::string, 3> values(UiDriver& ui, HWND dialog) {
  return {ui.text(ui.child(dialog, COLOR_RED)), ui.text(ui.child(dialog, COLOR_GREEN)),
          ui.text(ui.child(dialog, COLOR_BLUE))};
}

int width(UiDriver& ui, HWND window) {
  const RECT rect = ui.screenRect(window);
  return rect.right - rect.left;
}

// GoogleTest builds a new fixture for each test, so each starts with a zeroed record and sixteen
// white custom cells. The record points into custom, which has to live as long as the dialog runs;
// as a member it does.
class ColourDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record.lStructSize = sizeof record;
    // The record needs this pointer even in tests that ignore the custom colours: without it
    // ChooseColorA fails with CDERR_INITIALIZATION, as the last test checks.
    record.lpCustColors = custom.data();
    custom.fill(RGB(255, 255, 255));
  }

  CHOOSECOLORA record{};
  std::array<COLORREF, 16> custom{};
};

TEST_F(ColourDialogTest, ABasicColourClickedAndOkIsTheResult) {
  // Without CC_RGBINIT this colour is not taken as the starting one. It differs from the expected
  // red, so the final check shows that OK wrote the record.
  record.rgbResult = RGB(1, 2, 3);
  const BOOL chosen = showWhile([&] { return ChooseColorA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Color"));
                                  ASSERT_NE(dialog, nullptr);
                                  // The short form: no values, and black chosen first.
                                  EXPECT_FALSE(ui.isVisible(ui.child(dialog, COLOR_RED)));
                                  EXPECT_FALSE(ui.isVisible(ui.child(dialog, COLOR_ADD)));
                                  EXPECT_FALSE(ui.isVisible(ui.child(dialog, pshHelp)));
                                  EXPECT_EQ(galleryPicture(dialog, "commdlg-colour"), std::vector<std::string>{});
                                  clickBasic(ui, dialog, 8);
                                  ui.click(ui.child(dialog, IDOK));
                                });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(record.rgbResult, RGB(255, 0, 0));
}

TEST_F(ColourDialogTest, TheFirstColourShowsItsValuesAndTypedValuesBecomeTheColourCutAt255) {
  record.Flags = CC_RGBINIT | CC_FULLOPEN;
  record.rgbResult = RGB(0, 0, 255);
  const BOOL chosen = showWhile([&] { return ChooseColorA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Color"));
                                  ASSERT_NE(dialog, nullptr);
                                  EXPECT_TRUE(ui.isVisible(ui.child(dialog, COLOR_RED)));
                                  EXPECT_FALSE(ui.isEnabled(ui.child(dialog, COLOR_MIX)));
                                  EXPECT_EQ(values(ui, dialog), (std::array<std::string, 3>{"0", "0", "255"}));
                                  EXPECT_EQ(galleryPicture(dialog, "commdlg-colour-full"), std::vector<std::string>{});
                                  typeValue(ui, dialog, COLOR_RED, "300");
                                  EXPECT_EQ(ui.text(ui.child(dialog, COLOR_RED)), "255");
                                  typeValue(ui, dialog, COLOR_GREEN, "128");
                                  // A click on a basic colour replaces the typed values.
                                  clickBasic(ui, dialog, 3);
                                  EXPECT_EQ(values(ui, dialog), (std::array<std::string, 3>{"128", "255", "128"}));
                                  typeValue(ui, dialog, COLOR_BLUE, "7");
                                  // Enter in a value's box acts as the default button, here OK.
                                  // The result mixes both sources: red 128 and green 255 come from
                                  // basic cell 3, blue 7 from typing.
                                  ui.pressKey(ui.child(dialog, COLOR_BLUE), VK_RETURN);
                                });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(record.rgbResult, RGB(128, 255, 7));
}

TEST_F(ColourDialogTest, DefineWidensTheDialogAndAddFillsTheCallersCellsEvenWhenCancelled) {
  custom[3] = RGB(10, 20, 30);
  record.Flags = CC_RGBINIT;
  record.rgbResult = RGB(10, 20, 30);
  const BOOL chosen = showWhile([&] { return ChooseColorA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Color"));
                                  ASSERT_NE(dialog, nullptr);
                                  const int shortWidth = width(ui, dialog);
                                  ui.click(ui.child(dialog, COLOR_MIX));
                                  EXPECT_GT(width(ui, dialog), shortWidth);
                                  EXPECT_TRUE(ui.isVisible(ui.child(dialog, COLOR_BLUE)));
                                  EXPECT_FALSE(ui.isEnabled(ui.child(dialog, COLOR_MIX)));
                                  // The custom colour the dialog opened with.
                                  EXPECT_EQ(values(ui, dialog), (std::array<std::string, 3>{"10", "20", "30"}));
                                  typeValue(ui, dialog, COLOR_GREEN, "99");
                                  // No custom cell has been clicked yet, so added colours fill the
                                  // cells from 0 on: (10, 99, 30) goes to cell 0 here and basic
                                  // colour 47 to cell 1 at the next click.
                                  ui.click(ui.child(dialog, COLOR_ADD));
                                  clickBasic(ui, dialog, 47);
                                  ui.click(ui.child(dialog, COLOR_ADD));
                                  // A clicked custom cell takes the next colour added.
                                  clickCustom(ui, dialog, 12);
                                  EXPECT_EQ(values(ui, dialog), (std::array<std::string, 3>{"255", "255", "255"}));
                                  typeValue(ui, dialog, COLOR_RED, "0");
                                  // Cell 12 was white, so clicking it loaded 255 three times; with
                                  // red typed as 0 the cell receives (0, 255, 255).
                                  ui.click(ui.child(dialog, COLOR_ADD));
                                  ui.click(ui.child(dialog, IDCANCEL));
                                });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // Cancel keeps only rgbResult as it was. The cells filled through COLOR_ADD were written to the
  // caller's array and stay, while custom[3], which was not a target, keeps its colour.
  EXPECT_EQ(record.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(custom[0], RGB(10, 99, 30));
  EXPECT_EQ(custom[1], RGB(255, 255, 255));
  EXPECT_EQ(custom[3], RGB(10, 20, 30));
  EXPECT_EQ(custom[12], RGB(0, 255, 255));
}

TEST_F(ColourDialogTest, EscapeCancelAndTheCloseBoxLeaveTheColour) {
  const std::vector<std::function<void(UiDriver&, HWND)>> ways = {
      [](UiDriver& ui, HWND dialog) { ui.pressKey(ui.child(dialog, COLOR_BOX1), VK_ESCAPE); },
      [](UiDriver& ui, HWND dialog) { ui.click(ui.child(dialog, IDCANCEL)); },
      [](UiDriver&, HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (std::size_t way = 0; way < ways.size(); ++way) {
    record.Flags = CC_RGBINIT;
    record.rgbResult = RGB(0, 128, 0);
    const BOOL chosen = showWhile([&] { return ChooseColorA(&record); },
                                  [&](UiDriver& ui) {
                                    HWND dialog = ui.waitFor(Query::ofText("Color"));
                                    ASSERT_NE(dialog, nullptr);
                                    clickBasic(ui, dialog, 9);
                                    ways[way](ui, dialog);
                                    EXPECT_TRUE(ui.waitUntilGone(dialog));
                                  });
    EXPECT_FALSE(chosen) << way;
    EXPECT_EQ(CommDlgExtendedError(), 0u) << way;
    EXPECT_EQ(record.rgbResult, RGB(0, 128, 0)) << way;
  }
}

// The hook sees the record at the start and may refuse a colour at OK.
UINT_PTR refusingWhite(HWND, UINT message, WPARAM, LPARAM lParam) {
  static const UINT colourOk = RegisterWindowMessageA(COLOROKSTRINGA);
  // At WM_INITDIALOG lParam carries the record. The mark left in lCustData lets the test see
  // afterwards that the hook was called and reached the caller's record.
  if (message == WM_INITDIALOG) reinterpret_cast<CHOOSECOLORA*>(lParam)->lCustData = 1;
  // A nonzero answer to this message keeps the dialog open, so white is refused and other colours
  // go through. rgbResult must already hold the current choice when the message arrives.
  if (message == colourOk) return reinterpret_cast<CHOOSECOLORA*>(lParam)->rgbResult == RGB(255, 255, 255);
  return 0;
}

TEST_F(ColourDialogTest, TheHookMayRefuseAColourAndPreventFullOpenKeepsTheShortForm) {
  record.Flags = CC_ENABLEHOOK | CC_PREVENTFULLOPEN | CC_SHOWHELP;
  record.lpfnHook = &refusingWhite;
  const BOOL chosen = showWhile([&] { return ChooseColorA(&record); },
                                [](UiDriver& ui) {
                                  HWND dialog = ui.waitFor(Query::ofText("Color"));
                                  ASSERT_NE(dialog, nullptr);
                                  EXPECT_FALSE(ui.isEnabled(ui.child(dialog, COLOR_MIX)));
                                  EXPECT_TRUE(ui.isVisible(ui.child(dialog, pshHelp)));
                                  // Cell 47 is white, which the hook refuses, so OK leaves the
                                  // dialog visible; cell 40 is black, and the second OK closes it.
                                  clickBasic(ui, dialog, 47);
                                  ui.click(ui.child(dialog, IDOK));
                                  EXPECT_TRUE(ui.isVisible(dialog));
                                  clickBasic(ui, dialog, 40);
                                  ui.click(ui.child(dialog, IDOK));
                                });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(record.lCustData, 1);
  EXPECT_EQ(record.rgbResult, RGB(0, 0, 0));
}

TEST_F(ColourDialogTest, ARecordThatCannotShowNamesItsFault) {
  struct Case {
    const char* what;
    std::function<void(CHOOSECOLORA&)> change;
    DWORD error;
  };
  // Each case breaks one thing in an otherwise usable record. The fixture's zeroed fields supply
  // several of the faults: a hook or template flag alone is enough, since the function, name or
  // instance it calls for is still null.
  const std::vector<Case> cases = {
      {"size", [](CHOOSECOLORA& r) { r.lStructSize = sizeof r - 4; }, CDERR_STRUCTSIZE},
      {"custom colours", [](CHOOSECOLORA& r) { r.lpCustColors = nullptr; }, CDERR_INITIALIZATION},
      {"hook", [](CHOOSECOLORA& r) { r.Flags = CC_ENABLEHOOK; }, CDERR_NOHOOK},
      {"template name", [](CHOOSECOLORA& r) { r.Flags = CC_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
      {"template handle", [](CHOOSECOLORA& r) { r.Flags = CC_ENABLETEMPLATEHANDLE; }, CDERR_NOHINSTANCE},
      {"missing template",
       [](CHOOSECOLORA& r) {
         r.Flags = CC_ENABLETEMPLATE;
         r.lpTemplateName = "NO_SUCH_TEMPLATE";
       },
       CDERR_FINDRESFAILURE},
      {"owner", [](CHOOSECOLORA& r) { r.hwndOwner = reinterpret_cast<HWND>(0x1234); }, CDERR_DIALOGFAILURE},
  };
  for (const Case& each : cases) {
    // The change is made to a copy, so the faults don't add up from case to case.
    CHOOSECOLORA changed = record;
    changed.rgbResult = RGB(5, 6, 7);
    each.change(changed);
    // No driver is used, because each of these calls must fail before a dialog waits for input.
    // The result colour must also survive the failure.
    EXPECT_FALSE(ChooseColorA(&changed)) << each.what;
    EXPECT_EQ(CommDlgExtendedError(), each.error) << each.what;
    EXPECT_EQ(changed.rgbResult, RGB(5, 6, 7)) << each.what;
  }
}

}  // namespace
