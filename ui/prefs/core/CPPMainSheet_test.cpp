// The preferences window as a person uses it: PPStart of the library loaded
// by name shows the main dialog; the test clicks and types, and checks the
// settings record that comes back and what the printer's keys hold.
#include "ui/prefs/core/CPPMainSheet.h"

#include "driver/common/TzDevMode.h"
#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/HeldTimer.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/prefs/core/CDropDownMenu.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/prefs/core/testing/LibraryExports.h"
#include "ui/prefs/core/testing/MenuRoll.h"
#include "ui/prefs/core/testing/Pictures.h"
#include "ui/prefs/core/testing/PreferencesWindow.h"
#include "ui/testing/MeantFlat.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterValues.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/Cstatbk.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

using prefs::testing::firstFreeSystemColour;
using prefs::testing::greyOnly;
using prefs::testing::kPrinter;
using prefs::testing::kTitle;
using prefs::testing::PreferencesWindowTest;
using prefs::testing::printerNumber;
using prefs::testing::shownRows;
using prefs::testing::SideMenuWindowTest;
using prefs::testing::wholeMenuShows;
using prefs::testing::writePrinterNumber;

TEST_F(PreferencesWindowTest, TheFirstOpeningMakesThePrinterValuesAndOkKeepsTheSwitches) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ui.text(ui.child(window, IDC_TAB_QUALITY)), "Quality");
  EXPECT_EQ(ui.text(ui.child(window, IDC_MENU_SAVED)), "&Saved Settings");
  EXPECT_TRUE(ui.isEnabled(ui.child(window, IDC_MENU_SAVED)));
  EXPECT_EQ(galleryPicture(window, "prefs-main", ui::testing::kPreferencesMenuButtons), std::vector<std::string>{});
  ASSERT_TRUE(ui.waitUntil([] { return printerNumber("WANTTOMENU", "Show On Startup") != -999; }));
  EXPECT_EQ(printerNumber("SLOT1", "AutoMedia"), 1);
  EXPECT_EQ(printerNumber("AUTOMEDIA", "Auto Media"), 1);
  EXPECT_EQ(printerNumber("JSW", "Show Process Window"), 1);
  // The demo edition opens the task menu at start.
  EXPECT_EQ(printerNumber("WANTTOMENU", "Show On Startup"), 1);
  writePrinterNumber("WANTTOMENU", "Show On Startup", 7);
  finish(window, IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
  // OK writes the run's settings of the two switches back.
  EXPECT_EQ(printerNumber("WANTTOMENU", "Show On Startup"), 1);
  EXPECT_EQ(printerNumber("AUTOMEDIA", "Auto Media"), record.dmAutoMedia);
}

// The printer's keys failing on the first paint and on OK: the window opens
// and works with its defaults, and OK still accepts the run's settings.
TEST_F(PreferencesWindowTest, RegistryFailuresOnTheFirstPaintAndOkLeaveTheRunAccepted) {
  for (const char* key : {"JSW", "WANTTOMENU", "AUTOMEDIA", "SLOT1", "PRP"})
    prefs::testing::failPrinterKey(key, 1000, ERROR_WRITE_FAULT);
  record.dmCopies = 4;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ui.text(ui.child(window, IDC_TAB_QUALITY)), "Quality");
  finish(window, IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmCopies, 4);
  platform::clearRegistryFaults();
  EXPECT_EQ(printerNumber("WANTTOMENU", "Show On Startup"), -999);
  EXPECT_EQ(printerNumber("JSW", "Show Process Window"), -999);
}

// A printer an administrator installed and opened once, opened again by a
// user who may not write the machine's settings: the first paint reads the
// stored switches (the task menu opens at start as stored) and sets as they
// are, and makes no key of his.
TEST_F(PreferencesWindowTest, AUserWithoutAdministratorRightsOpensOnTheMachinesSettingsAndMakesNoKeyOfHis) {
  platform::setRootSetting("os", "xp");
  ASSERT_TRUE(ui::testing::installPrinterKey(kPrinter));
  HWND window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.waitUntil([] { return printerNumber("WANTTOMENU", "Show On Startup") != -999; }));
  finish(window, IDCANCEL);
  std::vector<std::string> keyPaths;
  for (const char* key : {"JSW", "WANTTOMENU", "SLOT1", "SLOT2", "SLOT3", "SLOT4", "SLOT5", "SLOT6", "AUTOMEDIA"}) {
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    ASSERT_TRUE(registry.Open(nullptr, key, 0, KEY_READ)) << key;
    ASSERT_EQ(registry.GetRootKey(), HKEY_LOCAL_MACHINE) << key;
    keyPaths.emplace_back(registry.GetSubkeyPath().GetString());
  }
  platform::setRootSetting("administrator", "0");

  window = open();
  ASSERT_NE(window, nullptr);
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.pressKey(menu, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(menu, true));
  finish(window, IDCANCEL);
  EXPECT_EQ(record.dmReturnState, 3);
  for (const std::string& path : keyPaths) {
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
  }
}

