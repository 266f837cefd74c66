// The 3D page's picture frames as a person meets them: sized to the shape
// of the page's template item, clicked, filled by files dropped from the
// shell (a filled frame asks before its picture is replaced), and emptied
// from their menu; the page sees what the frames tell it.
#include "center/controls/ThreeDPicFrame.h"

#include "center/controls/testing/ThreeDPage.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace threed_frame_test {
namespace {

using center::testing::ThreeDPage;
using center::testing::writePicture;
using platform::ole::testing::dropFilesFromShell;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;

constexpr char kWide[] = "C:\\3D\\wide.bmp";  // 400 x 300
constexpr char kTall[] = "C:\\3D\\tall.bmp";  // 300 x 400
constexpr UINT kClicked = CThreeDPicFrame::kThreeDFrameClicked;

std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A text of the controls' resource library, as the frames load it.
std::string resourceText(ThreeDPage& page, UINT id) {
  return page.read<std::string>([&] {
    CString text;
    text.LoadString(id);
    return std::string(text.GetString());
  });
}

class ThreeDFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    platform::setRootSetting("codepage", "936");
    ASSERT_TRUE(writePicture(kWide, 400, 300, 96));
    ASSERT_TRUE(writePicture(kTall, 300, 400, 96));
  }
  static CString pathOf(ThreeDPage& page, int index) {
    return page.read<CString>([&] {
      CString name;
      return page.frame(index).GetFrameFileName(name) ? name : CString();
    });
  }
  // The frame's place on the page.
  static CRect placeOf(ThreeDPage& page, int index) {
    return page.read<CRect>([&] {
      CRect place;
      page.frame(index).GetWindowRect(&place);
      ::ScreenToClient(page.host(), reinterpret_cast<POINT*>(&place.left));
      ::ScreenToClient(page.host(), reinterpret_cast<POINT*>(&place.right));
      return place;
    });
  }
  static void setItem(ThreeDPage& page, int index, FRECT out, const char* text = "") {
    page.onPage([&] {
      TemplateItem item{};
      item.dwType = kTemplateItemPicture;
      item.outFRect = out;
      item.iBorderWidth = 5;
      std::string copy = text;
      item.lpTextStr = copy.data();
      item.iszTextSize = static_cast<int>(copy.size());
      page.frame(index).SetTemplateItemData(&item);
    });
  }
  static POINT centre(ThreeDPage& page, int index) {
    const CRect place = placeOf(page, index);
    return POINT{place.Width() / 2, place.Height() / 2};
  }
  UiDriver ui;
};

