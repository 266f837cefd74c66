// Picture frames as a person meets them in the album: real picture files
// dropped in, fitted in each mode, turned, panned with the mouse, stored
// and restored with a page, and dragged to another frame or out of the
// album. The frames live on a page that stands in for the album and its
// host (testing/FramesPage.h); the test driver presses, moves and drags.
#include "center/controls/GUIPicFrame.h"

#include "center/controls/testing/FramesPage.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace pic_frame_test {
namespace {

using center::testing::FramesPage;
using center::testing::text;
using center::testing::writePicture;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;

constexpr char kLandscape[] = "C:\\Photos\\landscape.bmp";  // 400 x 300
constexpr char kPortrait[] = "C:\\Photos\\portrait.bmp";    // 300 x 400
constexpr char kSquare[] = "C:\\Photos\\square.bmp";        // 300 x 300

// Frames of the three shapes in the album: landscape 120 x 80, portrait
// 80 x 120, square 100 x 100.
const std::vector<FRECT> kShapes = {{10, 10, 130, 90}, {150, 10, 230, 130}, {250, 10, 350, 110}};

enum Mode { kWhole, kFill, kOriginal };

// The frame's picture file, empty when it shows none.
CString pathOf(CGUIPicFrame& frame) {
  CString name;
  return frame.GetFrameFileName(name) ? name : CString();
}

bool writeText(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

class PicFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    // 254 dots per inch: 10 pixels a millimetre.
    ASSERT_TRUE(writePicture(kLandscape, 400, 300, 254));
    ASSERT_TRUE(writePicture(kPortrait, 300, 400, 254));
    ASSERT_TRUE(writePicture(kSquare, 300, 300, 254));
  }
  static void setMode(CGUIPicFrame& frame, Mode mode) {
    if (mode == kWhole) frame.OnShowFullImage();
    if (mode == kFill) frame.OnSlideImage();
    if (mode == kOriginal) {
      frame.SetPreviewRes(4, 4);
      frame.OnOriginalSizeImage();
    }
  }
  static POINT middle(const CRect& r) { return POINT{r.Width() / 2, r.Height() / 2}; }
  UiDriver ui;
};

