// The fax set-up prompt as a person meets it at the start: a stored 0 ends
// it unseen with IDCANCEL, a missing value is created as 1 and the prompt
// shows checked, every click of the check box is stored at once, and a
// registry that refuses the value leaves the prompt working on the value
// it holds.
#include "center/app/shell/FaxSetupDlg.h"

#include "center/testing/CenterResources.h"
#include "platform/base/base.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fax_setup_dlg_test {
namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// Opens for reading only, so looking never creates the key. A missing key and a missing value both
// give nullopt, while a stored 0 gives an optional holding 0.
std::optional<DWORD> storedSwitch() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  if (!key.Open(nullptr, "AIO", 0, KEY_READ)) return std::nullopt;
  DWORD value = 0, size = sizeof value, type = REG_DWORD;
  try {
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "DisplayFaxSetupDlg");
  } catch (CRegistryException* e) {
    e->Delete();
    return std::nullopt;
  }
  return value;
}

// Uses Create rather than Open, so a test can set the value when no key exists yet.
void storeSwitch(DWORD value) {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  key.Write("DisplayFaxSetupDlg", reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
}

// The prompt, with whether its window ever showed.
class WatchedPrompt : public CFaxSetupDlg {
 public:
  bool shown = false;

 protected:
  // A window can be shown by ShowWindow or by SetWindowPos with SWP_SHOWWINDOW, as the prompt's
  // own timer does, so both messages are watched. The flag is never reset, and every message still
  // goes on to the dialog.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHOWWINDOW && wParam) shown = true;
    if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW)) shown = true;
    return CFaxSetupDlg::WindowProc(message, wParam, lParam);
  }
};

class FaxSetupDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(resources.module(), nullptr); }
  // The prompt run while `drive` acts on its window.
  INT_PTR Run(CFaxSetupDlg& prompt, const std::function<void(UiDriver&, HWND)>& drive) {
    // Gives back what DoModal returned, that is, the button that closed the prompt, so tests can
    // compare it with IDOK or IDCANCEL.
    return platform::user::testing::shownWhileDriven<INT_PTR>([&] { return prompt.DoModal(); },
                                                              [&](UiDriver& ui) {
                                                                // The window is found by the standard dialog class
                                                                // and its caption, so the caption string must be
                                                                // loaded from the resources for any driven test to
                                                                // start.
                                                                HWND window = ui.waitFor(
                                                                    Query::ofClass("#32770").withText("Scanner Center"));
                                                                ASSERT_NE(window, nullptr);
                                                                drive(ui, window);
                                                              });
  }

  center::testing::CenterResources resources;
  // These two texts are also the first parts of the key path that the refusal test below blocks;
  // change them together.
  ui::testing::OptionLibrary edition{"pnqtjswr.dll", {ui::testing::text("IDO_OEM_INKJET_IDENT", "Sablequist"),
                                                      ui::testing::text("IDO_MODEL", "R7430")}};
};

TEST_F(FaxSetupDlgTest, AStoredZeroEndsThePromptUnseenWithCancel) {
  storeSwitch(0);
  WatchedPrompt prompt;
  // Called without the driver, since no window is expected that it could wait for or click.
  EXPECT_EQ(prompt.DoModal(), IDCANCEL);
  EXPECT_FALSE(prompt.shown);
  // The early end leaves the stored 0 alone; nothing is written on that path.
  EXPECT_EQ(storedSwitch(), std::optional<DWORD>(0));
}