TEST_F(ThreeDFrameTest, AFrameTakesTheShapeOfItsItemKeepingItsBottomForLandscapeAndItsTopLeftForPortrait) {
  // Frames of 120 x 120 at (340, 10) and (340, 140) of the page.
  ThreeDPage page;
  ASSERT_EQ(page.initialized(0), 1);
  EXPECT_EQ(page.read<CPoint>([&] { return page.frame(0).GetControlPoint(); }), CPoint(340, 10));
  EXPECT_EQ(rectText(page.read<CRect>([&] { return page.frame(0).GetSavedRect(); })), rectText(CRect(0, 0, 120, 120)));
  struct Row {
    const char* what;
    FRECT out;
    CRect place;
  };
  const Row rows[] = {
      {"landscape", {0, 0, 60, 40}, CRect(340, 50, 460, 130)},
      {"portrait", {10, 10, 40, 70}, CRect(340, 10, 400, 130)},
      {"square", {0, 0, 50, 50}, CRect(340, 10, 460, 130)},
      {"wide strip", {0, 0, 100, 10}, CRect(340, 118, 460, 130)},
      // An item without width or height has no shape: the frame keeps the
      // size it had.
      {"no size", {5, 5, 5, 5}, CRect(340, 118, 460, 130)},
      {"no height", {0, 0, 40, 0}, CRect(340, 118, 460, 130)},
      {"no width", {0, 0, 0, 40}, CRect(340, 118, 460, 130)},
      {"portrait again", {0, 0, 30, 40}, CRect(340, 10, 430, 130)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    setItem(page, 0, row.out);
    EXPECT_EQ(rectText(placeOf(page, 0)), rectText(row.place));
  }
}

TEST_F(ThreeDFrameTest, ANewItemShowsTheFramesPictureAgainFittedToItsNewShape) {
  ThreeDPage page;
  ASSERT_EQ(page.read<int>([&] { return page.frame(0).DropFile(kWide, CPoint(-1, -1)); }), 1);
  EXPECT_EQ(rectText(page.read<CRect>([&] { return page.frame(0).GetPictureRect(); })), rectText(CRect(0, 0, 120, 90)));
  setItem(page, 0, FRECT{0, 0, 30, 60});
  EXPECT_EQ(pathOf(page, 0), CString(kWide));
  EXPECT_EQ(rectText(page.read<CRect>([&] { return page.frame(0).GetPictureRect(); })), rectText(CRect(0, 0, 60, 45)));
  // An item that names a picture shows it.
  setItem(page, 1, FRECT{0, 0, 40, 30}, kTall);
  EXPECT_EQ(pathOf(page, 1), CString(kTall));
  TemplateItem* filled = page.read<TemplateItem*>([&] { return page.frame(1).GetFilledTemplateItem(); });
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(page.read<std::string>([&] { return std::string(filled->lpPathStr); }), kTall);
  EXPECT_EQ(filled->iszPathStr, static_cast<int>(std::string(kTall).size()));
}

TEST_F(ThreeDFrameTest, AnItemsTextsAreCopiedOnlyAsFarAsTheyReachWithinTheirStoredLengths) {
  ThreeDPage page;
  struct Row {
    const char* what;
    int stored;
    const char* shown;
  };
  // The item's text names the picture to show.
  const Row rows[] = {
      {"stored length past the text", 4000, kTall},
      {"stored length cutting the text", 6, ""},
      {"negative stored length", -5, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    page.onPage([&] { page.frame(0).Clear(); });
    page.onPage([&] {
      std::string path = kTall;
      TemplateItem item{};
      item.dwType = kTemplateItemPicture;
      item.outFRect = FRECT{0, 0, 30, 40};
      item.lpTextStr = path.data();
      item.iszTextSize = row.stored;
      item.lpPathStr = path.data();
      item.iszPathStr = row.stored;
      page.frame(0).SetTemplateItemData(&item);
    });
    EXPECT_EQ(pathOf(page, 0), CString(row.shown));
  }
}

TEST_F(ThreeDFrameTest, AClickOnAPictureSelectsTheFrameAndAnEmptyFrameTellsNothing) {
  ThreeDPage page;
  ASSERT_TRUE(ui.click(page.frameWindow(0)));
  // Whatever the click sent has arrived once the page answers.
  page.onPage([] {});
  EXPECT_EQ(page.page().messages(), std::vector<UINT>{});

  // A file chosen elsewhere (a point outside the frame) loads without a
  // question: the page hears of the filling, the click and the selection.
  ASSERT_EQ(page.read<int>([&] { return page.frame(0).DropFile(kWide, CPoint(-1, -1)); }), 1);
  ASSERT_TRUE(page.page().waitForMessages(3));
  const auto sent = page.page().sent();
  ASSERT_EQ(page.page().messages(), (std::vector<UINT>{2585, kClicked, 2588}));
  EXPECT_EQ(sent[2].wParam, static_cast<WPARAM>(MAKELONG(1, kTemplateItemPicture)));
  EXPECT_EQ(sent[2].lParam, 1);
  EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsActive(); }), 1);

  page.page().forget();
  // Away from the first click, which a second one there would double.
  ASSERT_TRUE(ui.clickAt(page.frameWindow(0), POINT{10, 10}));
  ASSERT_TRUE(page.page().waitForMessages(2));
  EXPECT_EQ(page.page().messages(), (std::vector<UINT>{kClicked, 2584}));

  // A frame told it was filled tells the page it was chosen.
  page.page().forget();
  page.onPage([&] { page.frame(0).SendMessage(CGUIFrameCtrl::kFrameFilledMessage); });
  ASSERT_EQ(page.page().messages(), std::vector<UINT>{2588});
  EXPECT_EQ(page.page().sent()[0].wParam, 0u);
}

TEST_F(ThreeDFrameTest, AFileDroppedFromTheShellFillsAFrameAndOnAFilledOneAsksNoStillSelects) {
  ThreeDPage page;
  EXPECT_EQ(dropFilesFromShell(ui, page.frameWindow(0), centre(page, 0), {kWide}), DROPEFFECT_NONE);
  ASSERT_EQ(pathOf(page, 0), CString(kWide));
  ASSERT_TRUE(page.page().waitForMessages(3));
  EXPECT_EQ(page.page().messages(), (std::vector<UINT>{2585, kClicked, 2588}));

  struct Row {
    int answer;
    const char* shown;
  };
  for (const Row row : {Row{IDNO, kWide}, Row{IDYES, kTall}}) {
    SCOPED_TRACE(row.answer == IDNO ? "No" : "Yes");
    page.page().forget();
    page.onPage([&] { page.frame(0).MakeActive(0, 1); });
    auto dropped = std::async(std::launch::async, [&] {
      UiDriver other;
      return dropFilesFromShell(other, page.frameWindow(0), centre(page, 0), {kTall});
    });
    HWND box = ui.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ui.messageBoxText(box), resourceText(page, 24109));
    EXPECT_EQ(ui.text(box), resourceText(page, 24110));
    // By its key: the drag loop holds the mouse until the drop returns.
    ASSERT_TRUE(ui.pressKey(box, row.answer == IDNO ? 'N' : 'Y'));
    ASSERT_TRUE(ui.waitUntilGone(box, true));
    dropped.get();
    EXPECT_EQ(pathOf(page, 0), CString(row.shown));
    ASSERT_TRUE(page.page().waitForMessages(2));
    EXPECT_EQ(page.page().messages(), (std::vector<UINT>{kClicked, 2588}));
    EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsActive(); }), 1);
  }
}

