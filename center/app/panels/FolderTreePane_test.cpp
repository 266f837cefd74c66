// The file view's folder tree pane as a person meets it on the center's
// main window, over folders of real photos in the root: the first show
// gives the empty pane at once and the tree once its worker has filled it;
// shows and hides asked for meanwhile end as the last one says; closing the
// pane mid-fill ends at once; Enter never closes it, Escape and the close
// button do; a folder picked in the tree becomes the list's; files dropped
// on a folder are moved, or copied with Control, and refused on their own
// folder or a folder on itself.
#include "center/app/panels/FolderTreePane.h"

#include "center/app/panels/testing/FolderPaneOnMainWindow.h"
#include "center/controls/QZTreeCtrl.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace center::panels::testing;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using FolderTreePaneTest = FolderPaneOnMainWindow;

// A pane of the test's own on the main window, as the main dialog makes
// its own; destroyed with `end`.
CFolderTreePane* makePane(CWnd& main) {
  auto* made = new CFolderTreePane;
  if (!made->Create(CFolderTreePane::kTemplate, &main)) {
    delete made;
    return nullptr;
  }
  return made;
}

TEST_F(FolderTreePaneTest, TheFirstShowGivesTheEmptyPaneAtOnceAndTheTreeOnceTheWorkerHasFilledIt) {
  run([&](UiDriver& ui, HWND) {
    struct AtOnce {
      CFolderTreePane* pane = nullptr;
      int previous = -1;
      bool visible = false, filling = false, treeMade = false, treeShown = true, treeGiven = true;
    };
    const AtOnce first = ask<AtOnce>([&] {
      AtOnce seen;
      seen.pane = makePane(dialog_);
      if (!seen.pane) return seen;
      seen.previous = seen.pane->ShowWindow(SW_SHOW);
      seen.visible = seen.pane->IsWindowVisible() != FALSE;
      seen.filling = seen.pane->IsFilling() != FALSE;
      CWnd* tree = seen.pane->GetDlgItem(CQZTreeCtrl::kControlId);
      seen.treeMade = tree != nullptr;
      seen.treeShown = tree && (tree->GetStyle() & WS_VISIBLE);
      seen.treeGiven = seen.pane->GetTree() != nullptr;
      return seen;
    });
    ASSERT_NE(first.pane, nullptr);
    EXPECT_EQ(first.previous, 0);
    EXPECT_TRUE(first.visible);
    EXPECT_TRUE(first.filling);
    EXPECT_TRUE(first.treeMade);
    EXPECT_FALSE(first.treeShown);
    EXPECT_FALSE(first.treeGiven);

    ASSERT_TRUE(paneFilled(ui, first.pane));
    HWND tree = ask<HWND>([&] { return first.pane->GetTree() ? first.pane->GetTree()->m_hWnd : nullptr; });
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(ui.isVisible(tree));
    EXPECT_FALSE(ask<BOOL>([&] { return first.pane->IsFilling(); }));
    // Opened down to the list's folder.
    EXPECT_EQ(ask<std::string>([&] { return first.pane->GetTree()->GetSelectedPath().str(); }), "C:\\photos");
    EXPECT_EQ(ui.focus(ask<HWND>([&] { return first.pane->m_hWnd; })), tree);
    // Shown again, it answers at once.
    EXPECT_EQ(ask<int>([&] { return first.pane->ShowWindow(SW_HIDE); }), 1);
    EXPECT_FALSE(ui.isVisible(ask<HWND>([&] { return first.pane->m_hWnd; })));
    onDialog([&] { delete first.pane; });
  });
}