TEST_F(FaxSetupDlgTest, AMissingSwitchIsCreatedAsOneAndThePromptShowsChecked) {
  ASSERT_FALSE(storedSwitch().has_value());
  CFaxSetupDlg prompt;
  EXPECT_EQ(Run(prompt,
                [&](UiDriver& ui, HWND window) {
                  // Checked while the prompt is still open and before any click, which shows that
                  // the 1 is written during initialisation and not on closing.
                  EXPECT_EQ(storedSwitch(), std::optional<DWORD>(1));
                  EXPECT_EQ(ui.checkState(ui.child(window, CFaxSetupDlg::kShowAgain)), static_cast<UINT>(BST_CHECKED));
                  EXPECT_EQ(ui.text(ui.child(window, IDOK)), "Set up");
                  EXPECT_EQ(ui.text(ui.child(window, IDCANCEL)), "Later");
                  EXPECT_EQ(platform::user::testing::galleryPicture(window, "center-fax-setup-prompt"),
                            std::vector<std::string>{});
                  ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
                  ASSERT_TRUE(ui.waitUntilGone(window));
                }),
            IDCANCEL);
  EXPECT_EQ(storedSwitch(), std::optional<DWORD>(1));
}

TEST_F(FaxSetupDlgTest, EachClickOfTheCheckBoxIsStoredAtOnceWhateverButtonCloses) {
  const struct {
    int clicks;
    int button;
    // From a stored 1, one click gives 0 and two clicks give 0 and then 1. The third case closes
    // with IDCANCEL and still expects 0, because cancelling does not take a click back.
    DWORD stored;
  } cases[] = {{1, IDOK, 0}, {2, IDOK, 1}, {1, IDCANCEL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks);
    // Needed for each case: the first one leaves 0 behind, and with that the next prompt would end
    // before the driver found its window.
    storeSwitch(1);
    CFaxSetupDlg prompt;
    EXPECT_EQ(Run(prompt,
                  [&](UiDriver& ui, HWND window) {
                    HWND box = ui.child(window, CFaxSetupDlg::kShowAgain);
                    for (int i = 0; i < c.clicks; ++i) {
                      ASSERT_TRUE(ui.click(box));
                      // The first click (i = 0) must store 0 and the second (i = 1) must store 1.
                      const DWORD now = i % 2 == 0 ? 0 : 1;
                      // Waiting for the stored value after each click proves that the write
                      // belongs to that click, not to the closing button.
                      ASSERT_TRUE(ui.waitUntil([&] { return storedSwitch() == std::optional<DWORD>(now); }));
                    }
                    ASSERT_TRUE(ui.click(ui.child(window, c.button)));
                    ASSERT_TRUE(ui.waitUntilGone(window));
                  }),
              c.button);
    EXPECT_EQ(storedSwitch(), std::optional<DWORD>(c.stored));
    EXPECT_EQ(prompt.m_bDisplayFaxSetupDlg, static_cast<int>(c.stored));
  }
}

// A registry that refuses the center's key (the machine's and the user's
// copy alike): the prompt shows with the value it holds, and neither the
// start's write nor a click's is a crash.
TEST_F(FaxSetupDlgTest, AKeyThatCannotBeMadeLeavesThePromptOnTheValueInMemory) {
  // The path under both roots is refused, so a fallback from one to the other cannot let the value
  // through.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    platform::failRegistryCalls(root, "Sablequist\\R7430\\AIO", 1000, ERROR_ACCESS_DENIED);
  CFaxSetupDlg prompt;
  EXPECT_EQ(Run(prompt,
                [&](UiDriver& ui, HWND window) {
                  HWND box = ui.child(window, CFaxSetupDlg::kShowAgain);
                  EXPECT_EQ(ui.checkState(box), static_cast<UINT>(BST_CHECKED));
                  ASSERT_TRUE(ui.click(box));
                  // Waits on the box itself, as the registry will not show this click.
                  ASSERT_TRUE(ui.waitUntil([&] { return ui.checkState(box) == BST_UNCHECKED; }));
                  ASSERT_TRUE(ui.click(ui.child(window, IDOK)));
                  ASSERT_TRUE(ui.waitUntilGone(window));
                }),
            IDOK);
  // The click still reached the member, because UpdateData runs before the write that fails.
  EXPECT_EQ(prompt.m_bDisplayFaxSetupDlg, 0);
  // The faults go first; otherwise the empty result below could come from a refused open instead
  // of from a value that was never stored.
  platform::clearRegistryFaults();
  EXPECT_FALSE(storedSwitch().has_value());
}

}  // namespace
}  // namespace fax_setup_dlg_test