TEST_F(ThreeDFrameTest, APictureDraggedFromTheFileListFillsAFrameAndAFolderIsRefused) {
  ASSERT_TRUE(writePicture("C:\\3D\\list\\beach.bmp", 200, 150, 96));
  ASSERT_TRUE(CreateDirectoryA("C:\\3D\\list\\album", nullptr));
  ThreeDPage page(SIZE{300, 200}, SIZE{120, 120}, "C:\\3D\\list");
  ASSERT_EQ(ui.items(page.listWindow()), (std::vector<std::string>{"beach", "album"}));
  ASSERT_TRUE(ui.dragOnto(page.listWindow(), page.centreOfItem(0), page.frameWindow(0), centre(page, 0)));
  ASSERT_TRUE(page.page().waitForMessages(3));
  EXPECT_EQ(pathOf(page, 0), CString("C:\\3D\\list\\beach.bmp"));
  EXPECT_EQ(page.page().messages(), (std::vector<UINT>{2585, kClicked, 2588}));
  // The frame took a copy: the list's file stays where it was.
  EXPECT_NE(GetFileAttributesA("C:\\3D\\list\\beach.bmp"), INVALID_FILE_ATTRIBUTES);

  page.page().forget();
  ASSERT_TRUE(ui.dragOnto(page.listWindow(), page.centreOfItem(1), page.frameWindow(1), centre(page, 1)));
  page.onPage([] {});
  EXPECT_EQ(CGUIListCtrl::IsDraggingFolderOnly(), 1);
  EXPECT_EQ(pathOf(page, 1), CString());
  EXPECT_EQ(page.page().messages(), std::vector<UINT>{});
  // The list still tells of its folder drag once it has ended: a picture
  // from the shell is taken all the same.
  dropFilesFromShell(ui, page.frameWindow(1), centre(page, 1), {kTall});
  EXPECT_EQ(pathOf(page, 1), CString(kTall));
}

TEST_F(ThreeDFrameTest, DeleteFromTheMenuEmptiesAnActiveFrameAndTellsThePage) {
  ThreeDPage page;
  ASSERT_EQ(page.read<int>([&] { return page.frame(0).DropFile(kWide, CPoint(-1, -1)); }), 1);
  page.page().forget();
  ASSERT_TRUE(ui.rightClick(page.frameWindow(0)));
  HWND menu = ui.waitForMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(ui.menuItems(menu).size(), 4u);
  ASSERT_TRUE(ui.chooseMenuItem(menu, CGUIFrameCtrl::kDeleteCommand));
  ASSERT_TRUE(page.page().waitForMessages(1));
  EXPECT_EQ(page.page().messages(), std::vector<UINT>{2587});
  EXPECT_EQ(pathOf(page, 0), CString());
  EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsActive(); }), 0);
}

TEST_F(ThreeDFrameTest, GalleryFramesBesideThePreview) {
  ThreeDPage page;
  setItem(page, 0, FRECT{0, 0, 60, 40});
  setItem(page, 1, FRECT{0, 0, 30, 40});
  ASSERT_EQ(page.read<int>([&] { return page.frame(0).DropFile(kWide, CPoint(-1, -1)); }), 1);
  ASSERT_EQ(page.read<int>([&] { return page.frame(1).DropFile(kTall, CPoint(-1, -1)); }), 1);
  page.onPage([&] {
    CStringList files;
    files.AddTail(kWide);
    page.preview().InitializeImages(files, ThreeDPreviewCtrl::kAdjustMode, 0, 300, 200, CRect(0, 0, 300, 200),
                                    CRect(90, 40, 210, 160));
    page.preview().PlayPreview();
    ::RedrawWindow(page.host(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
  EXPECT_EQ(galleryPicture(page.host(), "threed-page-frames"), std::vector<std::string>{});
}

}  // namespace
}  // namespace threed_frame_test
