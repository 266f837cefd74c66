// Tree views as the shell's folder trees use them: children ordered by the
// owner's comparison, and an item reset by its collapse, whose next
// expansion is told again so that the owner reads its folder anew.
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace treeview_test {
namespace {

// Counts the expanding notices ownerProc receives. It outlives each fixture, so SetUp zeroes it,
// and a test zeroes it again to measure a single later expansion.
int g_expanding = 0;

// The code field is read only once the message is known to be WM_NOTIFY, because other messages
// put other things in lParam. Notices still go on to DefWindowProcA, whose zero answer lets the
// expansion proceed.
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_ITEMEXPANDINGA) ++g_expanding;
  return DefWindowProcA(window, message, wParam, lParam);
}

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA kind{};
    kind.lpfnWndProc = &ownerProc;
    kind.lpszClassName = "TreeViewTestOwner";
    // SetUp runs before each test, so the same class name is registered repeatedly. The result is
    // left unread, and the check on the created window shows whether the class is usable.
    RegisterClassA(&kind);
    owner = CreateWindowExA(0, "TreeViewTestOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_NE(owner, nullptr);
    tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, 0, 300, 300, owner,
                           reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
    g_expanding = 0;
  }
  // Destroying the owner also destroys the tree, which is its child.
  void TearDown() override { DestroyWindow(owner); }

  // Appends an item after its siblings. With cChildren at 1 it counts as having children before
  // any are inserted, so it can be expanded. The data is what a sort comparison later receives.
  HTREEITEM insert(HTREEITEM parent, const char* text, LPARAM data) {
    TVINSERTSTRUCTA request{};
    request.hParent = parent;
    request.hInsertAfter = TVI_LAST;
    request.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    request.item.pszText = const_cast<LPSTR>(text);
    request.item.lParam = data;
    request.item.cChildren = 1;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&request)));
  }
  // Takes the first child, then follows its siblings until a null handle. It does not descend into
  // grandchildren, and a childless parent gives an empty list.
  std::vector<std::string> childTexts(HTREEITEM parent) {
    std::vector<std::string> texts;
    for (auto child = reinterpret_cast<HTREEITEM>(
             SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
         child; child = reinterpret_cast<HTREEITEM>(
                    SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
      char text[64] = {};
      TVITEMA item{};
      item.mask = TVIF_TEXT | TVIF_HANDLE;
      item.hItem = child;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      texts.push_back(text);
    }
    return texts;
  }

  HWND owner = nullptr;
  HWND tree = nullptr;
};

// Descending by the item data, the sort value added to both.
int byDataDescending(LPARAM first, LPARAM second, LPARAM sort) {
  // The sort value cancels out: data 3 and 1 with sort 10 give 11 - 13 = -2, so the item with 3
  // comes first.
  return static_cast<int>((second + sort) - (first + sort));
}

TEST_F(TreeViewTest, ChildrenAreOrderedByTheOwnersComparisonOfTheirDataOnOneLevelOnly) {
  HTREEITEM root = insert(TVI_ROOT, "Desktop", 0);
  insert(root, "b", 2);
  HTREEITEM c = insert(root, "c", 1);
  insert(root, "a", 3);
  insert(c, "y", 1);
  insert(c, "z", 2);
  TVSORTCB sort{root, &byDataDescending, 10};
  EXPECT_TRUE(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
  EXPECT_EQ(childTexts(root), (std::vector<std::string>{"a", "b", "c"}));
  // Sorted descending, these would read z, y. Their insertion order shows that sorting root left
  // the level below alone.
  EXPECT_EQ(childTexts(c), (std::vector<std::string>{"y", "z"}));
  // The roots themselves, and refusals.
  TVSORTCB roots{TVI_ROOT, &byDataDescending, 0};
  EXPECT_TRUE(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&roots)));
  TVSORTCB none{root, nullptr, 0};
  // A request without a comparison is refused, and so is a null request.
  EXPECT_FALSE(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&none)));
  EXPECT_FALSE(SendMessageA(tree, TVM_SORTCHILDRENCB, 0, 0));
}

TEST_F(TreeViewTest, AResetItemLosesItsChildrenAndIsToldAsNewAtItsNextExpansion) {
  HTREEITEM drive = insert(TVI_ROOT, "C:", 0);
  insert(drive, "photos", 0);
  EXPECT_TRUE(SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(drive)));
  EXPECT_EQ(g_expanding, 1);
  const UINT opened = static_cast<UINT>(
      SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(drive), TVIS_EXPANDED | TVIS_EXPANDEDONCE));
  EXPECT_EQ(opened, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  // The reset flag accompanies the collapse flag: together they remove the children and clear the
  // expanded-once state, which would otherwise suppress the next notice.
  SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(drive));
  EXPECT_TRUE(childTexts(drive).empty());
  EXPECT_EQ(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(drive), TVIS_EXPANDED | TVIS_EXPANDEDONCE),
            0);
  g_expanding = 0;
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(drive));
  EXPECT_EQ(g_expanding, 1);
}

}  // namespace
}  // namespace treeview_test