TEST_F(PicFrameTest, FitsEachPictureShapeIntoEachFrameShapeInEveryModeWithItsCursorAndPanLimits) {
  struct Row {
    int frame;
    const char* picture;
    Mode mode;
    int width, height;  // the picture as shown
    LPCSTR cursor;
  };
  const Row rows[] = {
      // The whole picture inside the frame: no pan, the arrow.
      {0, kLandscape, kWhole, 106, 80, IDC_ARROW},
      {0, kPortrait, kWhole, 60, 80, IDC_ARROW},
      {0, kSquare, kWhole, 80, 80, IDC_ARROW},
      {1, kLandscape, kWhole, 80, 60, IDC_ARROW},
      {1, kPortrait, kWhole, 80, 106, IDC_ARROW},
      {1, kSquare, kWhole, 80, 80, IDC_ARROW},
      {2, kLandscape, kWhole, 100, 75, IDC_ARROW},
      {2, kPortrait, kWhole, 75, 100, IDC_ARROW},
      {2, kSquare, kWhole, 100, 100, IDC_ARROW},
      // The frame filled: fitted to the width pans up and down, to the
      // height left and right.
      {0, kLandscape, kFill, 120, 90, IDC_SIZENS},
      {0, kPortrait, kFill, 120, 160, IDC_SIZENS},
      {0, kSquare, kFill, 120, 120, IDC_SIZENS},
      {1, kLandscape, kFill, 160, 120, IDC_SIZEWE},
      {1, kPortrait, kFill, 90, 120, IDC_SIZEWE},
      {1, kSquare, kFill, 120, 120, IDC_SIZEWE},
      {2, kLandscape, kFill, 133, 100, IDC_SIZEWE},
      {2, kPortrait, kFill, 100, 133, IDC_SIZENS},
      {2, kSquare, kFill, 100, 100, IDC_SIZEWE},
      // Original size: 40 x 30 millimetres at 4 pixels a millimetre; the
      // directions in which it overflows the frame.
      {0, kLandscape, kOriginal, 160, 120, IDC_SIZEALL},
      {0, kPortrait, kOriginal, 120, 160, IDC_SIZENS},
      {0, kSquare, kOriginal, 120, 120, IDC_SIZENS},
      {1, kLandscape, kOriginal, 160, 120, IDC_SIZEWE},
      {1, kPortrait, kOriginal, 120, 160, IDC_SIZEALL},
      {1, kSquare, kOriginal, 120, 120, IDC_SIZEWE},
      {2, kLandscape, kOriginal, 160, 120, IDC_SIZEALL},
      {2, kPortrait, kOriginal, 120, 160, IDC_SIZEALL},
      {2, kSquare, kOriginal, 120, 120, IDC_SIZEALL},
  };
  FramesPage page(kShapes);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.picture) + " in frame " + std::to_string(row.frame) + " mode " +
                 std::to_string(row.mode));
    const std::size_t index = static_cast<std::size_t>(row.frame);
    ASSERT_EQ(page.load(index, row.picture), 1);
    CRect client, picture, visible;
    page.onPage([&] {
      CGUIPicFrame& frame = page.frame(index);
      setMode(frame, row.mode);
      frame.GetClientRect(&client);
      picture = frame.GetPictureRect();
      visible = frame.GetVisibleRect();
    });
    EXPECT_EQ(text(picture), text(CRect(0, 0, row.width, row.height)));
    if (row.mode == kWhole) {
      EXPECT_EQ(text(visible), text(picture));
    } else {
      // Centred on the picture, the frame's size.
      const int w = row.width, h = row.height, cw = client.Width(), ch = client.Height();
      EXPECT_EQ(text(visible), text(CRect((w - cw) / 2, (h - ch) / 2, (cw + w) / 2, (ch + h) / 2)));
    }

    HWND window = page.frameWindow(index);
    ASSERT_TRUE(ui.moveTo(window, middle(client)));
    HCURSOR shown = page.read<HCURSOR>([] { return GetCursor(); });
    EXPECT_EQ(shown, LoadCursorA(nullptr, row.cursor));

    // Dragging towards the top-left moves the view to the bottom-right,
    // dragging back moves it to the top-left: only in the directions the
    // cursor offers, and never beyond the picture's edges.
    const bool vertical = row.cursor == IDC_SIZENS || row.cursor == IDC_SIZEALL;
    const bool horizontal = row.cursor == IDC_SIZEWE || row.cursor == IDC_SIZEALL;
    const POINT nearEnd{client.Width() - 3, client.Height() - 3}, nearStart{2, 2};
    // Twice: one drag across the frame may be shorter than the overflow.
    ASSERT_TRUE(ui.drag(window, nearEnd, nearStart));
    ASSERT_TRUE(ui.drag(window, nearEnd, nearStart));
    CRect far = page.read<CRect>([&] { return page.frame(index).GetVisibleRect(); });
    EXPECT_EQ(far.Width(), visible.Width());
    EXPECT_EQ(far.Height(), visible.Height());
    EXPECT_EQ(far.left, horizontal ? picture.right - visible.Width() : visible.left);
    EXPECT_EQ(far.top, vertical ? picture.bottom - visible.Height() : visible.top);
    ASSERT_TRUE(ui.drag(window, nearStart, nearEnd));
    ASSERT_TRUE(ui.drag(window, nearStart, nearEnd));
    CRect near = page.read<CRect>([&] { return page.frame(index).GetVisibleRect(); });
    EXPECT_EQ(near.left, horizontal ? 0 : visible.left);
    EXPECT_EQ(near.top, vertical ? 0 : visible.top);
  }
}

TEST_F(PicFrameTest, AutoRotateTurnsAPictureOnlyWhenItsOrientationDiffersFromTheFrames) {
  // Frames that turn their pictures (iRotationImageText -1): portrait,
  // landscape, square and one pixel apart.
  const std::vector<FRECT> frames = {{10, 10, 90, 130}, {110, 10, 230, 90}, {250, 10, 350, 110}, {10, 150, 110, 251}};
  FramesPage page(frames, SIZE{400, 300}, [](TemplateItem& item, std::size_t) { item.iRotationImageText = -1; });
  struct Row {
    std::size_t frame;
    const char* picture;
    int rotation;
  };
  const Row rows[] = {
      {0, kLandscape, 90}, {0, kPortrait, 0},  {0, kSquare, 0},  // portrait frame
      {1, kLandscape, 0},  {1, kPortrait, 90}, {1, kSquare, 0},  // landscape frame
      {2, kLandscape, 0},  {2, kPortrait, 0},  {2, kSquare, 0},  // square frame
      {3, kLandscape, 0},  {3, kPortrait, 0},  {3, kSquare, 0},  // 100 x 101
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.picture) + " in frame " + std::to_string(row.frame));
    ASSERT_EQ(page.load(row.frame, row.picture), 1);
    int rotation = -1, auto_ = 0;
    CRect picture;
    page.onPage([&] {
      rotation = page.frame(row.frame).GetRotation();
      auto_ = page.frame(row.frame).GetAutoRotate();
      picture = page.frame(row.frame).GetPictureRect();
    });
    EXPECT_EQ(auto_, 1);
    EXPECT_EQ(rotation, row.rotation);
    if (row.rotation == 90) {
      // The turned picture has the frame's orientation.
      const FRECT& place = frames[row.frame];
      EXPECT_EQ(picture.Width() > picture.Height(), place.right - place.left > place.bottom - place.top);
    }
  }
}