// A set the registry refuses to store keeps the save dialog open, with the
// name typed; once the key takes writes again the same OK stores it.
TEST_F(PreferencesWindowTest, ASetTheRegistryRefusesToStoreKeepsTheSaveDialogOpen) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_SAVE)));
  HWND save = ui.waitFor(Query::ofText("Save Current Settings"));
  ASSERT_NE(save, nullptr);
  HWND edit = ui.child(save, IDC_SAVE_EDIT2);
  ASSERT_TRUE(ui.focusOn(edit));
  ASSERT_TRUE(ui.type(edit, "Draft"));
  prefs::testing::failPrinterKey("SLOT2", 1, ERROR_WRITE_FAULT);
  ASSERT_TRUE(ui.click(ui.child(save, IDOK)));
  EXPECT_TRUE(ui.isVisible(save));
  EXPECT_EQ(ui.text(edit), "Draft");
  EXPECT_EQ(slotName(2), "");
  ASSERT_TRUE(ui.click(ui.child(save, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(save));
  EXPECT_EQ(slotName(2), "Draft");
  finish(window, IDCANCEL);
}

TEST_F(PreferencesWindowTest, CancelReturnsTheCancelledStateAndWritesNoSwitch) {
  writePrinterNumber("AUTOMEDIA", "Auto Media", 1);
  writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  HWND window = open(6);
  ASSERT_NE(window, nullptr);
  writePrinterNumber("AUTOMEDIA", "Auto Media", 5);
  finish(window, IDCANCEL);
  EXPECT_EQ(record.dmReturnState, 3);
  EXPECT_EQ(printerNumber("AUTOMEDIA", "Auto Media"), 5);
}

// A devmode an application filled with values no page offers: after OK the
// record holds the factory defaults (copies the nearest count) in their
// place, and the settings that were sound as they came.
TEST_F(PreferencesWindowTest, SettingsOutOfRangeComeBackAfterOkAsDefaults) {
  TZDEVMODE factory{};
  defaults(&factory);
  struct Case {
    const char* name;
    LONG TZDEVMODE::*field;
    LONG given;
    LONG expected;
  };
  const Case cases[] = {
      {"paper size", &TZDEVMODE::dmPaperSize, 2147483647, factory.dmPaperSize},
      {"remembered paper size", &TZDEVMODE::dmSavePaperSize1, -3, factory.dmSavePaperSize1},
      {"orientation", &TZDEVMODE::dmOrientation, 7, 1},
      {"copies", &TZDEVMODE::dmCopies, 70000, 99},
      {"remembered copies", &TZDEVMODE::dmSaveCopies, -5, 0},
      {"quality", &TZDEVMODE::dmPrintQuality, 5, -99},
      {"colour", &TZDEVMODE::dmColor, 0, 2},
      {"two-sided", &TZDEVMODE::dmDuplex, 9, 1},
      {"collate", &TZDEVMODE::dmCollate, 2, 1},
      {"layout", &TZDEVMODE::dmJFOption, 5, 0},
      {"poster rows", &TZDEVMODE::dmPosterRows, 9, 2},
      {"units", &TZDEVMODE::dmCustomPaperUnits, 0, factory.dmCustomPaperUnits},
      {"media", &TZDEVMODE::dmMediaType, -1, 257},
      // Sound values stay.
      {"remembered orientation", &TZDEVMODE::dmSaveOrientation, 2, 2},
  };
  for (const Case& c : cases) record.*c.field = c.given;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  finish(window, IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
  for (const Case& c : cases) EXPECT_EQ(record.*c.field, c.expected) << c.name;

  // Copies of none, and a custom size without area.
  record.dmCopies = 0;
  record.dmPaperSize = 256;
  record.dmCustomPaperLength = 0;
  record.dmCustomPaperWidth = 0;
  window = open();
  ASSERT_NE(window, nullptr);
  finish(window, IDOK);
  EXPECT_EQ(record.dmCopies, 1);
  EXPECT_EQ(record.dmPaperSize, factory.dmPaperSize);
}

TEST_F(PreferencesWindowTest, PortsWithoutAutomaticMediaStartWithItOffAndPortTwelveHasNoMenus) {
  struct Case {
    LONG port;
    bool menus;
    LONG autoMedia;
  };
  for (const Case& c : {Case{6, true, 0}, Case{12, false, 1}}) {
    record.dmAutoMedia = 1;
    HWND window = open(c.port);
    ASSERT_NE(window, nullptr) << c.port;
    EXPECT_EQ(ui.isEnabled(ui.child(window, IDC_MENU_SAVED)), c.menus) << c.port;
    EXPECT_EQ(ui.isEnabled(ui.child(window, IDC_MENU_WANTTO)), c.menus) << c.port;
    finish(window, IDOK);
    EXPECT_EQ(record.dmAutoMedia, c.autoMedia) << c.port;
    if (c.port == 6) {
      EXPECT_EQ(printerNumber("AUTOMEDIA", "Auto Media"), 0);
    }
  }
}

TEST_F(PreferencesWindowTest, ASetIsSavedUnderANameAnotherLoadedAndOkCarriesItIntoTheRecord) {
  storeSet(3, "Nine copies", 9);
  record.dmCopies = 2;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(galleryPicture(panel, "prefs-saved-settings-menu"), std::vector<std::string>{});
  EXPECT_EQ(ui.text(ui.child(panel, IDC_SAVED_SLOT2 + 1)), "Nine copies");
  EXPECT_TRUE(ui.isEnabled(ui.child(panel, IDC_SAVED_SLOT2 + 1)));
  EXPECT_EQ(ui.text(ui.child(panel, IDC_SAVED_SLOT2)), "<Empty>");
  EXPECT_FALSE(ui.isEnabled(ui.child(panel, IDC_SAVED_SLOT2)));

  // Save the current settings: the first empty slot is offered.
  ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_SAVE)));
  HWND save = ui.waitFor(Query::ofText("Save Current Settings"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(galleryPicture(save, "prefs-save-settings"), std::vector<std::string>{});
  EXPECT_EQ(ui.checkState(ui.child(save, IDC_SAVE_RADIO2)), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(ui.isVisible(ui.child(save, IDC_SAVE_WARNING)));
  EXPECT_FALSE(ui.isEnabled(ui.child(save, IDOK)));
  HWND edit = ui.child(save, IDC_SAVE_EDIT2);
  ASSERT_TRUE(ui.focusOn(edit));
  ASSERT_TRUE(ui.type(edit, "Two copies"));
  EXPECT_TRUE(ui.isEnabled(ui.child(save, IDOK)));
  ASSERT_TRUE(ui.click(ui.child(save, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(save));
  EXPECT_EQ(slotName(2), "Two copies");

  // The next opening starts afresh: nothing typed, OK grey even on the
  // slot that was typed into before.
  panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_SAVE)));
  save = ui.waitFor(Query::ofText("Save Current Settings"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(ui.checkState(ui.child(save, IDC_SAVE_RADIO2 + 2)), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(ui.isEnabled(ui.child(save, IDOK)));
  ASSERT_TRUE(ui.click(ui.child(save, IDC_SAVE_RADIO2)));
  EXPECT_TRUE(ui.isVisible(ui.child(save, IDC_SAVE_WARNING)));
  EXPECT_FALSE(ui.isEnabled(ui.child(save, IDOK)));
  ASSERT_TRUE(ui.click(ui.child(save, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(save));

  // Load the other set with the mouse, then OK.
  panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ui.text(ui.child(panel, IDC_SAVED_SLOT2)), "Two copies");
  ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_SLOT2 + 1)));
  ASSERT_TRUE(ui.waitUntilGone(panel));
  finish(window, IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmCopies, 9);
  EXPECT_STREQ(record.dmPrinterFriendlyName, kPrinter);
}

// How a menu stands on the screen: a black outline, the face inside a lit
// and a shaded line, and a line between its parts halfway between the last
// control of one part and the first of the next.
void expectRaisedMenu(UiDriver& ui, HWND menu, UINT above, UINT below, COLORREF separator) {
  using ui::util::testing::windowPixel;
  RECT frame{};
  GetWindowRect(menu, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const COLORREF black = RGB(0, 0, 0);
  EXPECT_EQ(windowPixel(menu, 0, 0), black);
  EXPECT_EQ(windowPixel(menu, width - 1, height / 2), black);
  EXPECT_EQ(windowPixel(menu, width / 2, height - 1), black);
  EXPECT_EQ(windowPixel(menu, 2, height / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(windowPixel(menu, width - 3, height / 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(windowPixel(menu, 5, 5), Cstatbk::kMenuFace);
  RECT upper{}, lower{};
  GetWindowRect(ui.child(menu, static_cast<int>(above)), &upper);
  GetWindowRect(ui.child(menu, static_cast<int>(below)), &lower);
  const int row = ((upper.bottom - frame.top) + (lower.top - frame.top)) / 2;
  EXPECT_EQ(windowPixel(menu, 5, row), separator);
  EXPECT_EQ(windowPixel(menu, width / 2, row), separator);
  EXPECT_EQ(windowPixel(menu, 5, row - 1), Cstatbk::kMenuFace);
}

class MenuRollTest : public PreferencesWindowTest {
 protected:
  // The window with the menus' rolls held on its thread (HeldTimer), so
  // that each step is seen whatever the real clock does.
  HWND openHoldingRolls() {
    port = PORTINFO{};
    port.iPortType = 1;
    std::strcpy(port.SerialNumber, "SN42");
    context = PPDriverContext{0, 0, 1};
    worker = std::thread([this] {
      HHOOK hook = platform::user::testing::HeldTimer::hold(CDropDownMenu::kRollTimer);
      start(&record, &context, &port, nullptr);
      if (hook) UnhookWindowsHookEx(hook);
    });
    return ui.waitFor(Query::ofText(kTitle));
  }
  // Lets one step of the menu's roll through and waits until it shows
  // other rows; answers the rows it shows then.
  int step(HWND menu) {
    const int before = shownRows(menu);
    platform::user::testing::HeldTimer::letOneTick(menu);
    ui.waitUntil([&] { return shownRows(menu) != before; });
    return shownRows(menu);
  }
  // The bottom of the menu's lowest control.
  static int lowestControl(HWND menu) {
    int lowest = 0;
    for (HWND child = GetWindow(menu, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      lowest = std::max<int>(lowest, placeIn(menu, GetDlgCtrlID(child)).bottom);
    return lowest;
  }
  // The rows of the menu's controls, in its own coordinates.
  static RECT placeIn(HWND menu, int id) {
    RECT frame{}, place{};
    GetWindowRect(menu, &frame);
    GetWindowRect(GetDlgItem(menu, id), &place);
    OffsetRect(&place, -frame.left, -frame.top);
    return place;
  }
};

// Each menu rolls down from nothing under its button, 20 rows a step of
// its timer (the task menu stops halfway between its tasks and its box,
// then uncovers the box 5 rows a step), and rolls up 20 rows a step before
// it hides; between the steps its thread goes on: held, the roll waits.
TEST_F(MenuRollTest, EachMenuRollsDownAndUpAStepAtEachTickOfItsTimer) {
  writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  HWND window = openHoldingRolls();
  ASSERT_NE(window, nullptr);
  const struct {
    int button;
    const char* title;
    int above, below;  // the task menu's slow part: after, before
  } menus[] = {{IDC_MENU_WANTTO, "I Want To", IDC_WANT_HELP, IDC_WANT_SHOW_AT_START},
               {IDC_MENU_SAVED, "Saved Settings", 0, 0},
               {IDC_MENU_SIDE, "Printer Tools", 0, 0}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.title);
    ASSERT_TRUE(ui.click(ui.child(window, m.button)));
    HWND menu = ui.waitFor(Query::ofText(m.title));
    ASSERT_NE(menu, nullptr);
    RECT button{}, frame{};
    GetWindowRect(ui.child(window, m.button), &button);
    GetWindowRect(menu, &frame);
    EXPECT_EQ(frame.left, button.left);
    EXPECT_EQ(frame.top, button.bottom);
    // The first step shows at once; the last uncovers the whole menu.
    ASSERT_EQ(shownRows(menu), 20);
    EXPECT_FALSE(wholeMenuShows(menu));
    int rows = 20;
    int size = 20;
    bool paused = false;
    int steps = 0;
    while (!wholeMenuShows(menu) && steps < 100) {
      int next = rows + size;
      const bool stops =
          m.above && !paused && next > placeIn(menu, m.above).bottom && next < placeIn(menu, m.below).top;
      if (stops) {
        next = (placeIn(menu, m.above).bottom + placeIn(menu, m.below).top) / 2;
        paused = true;
        size = 5;
      }
      const int shown = step(menu);
      ++steps;
      if (wholeMenuShows(menu)) break;
      ASSERT_EQ(shown, next) << "step " << steps;
      rows = next;
      // The task menu at its stop, its tasks shown and its box not yet.
      if (stops) EXPECT_EQ(galleryPicture(menu, "prefs-wantto-menu-rolling"), std::vector<std::string>{});
    }
    ASSERT_TRUE(wholeMenuShows(menu));
    EXPECT_EQ(paused, m.above != 0);
    GetWindowRect(menu, &frame);
    const int height = frame.bottom - frame.top;
    EXPECT_GE(height, lowestControl(menu));
    EXPECT_LE(height - rows, size);
    // Up: the menu's button comes up at once; the menu shows its rows less
    // 20 at each step and hides after the last.
    ASSERT_TRUE(ui.pressKey(menu, VK_ESCAPE));
    EXPECT_TRUE(ui.isVisible(menu));
    EXPECT_EQ(shownRows(menu), height);
    for (int left = height - 20; left > 0; left -= 20) ASSERT_EQ(step(menu), left);
    platform::user::testing::HeldTimer::letOneTick(menu);
    ASSERT_TRUE(ui.waitUntilGone(menu, true));
  }
  finish(window, IDCANCEL);
}

TEST_F(PreferencesWindowTest, TheThreeMenusStandRaisedInTheirFramesWithALineBetweenTheirParts) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  // The demo edition opens the task menu at start.
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  expectRaisedMenu(ui, menu, IDC_WANT_HELP, IDC_WANT_SHOW_AT_START, RGB(0, 0, 0));
  ASSERT_TRUE(ui.pressKey(menu, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(menu, true));

  ASSERT_TRUE(ui.pressKey(window, 'S', {VK_MENU}));
  HWND panel = ui.waitFor(Query::ofText("Saved Settings"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(panel); }));
  expectRaisedMenu(ui, panel, IDC_SAVED_DELETE, IDC_SAVED_HEADING, GetSysColor(COLOR_BTNSHADOW));
  ASSERT_TRUE(ui.pressKey(panel, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(panel, true));

  ASSERT_TRUE(ui.pressKey(window, 'M', {VK_MENU}));
  HWND tools = ui.waitFor(Query::ofText("Printer Tools"));
  ASSERT_NE(tools, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(tools); }));
  expectRaisedMenu(ui, tools, IDC_SIDE_BOOKLET, IDC_SIDE_INK, GetSysColor(COLOR_BTNSHADOW));
  ASSERT_TRUE(ui.pressKey(tools, VK_ESCAPE));
  finish(window, IDCANCEL);
}

// Another window realising a palette of its own in the foreground.
void anotherWindowTakesThePalette() {
  LOGPALETTE palette{0x300, 1, {{10, 20, 30, 0}}};
  HPALETTE other = CreatePalette(&palette);
  HDC screen = GetDC(nullptr);
  HPALETTE previous = SelectPalette(screen, other, FALSE);
  RealizePalette(screen);
  SelectPalette(screen, previous, FALSE);
  ReleaseDC(nullptr, screen);
  DeleteObject(other);
}

// On a display of 256 palette colours the dialog takes the system palette
// back when another window changed it and when it may take it, and leaves
// a change of its own alone.
TEST_F(PreferencesWindowTest, OnA256ColourDisplayTheDialogTakesThePaletteBackFromAnotherWindow) {
  platform::setRootSetting("displaybits", "8");
  writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.waitUntil([] { return firstFreeSystemColour() != RGB(0, 0, 0); }));
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const COLORREF own = firstFreeSystemColour();
  ASSERT_NE(own, RGB(10, 20, 30));

  anotherWindowTakesThePalette();
  ASSERT_EQ(firstFreeSystemColour(), RGB(10, 20, 30));
  SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(window), 0);
  EXPECT_EQ(firstFreeSystemColour(), RGB(10, 20, 30));
  SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(GetDesktopWindow()), 0);
  EXPECT_EQ(firstFreeSystemColour(), own);

  anotherWindowTakesThePalette();
  EXPECT_EQ(SendMessageA(window, WM_QUERYNEWPALETTE, 0, 0), TRUE);
  EXPECT_EQ(firstFreeSystemColour(), own);
  EXPECT_EQ(galleryPicture(window, "prefs-main-256-colours", ui::testing::kPreferencesMenuButtons),
            std::vector<std::string>{});
  finish(window, IDCANCEL);
}

// The device beside the summary in colour, and the edition's mark (its
// cyan drop) at the top right.
TEST_F(PreferencesWindowTest, TheDialogShowsTheDeviceBesideTheSummaryAndTheMarkAtTheTopRight) {
  writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.waitUntil([] { return printerNumber("WANTTOMENU", "Show On Startup") != -999; }));
  EXPECT_FALSE(greyOnly(window, ui.child(window, IDC_MAIN_PICTURE)));
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  ui::util::testing::Surface picture(width, frame.bottom - frame.top, RGB(1, 2, 3));
  picture.print(window);
  int cyan = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = width - 200; x < width; ++x) cyan += picture.at(x, y) == RGB(0, 160, 220) ? 1 : 0;
  EXPECT_GT(cyan, 20);
  finish(window, IDCANCEL);
}

// The save and delete entries' icons open their dialogs as the entries do;
// the close button wears the menus' pale face.
TEST_F(PreferencesWindowTest, ThePanelsIconsOpenTheSaveAndDeleteDialogsAndItsCloseButtonIsSkinned) {
  storeSet(3, "Old set", 4);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  const std::pair<int, const char*> icons[] = {{IDC_SAVED_SAVE_ICON, "Save Current Settings"},
                                               {IDC_SAVED_DELETE_ICON, "Delete Saved Settings"}};
  for (const auto& [icon, title] : icons) {
    SCOPED_TRACE(title);
    HWND panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(panel); }));
    EXPECT_FALSE(greyOnly(panel, ui.child(panel, icon)));
    ASSERT_TRUE(ui.click(ui.child(panel, icon)));
    HWND dialog = ui.waitFor(Query::ofText(title));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindow(panel));
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
  }
  HWND panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(panel); }));
  HWND close = ui.child(panel, IDCANCEL);
  RECT place{};
  GetClientRect(close, &place);
  EXPECT_EQ(ui::util::testing::windowPixel(close, place.right - 4, 3), Cstatbk::kMenuFace);
  ASSERT_TRUE(ui.click(close));
  ASSERT_TRUE(ui.waitUntilGone(panel, true));
  EXPECT_EQ(slotName(3), "Old set");
  finish(window, IDCANCEL);
}