TEST_F(FolderTreePaneTest, ShowsAndHidesAskedForDuringTheFillEndAsTheLastOneSays) {
  const struct {
    const char* what;
    int first;
    std::vector<int> meanwhile;
    bool shownAtEnd;
  } cases[] = {
      {"made hidden, then shown", SW_HIDE, {SW_SHOW}, true},
      {"made hidden, nothing more", SW_HIDE, {}, false},
      {"shown, then hidden", SW_SHOW, {SW_HIDE}, false},
      {"shown, hidden, shown", SW_SHOW, {SW_HIDE, SW_SHOW}, true},
      {"made hidden, shown, hidden", SW_HIDE, {SW_SHOW, SW_HIDE}, false},
      {"shown, shown again", SW_SHOW, {SW_SHOW}, true},
  };
  run([&](UiDriver& ui, HWND) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      struct Seen {
        CFolderTreePane* pane = nullptr;
        bool visible = false;
        std::vector<int> answers;
        bool unchanged = true;
      };
      // All on one turn of the dialog's thread: the worker cannot end
      // before the last request, since each of its steps waits for it.
      const Seen seen = ask<Seen>([&] {
        Seen out;
        out.pane = makePane(dialog_);
        if (!out.pane) return out;
        out.pane->ShowWindow(c.first);
        out.visible = out.pane->IsWindowVisible() != FALSE;
        for (int request : c.meanwhile) {
          out.answers.push_back(out.pane->ShowWindow(request));
          if ((out.pane->IsWindowVisible() != FALSE) != out.visible) out.unchanged = false;
        }
        return out;
      });
      ASSERT_NE(seen.pane, nullptr);
      EXPECT_EQ(seen.visible, c.first == SW_SHOW);
      EXPECT_EQ(seen.answers, std::vector<int>(c.meanwhile.size(), 0));
      EXPECT_TRUE(seen.unchanged);
      ASSERT_TRUE(paneFilled(ui, seen.pane));
      EXPECT_EQ(ui.isVisible(ask<HWND>([&] { return seen.pane->m_hWnd; })), c.shownAtEnd);
      onDialog([&] { delete seen.pane; });
    }
  });
}

TEST_F(FolderTreePaneTest, APaneDestroyedMidFillEndsAtOnceAndItsWorkerWithIt) {
  run([&](UiDriver&, HWND) {
    // Destroyed before the worker's first step was handled, and once the
    // tree holds its first items.
    for (const bool someFilled : {false, true}) {
      SCOPED_TRACE(someFilled ? "some items in" : "nothing in");
      struct Seen {
        bool made = false, filling = false;
        UINT itemsBefore = 0;
        DWORD milliseconds = UINT_MAX;
      };
      const Seen seen = ask<Seen>([&] {
        Seen out;
        CFolderTreePane* made = makePane(dialog_);
        if (!made) return out;
        out.made = true;
        made->ShowWindow(SW_SHOW);
        CWnd* tree = made->GetDlgItem(CQZTreeCtrl::kControlId);
        if (someFilled && tree) {
          // The worker's steps handled until the tree holds an item.
          const DWORD start = GetTickCount();
          while (tree->SendMessage(TVM_GETCOUNT) == 0 && GetTickCount() - start < 10000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_SENDMESSAGE);
            MSG message{};
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
          }
          out.itemsBefore = static_cast<UINT>(tree->SendMessage(TVM_GETCOUNT));
        }
        out.filling = made->IsFilling() && !made->IsPopulated();
        const DWORD start = GetTickCount();
        made->DestroyWindow();
        delete made;
        out.milliseconds = GetTickCount() - start;
        return out;
      });
      ASSERT_TRUE(seen.made);
      EXPECT_TRUE(seen.filling);
      if (someFilled) EXPECT_GT(seen.itemsBefore, 0u);
      // The old bound was 5 s, then the tree was freed under the worker.
      EXPECT_LT(seen.milliseconds, 2000u);
    }
  });
}