TEST_F(PicFrameTest, StoringAndRestoringAPageKeepsCropFitAndRotationAlsoPannedToAnEdge) {
  // Two frames of the same size: the second restores what the first stored.
  const std::vector<FRECT> frames = {{10, 10, 130, 90}, {150, 10, 270, 90}};
  struct Row {
    int turns;
    Mode mode;
    bool panned;
  };
  std::vector<Row> rows;
  for (int turns = 0; turns < 4; ++turns)
    for (bool panned : {false, true}) rows.push_back({turns, kFill, panned});
  rows.push_back({1, kOriginal, true});
  rows.push_back({2, kWhole, false});
  FramesPage page(frames);
  for (const Row& row : rows) {
    SCOPED_TRACE("rotation " + std::to_string(row.turns * 90) + " mode " + std::to_string(row.mode) +
                 (row.panned ? " panned" : ""));
    // The picture of the last row deleted first, as a person would.
    page.onPage([&] { page.frame(0).OnClear(); });
    ASSERT_EQ(page.load(0, kLandscape), 1);
    page.onPage([&] {
      CGUIPicFrame& frame = page.frame(0);
      setMode(frame, row.mode);
      for (int i = 0; i < row.turns; ++i) frame.OnRotate();
    });
    if (row.panned) {
      // To the far edge of the picture.
      ASSERT_TRUE(ui.drag(page.frameWindow(0), POINT{117, 77}, POINT{2, 2}));
    }
    CRect visible, picture;
    int rotation = 0, fill = 0, original = 0;
    TemplateItem stored{};
    page.onPage([&] {
      CGUIPicFrame& frame = page.frame(0);
      visible = frame.GetVisibleRect();
      picture = frame.GetPictureRect();
      rotation = frame.GetRotation();
      CQZVTemplate().CopyTemplateItem(&stored, frame.GetTemplateItem());
    });
    EXPECT_EQ(rotation, row.turns * 90);
    EXPECT_EQ(stored.iShowImage, row.mode == kOriginal ? 2 : row.mode == kFill ? 1 : 0);
    EXPECT_EQ(stored.iRotationImageText, rotation == 0 ? 0 : 360 - rotation);
    EXPECT_STREQ(stored.lpPathStr, kLandscape);
    if (row.panned && rotation % 180 == 0) {
      EXPECT_NE(text(visible), text(picture));
    }

    int restored = 0;
    page.onPage([&] {
      CGUIPicFrame& copy = page.frame(1);
      if (row.mode == kOriginal) copy.SetPreviewRes(4, 4);
      restored = copy.CreateBitmap(CString(), nullptr, &stored, 0);
      rotation = copy.GetRotation();
      fill = copy.IsFill();
      original = copy.IsOriginalSize();
    });
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(rotation, row.turns * 90);
    EXPECT_EQ(fill, row.mode == kFill ? 1 : 0);
    EXPECT_EQ(original, row.mode == kOriginal ? 1 : 0);
    EXPECT_EQ(text(page.read<CRect>([&] { return page.frame(1).GetPictureRect(); })), text(picture));
    EXPECT_EQ(text(page.read<CRect>([&] { return page.frame(1).GetVisibleRect(); })), text(visible));
    CQZVTemplate().DeleteTemplateItem(&stored);
  }
}