TEST_F(PreferencesWindowTest, ThePanelOpensClosesAndLoadsFromTheKeyboard) {
  storeSet(4, "Seven copies", 7);
  record.dmCopies = 2;
  HWND window = open();
  ASSERT_NE(window, nullptr);
  // Alt and the button's letter open the panel; Escape closes it.
  ASSERT_TRUE(ui.pressKey(window, 'S', {VK_MENU}));
  HWND panel = ui.waitFor(Query::ofText("Saved Settings"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui.pressKey(panel, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(panel, true));
  // An empty slot's digit does nothing; a used one loads.
  ASSERT_TRUE(ui.pressKey(window, 'S', {VK_MENU}));
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(panel); }));
  ASSERT_TRUE(ui.pressKey(panel, '2'));
  EXPECT_TRUE(ui.isVisible(panel));
  ASSERT_TRUE(ui.pressKey(panel, '4'));
  ASSERT_TRUE(ui.waitUntilGone(panel));
  finish(window, IDOK);
  EXPECT_EQ(record.dmReturnState, 1);
  EXPECT_EQ(record.dmCopies, 7);
}

// A set has one number everywhere: the panel's label and digit key, and
// the radio button of the save and delete dialogs.
TEST_F(PreferencesWindowTest, TheSaveAndDeleteDialogsNumberTheSetsAsThePanelDoes) {
  storeSet(3, "Old set", 4);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  const int panelLabels[] = {5257, 5345, 5346, 5347, 5348};  // slots 2 to 6
  HWND panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ui.text(ui.child(panel, IDC_SAVED_DEFAULT_LABEL)), "1");
  std::vector<std::string> numbers;
  for (int label : panelLabels) numbers.push_back(ui.text(ui.child(panel, label)));
  EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "4", "5", "6"}));
  struct Dialog {
    int button;
    const char* caption;
    int firstRadio;
  };
  for (const Dialog& d : {Dialog{IDC_SAVED_SAVE, "Save Current Settings", IDC_SAVE_RADIO2},
                          Dialog{IDC_SAVED_DELETE, "Delete Saved Settings", IDC_DELETE_RADIO2}}) {
    if (!ui.isVisible(panel)) panel = openPanel(window);
    ASSERT_NE(panel, nullptr) << d.caption;
    ASSERT_TRUE(ui.click(ui.child(panel, d.button))) << d.caption;
    HWND dialog = ui.waitFor(Query::ofText(d.caption));
    ASSERT_NE(dialog, nullptr) << d.caption;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(ui.text(ui.child(dialog, d.firstRadio + i)), "Set &" + numbers[static_cast<std::size_t>(i)])
          << d.caption;
    ASSERT_TRUE(ui.click(ui.child(dialog, IDCANCEL)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
  }
  finish(window, IDCANCEL);
}

TEST_F(PreferencesWindowTest, TheSaveDialogRefusesNoNameAndTooLongANameAndCancelWritesNothing) {
  storeSet(2, "Kept", 3);
  storeSet(3, "Also kept", 3);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_SAVE)));
  HWND save = ui.waitFor(Query::ofText("Save Current Settings"));
  ASSERT_NE(save, nullptr);
  // Slots 2 and 3 are in use: slot 4 is offered with the empty text.
  EXPECT_EQ(ui.checkState(ui.child(save, IDC_SAVE_RADIO2 + 2)), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(ui.text(ui.child(save, IDC_SAVE_EDIT2 + 2)), "<Empty>");
  EXPECT_EQ(ui.text(ui.child(save, IDC_SAVE_EDIT2)), "Kept");
  HWND edit = ui.child(save, IDC_SAVE_EDIT2 + 2);
  ASSERT_TRUE(ui.focusOn(edit));
  ASSERT_TRUE(ui.type(edit, std::string(40, 'n')));
  EXPECT_EQ(ui.text(edit), std::string(31, 'n'));
  EXPECT_TRUE(ui.isEnabled(ui.child(save, IDOK)));
  // Cleared again: OK goes grey.
  for (int i = 0; i < 31; ++i) ASSERT_TRUE(ui.pressKey(edit, VK_BACK));
  EXPECT_EQ(ui.text(edit), "");
  EXPECT_FALSE(ui.isEnabled(ui.child(save, IDOK)));
  // A used slot shows the warning.
  ASSERT_TRUE(ui.click(ui.child(save, IDC_SAVE_RADIO2 + 1)));
  EXPECT_TRUE(ui.isVisible(ui.child(save, IDC_SAVE_WARNING)));
  EXPECT_EQ(ui.text(ui.child(save, IDC_SAVE_EDIT2 + 2)), "<Empty>");
  ASSERT_TRUE(ui.click(ui.child(save, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(save));
  EXPECT_EQ(slotName(2), "Kept");
  EXPECT_EQ(slotName(3), "Also kept");
  EXPECT_EQ(slotName(4), "");
  finish(window, IDCANCEL);
}

TEST_F(PreferencesWindowTest, TheDeleteDialogOffersOnlySlotsInUseAndEmptiesTheChosenOne) {
  storeSet(3, "Old set", 4);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  for (int answer : {IDCANCEL, IDOK}) {
    HWND panel = openPanel(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(ui.click(ui.child(panel, IDC_SAVED_DELETE)));
    HWND dialog = ui.waitFor(Query::ofText("Delete Saved Settings"));
    ASSERT_NE(dialog, nullptr);
    if (answer == IDOK) {
      EXPECT_EQ(galleryPicture(dialog, "prefs-delete-settings"), std::vector<std::string>{});
    }
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, IDOK)));
    EXPECT_FALSE(ui.isEnabled(ui.child(dialog, IDC_DELETE_RADIO2)));
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_DELETE_NAME2)), "<Empty>");
    EXPECT_EQ(ui.text(ui.child(dialog, IDC_DELETE_NAME2 + 1)), "Old set");
    ASSERT_TRUE(ui.click(ui.child(dialog, IDC_DELETE_RADIO2 + 1)));
    EXPECT_TRUE(ui.isEnabled(ui.child(dialog, IDOK)));
    ASSERT_TRUE(ui.click(ui.child(dialog, answer)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
    EXPECT_EQ(slotName(3), answer == IDOK ? "" : "Old set");
  }
  HWND panel = openPanel(window);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(ui.isEnabled(ui.child(panel, IDC_SAVED_SLOT2 + 1)));
  ASSERT_TRUE(ui.pressKey(panel, VK_ESCAPE));
  finish(window, IDOK);
}

