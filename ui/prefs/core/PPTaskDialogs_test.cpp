// The menus' dialogs as the library's entries install them: a command runs
// its own runner with the manager and the main dialog, a later runner
// replaces an earlier one, and a command without one runs nothing.
#include "ui/prefs/core/PPTaskDialogs.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"

#include <gtest/gtest.h>

namespace {

PPDevModeManager* g_manager = nullptr;
PPMainSheetView* g_mainDialog = nullptr;
int g_runs = 0;

void first(PPDevModeManager& manager, PPMainSheetView* mainDialog) {
  g_manager = &manager;
  g_mainDialog = mainDialog;
  g_runs += 1;
}

void second(PPDevModeManager&, PPMainSheetView*) { g_runs += 10; }

TEST(PPTaskDialogsTest, ACommandRunsTheRunnerInstalledLastAndOneWithoutARunnerNothing) {
  PPDevModeManager manager;
  EXPECT_FALSE(PPTaskDialogs::Run(64001, manager, nullptr));
  PPTaskDialogs::Install(64001, &first);
  EXPECT_TRUE(PPTaskDialogs::Run(64001, manager, nullptr));
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_manager, &manager);
  EXPECT_EQ(g_mainDialog, nullptr);
  PPTaskDialogs::Install(64001, &second);
  EXPECT_TRUE(PPTaskDialogs::Run(64001, manager, nullptr));
  EXPECT_EQ(g_runs, 11);
  EXPECT_FALSE(PPTaskDialogs::Run(64002, manager, nullptr));
  PPTaskDialogs::Install(64002, nullptr);
  EXPECT_FALSE(PPTaskDialogs::Run(64002, manager, nullptr));
}

}  // namespace