TEST_F(PicFrameTest, RotationCyclesThroughQuarterTurnsAndResetEndsAtZero) {
  FramesPage page({{10, 10, 130, 90}});
  ASSERT_EQ(page.load(0, kLandscape), 1);
  std::vector<int> seen;
  page.onPage([&] {
    for (int i = 0; i < 5; ++i) {
      page.frame(0).OnRotate();
      seen.push_back(page.frame(0).GetRotation());
    }
    page.frame(0).OnRotate();
    page.frame(0).ResetRotation();
    seen.push_back(page.frame(0).GetRotation());
  });
  EXPECT_EQ(seen, (std::vector<int>{90, 180, 270, 0, 90, 0}));
  EXPECT_EQ(page.album().count(CGUIFrameCtrl::kFrameModifiedMessage), 7);
}

TEST_F(PicFrameTest, APictureThatCannotBeShownLeavesTheFrameAsItWasUnderItsOldPath) {
  ASSERT_TRUE(writeText("C:\\Photos\\broken.jpg", "no picture at all"));
  // 1 pixel a metre: at original size a bitmap of kilometres.
  {
    std::string host;
    ASSERT_EQ(platform::toHostPath("C:\\Photos\\tiny-resolution.bmp", host), 0u);
    auto image = center::testing::scenePicture(200, 100, 0);
    image.header.biXPelsPerMeter = image.header.biYPelsPerMeter = 1;
    ASSERT_EQ(platform::writeImageFile(host, platform::ImageFormat::Bmp, image), 0u);
  }
  FramesPage page({{10, 10, 130, 90}});
  ASSERT_EQ(page.load(0, kLandscape), 1);
  page.onPage([&] {
    page.frame(0).SetPreviewRes(4, 4);
    page.frame(0).OnOriginalSizeImage();
  });
  const CRect before = page.read<CRect>([&] { return page.frame(0).GetPictureRect(); });
  const HBITMAP shown = page.read<HBITMAP>([&] { return page.frame(0).GetDisplayBitmap(); });
  const int filled = page.album().count(CGUIFrameCtrl::kFrameFilledMessage);
  for (const char* path : {"C:\\Photos\\broken.jpg", "C:\\Photos\\missing.bmp", "C:\\Photos\\..\\Photos\\square.bmp",
                           "Photos\\square.bmp", "C:\\Photos\\tiny-resolution.bmp"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(page.load(0, path), 0);
    CString name;
    page.onPage([&] { name = pathOf(page.frame(0)); });
    EXPECT_EQ(std::string(name.GetString()), kLandscape);
    EXPECT_EQ(text(page.read<CRect>([&] { return page.frame(0).GetPictureRect(); })), text(before));
    EXPECT_EQ(page.read<HBITMAP>([&] { return page.frame(0).GetDisplayBitmap(); }), shown);
    EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsOriginalSize(); }), 1);
  }
  EXPECT_EQ(page.album().count(CGUIFrameCtrl::kFrameFilledMessage), filled);
}

TEST_F(PicFrameTest, APictureWithoutResolutionIsShownAtOriginalSizeAsNinetySixDotsPerInch) {
  // 384 x 288 pixels at 96 dots per inch: 101.6 x 76.2 millimetres.
  ASSERT_TRUE(writePicture("C:\\Photos\\no-resolution.bmp", 384, 288, 0));
  FramesPage page({{10, 10, 130, 90}});
  ASSERT_EQ(page.load(0, "C:\\Photos\\no-resolution.bmp"), 1);
  page.onPage([&] { page.frame(0).OnOriginalSizeImage(); });
  EXPECT_EQ(text(page.read<CRect>([&] { return page.frame(0).GetPictureRect(); })), text(CRect(0, 0, 101, 76)));
  EXPECT_NE(page.read<HBITMAP>([&] { return page.frame(0).GetDisplayBitmap(); }), nullptr);
  page.onPage([&] {
    page.frame(0).SetPreviewRes(2, 2);
    page.frame(0).OnOriginalSizeImage();
  });
  EXPECT_EQ(text(page.read<CRect>([&] { return page.frame(0).GetPictureRect(); })), text(CRect(0, 0, 202, 152)));
}

TEST_F(PicFrameTest, APictureDroppedOnAFrameInOriginalSizeModeIsShownAtOriginalSize) {
  FramesPage page({{10, 10, 130, 90}});
  ASSERT_EQ(page.load(0, kLandscape), 1);
  page.onPage([&] {
    page.frame(0).SetPreviewRes(4, 4);
    page.frame(0).OnOriginalSizeImage();
  });
  ASSERT_EQ(page.load(0, kPortrait), 1);
  EXPECT_EQ(page.read<int>([&] { return page.frame(0).IsOriginalSize(); }), 1);
  EXPECT_EQ(text(page.read<CRect>([&] { return page.frame(0).GetPictureRect(); })), text(CRect(0, 0, 120, 160)));
}