TEST_F(SideMenuWindowTest, AnItemClickedOrTypedStartsTheStatusProgramOnItsPageForThisPrinter) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND menu = openSideMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(galleryPicture(menu, "prefs-side-menu"), std::vector<std::string>{});
  EXPECT_EQ(ui.text(ui.child(menu, IDC_SIDE_INK)), "&Ink levels...");
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_SIDE_INK)));
  ASSERT_TRUE(ui.waitUntilGone(menu));
  const std::string printer = std::string("/F=") + kPrinter;
  EXPECT_EQ(starts(1), (std::vector<std::vector<std::string>>{{printer, "/T=102", "/L=a"}}));
  // Alt and the button's letter open the menu again; the order item's
  // letter shows the cartridge ordering page of this edition.
  ASSERT_TRUE(ui.pressKey(window, 'M', {VK_MENU}));
  menu = ui.waitFor(Query::ofText("Printer Tools"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.pressKey(menu, 'O'));
  ASSERT_TRUE(ui.waitUntilGone(menu));
  EXPECT_EQ(starts(1),
            (std::vector<std::vector<std::string>>{{printer, "/T=102", "/L=a"}, {printer, "/T=700", "/L=a"}}));
  finish(window, IDCANCEL);
}

// The job status options keep the printer's choice for its job status
// window; the version information opens by its letter.
TEST_F(SideMenuWindowTest, TheJobStatusOptionsAndTheVersionInformationOpenFromTheMenu) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  HWND menu = openSideMenu(window);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  EXPECT_EQ(galleryPicture(menu, "prefs-side-menu-all"), std::vector<std::string>{});
  expectRaisedMenu(ui, menu, IDC_SIDE_JOB_STATUS, IDC_SIDE_VERSION, GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.text(ui.child(menu, IDC_SIDE_JOB_STATUS)), "&Job status options...");
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_SIDE_JOB_STATUS)));
  // The options dialog is titled with the printer's name, as the main
  // dialog is: found by its "Never shown" choice.
  HWND never = nullptr;
  ASSERT_TRUE(ui.waitUntil([&] {
    for (HWND top : ui.topLevelWindows())
      if (HWND choice = ui.child(top, 8032); choice && ui.isVisible(top)) never = choice;
    return never != nullptr;
  }));
  HWND options = GetParent(never);
  EXPECT_EQ(ui.text(options), kPrinter);
  EXPECT_EQ(galleryPicture(options, "prefs-job-status-options"), std::vector<std::string>{});
  EXPECT_FALSE(IsWindow(menu));
  ASSERT_TRUE(ui.click(never));
  ASSERT_TRUE(ui.click(ui.child(options, IDOK)));
  ASSERT_TRUE(ui.waitUntilGone(options));
  EXPECT_EQ(printerNumber("JSW", "Show Process Window"), 0);

  ASSERT_TRUE(ui.pressKey(window, 'M', {VK_MENU}));
  menu = ui.waitFor(Query::ofText("Printer Tools"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  ASSERT_TRUE(ui.pressKey(menu, 'V'));
  HWND about = ui.waitFor(Query::ofText("About"));
  ASSERT_NE(about, nullptr);
  EXPECT_NE(ui.text(ui.child(about, 8010)), "");
  EXPECT_EQ(galleryPicture(about, "prefs-version"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(about, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(about));
  EXPECT_EQ(WaitForSingleObject(started, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  finish(window, IDCANCEL);
}

TEST_F(SideMenuWindowTest, OnAPortWithoutDeviceTheItemsAreGreyAndTheirLettersDoNothing) {
  HWND window = open(10);
  ASSERT_NE(window, nullptr);
  HWND menu = openSideMenu(window);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(ui.isEnabled(ui.child(menu, IDC_SIDE_TOOLBOX)));
  ASSERT_TRUE(ui.pressKey(menu, 'T'));
  EXPECT_TRUE(ui.isVisible(menu));
  // The job status options are the device's too; the version is not.
  EXPECT_FALSE(ui.isEnabled(ui.child(menu, IDC_SIDE_JOB_STATUS)));
  ASSERT_TRUE(ui.pressKey(menu, 'J'));
  EXPECT_TRUE(ui.isVisible(menu));
  EXPECT_TRUE(ui.isEnabled(ui.child(menu, IDC_SIDE_VERSION)));
  // Escape only hides the menu; nothing was started.
  ASSERT_TRUE(ui.pressKey(menu, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(menu, true));
  EXPECT_EQ(WaitForSingleObject(started, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  finish(window, IDCANCEL);
}

// The help program's stand-in records its arguments as the status
// program's does.
class WantToMenuWindowTest : public SideMenuWindowTest {
 protected:
  void SetUp() override {
    SideMenuWindowTest::SetUp();
    ASSERT_TRUE(
        platform::registerProgram("winhlp32.exe", platform::testing::programFolder() + "/prefs_argument_recorder"));
  }
  bool boxChecked(HWND menu) {
    return SendMessageA(ui.child(menu, IDC_WANT_SHOW_AT_START), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
};

TEST_F(WantToMenuWindowTest, TheMenuOpensAtStartWhenThePrinterAsksAndItsBoxIsKeptOnlyByOk) {
  HWND window = open();
  ASSERT_NE(window, nullptr);
  // The demo edition asks for the menu at start.
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  EXPECT_EQ(galleryPicture(menu, "prefs-wantto-menu"), std::vector<std::string>{});
  EXPECT_EQ(ui.text(ui.child(menu, IDC_WANT_HELP)), "&Help on printing tasks...");
  EXPECT_TRUE(boxChecked(menu));
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_SHOW_AT_START)));
  ASSERT_TRUE(ui.waitUntil([&] { return !boxChecked(menu); }));
  ASSERT_TRUE(ui.pressKey(menu, VK_ESCAPE));
  ASSERT_TRUE(ui.waitUntilGone(menu, true));
  finish(window, IDOK);
  EXPECT_EQ(printerNumber("WANTTOMENU", "Show On Startup"), 0);

  // Now the menu waits for its button; the box's letter ticks it again, and
  // Cancel forgets that.
  window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.click(ui.child(window, IDC_MENU_WANTTO)));
  menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  EXPECT_FALSE(boxChecked(menu));
  ASSERT_TRUE(ui.pressKey(menu, 'S'));
  ASSERT_TRUE(ui.waitUntil([&] { return boxChecked(menu); }));
  EXPECT_TRUE(ui.isVisible(menu));
  finish(window, IDCANCEL);
  EXPECT_EQ(printerNumber("WANTTOMENU", "Show On Startup"), 0);
}

TEST_F(WantToMenuWindowTest, TheHelpEntryClickedOrTypedOpensTheTasksTopicAndSpaceOnTheBoxOnlyTogglesIt) {
  writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  HWND window = open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.pressKey(window, 'I', {VK_MENU}));
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  // Space on the focused box toggles it and starts nothing.
  HWND box = ui.child(menu, IDC_WANT_SHOW_AT_START);
  ASSERT_TRUE(ui.focusOn(box));
  ASSERT_TRUE(ui.pressKey(box, VK_SPACE));
  ASSERT_TRUE(ui.waitUntil([&] { return boxChecked(menu); }));
  EXPECT_TRUE(ui.isVisible(menu));
  EXPECT_EQ(WaitForSingleObject(started, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_HELP)));
  ASSERT_TRUE(ui.waitUntilGone(menu));
  const std::vector<std::vector<std::string>> first = starts(1);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].size(), 3u);
  EXPECT_EQ(first[0][0], "-n46");
  EXPECT_EQ(first[0][1], "-wmain2");
  EXPECT_TRUE(first[0][2].ends_with("pnqtdrv.hlp")) << first[0][2];
  // The menu is made again by its button's letter; the entry's letter opens
  // the same topic.
  ASSERT_TRUE(ui.pressKey(window, 'I', {VK_MENU}));
  menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.pressKey(menu, 'H'));
  ASSERT_TRUE(ui.waitUntilGone(menu));
  const std::vector<std::vector<std::string>> both = starts(1);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1], first[0]);
  // The box ticked in the menu is kept by OK.
  finish(window, IDOK);
  EXPECT_EQ(printerNumber("WANTTOMENU", "Show On Startup"), 1);
}

