// One showing of the preferences for the tests of the task menu's dialogs:
// a dialog opened from its entry of the task menu (or by its command, for
// the one without an entry), the controls found by id, and the record the
// driver keeps after the main dialog's OK. A row of a table is a start
// record, the clicks made in the dialog and the fields expected after it.
#pragma once

#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/testing/MenuRoll.h"
#include "ui/prefs/pages/testing/PreferencesRun.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace prefs::testing {

// A field of the record and the value it must hold.
struct Field {
  const char* name;
  LONG TZDEVMODE::*field;
  LONG value;
};

// A row of a table of runs ended with OK: the change to the start record,
// the clicks made in the dialog, the controls it shows checked before them
// and the fields expected after it.
struct OkRow {
  const char* name;
  std::function<void(TZDEVMODE&)> start;
  std::vector<int> clicks;
  std::vector<int> shown;
  std::vector<Field> fields;
};

class WantToMenuRun : public PreferencesRun {
 public:
  // Clicks the main dialog's menu button `button` and waits until its menu,
  // titled `title`, shows whole.
  HWND openMenu(int button, const char* title) {
    if (!ui.click(ui.child(window, button))) return nullptr;
    HWND menu = ui.waitFor(platform::user::testing::Query::ofText(title));
    if (!menu || !ui.waitUntil([&] { return wholeMenuShows(menu); })) return nullptr;
    return menu;
  }
  // Opens the task menu and chooses `entry`, or sends the menu `command`
  // when `entry` is 0; answers the dialog titled `title`.
  HWND openDialog(int entry, const char* title, UINT command = 0) {
    HWND menu = openMenu(IDC_MENU_WANTTO, "I Want To");
    if (!menu) return nullptr;
    if (entry) {
      if (!ui.click(ui.child(menu, entry))) return nullptr;
    } else {
      ::PostMessageA(menu, WM_COMMAND, command, 0);
    }
    dialog = ui.waitFor(platform::user::testing::Query::ofText(title));
    return dialog;
  }
  // A control of the dialog, also inside its embedded sheet.
  HWND item(int id) const { return ui.find(platform::user::testing::Query{}.in(dialog).withId(id).includingHidden()); }
  bool clickItem(int id) const { return ui.click(item(id)); }
  // A click at the middle of a control that the dialog draws itself (it
  // lets the click through to the dialog).
  bool clickDrawn(HWND parent, int id) const {
    const RECT place =
        ui.clientScreenRect(ui.find(platform::user::testing::Query{}.in(parent).withId(id).includingHidden()));
    const RECT client = ui.clientScreenRect(parent);
    return ui.clickAt(parent,
                      POINT{(place.left + place.right) / 2 - client.left, (place.top + place.bottom) / 2 - client.top});
  }
  bool checked(int id) const { return ui.checkState(item(id)) == BST_CHECKED; }
  // Ends the dialog with OK or Cancel and then the main dialog with OK.
  void closeBoth(int button) {
    ASSERT_TRUE(ui.click(ui.child(dialog, button)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
    finish(IDOK);
  }
  // The record after a showing in which the dialog ran and was cancelled
  // after `clicks`, beside the record after one in which it never opened:
  // both start from `start`.
  std::pair<TZDEVMODE, TZDEVMODE> cancelledBeside(const TZDEVMODE& start, int entry, const char* title,
                                                  const std::vector<int>& clicks, LONG portType = 1, UINT command = 0) {
    record = start;
    if (!open(portType)) return {};
    finish(IDOK);
    const TZDEVMODE untouched = record;
    record = start;
    if (!open(portType) || !openDialog(entry, title, command)) return {};
    for (int id : clicks) EXPECT_TRUE(clickItem(id)) << id;
    closeBoth(IDCANCEL);
    return {record, untouched};
  }
  // Each row from the record as it stands: the dialog opened by `openIt`
  // shows `shownInEvery` and the row's `shown` checked, takes the row's
  // clicks and OK, and the record holds the row's fields after the main
  // dialog's OK.
  void expectOkRows(std::span<const OkRow> rows, const std::function<HWND()>& openIt,
                    const std::vector<int>& shownInEvery = {}) {
    const TZDEVMODE defaults = record;
    for (const OkRow& row : rows) {
      SCOPED_TRACE(row.name);
      record = defaults;
      row.start(record);
      ASSERT_NE(open(), nullptr);
      ASSERT_NE(openIt(), nullptr);
      for (int id : shownInEvery) EXPECT_TRUE(checked(id)) << id;
      for (int id : row.shown) EXPECT_TRUE(checked(id)) << id;
      for (int id : row.clicks) ASSERT_TRUE(clickItem(id)) << id;
      closeBoth(IDOK);
      expectFields(record, row.fields);
    }
  }
  static void expectFields(const TZDEVMODE& record, const std::vector<Field>& fields) {
    for (const Field& each : fields) EXPECT_EQ(record.*each.field, each.value) << each.name;
  }
  static bool sameBytes(const TZDEVMODE& a, const TZDEVMODE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  HWND dialog = nullptr;
};

}  // namespace prefs::testing