TEST_F(FolderTreePaneTest, EnterNeverClosesThePaneWhileEscapeAndTheCloseButtonDo) {
  run([&](UiDriver& ui, HWND window) {
    showPane(ui);
    ASSERT_TRUE(ui.focusOn(treeWindow_));
    ASSERT_TRUE(ui.pressKey(treeWindow_, VK_RETURN));
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    EXPECT_EQ(paneState(), 1);
    EXPECT_TRUE(ui.isVisible(paneWindow_));
    EXPECT_TRUE(ui.isVisible(window));

    ASSERT_TRUE(ui.pressKey(treeWindow_, VK_ESCAPE));
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    EXPECT_EQ(paneState(), 2);
    EXPECT_FALSE(ui.isVisible(paneWindow_));
    EXPECT_TRUE(ui.isVisible(window));
    EXPECT_NE(ui.focus(window), treeWindow_);

    clickLink(ui, 8);
    ASSERT_EQ(paneState(), 1);
    HWND close = ui.child(paneWindow_, CFolderTreePane::kCloseButton);
    ASSERT_TRUE(ui.click(close));
    EXPECT_EQ(paneState(), 2);
    EXPECT_FALSE(ui.isVisible(paneWindow_));

    // Hidden, the close only hands the focus to the main window.
    ::SendMessageA(paneWindow_, WM_COMMAND, MAKEWPARAM(CFolderTreePane::kCloseButton, BN_CLICKED),
                   reinterpret_cast<LPARAM>(close));
    EXPECT_EQ(paneState(), 2);
    EXPECT_NE(ui.focus(window), treeWindow_);
  });
}

TEST_F(FolderTreePaneTest, AFolderPickedInTheTreeBecomesTheListsFolder) {
  run([&](UiDriver& ui, HWND window) {
    showPane(ui);
    const POINT other = folderPoint("C:\\other");
    ASSERT_NE(other.x, -1);
    ASSERT_TRUE(ui.clickAt(treeWindow_, other));
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    // Told with wParam 0, whatever the tree sent.
    const auto told = ask<std::vector<DrivenMainDlg::Told>>([&] { return dialog_.told; });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 0u);
    EXPECT_EQ(told[0].folder, "C:\\other");
    EXPECT_EQ(ask<std::string>([&] { return std::string(page().GetFileList().GetCurrentDir()); }), "C:\\other\\");
    EXPECT_EQ(listed(), std::vector<std::string>{"dune.png"});
    // The pane hands on the tree's folder as it is, whatever wParam came.
    ::SendMessageA(paneWindow_, dialog_.folderSelected, 7, reinterpret_cast<LPARAM>("C:\\photos\\trip"));
    const auto later = ask<std::vector<DrivenMainDlg::Told>>([&] { return dialog_.told; });
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1].wParam, 0u);
    EXPECT_EQ(later[1].folder, "C:\\photos\\trip");
  });
}

TEST_F(FolderTreePaneTest, FilesDroppedOnAFolderAreMovedOrCopiedWithControlAndTheListFollows) {
  const struct {
    const char* what;
    const char* file;
    const char* landed;
    std::vector<UINT> modifiers;
    DWORD effect;
    bool sourceStays;
  } cases[] = {
      {"move", "C:\\photos\\beach.png", "C:\\other\\beach.png", {}, DROPEFFECT_MOVE, false},
      {"copy", "C:\\photos\\harbour.png", "C:\\other\\harbour.png", {VK_CONTROL}, DROPEFFECT_COPY, true},
  };
  run([&](UiDriver& ui, HWND window) {
    showPane(ui);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const POINT other = folderPoint("C:\\other");
      ASSERT_NE(other.x, -1);
      const std::string name = std::string(c.file).substr(std::string(c.file).rfind('\\') + 1);
      auto shows = [&] {
        const std::vector<std::string> names = listed();
        return std::find(names.begin(), names.end(), name) != names.end();
      };
      ASSERT_TRUE(shows());
      EXPECT_EQ(platform::ole::testing::dropFilesFromShell(ui, treeWindow_, other, {c.file}, c.modifiers), c.effect);
      EXPECT_TRUE(isThere(c.landed));
      EXPECT_EQ(isThere(c.file), c.sourceStays);
      EXPECT_EQ(dropHighlight(), nullptr);
      ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
      EXPECT_EQ(shows(), c.sourceStays);
    }
  });
}