// Each task has an icon beside its entry that chooses it as the entry does;
// a task the port cannot take shows its icon greyed and ignores it. The
// corner picture rounds the menu off: the window's shape leaves the corner
// out and keeps the picture's opaque pixels.
TEST_F(WantToMenuWindowTest, TheIconsChooseTheirTasksAndTheCornerPictureShapesTheMenu) {
  writePrinterNumber("WANTTOMENU", "Show On Startup", 0);
  HWND window = open(10);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui.click(ui.child(window, IDC_MENU_WANTTO)));
  HWND menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  EXPECT_EQ(galleryPicture(menu, "prefs-wantto-menu-port10"), std::vector<std::string>{});

  RECT frame{};
  GetWindowRect(menu, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT corner{};
  GetWindowRect(ui.child(menu, IDC_WANT_CORNER), &corner);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(menu, shape), ERROR);
  EXPECT_FALSE(PtInRegion(shape, 0, height - 1));
  EXPECT_FALSE(PtInRegion(shape, 2, height - 4));
  EXPECT_TRUE(PtInRegion(shape, 1, corner.top - frame.top + 1));
  EXPECT_TRUE(PtInRegion(shape, width / 2, height - 1));
  EXPECT_TRUE(PtInRegion(shape, width - 1, height - 1));
  EXPECT_TRUE(PtInRegion(shape, 0, 0));
  DeleteObject(shape);

  // Two-sided printing is not for this port: its icon is grey, and a click
  // on it leaves the menu open; the envelope's icon has its colours.
  EXPECT_TRUE(greyOnly(menu, ui.child(menu, IDC_WANT_TWO_SIDED_ICON)));
  EXPECT_FALSE(greyOnly(menu, ui.child(menu, IDC_WANT_ENVELOPE_ICON)));
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_TWO_SIDED_ICON)));
  EXPECT_TRUE(ui.isVisible(menu));
  EXPECT_EQ(WaitForSingleObject(started, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // The help icon opens the tasks' topic.
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_HELP_ICON)));
  ASSERT_TRUE(ui.waitUntilGone(menu));
  const std::vector<std::vector<std::string>> help = starts(1);
  ASSERT_EQ(help.size(), 1u);
  ASSERT_FALSE(help[0].empty());
  EXPECT_EQ(help[0][0], "-n46");

  // The envelope's icon opens the envelope dialog.
  ASSERT_TRUE(ui.click(ui.child(window, IDC_MENU_WANTTO)));
  menu = ui.waitFor(Query::ofText("I Want To"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui.waitUntil([&] { return wholeMenuShows(menu); }));
  ASSERT_TRUE(ui.click(ui.child(menu, IDC_WANT_ENVELOPE_ICON)));
  HWND envelope = ui.waitFor(Query::ofText("Envelope Printing"));
  ASSERT_NE(envelope, nullptr);
  ASSERT_TRUE(ui.click(ui.child(envelope, IDCANCEL)));
  ASSERT_TRUE(ui.waitUntilGone(envelope));
  finish(window, IDCANCEL);
}

}  // namespace

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;