TEST_F(PicFrameTest, APictureDraggedToAnotherFrameMovesThereAndDroppedOnNothingOrEscapedLeavesItsFrame) {
  FramesPage page({{10, 10, 130, 90}, {200, 10, 320, 90}});
  const POINT centre{60, 40};
  ASSERT_NE(page.read<UINT>([&] { return page.frame(0).GetFileDragFormat(); }), 0u);

  // Onto the other frame: the picture moves with its settings.
  ASSERT_EQ(page.load(0, kLandscape), 1);
  page.onPage([&] { page.frame(0).OnRotate(); });
  ASSERT_TRUE(ui.dragOnto(page.frameWindow(0), centre, page.frameWindow(1), centre));
  CString first, second;
  int rotation = 0;
  page.onPage([&] {
    first = pathOf(page.frame(0));
    second = pathOf(page.frame(1));
    rotation = page.frame(1).GetRotation();
  });
  EXPECT_EQ(page.album().drops, 1);
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(std::string(second.GetString()), kLandscape);
  EXPECT_EQ(rotation, 90);

  // Onto the page beside the album, where nothing takes it: the frame is
  // emptied and says so.
  const int emptied = page.album().count(CGUIFrameCtrl::kFrameEmptiedMessage);
  ASSERT_TRUE(ui.dragOnto(page.frameWindow(1), centre, page.host(), POINT{4, 4}));
  page.onPage([&] { second = pathOf(page.frame(1)); });
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(page.album().count(CGUIFrameCtrl::kFrameEmptiedMessage), emptied + 1);
  EXPECT_EQ(std::string(page.album().lastDropped.GetString()), " ");

  // Escape over the other frame: emptied too, the other frame untouched.
  ASSERT_EQ(page.load(0, kSquare), 1);
  ASSERT_TRUE(ui.dragOnto(page.frameWindow(0), centre, page.frameWindow(1), centre, {}, true));
  page.onPage([&] {
    first = pathOf(page.frame(0));
    second = pathOf(page.frame(1));
  });
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(page.album().drops, 1);
}

TEST_F(PicFrameTest, GalleryShowsPhotosInEachFitModeTurnedAndBordered) {
  // Real photo files (JPEG), each in a frame of its own.
  ASSERT_TRUE(writePicture("C:\\Photos\\hills.jpg", 800, 600, 150, platform::ImageFormat::Jpeg));
  ASSERT_TRUE(writePicture("C:\\Photos\\tower.jpg", 480, 720, 150, platform::ImageFormat::Jpeg));
  const std::vector<FRECT> frames = {{10, 10, 210, 160},  {230, 10, 430, 160},  {450, 10, 650, 160},
                                     {10, 180, 210, 330}, {230, 180, 330, 330}, {350, 180, 650, 330}};
  FramesPage page(frames, SIZE{660, 340});
  ASSERT_EQ(page.load(0, "C:\\Photos\\hills.jpg"), 1);
  ASSERT_EQ(page.load(1, "C:\\Photos\\hills.jpg"), 1);
  ASSERT_EQ(page.load(2, "C:\\Photos\\hills.jpg"), 1);
  ASSERT_EQ(page.load(3, "C:\\Photos\\tower.jpg"), 1);
  ASSERT_EQ(page.load(4, "C:\\Photos\\tower.jpg"), 1);
  ASSERT_EQ(page.load(5, "C:\\Photos\\hills.jpg"), 1);
  page.onPage([&] {
    page.frame(0).OnShowFullImage();
    page.frame(1).OnSlideImage();
    page.frame(2).SetPreviewRes(1.0f, 1.0f);
    page.frame(2).OnOriginalSizeImage();
    page.frame(3).OnShowFullImage();
    page.frame(3).SetBackgroundColor(RGB(230, 230, 210));
    page.frame(4).OnSlideImage();
    page.frame(5).OnRotate();
    page.frame(5).OnShowFullImage();
    page.frame(5).OnShowBorder();
    page.frame(5).OnThickBorder();
    page.album().MakeActiveFrame(&page.frame(1), 1);
    page.frame(0).InvalidateFrame();
    UpdateWindow(page.host());
  });
  EXPECT_EQ(galleryPicture(page.host(), "picture-frames-fit-modes"), std::vector<std::string>{});
}

}  // namespace
}  // namespace pic_frame_test