TEST_F(FolderTreePaneTest, FilesOnTheirOwnFolderAndAFolderOnItselfOrInsideItselfAreRefused) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    const char* onto;
    std::vector<UINT> modifiers;
  } cases[] = {
      {"a file onto its folder", {"C:\\photos\\beach.png"}, "C:\\photos", {}},
      {"a file onto its folder, Control", {"C:\\photos\\beach.png"}, "C:\\photos", {VK_CONTROL}},
      {"one of two onto its folder", {"C:\\other\\dune.png", "C:\\photos\\beach.png"}, "C:\\photos", {}},
      {"a folder onto itself", {"C:\\photos\\trip"}, "C:\\photos\\trip", {}},
      {"a folder into its own folder", {"C:\\photos"}, "C:\\photos\\trip", {VK_CONTROL}},
  };
  run([&](UiDriver& ui, HWND) {
    showPane(ui);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const POINT onto = folderPoint(c.onto);
      ASSERT_NE(onto.x, -1);
      EXPECT_EQ(platform::ole::testing::dropFilesFromShell(ui, treeWindow_, onto, c.files, c.modifiers),
                DROPEFFECT_NONE);
      EXPECT_EQ(dropHighlight(), nullptr);
      EXPECT_EQ(ask<DWORD>([&] { return pane()->GetDropTarget().GetLastEffect(); }), DROPEFFECT_NONE);
    }
    for (const char* stays : {"C:\\photos\\beach.png", "C:\\other\\dune.png", "C:\\photos\\trip"})
      EXPECT_TRUE(isThere(stays)) << stays;
    EXPECT_FALSE(isThere("C:\\photos\\trip\\trip"));
    EXPECT_FALSE(isThere("C:\\photos\\trip\\photos"));
  });
}

TEST_F(FolderTreePaneTest, AFileOfTheSameNameIsReplacedOnlyWhenTheTreesQuestionIsAnsweredYes) {
  const struct {
    const char* what;
    int answer;
    const char* left;
  } cases[] = {
      {"no", IDNO, "the other dune"},
      {"yes", IDYES, "the dropped dune"},
  };
  run([&](UiDriver& ui, HWND) {
    showPane(ui);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const POINT other = folderPoint("C:\\other");
      ASSERT_NE(other.x, -1);
      putText("C:\\other\\dune.txt", "the other dune");
      putText("C:\\photos\\dune.txt", "the dropped dune");
      auto drop = std::async(std::launch::async, [&] {
        UiDriver dragging;
        return platform::ole::testing::dropFilesFromShell(dragging, treeWindow_, other, {"C:\\photos\\dune.txt"},
                                                          {VK_CONTROL});
      });
      HWND question = ui.waitForMessageBox();
      ASSERT_NE(question, nullptr);
      EXPECT_NE(ui.messageBoxText(question).find("dune.txt"), std::string::npos);
      // The drag holds the root's mouse until the drop has returned: the
      // answer by the keyboard, from the first (default) button.
      if (c.answer == IDNO) ASSERT_TRUE(ui.pressKey(question, VK_TAB));
      ASSERT_TRUE(ui.pressKey(question, VK_SPACE));
      ASSERT_TRUE(ui.waitUntilGone(question));
      EXPECT_EQ(drop.get(), DROPEFFECT_COPY);
      EXPECT_EQ(contentOf("C:\\other\\dune.txt"), c.left);
      EXPECT_EQ(contentOf("C:\\photos\\dune.txt"), "the dropped dune");
    }
  });
}

TEST_F(FolderTreePaneTest, ThePaneShownAndFilledOverTheRightSheet) {
  run([&](UiDriver& ui, HWND window) {
    showPane(ui);
    ASSERT_TRUE(platform::user::waitForQueueToDrain(window, 10000));
    EXPECT_EQ(galleryPicture(paneWindow_, "center-folder-tree-pane"), std::vector<std::string>{});
  });
}

}  // namespace