TEST(CPPMainSheetTest, TheRecordsPaperCategoryChoosesTheLayoutAndAnEditionWithoutEdgeToEdgeClearsIt) {
  struct Case {
    const char* name;
    DWORD edgeToEdge;  // the edition's "IDO_SUPPORT_E2E"
    LONG category;
    LONG categoryAfter;
    LONG jfOptionAfter;
  };
  const Case cases[] = {
      {"edge to edge, not supported", 0, 0x10000000, 0, 1},
      {"edge to edge, supported", 1, 0x10000000, 0x10000000, 7},
      {"booklet", 0, 0x40000000, 0x40000000, 3},
      {"neither", 1, 0x2, 0x2, 1},
  };
  for (const Case& c : cases) {
    OptionLibrary options("pnqtjswr.dll", {number("IDO_SUPPORT_E2E", c.edgeToEdge)});
    PPDevModeManager manager;
    manager.Paper().SetPaperCategory(c.category);
    manager.Layout().SetJFOption(1);
    CPPMainSheet sheet;
    sheet.SetManager(&manager);
    EXPECT_EQ(manager.Paper().GetPaperCategory(), c.categoryAfter) << c.name;
    EXPECT_EQ(manager.Layout().GetJFOption(), c.jfOptionAfter) << c.name;
    EXPECT_FALSE(manager.GetProgramDirectory().IsEmpty()) << c.name;
  }
}

TEST(CPPMainSheetTest, ThePortDecidesTheAutomaticMediaDefault) {
  struct Case {
    LONG port;
    LONG contextDefault;
    LONG expected;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{3, 0, 0}, Case{5, 1, 0}, Case{6, 1, 0}, Case{7, 1, 0}, Case{10, 1, 0}}) {
    PPDevModeManager manager;
    manager.Quality().SetSlot(13, 1);
    CPPMainSheet sheet;
    sheet.SetManager(&manager);
    const PPDriverContext context{0, 0, c.contextDefault};
    PORTINFO port{};
    port.iPortType = static_cast<decltype(port.iPortType)>(c.port);
    std::strcpy(port.SerialNumber, "SN7");
    sheet.SetPortInfo(&context, &port);
    EXPECT_EQ(sheet.AutoMediaDefault(), c.expected) << c.port;
    EXPECT_EQ(manager.GetAutoMediaState(), c.expected) << c.port;
    EXPECT_EQ(manager.GetPortType(), c.port);
    EXPECT_STREQ(manager.GetSerialNumber(), "SN7");
    EXPECT_EQ(manager.Quality().GetSlot(13), PPSavedSettings::LacksAutoMedia(c.port) ? 0 : 1) << c.port;
  }
}

}  // namespace
